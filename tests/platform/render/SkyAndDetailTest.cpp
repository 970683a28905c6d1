// The sky (warm towards the sun, clouds that drift and that Low leaves out) and the detail textures
// (changing pixels only where a material has them, gone far away), drawn for real with both GL APIs.
#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"
#include "platform/render/Renderer.h"
#include "support/GlDriverPins.h"
#include "support/TestEngine.h"

namespace tv::test {
namespace {

constexpr int kWidth = 320, kHeight = 180;

// A small window and context on SDL's offscreen driver (or TARVANO_TEST_VIDEODRIVER).
class GlContext {
  public:
    GlContext(GlApi api) {
        const char* driver = std::getenv("TARVANO_TEST_VIDEODRIVER");
        setenv("SDL_VIDEODRIVER", driver && *driver ? driver : "offscreen", 1);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            why = SDL_GetError();
            return;
        }
        video_ = true;
        SDL_GL_ResetAttributes();
        const bool es = api == GlApi::Gles3;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                            es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window_ = SDL_CreateWindow("test", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window_) context_ = SDL_GL_CreateContext(window_);
        if (!context_) {
            why = SDL_GetError();
            return;
        }
        SDL_GL_MakeCurrent(window_, context_);
        PinGlDriverLibraries();
    }
    ~GlContext() {
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    explicit operator bool() const { return context_ != nullptr; }
    glm::ivec2 size() const {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        return {w, h};
    }
    std::string why;

  private:
    bool video_ = false;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
};

// The default framebuffer, bottom row first (as GL reads it).
struct Pixels {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    glm::ivec3 at(int x, int y) const {
        const std::uint8_t* p = &rgba[(std::size_t(y) * width + x) * 4];
        return {p[0], p[1], p[2]};
    }
};
Pixels Read(glm::ivec2 size) {
    Pixels p;
    p.width = size.x;
    p.height = size.y;
    p.rgba.resize(std::size_t(size.x) * size.y * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, p.rgba.data());
    return p;
}
int MaxDifference(glm::ivec3 a, glm::ivec3 b) {
    const glm::ivec3 d = glm::abs(a - b);
    return std::max({d.x, d.y, d.z});
}

class SkyAndDetailTest : public EngineFixture, public ::testing::WithParamInterface<GlApi> {
  protected:
    void SetUp() override {
        gl_ = std::make_unique<GlContext>(GetParam());
        if (!*gl_) GTEST_SKIP() << "no " << GlApiName(GetParam()) << " context here: " << gl_->why;
        ASSERT_TRUE(Renderer::Get().AttachContext(GetParam()));
        Renderer::Get().SetDrawableSize(gl_->size());
    }
    void TearDown() override {
        if (Renderer::Get().hasContext()) Renderer::Get().DetachContext();
        gl_.reset();
    }
    Pixels Draw() {
        Frames(1);
        return Read(gl_->size());
    }
    // A sun in the south-west at 35 degrees, as the driving map's.
    Light& AddSun() {
        GameObject& sun = GameObject::Create("sun");
        sun.transform().SetEulerAngles({35.0f, 45.0f, 0.0f});
        return sun.AddComponent<Light>();
    }
    Camera& AddCamera(glm::vec3 position, glm::vec3 lookAt) {
        GameObject& go = GameObject::Create("camera");
        go.transform().SetPosition(position);
        go.transform().LookAt(lookAt);
        Camera& cam = go.AddComponent<Camera>();
        cam.fieldOfViewDeg = 60.0f;
        cam.farClipM = 2000.0f;
        return cam;
    }
    std::unique_ptr<GlContext> gl_;
};

// Looking level towards the sun's side of the horizon and away from it: only the sun's side warms,
// and the far ground's fog warms with it, so that the ground still meets the sky there.
TEST_P(SkyAndDetailTest, HorizonAndFogWarmTowardsTheSun) {
    Light& sun = AddSun();
    const glm::vec3 toSun = -sun.direction();
    const glm::vec3 flat = glm::normalize(glm::vec3(toSun.x, 0, toSun.z));
    Camera& cam = AddCamera({0, 2, 0}, glm::vec3(0, 2, 0) + flat);
    // A wide ground plane: its far part is deep in fog just under the horizon.
    auto ground = Material::Create(ShaderKind::Lit, "ground");
    ground->SetColorMain({0.3f, 0.5f, 0.25f, 1});
    GameObject::Create("ground").AddComponent<MeshRenderer>(BuildPlane(4000, 4000, 8, 8), ground);
    Environment& env = Renderer::Get().environment();
    env.fogStartM = 20.0f;
    env.fogDensity = 0.004f;

    // Warmth is red over blue; the horizon row is a little over the middle, the fogged ground under it.
    auto warmth = [](glm::ivec3 c) { return c.r - c.b; };
    const int skyRow = kHeight / 2 + 6, groundRow = kHeight / 2 - 3, x = kWidth / 2;
    struct Look {
        int sky, ground;
    };
    auto look = [&](glm::vec3 dir) {
        cam.transform().LookAt(cam.transform().position() + dir);
        Pixels p = Draw();
        return Look{warmth(p.at(x, skyRow)), warmth(p.at(x, groundRow))};
    };
    env.sunHorizonColor.a = 0.0f;
    const Look plainTowards = look(flat), plainAway = look(-flat);
    env.sunHorizonColor.a = 0.8f;
    const Look towards = look(flat), away = look(-flat);

    EXPECT_GT(towards.sky, plainTowards.sky + 8) << "the horizon towards the sun warms";
    EXPECT_GT(towards.ground, plainTowards.ground + 5) << "so does the fog over the far ground there";
    EXPECT_NEAR(away.sky, plainAway.sky, 2) << "the side away from the sun keeps its colour";
    EXPECT_NEAR(away.ground, plainAway.ground, 2);
    EXPECT_GT(towards.sky, away.sky + 8);
}

// Clouds show where the sky has cover, drift on the game's clock, and cost nothing at a level without
// them (the picture is the clear sky's exactly).
TEST_P(SkyAndDetailTest, CloudsDriftAndLowQualityLeavesThemOut) {
    AddSun();
    AddCamera({0, 2, 0}, {0, 12, 10});  // up into the sky, away from the sun
    Environment& env = Renderer::Get().environment();
    const Pixels clear = Draw();
    env.cloudCover = 0.5f;
    env.cloudWindMps = {600.0f, 0.0f};  // a gale, so that a third of a second shows it
    const Pixels cloudy = Draw();
    Frames(20);
    const Pixels later = Draw();
    QualitySettings low = QualitySettings::Low();
    low.resolutionScale = 1.0f;  // the same pixels as the others
    Renderer::Get().ApplyQuality(low);
    const Pixels lowCloudy = Draw();
    Renderer::Get().ApplyQuality(QualitySettings{});
    env.cloudCover = 0.0f;
    low.clouds = true;  // everything else as Low
    Renderer::Get().ApplyQuality(low);
    const Pixels lowClear = Draw();

    int cloudPixels = 0, moved = 0, lowDiffers = 0, total = 0;
    for (int y = kHeight / 2; y < kHeight; y += 2)
        for (int x = 0; x < kWidth; x += 2) {
            ++total;
            cloudPixels += MaxDifference(clear.at(x, y), cloudy.at(x, y)) > 12;
            moved += MaxDifference(cloudy.at(x, y), later.at(x, y)) > 6;
            lowDiffers += MaxDifference(lowCloudy.at(x, y), lowClear.at(x, y)) > 0;
        }
    EXPECT_GT(cloudPixels, total / 5) << "half cover shows as cloud over a good part of the sky";
    EXPECT_LT(cloudPixels, total * 19 / 20) << "and leaves gaps";
    EXPECT_GT(moved, total / 20) << "the wind moves them";
    EXPECT_EQ(lowDiffers, 0) << "Low draws the clear sky";
}

// A detail texture changes the pixels of the material that has it, not its neighbour's, both when lit
// per pixel and per vertex; far away it fades out instead of shimmering.
TEST_P(SkyAndDetailTest, DetailChangesOnlyItsOwnMaterialAndFadesWithDistance) {
    AddSun();
    AddCamera({0, 4, -6}, {0, 0, 6});
    // Stripes of 80 and 176 (mean 128, a factor of one on average), half a metre wide.
    Image img;
    img.width = img.height = 16;
    img.rgba.resize(16 * 16 * 4);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            for (int c = 0; c < 4; ++c) img.rgba[(y * 16 + x) * 4 + c] = (x / 4) % 2 ? 176 : 80;
    auto stripes = Texture::Create(std::move(img), "stripes");
    stripes->srgb = false;
    auto grey = [](const char* name) {
        auto m = Material::Create(ShaderKind::Lit, name);
        m->SetColorMain({0.5f, 0.5f, 0.5f, 1});
        m->SetFloat("_Glossiness", 0.1f);
        return m;
    };
    auto left = grey("left"), right = grey("right");
    auto& l = GameObject::Create("left");
    l.transform().SetPosition({-5, 0, 20});
    l.AddComponent<MeshRenderer>(BuildPlane(10, 60, 4, 12), left);
    auto& r = GameObject::Create("right");
    r.transform().SetPosition({5, 0, 20});
    r.AddComponent<MeshRenderer>(BuildPlane(10, 60, 4, 12), right);
    Renderer::Get().environment().fogEnabled = false;

    for (bool vertexLit : {false, true}) {
        SCOPED_TRACE(vertexLit ? "lit per vertex" : "lit per pixel");
        QualitySettings q;
        q.shadowsEnabled = false;
        q.vertexLighting = vertexLit;
        Renderer::Get().ApplyQuality(q);
        left->SetTexture("_DetailTex", nullptr);
        const Pixels plain = Draw();
        left->SetTexture("_DetailTex", stripes);
        left->SetFloat("_DetailScale", 2.0f);  // a 2 m tile: four stripes
        left->SetFloat("_DetailFade", 25.0f);
        const Pixels detailed = Draw();

        int nearLeft = 0, nearLeftTotal = 0, rightChanged = 0, farLeft = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const int d = MaxDifference(plain.at(x, y), detailed.at(x, y));
                if (x > kWidth / 2 + 4) rightChanged += d > 0;
                // The bottom quarter of the left half is the ground 1-10 m away; the top rows by the
                // horizon are past the fade.
                if (x < kWidth / 2 - 4 && y < kHeight / 4) {
                    ++nearLeftTotal;
                    nearLeft += d > 10;
                }
                if (x < kWidth / 2 - 4 && y > kHeight / 2 + 20 && y < kHeight / 2 + 28) farLeft += d > 3;
            }
        EXPECT_GT(nearLeft, nearLeftTotal / 3) << "the stripes show near the camera";
        EXPECT_EQ(rightChanged, 0) << "the material without detail is untouched";
        EXPECT_EQ(farLeft, 0) << "far away the detail has faded";

        // Strength 0 is off: the picture is the plain one.
        left->SetFloat("_DetailStrength", 0.0f);
        const Pixels off = Draw();
        int offDiffers = 0;
        for (std::size_t i = 0; i < off.rgba.size(); ++i) offDiffers += off.rgba[i] != plain.rgba[i];
        EXPECT_EQ(offDiffers, 0);
        left->SetFloat("_DetailStrength", 1.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Apis, SkyAndDetailTest, ::testing::Values(GlApi::Gl33, GlApi::Gles3),
                         [](const auto& info) {
                             return std::string(info.param == GlApi::Gl33 ? "Gl33" : "Gles3");
                         });

}  // namespace
}  // namespace tv::test
