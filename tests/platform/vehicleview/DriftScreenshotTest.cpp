// Renders a drifting car with its skid marks, tyre smoke and the driving HUD from the chase camera into
// docs/screenshots/drift-skidmarks.png. It needs a GL context (Xvfb or SDL_VIDEODRIVER=offscreen), so it
// only runs when TARVANO_SCREENSHOTS is set:
//   TARVANO_SCREENSHOTS=1 SDL_VIDEODRIVER=offscreen ./test_platform_vehicleview --gtest_filter=*Screenshot*
#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <cstring>

#include "ViewFixture.h"
#include "platform/render/Render.h"

namespace tv::test {
namespace {

// Adds nothing to the fixture; it gives the test a suite name of its own.
class DriftScreenshot : public ViewFixture {};

// Opens a hidden GL window, builds a small scene around a bot-driven car, simulates it without
// drawing, then renders one frame, reads the pixels back and saves them.
TEST_F(DriftScreenshot, ChaseViewOfADrift) {
    // Skips before SDL is touched, so a machine without a display can still run the rest of the
    // tests.
    if (!std::getenv("TARVANO_SCREENSHOTS")) GTEST_SKIP() << "set TARVANO_SCREENSHOTS=1 to render";
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // SDL reads these attributes when the window and context are created, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    const int w = 1280, h = 720;
    SDL_Window* window = SDL_CreateWindow("shot", 0, 0, w, h, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_GLContext gl = SDL_GL_CreateContext(window);
    ASSERT_NE(gl, nullptr) << SDL_GetError();

    Renderer& renderer = Renderer::Get();
    std::string error;
    ASSERT_TRUE(renderer.AttachContext(GlApi::Gl33, &error)) << error;
    // Renderer, UI and input each keep a size of their own. All three get the same one, so that
    // the HUD is laid out for the pixels that are read back.
    renderer.SetDrawableSize({w, h});
    renderer.uiProvider = [](glm::vec2 px) { return &ui::UiSystem::Get().BuildDrawList(px); };
    ui::UiSystem::Get().SetScreenSize({w, h});
    input().SetScreenSize({w, h});

    // World: asphalt, sun, a plain box car with wheels.
    Ground();
    // This plane is only for the picture: it gets a renderer and no collider. The car drives on
    // the body made by Ground().
    GameObject& ground = GameObject::Create("asphalt");
    auto asphalt = Material::Create(ShaderKind::Lit, "asphalt");
    asphalt->SetColorMain({0.33f, 0.34f, 0.36f, 1});
    ground.AddComponent<MeshRenderer>(BuildPlane(400, 400, 1, 1), asphalt);
    GameObject& sun = GameObject::Create("sun");
    sun.transform().SetEulerAngles({50, 30, 0});
    sun.AddComponent<Light>();

    VehicleController& car = Car();
    auto paint = Material::Create(ShaderKind::CarPaint, "paint");
    paint->SetColorMain({0.85f, 0.1f, 0.12f, 1});
    paint->SetFloat("_Glossiness", 0.8f);
    // Body and cabin are children of the car, so they move with it without any code here.
    GameObject& body = GameObject::Create("body", &car.transform());
    body.transform().SetLocalPosition({0, 0.62f, 0});
    body.AddComponent<MeshRenderer>(BuildBox({1.8f, 0.7f, 4.4f}), paint);
    GameObject& cabin = GameObject::Create("cabin", &car.transform());
    cabin.transform().SetLocalPosition({0, 1.2f, -0.3f});
    auto glass = Material::Create(ShaderKind::Glass, "glass");
    glass->SetColorMain({0.1f, 0.12f, 0.15f, 0.6f});
    cabin.AddComponent<MeshRenderer>(BuildBox({1.5f, 0.5f, 2.0f}), glass);
    auto tyre = Material::Create(ShaderKind::Lit, "tyre");
    tyre->SetColorMain({0.05f, 0.05f, 0.05f, 1});
    for (VehicleWheel* wheel : car.wheels()) {
        // A wheel without a model is passed over. The tyre material is shared by the wheels that
        // have one.
        if (GameObject* model = wheel->wheelModel.get())
            model->AddComponent<MeshRenderer>(BuildWheel(), tyre);
    }
    car.gameObject().AddComponent<TyreSmoke>();
    // The marks get their own object, not one under the car, because they have to stay on the road
    // where they were laid.
    GameObject& marks = GameObject::Create("SkidMarks");
    marks.AddComponent<SkidMarks>();
    VehicleBot& bot = car.gameObject().AddComponent<VehicleBot>();
    bot.mode = VehicleBot::Mode::DriftCircle;
    car.SetBehavior(2);

    GameObject& camObj = GameObject::Create("MainCamera");
    camObj.SetTag("MainCamera");
    camObj.AddComponent<Camera>();
    camObj.AddComponent<VehicleCamera>();

    // HUD: dashboard and touch controls on a canvas.
    ui::Canvas& canvas = Canvas();
    ui::RectTransform& safe = ui::CreateSafeArea(canvas);
    BuildTouchDriveButtons(safe.transform());
    BuildDashboard(safe.transform());

    // Marks and smoke need time to build up, so 14 s are simulated before the only frame is drawn.
    Seconds(14.0);
    renderer.RenderFrame();
    Image shot;
    shot.width = w;
    shot.height = h;
    // Widening w first makes the whole product a size_t: 1280 * 720 * 4 is 3,686,400 bytes.
    shot.rgba.resize(std::size_t(w) * h * 4);
    // Selects the window's own framebuffer, so the read does not depend on what the renderer left
    // bound.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // A row is 1280 * 4 = 5120 bytes, a multiple of 4, so GL adds no padding and the rows fit the
    // buffer exactly.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, shot.rgba.data());
    Image flipped = shot;
    const std::size_t row = std::size_t(w) * 4;
    // GL returns the bottom row first and the image is stored top row first, so row 0 is copied
    // from row 719. The copy goes into a second image because rows swapped within one buffer would
    // overwrite each other.
    for (int y = 0; y < h; ++y) std::memcpy(&flipped.rgba[y * row], &shot.rgba[(h - 1 - y) * row], row);
    // Blending can leave alpha below 255, which would show as see-through areas in the PNG. Every
    // fourth byte from index 3 is an alpha value.
    for (std::size_t i = 3; i < flipped.rgba.size(); i += 4) flipped.rgba[i] = 255;
    EXPECT_TRUE(
        SavePng(std::string(TARVANO_SOURCE_DIR) + "/docs/screenshots/drift-skidmarks.png", flipped, &error))
        << error;
    // Keeps a picture of a parked car from passing as a drift.
    EXPECT_GT(car.speed, 10.0f);

    // Taken down in reverse order: the renderer lets go while the context still exists, then the
    // context goes before its window, and the video subsystem last.
    renderer.DetachContext();
    SDL_GL_DeleteContext(gl);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace tv::test
