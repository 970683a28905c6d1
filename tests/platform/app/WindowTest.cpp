// The window's event summary, GL API choice, shader compilation both ways and screen-space effects.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>

#include "GlTestWindow.h"
#include "platform/engine/GameObject.h"
#include "platform/render/GlBackend.h"
#include "platform/render/Render.h"
#include "platform/render/ShaderLibrary.h"
#include "platform/ui/DrawList.h"
#include "support/TestEngine.h"

namespace tv::test {
namespace {

// The flag beats the environment, even when that asks for "gl"; without the flag "gles" selects
// Gles3, and an unset or unknown value such as "vulkan" falls back to Gl33. The test changes the
// real process environment and leaves the variable unset for the tests that follow.
TEST(ChooseGlApiTest, FlagThenEnvironmentThenFallback) {
    struct Case {
        bool flag;
        const char* env;
        GlApi expected;
    };
    const Case cases[] = {
        {true, "gl", GlApi::Gles3},    {false, "gles", GlApi::Gles3},  {false, "gl", GlApi::Gl33},
        {false, nullptr, GlApi::Gl33}, {false, "vulkan", GlApi::Gl33},
    };
    for (const auto& c : cases) {
        // A null env has to remove the variable, not just skip setting it, or the value from the
        // previous row would still be there.
        if (c.env)
            setenv("TARVANO_GL", c.env, 1);
        else
            unsetenv("TARVANO_GL");
        EXPECT_EQ(ChooseGlApi(c.flag), c.expected) << (c.env ? c.env : "(unset)");
    }
    unsetenv("TARVANO_GL");
}

// Joins the engine fixture with a GL API parameter, so each TEST_P below runs once per API with an
// engine set up for it.
class GlWindowTest : public EngineFixture, public ::testing::WithParamInterface<GlApi> {};

TEST_P(GlWindowTest, EveryShaderCompilesAndABrokenOneLeavesTheRendererIdle) {
    TV_OPEN_WINDOW_OR_SKIP(window, GetParam());
    Renderer& r = Renderer::Get();
    std::string error;
    ASSERT_TRUE(r.AttachContext(GetParam(), &error)) << error;
    EXPECT_TRUE(r.hasContext());
    // The working context is released first, so that the second attach has to load shaders again,
    // this time from the altered folder.
    r.DetachContext();

    // The broken set is a full copy of the real shaders with one file overwritten, so a failure
    // can only come from that file and the error has to name the post shader.
    TempDir dir;
    for (const auto& entry : std::filesystem::directory_iterator(DefaultShaderDir()))
        std::filesystem::copy_file(entry.path(), dir.path() / entry.path().filename());
    // The stream is a temporary and closes at the end of this statement, so the text is on disk
    // before AttachContext reads it.
    std::ofstream(dir.path() / "post.frag") << "void main() { this is not glsl; }\n";
    r.shaderDir = dir.path();
    LogCapture log;
    EXPECT_FALSE(r.AttachContext(GetParam(), &error));
    EXPECT_NE(error.find("post shader"), std::string::npos) << error;
    EXPECT_FALSE(r.hasContext());
    Frames(2);  // an idle renderer draws nothing and breaks nothing
    EXPECT_EQ(r.lastFrameStats().drawCalls, 0);
}

// Each draw picks its program's variant by what its pixels need; every one of them must build, not
// only the ones today's scenes happen to reach.
TEST_P(GlWindowTest, EveryShaderVariantCompilesAndLinks) {
    TV_OPEN_WINDOW_OR_SKIP(window, GetParam());
    int built = 0;
    for (const auto& desc : ShaderPrograms()) {
        const std::uint32_t all = FeaturesOf(desc.id);
        std::set<std::uint32_t> seen;
        // Every subset of the program's features.
        for (std::uint32_t f = all;; f = (f - 1) & all) {
            // Different subsets can reduce to the same usable features. The set of those already
            // seen keeps each distinct variant to one build.
            const std::uint32_t usable = UsableFeatures(desc.id, f);
            if (seen.insert(usable).second) {
                ShaderProgramSource src;
                std::string error;
                // Missing source text ends the test here, while a failed compile or link below is
                // only recorded, so that one run reports all broken variants.
                ASSERT_TRUE(BuildProgramSource(DefaultShaderDir(), desc, GetParam(), src, &error, usable))
                    << error;
                // Compiled and linked as the renderer does it: a stage or the link failing gives 0.
                const GLuint program = LinkProgram(src, &error);
                EXPECT_NE(program, 0u) << desc.name << " " << FeatureDefines(usable) << error;
                // Also fine after a failed link, since glDeleteProgram ignores 0.
                glDeleteProgram(program);
                ++built;
            }
            // Must stop here by hand: from 0 the step (f - 1) & all would wrap round to all again.
            // For all = 5 the loop visits 5, 4, 1 and 0.
            if (f == 0) break;
        }
    }
    // Each program yields at least one variant, so a count above the number of programs shows that
    // some features really did produce extra ones.
    EXPECT_GT(built, int(ShaderPrograms().size()));
}

TEST_P(GlWindowTest, EventsAreForwardedAndSummed) {
    TV_OPEN_WINDOW_OR_SKIP(window, GetParam());
    window->PollEvents({});  // drain what the driver queued at start
    SDL_Event user{};
    user.type = SDL_USEREVENT;
    SDL_PushEvent(&user);
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    focus.window.windowID = SDL_GetWindowID(window->sdlWindow());
    SDL_PushEvent(&focus);
    int users = 0;
    WindowEvents e = window->PollEvents([&](const SDL_Event& ev) { users += ev.type == SDL_USEREVENT; });
    EXPECT_EQ(users, 1);
    // A lower bound, because the window system may add events of its own between the two polls.
    EXPECT_GE(e.count, 2);
    EXPECT_TRUE(e.focusChanged);
    EXPECT_FALSE(e.focused);
    EXPECT_FALSE(e.quitRequested);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    e = window->PollEvents({});
    EXPECT_TRUE(e.quitRequested);
    // The focus change belonged to the previous poll: each call's summary covers only the events
    // it took itself.
    EXPECT_FALSE(e.focusChanged);
}

// Mean brightness of a square of the screenshot.
double Brightness(const Image& img, int x0, int y0, int size) {
    // Averages red, green and blue and leaves alpha out; a square of 16 divides by 768 samples.
    // The caller must keep the square inside the image, as the coordinates are not checked.
    double sum = 0;
    for (int y = y0; y < y0 + size; ++y)
        for (int x = x0; x < x0 + size; ++x)
            for (int k = 0; k < 3; ++k) sum += img.rgba[(std::size_t(y) * img.width + x) * 4 + k];
    return sum / (size * size * 3);
}

TEST_P(GlWindowTest, VignetteDarkensCornersAndResolutionScaleKeepsTheWindowSize) {
    TV_OPEN_WINDOW_OR_SKIP(window, GetParam());
    Renderer& r = Renderer::Get();
    ASSERT_TRUE(r.AttachContext(GetParam()));
    r.SetDrawableSize(window->drawableSize());
    auto& cam = GameObject::Create("camera").AddComponent<Camera>();
    cam.clearFlags = CameraClear::SolidColor;
    cam.backgroundColor = Color(0.8f, 0.8f, 0.8f, 1);
    Frames(1);
    Image plain = window->ReadPixels();
    r.postProcess().vignette.enabled = true;
    r.postProcess().vignette.intensity = 0.6f;
    QualitySettings q;
    q.resolutionScale = 0.5f;
    r.ApplyQuality(q);
    Frames(1);
    Image vignetted = window->ReadPixels();
    // Detached before the checks, since a failing ASSERT returns at once and would skip it.
    r.DetachContext();
    ASSERT_EQ(vignetted.width, plain.width);
    const int w = plain.width, h = plain.height;
    // Corner and centre must match in the plain frame, so that a darker corner in the second one
    // can be put down to the vignette and not to the background.
    EXPECT_NEAR(Brightness(plain, 0, 0, 16), Brightness(plain, w / 2 - 8, h / 2 - 8, 16), 1.0);
    // At least 40 percent darker: a plain corner of 200 would have to fall below 120, while the
    // centre may move by only 2.
    EXPECT_LT(Brightness(vignetted, 0, 0, 16), Brightness(plain, 0, 0, 16) * 0.6);
    EXPECT_NEAR(Brightness(vignetted, w / 2 - 8, h / 2 - 8, 16), Brightness(plain, w / 2 - 8, h / 2 - 8, 16),
                2.0);
}

TEST_P(GlWindowTest, BadUiDrawListIsRefusedNotRead) {
    TV_OPEN_WINDOW_OR_SKIP(window, GetParam());
    Renderer& r = Renderer::Get();
    ASSERT_TRUE(r.AttachContext(GetParam()));
    ui::DrawList list;
    list.screenSize = {1280, 720};
    list.vertices.push_back({{0, 0}, {0, 0}, 0xffffffffu});
    // The list has a single vertex, so only index 0 is valid; 1 is just past the end and 70000 far
    // beyond it.
    list.indices = {0, 1, 70000};
    list.commands.push_back({nullptr, 0, 3});
    // Hands out the address of the local list, which therefore has to live as long as frames are
    // drawn with it.
    r.uiProvider = [&](glm::vec2) { return &list; };
    LogCapture log;
    Frames(2);
    EXPECT_EQ(r.lastFrameStats().uiCommands, 0);
    EXPECT_EQ(log.errorCount(), 1);  // said once, not every frame
    r.DetachContext();
}

INSTANTIATE_TEST_SUITE_P(Apis, GlWindowTest, ::testing::Values(GlApi::Gl33, GlApi::Gles3),
                         [](const auto& info) {
                             return std::string(info.param == GlApi::Gl33 ? "gl33" : "gles3");
                         });

}  // namespace
}  // namespace tv::test
