// Draws the test scene in a real window with each GL API and checks the picture.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "GlTestWindow.h"
#include "RenderTestScene.h"
#include "platform/render/ShaderLibrary.h"
#include "support/TestEngine.h"

namespace tv::test {
namespace {

const std::filesystem::path kSource = TARVANO_SOURCE_DIR;

struct ApiCase {
    GlApi api;
    const char* tag;
};

class RenderSmoke : public EngineFixture, public ::testing::WithParamInterface<ApiCase> {};

int ColourDistance(const std::uint8_t* p, Color c) {
    int d = 0;
    for (int i = 0; i < 3; ++i) d = std::max(d, std::abs(int(p[i]) - int(std::lround(c[i] * 255))));
    return d;
}

// Pixels of `img` within `tolerance` of colour c, inside rect (x0, y0, x1, y1).
int CountNear(const Image& img, glm::ivec4 r, Color c, int tolerance) {
    int n = 0;
    for (int y = std::max(r.y, 0); y < std::min(r.w, img.height); ++y)
        for (int x = std::max(r.x, 0); x < std::min(r.z, img.width); ++x)
            if (ColourDistance(&img.rgba[(std::size_t(y) * img.width + x) * 4], c) <= tolerance) ++n;
    return n;
}

// The label's quad on screen, from its world bounds through the camera.
glm::ivec4 ScreenRectOf(TextMesh3D& label, const Camera& cam, glm::vec2 target) {
    Bounds local = label.localBounds();
    const glm::mat4& m = label.transform().localToWorldMatrix();
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (int i = 0; i < 4; ++i) {
        glm::vec3 corner(i & 1 ? local.max.x : local.min.x, i & 2 ? local.max.y : local.min.y, 0);
        glm::vec3 s = cam.WorldToScreenPixel(glm::vec3(m * glm::vec4(corner, 1)), target);
        lo = glm::min(lo, glm::vec2(s));
        hi = glm::max(hi, glm::vec2(s));
    }
    return glm::ivec4(std::floor(lo.x), std::floor(lo.y), std::ceil(hi.x), std::ceil(hi.y));
}

TEST_P(RenderSmoke, TestSceneMatchesLayoutAndGolden) {
    const ApiCase c = GetParam();
    TV_OPEN_WINDOW_OR_SKIP(window, c.api);
    RenderTestScene scene = BuildRenderTestScene();
    Renderer& r = Renderer::Get();
    std::string error;
    ASSERT_TRUE(r.AttachContext(c.api, &error)) << error;
    r.SetDrawableSize(window->drawableSize());
    r.uiProvider = [&](glm::vec2) { return &scene.ui; };
    Frames(30);  // let the smoke build up
    const RenderStats stats = r.lastFrameStats();
    Image img = window->ReadPixels();
    r.DetachContext();
    ASSERT_EQ(img.width, 1280);
    ASSERT_EQ(img.height, 720);

    const auto out = std::filesystem::path(::testing::TempDir()) / (std::string("render-") + c.tag + ".png");
    ASSERT_TRUE(SavePng(out, img));
    if (std::getenv("TARVANO_UPDATE_SCREENSHOTS")) {
        SavePng(kSource / "docs/screenshots" / (std::string("render-") + c.tag + ".png"), img);
    }

    // Not blank: many colours, both sky and ground.
    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i < img.rgba.size(); i += 4 * 37) {
        colours.insert(std::uint32_t(img.rgba[i]) | img.rgba[i + 1] << 8 | img.rgba[i + 2] << 16);
    }
    EXPECT_GT(colours.size(), 500u);
    EXPECT_GT(stats.drawCalls, 10);
    // Nothing moved since the first frame: the shadow map made then still serves.
    EXPECT_EQ(stats.shadowDrawCalls, 0);
    EXPECT_EQ(stats.shadowMapsReused, 1);
    EXPECT_GT(stats.particles, 10);

    // The label is drawn where its bounds project, and its colour appears nowhere else nearby.
    const glm::ivec4 rect = ScreenRectOf(*scene.label, *scene.camera, {1280, 720});
    ASSERT_GT(rect.z - rect.x, 100) << "label unexpectedly small on screen";
    const int inside = CountNear(img, rect, kLabelColor, 12);
    EXPECT_GT(inside, (rect.z - rect.x) * (rect.w - rect.y) / 20) << "too few label pixels in its rectangle";
    const glm::ivec4 ring(rect.x - 60, rect.y - 60, rect.z + 60, rect.w + 60);
    const int around = CountNear(img, ring, kLabelColor, 12) - inside;
    EXPECT_LT(around, inside / 50) << "label-coloured pixels outside the label's rectangle";

    // UI quads: the accent line is opaque cyan, the panel a blend of its colour over the scene.
    const glm::ivec4 accent(int(scene.accentRect.x) + 2, int(scene.accentRect.y) + 1,
                            int(scene.accentRect.x + scene.accentRect.z) - 2,
                            int(scene.accentRect.y + scene.accentRect.w) - 1);
    const int accentArea = (accent.z - accent.x) * (accent.w - accent.y);
    EXPECT_EQ(CountNear(img, accent, scene.accentColor, 2), accentArea);
    const glm::ivec4 panel(int(scene.panelRect.x) + 4, int(scene.panelRect.y) + 10,
                           int(scene.panelRect.x + scene.panelRect.z) - 4,
                           int(scene.panelRect.y + scene.panelRect.w) - 4);
    const int panelArea = (panel.z - panel.x) * (panel.w - panel.y);
    EXPECT_GT(CountNear(img, panel, scene.panelColor, 40), panelArea * 9 / 10);

    // Golden image: byte-identical renders are expected per API on one machine; allow a sliver.
    const auto golden = kSource / "tests/platform/render/golden" / (std::string("scene-") + c.tag + ".png");
    if (std::getenv("TARVANO_UPDATE_GOLDEN")) {
        ASSERT_TRUE(SavePng(golden, img));
    }
    Image want;
    ASSERT_TRUE(LoadPng(golden, want, &error)) << error << " (record it with TARVANO_UPDATE_GOLDEN=1)";
    ASSERT_EQ(want.width, img.width);
    ASSERT_EQ(want.height, img.height);
    std::size_t bad = 0;
    double sum = 0;
    for (std::size_t i = 0; i < img.rgba.size(); i += 4) {
        int d = 0;
        for (int k = 0; k < 3; ++k) d = std::max(d, std::abs(int(img.rgba[i + k]) - int(want.rgba[i + k])));
        sum += d;
        if (d > 8) ++bad;
    }
    const std::size_t pixels = img.rgba.size() / 4;
    EXPECT_LT(bad, pixels / 500) << "differs from " << golden << "; this run's picture: " << out;
    EXPECT_LT(sum / double(pixels), 0.5) << "differs from " << golden << "; this run's picture: " << out;
}

INSTANTIATE_TEST_SUITE_P(Apis, RenderSmoke,
                         ::testing::Values(ApiCase{GlApi::Gl33, "gl33"}, ApiCase{GlApi::Gles3, "gles3"}),
                         [](const auto& info) { return std::string(info.param.tag); });

}  // namespace
}  // namespace tv::test
