// Car paint in a real window: holograms animate on the game's time (and only holograms), turn their
// colour at grazing angles, both decal slots show over plain paint and over a textured finish in
// their order, the gloss and tint properties each read on screen, and a garage-like scene can have its
// hologram variants built under the loading screen.
#include <gtest/gtest.h>

#include <glm/gtx/quaternion.hpp>

#include <cmath>
#include <cstdlib>
#include <functional>

#include "GlTestWindow.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneLoader.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"
#include "platform/render/Renderer.h"
#include "support/TestEngine.h"

namespace tv::test {
namespace {

constexpr int kW = 320, kH = 240;

// Vertical stripes, four of each colour across: scrolling sideways moves them.
std::shared_ptr<Texture> Stripes(Color a, Color b) {
    Image img;
    img.width = img.height = 64;
    img.rgba.resize(64 * 64 * 4);
    // Each stripe is 8 texels wide, so a scroll of an eighth of the texture makes the two colours
    // trade places.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) img.SetPixel(x, y, (x / 8) % 2 ? a : b);
    return Texture::Create(std::move(img), "stripes");
}

std::shared_ptr<Texture> ClampedSolid(Color c) {
    auto t = Texture::Solid(c, "decal");
    t->wrap = TextureWrap::Clamp;
    return t;
}

// Runs each test once for every API listed at the end. Renderer and window are set up anew for
// each run, so no GL state passes between tests.
class CarPaintTest : public EngineFixture, public ::testing::WithParamInterface<GlApi> {
  protected:
    void SetUp() override {
        window_ = OpenTestWindow(GetParam(), kW, kH, &why_);
        // Skipping in SetUp means the test body does not run, so a machine without this kind of
        // context reports a skip and not a failure.
        if (!window_) GTEST_SKIP() << "no " << GlApiName(GetParam()) << " context here: " << why_;
        ASSERT_TRUE(Renderer::Get().AttachContext(GetParam()));
        Renderer::Get().SetDrawableSize(window_->drawableSize());
        auto& sun = GameObject::Create("sun").AddComponent<Light>();
        // Turns the light's +Z axis to point down and away from the camera's side, so the faces
        // the camera sees are lit. glm::rotation needs unit vectors, hence the normalize.
        sun.transform().SetRotation(
            glm::rotation(glm::vec3(0, 0, 1), glm::normalize(glm::vec3(-0.3f, -0.6f, 0.75f))));
        auto& camGo = GameObject::Create("camera");
        camGo.transform().SetPosition({0, 0, -4});
        camera_ = &camGo.AddComponent<Camera>();
        camera_->fieldOfViewDeg = 30.0f;
        camera_->clearFlags = CameraClear::SolidColor;
        camera_->backgroundColor = Color(0.05f, 0.05f, 0.06f, 1);
    }
    void TearDown() override {
        // TearDown also runs after a skipped SetUp, when no context was attached, so the window is
        // checked first.
        if (window_) Renderer::Get().DetachContext();
    }

    // A square facing the camera, 2 m across (it fills the middle of the view); uv 0..1 across it.
    MeshRenderer& Square(std::shared_ptr<Material> m) {
        auto& g = GameObject::Create("square");
        // The plane is built facing +Y; this turns it to -Z, towards the camera. The turn is about
        // the X axis, so the square's own x still runs along world x, which the decal tests rely
        // on.
        g.transform().SetRotation(glm::rotation(glm::vec3(0, 1, 0), glm::vec3(0, 0, -1)));
        return g.AddComponent<MeshRenderer>(BuildPlane(2.0f, 2.0f), std::move(m));
    }
    MeshRenderer& Ball(std::shared_ptr<Material> m) {
        return GameObject::Create("ball").AddComponent<MeshRenderer>(BuildSphere(1.0f, 64, 48), std::move(m));
    }
    Image Shot() {
        // A frame has to be drawn before there is anything to read, so each shot also moves the
        // game on by one frame. Two shots can only be compared for a material change if nothing in
        // view is animated.
        Frames(1);
        return window_->ReadPixels();
    }
    glm::vec2 ScreenOf(glm::vec3 world) const {
        // Dropping the third component leaves the pixel position. The size must match the
        // window's, or the points looked up in the shots would be off.
        return glm::vec2(camera_->WorldToScreenPixel(world, glm::vec2(kW, kH)));
    }

