// Shader sources assemble for both GL flavours; settings clamp to what the renderer supports.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/render/Color.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/render/ShaderLibrary.h"
#include "support/TestEngine.h"

namespace tv::test {
namespace {

TEST(ShaderSources, EveryProgramAssemblesForBothApis) {
    for (GlApi api : {GlApi::Gl33, GlApi::Gles3}) {
        for (const auto& desc : ShaderPrograms()) {
            ShaderProgramSource src;
            std::string error;
            // Stops here on failure, because the checks below would only repeat the error on
            // incomplete sources.
            ASSERT_TRUE(BuildProgramSource(DefaultShaderDir(), desc, api, src, &error))
                << desc.name << ": " << error;
            EXPECT_EQ(ShaderProgramFor(desc.id).name, desc.name) << "programs listed out of id order";
            for (const std::string* s : {&src.vertex, &src.fragment}) {
                const char* version = api == GlApi::Gles3 ? "#version 300 es\n" : "#version 330 core\n";
                // Searching backwards from position 0 can only match at the very start, so this is
                // a starts-with test. GLSL wants #version before anything else, which is why
                // included files must not bring their own.
                EXPECT_EQ(s->rfind(version, 0), 0u) << desc.name;
                EXPECT_EQ(s->find("#version", 1), std::string::npos) << desc.name << " has a second #version";
                EXPECT_EQ(s->find("#include"), std::string::npos) << desc.name;
            }
            if (api == GlApi::Gles3) {
                // GLSL ES has no default precision for shadow samplers, so a fragment shader using
                // one without this line would not compile there.
                EXPECT_NE(src.fragment.find("precision highp sampler2DShadow;"), std::string::npos);
            }
        }
    }
}

TEST(ShaderSources, IncludesStayInTheShaderFolder) {
    TempDir dir;
    // The path climbs out of the folder. Checking the message as well as the result tells a
    // refused include from a file that was merely not found.
    std::ofstream(dir.path() / "a.frag") << "#include \"../secret\"\n";
    std::string out, error;
    EXPECT_FALSE(LoadShaderFile(dir.path(), "a.frag", out, &error));
    EXPECT_NE(error.find("bad include"), std::string::npos);
    EXPECT_FALSE(LoadShaderFile(dir.path(), "missing.frag", out, &error));
}

class RendererHeadless : public EngineFixture {};

TEST_F(RendererHeadless, WithoutAContextFramesRunAndNothingIsDrawn) {
    Renderer& r = Renderer::Get();
    EXPECT_FALSE(r.hasContext());
    int calls = 0;
    // Counts its calls, to show that without a context the UI is not even asked for.
    r.uiProvider = [&](glm::vec2) {
        ++calls;
        return nullptr;
    };
    Frames(3);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(r.lastFrameStats().drawCalls, 0);
    // Attaching with no GL context current fails cleanly.
    LogCapture log;
    std::string error;
    // A failed attach must leave the renderer headless as before, and log one error, not one for
    // each step.
    EXPECT_FALSE(r.AttachContext(GlApi::Gl33, &error));
    EXPECT_FALSE(r.hasContext());
    EXPECT_EQ(log.errorCount(), 1);
}

TEST(QualitySettingsTest, SanitizedClampsEveryField) {
    QualitySettings q;
    // Each field gets a value outside its range. 3000 becomes the power of two 2048, and NaN
    // becomes 1000, which needs its own handling because comparisons with NaN are false and a
    // plain clamp can let it through.
    q.shadowMapSize = 3000;
    q.resolutionScale = 0.0f;
    q.particleCountMultiplier = -1;
    q.drawDistanceM = std::numeric_limits<float>::quiet_NaN();
    q.shadowDistanceM = 1e9f;
    QualitySettings s = q.Sanitized();
    EXPECT_EQ(s.shadowMapSize, 2048);
    EXPECT_FLOAT_EQ(s.resolutionScale, 0.25f);
    EXPECT_FLOAT_EQ(s.particleCountMultiplier, 0.0f);
    EXPECT_FLOAT_EQ(s.drawDistanceM, 1000.0f);
    EXPECT_FLOAT_EQ(s.shadowDistanceM, 500.0f);
    EXPECT_FALSE(QualitySettings::Low().shadowsEnabled);
    EXPECT_LT(QualitySettings::Low().particleCountMultiplier,
              QualitySettings::High().particleCountMultiplier);
}

TEST(ColorTest, HexAndPacking) {
    Color c;
    // The leading # is optional. Six digits give full alpha, while eight carry alpha in the last
    // two: 80 in hex is 128.
    ASSERT_TRUE(ParseHexColor("#00ffff", c));
    EXPECT_EQ(c, Color(0, 1, 1, 1));
    ASSERT_TRUE(ParseHexColor("ff000080", c));
    EXPECT_NEAR(c.a, 128 / 255.0f, 1e-6f);
    // Covers empty input, five and seven digits, and letters outside a to f.
    for (const char* bad : {"", "#12345", "#gg0000", "#1234567"}) EXPECT_FALSE(ParseHexColor(bad, c)) << bad;
    EXPECT_EQ(PackRgba8(Color(1, 0, 0, 1)), 0xff0000ffu);
    // These channels fall on whole bytes, for example 0.2 * 255 = 51, so the round trip can be
    // compared exactly.
    EXPECT_EQ(UnpackRgba8(PackRgba8(Color(0.2f, 0.4f, 0.6f, 0.8f))), ColorFromRgba8(51, 102, 153, 204));
}

}  // namespace
}  // namespace tv::test
