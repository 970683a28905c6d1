// Car glass with the sun mirrored straight into the camera: the pane shows a glint, never a white sheet.
#include <gtest/gtest.h>

#include <glm/gtx/quaternion.hpp>

#include "GlTestWindow.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"
#include "platform/render/Renderer.h"
#include "support/TestEngine.h"

namespace tv::test {
namespace {

class GlassTest : public EngineFixture, public ::testing::WithParamInterface<GlApi> {};

TEST_P(GlassTest, SunMirroredIntoTheCameraLeavesMostOfThePaneTinted) {
    TV_OPEN_WINDOW_OR_SKIP(window, GetParam());
    Renderer& r = Renderer::Get();
    ASSERT_TRUE(r.AttachContext(GetParam()));
    r.SetDrawableSize(window->drawableSize());

    // The chase view of a raked rear window with the sun behind the camera.
    const glm::vec3 toSun = glm::normalize(glm::vec3(0.0f, 0.6f, -0.8f));
    const glm::vec3 toCamera(0.0f, 0.0f, -1.0f);
    // Both vectors are unit length, so their sum halves the angle between them: with this normal,
    // about (0, 0.32, -0.95), sunlight is mirrored exactly towards the camera.
    const glm::vec3 normal = glm::normalize(toSun + toCamera);
    auto& sun = GameObject::Create("sun").AddComponent<Light>();
    // The minus turns the direction to the sun into the one its light travels, local +Z being the
    // light's axis.
    sun.transform().SetRotation(glm::rotation(glm::vec3(0, 0, 1), -toSun));
    sun.intensity = 1.15f;

    auto& camGo = GameObject::Create("camera");
    // Level with the pane and 6 units along -Z from it, which is what toCamera states; moving
    // either one breaks the mirror angle.
    camGo.transform().SetPosition({0, 1, -6});
    auto& cam = camGo.AddComponent<Camera>();
    cam.fieldOfViewDeg = 30.0f;
    // A backdrop of about 13 to 15 out of 255 cannot itself push a pane pixel to white.
    cam.clearFlags = CameraClear::SolidColor;
    cam.backgroundColor = Color(0.05f, 0.05f, 0.06f, 1);

    auto glass = Material::Create(ShaderKind::Glass, "glass");
    glass->SetColorMain(Color(0.1f, 0.14f, 0.18f, 0.6f));
    glass->SetFloat("_Specular", 1.0f);
    glass->doubleSided = true;
    auto& pane = GameObject::Create("pane");
    pane.transform().SetPosition({0, 1, 0});
    pane.transform().SetRotation(glm::rotation(glm::vec3(0, 1, 0), normal));
    pane.AddComponent<MeshRenderer>(BuildPlane(1.6f, 1.2f), glass);

    // The pixels are read while the context is attached; the count below needs only the copy.
    Frames(1);
    Image img = window->ReadPixels();
    r.DetachContext();

    // The middle of the screen is all pane.
    int white = 0, total = 0;
    for (int y = img.height / 2 - 100; y < img.height / 2 + 100; ++y)
        for (int x = img.width / 2 - 150; x < img.width / 2 + 150; ++x) {
            // Rows are packed, four bytes a pixel: x 640, y 360 in a 1280 wide image starts at
            // byte 1845760.
            const std::uint8_t* p = &img.rgba[(std::size_t(y) * img.width + x) * 4];
            ++total;
            if (p[0] > 235 && p[1] > 235 && p[2] > 235) ++white;
        }
    // The block holds 300 x 200 = 60000 pixels, so at most 5999 may have all three channels above
    // 235.
    EXPECT_LT(white, total / 10) << white << " of " << total << " pane pixels are white";
}

// Each API is a test of its own, so one without a context is skipped while the other still runs.
INSTANTIATE_TEST_SUITE_P(Apis, GlassTest, ::testing::Values(GlApi::Gl33, GlApi::Gles3),
                         [](const auto& info) { return info.param == GlApi::Gl33 ? "gl33" : "gles3"; });

}  // namespace
}  // namespace tv::test