    std::unique_ptr<Window> window_;
    std::string why_;
    Camera* camera_ = nullptr;
};

glm::ivec3 PixelAt(const Image& img, glm::vec2 p) {
    // Points outside the image are moved to its nearest edge, so a lookup stays within the buffer.
    const int x = std::clamp(int(p.x), 0, img.width - 1), y = std::clamp(int(p.y), 0, img.height - 1);
    // Pixels are stored row by row with 4 bytes each: (10, 2) in a 320 wide image starts at (2 *
    // 320 + 10) * 4 = 2600. Alpha is left out of the result.
    const std::uint8_t* q = &img.rgba[(std::size_t(y) * img.width + x) * 4];
    return {q[0], q[1], q[2]};
}

// Mean of the largest channel difference over the pixels `where` picks.
double MeanDifference(const Image& a, const Image& b, const std::function<bool(int, int)>& where) {
    double sum = 0;
    int n = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            if (!where(x, y)) continue;
            const glm::ivec3 d = glm::abs(PixelAt(a, {x, y}) - PixelAt(b, {x, y}));
            sum += std::max({d.x, d.y, d.z});
            ++n;
        }
    return n ? sum / n : 0;
}

// With speeds, scroll and fresnel strength at 0 this is a still, textured finish; a value above 0
// in one of them turns that effect on.
std::shared_ptr<Material> Finish(float hueSpeed, glm::vec2 scroll, float fresnel) {
    auto m = Material::Create(ShaderKind::CarPaint, "finish");
    m->SetColorMain(colors::kWhite);
    m->SetTexture("_MainTex", Stripes(Color(0.9f, 0.2f, 0.1f, 1), Color(0.2f, 0.8f, 0.3f, 1)));
    m->SetFloat("_Glossiness", 0.6f);
    m->SetFloat("_HueShiftSpeed", hueSpeed);
    m->SetFloat("_ScrollSpeedX", scroll.x);
    m->SetFloat("_ScrollSpeedY", scroll.y);
    m->SetFloat("_FresnelStrength", fresnel);
    return m;
}

TEST_P(CarPaintTest, AHologramMovesOnTheGamesTimeAndNothingElseDoes) {
    struct Case {
        const char* what;
        float hueSpeed;
        glm::vec2 scroll;
        double timeScale;
        bool moves;
    };
    // Each kind of motion is tested alone. The paused case has both switched on, so only the time
    // scale of 0 can hold it still, and the plain finish shows that passing time alone changes
    // nothing.
    const Case cases[] = {
        {"hue turning", 1.0f, {0, 0}, 1.0, true},
        {"scrolling", 0.0f, {0.5f, 0}, 1.0, true},
        {"paused game", 1.0f, {0.5f, 0}, 0.0, false},
        {"plain finish", 0.0f, {0, 0}, 1.0, false},
    };
    LogCapture log;
    // The empty material is only a placeholder: the loop sets a real one before the first frame is
    // drawn.
    auto& square = Square(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        square.SetMaterial(0, Finish(c.hueSpeed, c.scroll, 0.0f));
        engine().time().timeScale = c.timeScale;
        const Image before = Shot();
        // At 0.5 textures per second, 0.25 s scrolls 0.125 of the width, or 8 of 64 texels. That
        // is exactly one stripe, so red and green swap and the difference is as large as it can
        // be.
        Frames(15);  // a quarter of a second: a quarter turn of hue, an eighth of the texture
        const Image after = Shot();
        // Looks only at a block of about 80 by 80 pixels around the centre, which lies well inside
        // the square, so the background cannot dilute the mean.
        const double d = MeanDifference(before, after, [](int x, int y) {
            return std::abs(x - kW / 2) < 40 && std::abs(y - kH / 2) < 40;
        });
        if (c.moves)
            EXPECT_GT(d, 40.0);
        else
            EXPECT_LT(d, 1.0);
    }
    EXPECT_EQ(log.errorCount(), 0) << ::testing::PrintToString(log.errors());
}

TEST_P(CarPaintTest, AHologramsColourRunsOnAtGrazingAnglesOnly) {
    auto& ball = Ball(Finish(0.0f, {0, 0}, 0.0f));
    auto plain = Finish(0.0f, {0, 0}, 0.0f);
    // One solid colour replaces the stripes, so the hue shift is measured on an even surface.
    plain->SetTexture("_MainTex", Texture::Solid(Color(0.9f, 0.3f, 0.1f, 1)));
    // A clone, so that raising the strength here leaves the plain material at 0. The two shots
    // then differ in this one property.
    auto shifting = plain->Clone();
    shifting->SetFloat("_FresnelStrength", 1.0f);
    ball.SetMaterial(0, plain);
    const Image head = Shot();
    ball.SetMaterial(0, shifting);
    const Image shifted = Shot();
    const glm::vec2 centre = ScreenOf({0, 0, 0});
    // The camera's right vector has length 1, so taken as a world position it lies 1 m beside the
    // ball's centre, on its outline. Its distance on screen is the ball's radius in pixels.
    const float radius = glm::length(ScreenOf(camera_->transform().right()) - centre);
    // The rings below are fractions of this radius, and on a tiny ball they would hold too few
    // pixels to mean anything.
    ASSERT_GT(radius, 30.0f);
    auto ring = [&](float lo, float hi) {
        return [=](int x, int y) {
            const float r = glm::length(glm::vec2(x, y) - centre) / radius;
            return r >= lo && r <= hi;
        };
    };
    // On a sphere the distance from the centre gives the tilt: up to 0.3 of the radius the surface
    // leans at most about 17 degrees from the view, while 0.85 to 0.97 is roughly 58 to 76
    // degrees. Stopping at 0.97 keeps the blended outline out of the mean.
    EXPECT_LT(MeanDifference(head, shifted, ring(0.0f, 0.3f)), 2.0);
    EXPECT_GT(MeanDifference(head, shifted, ring(0.85f, 0.97f)), 25.0);
}

TEST_P(CarPaintTest, BothDecalSlotsShowInOrderOverPaintAndOverAFinish) {
    for (const bool textured : {false, true}) {
        SCOPED_TRACE(textured ? "over a finish" : "over plain paint");
        auto paint = Material::Create(ShaderKind::CarPaint, "paint");
        paint->SetColorMain(textured ? colors::kWhite : Color(0.2f, 0.8f, 0.3f, 1));
        if (textured)
            paint->SetTexture("_MainTex", Stripes(Color(0.2f, 0.8f, 0.3f, 1), Color(0.3f, 0.9f, 0.2f, 1)));
        auto& square = Square(paint);
        // Taken before any decal is set, as the reference for the paint outside both slots.
        const Image bare = Shot();
        // Slot 1 covers the middle half, slot 2 the middle quarter, drawn over it.
        paint->SetTexture("_1Decal", ClampedSolid(colors::kWhite));
        // Slot 1 gets its blue from the tint over a white texture, while slot 2 brings its red in
        // the texture itself, so both sources of colour are covered.
        paint->SetColor("_1DecalColor", Color(0.1f, 0.2f, 0.95f, 1));
        // The decal coordinate is u * scale + offset. For slot 1, u * 2 - 0.5 stays within 0 to 1
        // for u from 0.25 to 0.75; for slot 2, u * 4 - 1.5 does so from 0.375 to 0.625.
        paint->SetTextureScale("_1Decal", {2, 2});
        paint->SetTextureOffset("_1Decal", {-0.5f, -0.5f});
        paint->SetTexture("_2Decal", ClampedSolid(Color(0.95f, 0.1f, 0.1f, 1)));
        paint->SetTextureScale("_2Decal", {4, 4});
        paint->SetTextureOffset("_2Decal", {-1.5f, -1.5f});
        const Image decals = Shot();
        // The next pass puts its own square in the same place, so this one has to be gone first.
        Destroy(square.gameObject());
        Frames(1);

        // Maps u from 0 to 1 onto world x from -1 to 1, the width of the square. At u = 0.5 both
        // slots apply. At 0.32 slot 1 gives 0.14 and slot 2 gives -0.22, so only slot 1 shows. At
        // 0.1 both are below 0.
        auto at = [&](float u) { return ScreenOf({u * 2.0f - 1.0f, 0, 0}); };
        const glm::ivec3 middle = PixelAt(decals, at(0.5f));
        const glm::ivec3 ring = PixelAt(decals, at(0.32f));
        const glm::ivec3 edge = PixelAt(decals, at(0.1f));
        EXPECT_GT(middle.r, middle.g + 60) << "slot 2 in the middle";
        EXPECT_GT(middle.r, middle.b + 60);
        EXPECT_GT(ring.b, ring.r + 60) << "slot 1 around it";
        EXPECT_GT(ring.b, ring.g + 30);
        const glm::ivec3 e = glm::abs(edge - PixelAt(bare, at(0.1f)));
        EXPECT_LE(std::max({e.r, e.g, e.b}), 2) << "outside both, the paint as it was";
    }
}

// Decals are projected from the side, so one side of a car would show them mirrored: on +x they are
// mirrored in place (the same spot, read the right way round from that side).
TEST_P(CarPaintTest, ADecalIsMirroredInPlaceOnThePlusXSide) {
    Image img;
    img.width = img.height = 16;
    img.rgba.resize(16 * 16 * 4);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            img.SetPixel(x, y, x < 8 ? Color(0.95f, 0.1f, 0.1f, 1) : Color(0.1f, 0.1f, 0.95f, 1));
    auto halves = Texture::Create(std::move(img), "halves");
    halves->wrap = TextureWrap::Clamp;
    auto paint = Material::Create(ShaderKind::CarPaint, "paint");
    paint->SetColorMain(colors::kWhite);
    paint->SetTexture("_1Decal", halves);
    paint->SetColor("_1DecalColor", colors::kWhite);
    // The default scale and offset spread the decal over the whole square, so x = -0.5 falls at a
    // quarter of its width and x = 0.5 at three quarters.
    Square(paint);
    const Image shot = Shot();
    // The square's object x runs across the screen; each half shows the decal's first (red) half.
    for (const float x : {-0.5f, 0.5f}) {
        const glm::ivec3 p = PixelAt(shot, ScreenOf({x, 0, 0}));
        // Without the mirroring, x = 0.5 would read texel 12 of 16, which is blue. Mirrored it
        // reads from the first quarter, so both points have to be red.
        EXPECT_GT(p.r, p.b + 60) << "at x " << x;
    }
}

TEST_P(CarPaintTest, GlossAndTintPropertiesEachRead) {
    struct Case {
        const char* what;
        ShaderKind kind;
        const char* property;
        float from, to;
        double atLeast;
    };
    const Case cases[] = {
        {"paint's metallic flake", ShaderKind::CarPaint, "_Metallic", 0.0f, 1.0f, 6.0},
        {"paint's clear coat", ShaderKind::CarPaint, "_Highlight", 0.0f, 1.0f, 6.0},
        {"glass tint darkness", ShaderKind::Glass, "_Metallic", 0.0f, 1.0f, 6.0},
        {"glass reflection", ShaderKind::Glass, "_Specular", 0.0f, 1.0f, 4.0},
    };
    // A light backdrop for the glass to darken.
    camera_->backgroundColor = Color(0.7f, 0.72f, 0.75f, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto m = Material::Create(c.kind, "surface");
        // The glass colour has an alpha of 0.4, so the light background shows through and a darker
        // tint can be seen.
        m->SetColorMain(c.kind == ShaderKind::Glass ? Color(0.1f, 0.12f, 0.15f, 0.4f)
                                                    : Color(0.6f, 0.1f, 0.1f, 1));
        m->SetFloat("_Glossiness", 0.8f);
        // From here to the second shot only the property under test changes, so the difference
        // between the shots is its effect alone.
        m->SetFloat(c.property, c.from);
        auto& ball = Ball(m);
        const Image a = Shot();
        m->SetFloat(c.property, c.to);
        const Image b = Shot();
        Destroy(ball.gameObject());
        Frames(1);
        const glm::vec2 centre = ScreenOf({0, 0, 0});
        const float radius = glm::length(ScreenOf(camera_->transform().right()) - centre);
        // Keeps to the inner 0.9 of the ball's radius, which leaves out the outline and the
        // background around it.
        const double d = MeanDifference(
            a, b, [&](int x, int y) { return glm::length(glm::vec2(x, y) - centre) < radius * 0.9f; });
        // The limits are set for each property, as a reflection on glass changes the picture less
        // than the other effects are required to.
        EXPECT_GT(d, c.atLeast);
    }
}

TEST_P(CarPaintTest, TheWarmUpBuildsFinishVariantsOnlyWhereAskedAndOnce) {
    Renderer& r = Renderer::Get();
    for (const bool asked : {false, true}) {
        SCOPED_TRACE(asked ? "asked" : "not asked");
        // A fresh context: no variant is left over from the case before.
        r.DetachContext();
        ASSERT_TRUE(r.AttachContext(GetParam()));
        r.SetDrawableSize(window_->drawableSize());
        // Filled in by the scene's build function, which captures it by reference. The load must
        // therefore finish within this pass of the loop, and the pointer is checked before use.
        MeshRenderer* body = nullptr;
        engine().SetBuildList(
            {{"boot", [](SceneBuild&) {}},
             {"yard", [&](SceneBuild&) {
                  // The request is made while the scene is being built, so it is in place when the
                  // warm-up runs. The warm-up clears it again, as checked after the load.
                  Renderer::Get().warmUpFinishVariants = asked;
                  GameObject::Create("camera").AddComponent<Camera>().transform().SetPosition({0, 0, -4});
                  // The scene itself has only plain paint, so a textured or hologram variant can
                  // exist after loading only if the warm-up was asked to build it.
                  body = &Ball(Material::Create(ShaderKind::CarPaint, "paint"));
                  // The studio's lamps: the warm-up builds each variant with and without them.
                  auto& lamp = GameObject::Create("lamp").AddComponent<Light>();
                  lamp.type = LightType::Point;
                  lamp.rangeM = 4.0f;
                  lamp.transform().SetPosition({0, 1.5f, -1.5f});
              }}});
        SceneLoader& loader = engine().GetService<SceneLoader>();
        ASSERT_TRUE(loader.LoadScene("yard"));
        // Gives the load at most 20 frames, so a load that hangs fails at the assertion below and
        // does not block the run.
        for (int i = 0; i < 20 && loader.isLoading(); ++i) Frames(1);
        ASSERT_FALSE(loader.isLoading());
        ASSERT_NE(body, nullptr);
        EXPECT_FALSE(r.warmUpFinishVariants) << "the next scene's warm-up does not pay for it";
        // Starts after loading, so the log holds only what happens in play and not the shaders
        // built behind the loading screen.
        LogCapture log;
        body->SetMaterial(0, Finish(0.0f, {0, 0}, 0.0f));  // a camouflage: a texture, still
        Frames(1);
        // The second finish adds hue and fresnel, so the still camouflage and the hologram are
        // each drawn once before the log is read.
        body->SetMaterial(0, Finish(1.0f, {0, 0}, 0.5f));
        Frames(1);
        // The message must appear when the warm-up was not asked for and be missing when it was.
        // The first half proves that the test can detect a late build at all.
        EXPECT_EQ(log.Contains("car paint shader was first needed in play"), !asked);
        Destroy(body->gameObject());
        Frames(1);
    }
}

// The names become part of the test names in place of an index, so they may contain only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Apis, CarPaintTest, ::testing::Values(GlApi::Gl33, GlApi::Gles3),
                         [](const auto& info) { return info.param == GlApi::Gl33 ? "gl33" : "gles3"; });

}  // namespace
}  // namespace tv::test
