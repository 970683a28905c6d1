// The work a frame skips must not change what it shows: the scene drawn straight into the window looks
// like the scene brought there by the post pass, and a kept shadow map looks like a fresh one.
#include <gtest/gtest.h>

#include "GlTestWindow.h"
#include "RenderTestScene.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneLoader.h"
#include "support/TestEngine.h"

namespace tv::test {
namespace {

// Pixels whose colour differs by more than `tolerance` in any channel.
int DifferingPixels(const Image& a, const Image& b, int tolerance = 2) {
    if (a.width != b.width || a.height != b.height) return a.width * a.height;
    int count = 0;
    for (std::size_t i = 0; i + 3 < a.rgba.size(); i += 4) {
        for (int k = 0; k < 3; ++k) {
            if (std::abs(int(a.rgba[i + k]) - int(b.rgba[i + k])) > tolerance) {
                ++count;
                break;
            }
        }
    }
    return count;
}

class FrameCostTest : public EngineFixture, public ::testing::WithParamInterface<GlApi> {
  protected:
    // Smoke changes every frame: the pictures compared must differ only by what a test changes.
    static void StopSmoke() {
        for (ParticleSystem* ps : Renderer::Live(Renderer::Get().particleSystems()))
            ps->gameObject().SetActive(false);
    }
    static GameObject* RendererNamed(const std::string& name) {
        for (MeshRenderer* mr : Renderer::Live(Renderer::Get().renderers()))
            if (mr->gameObject().name() == name) return &mr->gameObject();
        return nullptr;
    }
};

TEST_P(FrameCostTest, PostPassOnlyWhenSomethingNeedsItAndTheDirectPictureIsTheSame) {
    TV_OPEN_WINDOW_OR_SKIP(window, GetParam());
    RenderTestScene scene = BuildRenderTestScene();
    Renderer& r = Renderer::Get();
    ASSERT_TRUE(r.AttachContext(GetParam()));
    r.SetDrawableSize(window->drawableSize());
    Frames(1);
    EXPECT_FALSE(r.lastFrameStats().postPass);
    const Image direct = window->ReadPixels();

    // A vignette of no strength goes through the post pass and must leave the picture as it was.
    r.postProcess().vignette.enabled = true;
    r.postProcess().vignette.intensity = 0.0f;
    Frames(1);
    EXPECT_TRUE(r.lastFrameStats().postPass);
    const Image copied = window->ReadPixels();
    EXPECT_LT(DifferingPixels(direct, copied), direct.width * direct.height / 500);
    r.postProcess().vignette.enabled = false;

    struct Case {
        const char* what;
        float scale;
        bool grade;
        bool post;
    };
    for (const Case& c : {Case{"full size", 1.0f, false, false}, Case{"scaled", 0.5f, false, true},
                          Case{"graded", 1.0f, true, true}}) {
        QualitySettings q;
        q.resolutionScale = c.scale;
        q.colourGrade = c.grade;
        r.ApplyQuality(q);
        Frames(1);
        EXPECT_EQ(r.lastFrameStats().postPass, c.post) << c.what;
    }
    r.DetachContext();
}

// Lit per vertex, the world must still look like itself: the same colours within a few levels almost
// everywhere, only highlights and long faces' fog may drift. A lighting term lost on the way (a
// texture applied in the wrong space turned asphalt pale once) moves far more.
TEST_P(FrameCostTest, VertexLightingLooksLikePixelLighting) {
    TV_OPEN_WINDOW_OR_SKIP(window, GetParam());
    RenderTestScene scene = BuildRenderTestScene();
    Renderer& r = Renderer::Get();
    StopSmoke();
    ASSERT_TRUE(r.AttachContext(GetParam()));
    r.SetDrawableSize(window->drawableSize());
    for (bool shadows : {false, true}) {
        QualitySettings q;
        q.shadowsEnabled = shadows;
        q.shadowTaps = 1;
        r.ApplyQuality(q);
        Frames(1);
        const Image perPixel = window->ReadPixels();
        q.vertexLighting = true;
        r.ApplyQuality(q);
        Frames(1);
        const Image perVertex = window->ReadPixels();
        const int pixels = perPixel.width * perPixel.height;
        EXPECT_GT(DifferingPixels(perPixel, perVertex, 1), 0) << "vertex lighting changed nothing";
        EXPECT_LT(DifferingPixels(perPixel, perVertex, 24), pixels / 20)
            << (shadows ? "with" : "without") << " shadows";
    }
    r.DetachContext();
}

TEST_P(FrameCostTest, ShadowMapIsKeptWhileNothingMovesAndRedrawnWhenACasterMoves) {
    TV_OPEN_WINDOW_OR_SKIP(window, GetParam());
    RenderTestScene scene = BuildRenderTestScene();
    Renderer& r = Renderer::Get();
    StopSmoke();
    ASSERT_TRUE(r.AttachContext(GetParam()));
    r.SetDrawableSize(window->drawableSize());
    Frames(1);
    EXPECT_GT(r.lastFrameStats().shadowDrawCalls, 5);
    Frames(1);
    EXPECT_EQ(r.lastFrameStats().shadowDrawCalls, 0);
    EXPECT_EQ(r.lastFrameStats().shadowMapsReused, 1);

    // A camera drifting on the spot keeps the map; one that travels has it drawn where it went.
    Transform& cam = scene.camera->transform();
    const glm::vec3 home = cam.localPosition();
    cam.SetLocalPosition(home + glm::vec3(0.4f, 0.1f, 0));
    Frames(1);
    EXPECT_EQ(r.lastFrameStats().shadowDrawCalls, 0) << "a small drift redrew the shadow map";
    cam.SetLocalPosition(home + glm::vec3(0, 0, 25.0f));
    Frames(1);
    EXPECT_GT(r.lastFrameStats().shadowDrawCalls, 0) << "the map stayed behind a travelling camera";
    cam.SetLocalPosition(home);
    Frames(1);

    // The ramp slides next to the car: its shadow must follow.
    GameObject* ramp = RendererNamed("ramp");
    ASSERT_NE(ramp, nullptr);
    ramp->transform().SetLocalPosition({3, 0, 6});
    Frames(1);
    EXPECT_GT(r.lastFrameStats().shadowDrawCalls, 5);
    const Image moved = window->ReadPixels();

    // A fresh renderer, which has no map to keep, draws the same picture.
    r.DetachContext();
    ASSERT_TRUE(r.AttachContext(GetParam()));
    Frames(1);
    const Image fresh = window->ReadPixels();
    r.DetachContext();
    EXPECT_EQ(DifferingPixels(moved, fresh), 0);

    // Switching shadows off and on again drops the map with its texture: it is drawn anew.
    ASSERT_TRUE(r.AttachContext(GetParam()));
    Frames(1);
    QualitySettings off;
    off.shadowsEnabled = false;
    r.ApplyQuality(off);
    Frames(1);
    r.ApplyQuality(QualitySettings{});
    Frames(1);
    EXPECT_GT(r.lastFrameStats().shadowDrawCalls, 5);
    EXPECT_EQ(DifferingPixels(window->ReadPixels(), fresh), 0);
    r.DetachContext();
}

// While one caster moves, only it is drawn each frame, over a copy of the map of what stands still,
// and the picture is what a renderer drawing every caster anew shows.
TEST_P(FrameCostTest, OnlyMovingCastersAreDrawnEachFrameOverTheStillOnes) {
    TV_OPEN_WINDOW_OR_SKIP(window, GetParam());
    RenderTestScene scene = BuildRenderTestScene();
    Renderer& r = Renderer::Get();
    StopSmoke();
    ASSERT_TRUE(r.AttachContext(GetParam()));
    r.SetDrawableSize(window->drawableSize());
    Frames(1);
    const int all = r.lastFrameStats().shadowDrawCalls;
    GameObject* ramp = RendererNamed("ramp");
    ASSERT_NE(ramp, nullptr);
    const glm::vec3 start = ramp->transform().localPosition();
    int redrawnStill = 0;
    for (int i = 1; i <= 5; ++i) {
        ramp->transform().SetLocalPosition(start + glm::vec3(0.3f * float(i), 0, 0));
        Frames(1);
        redrawnStill += r.lastFrameStats().stillShadowMaps;
        if (i > 1) {
            EXPECT_LT(r.lastFrameStats().shadowDrawCalls, all) << "frame " << i;
        }
    }
    EXPECT_EQ(redrawnStill, 1) << "the still map is drawn once when the ramp starts moving";
    const Image moving = window->ReadPixels();
    r.DetachContext();
    ASSERT_TRUE(r.AttachContext(GetParam()));
    Frames(1);
    EXPECT_EQ(r.lastFrameStats().shadowDrawCalls, all);
    EXPECT_EQ(DifferingPixels(moving, window->ReadPixels()), 0);
    r.DetachContext();
}

TEST_P(FrameCostTest, TheWarmUpFrameUnderTheLoadingScreenDrawsWhatIsOutOfView) {
    TV_OPEN_WINDOW_OR_SKIP(window, GetParam());
    engine().SetBuildList(
        {{"boot", [](SceneBuild&) {}},
         {"yard", [](SceneBuild&) {
              GameObject::Create("camera").AddComponent<Camera>();
              auto& behind = GameObject::Create("behind");
              behind.transform().SetPosition({0, 0, -10});
              behind.AddComponent<MeshRenderer>(BuildBox({1, 1, 1}), Material::Create(ShaderKind::Lit, "m"));
              // Skid marks have no triangles until the first skid.
              auto skid = Material::Create(ShaderKind::Unlit, "skid");
              skid->blend = BlendMode::Alpha;
              GameObject::Create("marks").AddComponent<MeshRenderer>(std::make_shared<Mesh>(), skid);
          }}});
    Renderer& r = Renderer::Get();
    ASSERT_TRUE(r.AttachContext(GetParam()));
    r.SetDrawableSize(window->drawableSize());
    SceneLoader& loader = engine().GetService<SceneLoader>();
    ASSERT_TRUE(loader.LoadScene("yard"));
    int warmDraws = -1;
    for (int i = 0; i < 20 && loader.isLoading(); ++i) {
        Frames(1);
        if (loader.isWarmingUp()) {
            Frames(1);
            warmDraws = r.lastFrameStats().drawCalls;
        }
    }
    // Once into the window and once into the offscreen image, under the loading screen: the box behind
    // the camera, a stand-in for the empty marks, and an invisible puff for the smoke to come.
    EXPECT_EQ(warmDraws, 6) << "the box, the empty marks and a puff are drawn while warming up";
    Frames(1);
    EXPECT_EQ(r.lastFrameStats().drawCalls, 0) << "then culled as usual";
    r.DetachContext();
}

TEST_P(FrameCostTest, APointLightLightsWhatItReachesAndLeavesTheRestAsItWas) {
    TV_OPEN_WINDOW_OR_SKIP(window, GetParam());
    Renderer& r = Renderer::Get();
    r.environment().fogEnabled = false;
    auto& cam = GameObject::Create("camera").AddComponent<Camera>();
    cam.clearFlags = CameraClear::SolidColor;
    auto mat = Material::Create(ShaderKind::Lit, "grey");
    auto box = BuildBox({2, 2, 2});
    const glm::vec3 near{-2.5f, 0, 10}, far{2.5f, 0, 10};
    for (glm::vec3 at : {near, far}) {
        auto& b = GameObject::Create("box");
        b.transform().SetPosition(at);
        b.AddComponent<MeshRenderer>(box, mat);
    }
    auto& lamp = GameObject::Create("lamp").AddComponent<Light>();
    lamp.type = LightType::Point;
    lamp.rangeM = 3.0f;
    lamp.intensity = 3.0f;
    lamp.transform().SetPosition(near + glm::vec3(0, 0, -2));
    ASSERT_TRUE(r.AttachContext(GetParam()));
    r.SetDrawableSize(window->drawableSize());
    auto brightnessAt = [&](const Image& img, glm::vec3 world) {
        glm::vec3 px = cam.WorldToScreenPixel(world + glm::vec3(0, 0, -1), {img.width, img.height});
        const std::size_t i = (std::size_t(px.y) * img.width + std::size_t(px.x)) * 4;
        return int(img.rgba[i]) + img.rgba[i + 1] + img.rgba[i + 2];
    };
    Frames(1);
    const Image lit = window->ReadPixels();
    lamp.SetEnabled(false);
    Frames(1);
    const Image dark = window->ReadPixels();
    r.DetachContext();
    EXPECT_GT(brightnessAt(lit, near), brightnessAt(dark, near) + 30);
    EXPECT_EQ(brightnessAt(lit, far), brightnessAt(dark, far));
}

TEST_P(FrameCostTest, MeshesAndTexturesReleasedAfterUploadStillDrawAndUploadAgainWhenChanged) {
    TV_OPEN_WINDOW_OR_SKIP(window, GetParam());
    Renderer& r = Renderer::Get();
    auto& cam = GameObject::Create("camera").AddComponent<Camera>();
    cam.clearFlags = CameraClear::SolidColor;
    auto mesh = BuildBox({2, 2, 2});
    mesh->releaseAfterUpload = true;
    auto texture = Texture::Solid(Color(0.9f, 0.2f, 0.1f, 1));
    texture->releaseAfterUpload = true;
    auto mat = Material::Create(ShaderKind::Unlit, "red");
    mat->SetTexture("_MainTex", texture);
    auto& box = GameObject::Create("box");
    box.transform().SetPosition({0, 0, 6});
    box.AddComponent<MeshRenderer>(mesh, mat);
    ASSERT_TRUE(r.AttachContext(GetParam()));
    r.SetDrawableSize(window->drawableSize());
    auto centre = [&]() {
        const Image img = window->ReadPixels();
        const std::size_t i = (std::size_t(img.height / 2) * img.width + std::size_t(img.width / 2)) * 4;
        return glm::ivec3(img.rgba[i], img.rgba[i + 1], img.rgba[i + 2]);
    };
    Frames(1);
    const glm::ivec3 first = centre();
    EXPECT_GT(first.r, 200);
    EXPECT_TRUE(mesh->positions.empty());
    EXPECT_TRUE(texture->image.rgba.empty());
    EXPECT_EQ(texture->width(), 1) << "the size stays";
    Frames(1);
    EXPECT_EQ(centre(), first);
    EXPECT_EQ(r.lastFrameStats().drawCalls, 1);

    // New pixels and a new shape upload again.
    texture->image = Texture::Solid(Color(0.1f, 0.2f, 0.9f, 1))->image;
    texture->Changed();
    mesh->positions = BuildBox({2, 2, 2})->positions;
    mesh->indices = BuildBox({2, 2, 2})->indices;
    mesh->Changed();
    Frames(1);
    EXPECT_GT(centre().b, 200);
    EXPECT_TRUE(mesh->positions.empty());
    r.DetachContext();
}

INSTANTIATE_TEST_SUITE_P(Apis, FrameCostTest, ::testing::Values(GlApi::Gl33, GlApi::Gles3),
                         [](const auto& info) {
                             return std::string(info.param == GlApi::Gl33 ? "gl33" : "gles3");
                         });

}  // namespace
}  // namespace tv::test
