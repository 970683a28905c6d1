#include "ViewFixture.h"

#include "platform/render/Camera.h"

namespace tv::test {
namespace {

class CameraTest : public ViewFixture {
  protected:
    VehicleCamera& MakeCamera() {
        GameObject& g = GameObject::Create("MainCamera");
        g.AddComponent<Camera>();
        return g.AddComponent<VehicleCamera>();
    }
};

TEST_F(CameraTest, ModesCycleAndTheInteriorHookFires) {
    VehicleCamera& cam = MakeCamera();
    std::vector<bool> calls;
    cam.onInteriorView = [&](bool on) { calls.push_back(on); };

    const VehicleCameraMode order[] = {VehicleCameraMode::FarChase, VehicleCameraMode::Hood,
                                       VehicleCameraMode::Interior, VehicleCameraMode::Chase};
    for (VehicleCameraMode m : order) {
        cam.ChangeCamera();
        EXPECT_EQ(cam.mode, m);
    }
    EXPECT_EQ(calls, (std::vector<bool>{true, false}));

    // The change-camera key goes through InputService.
    input().InjectKey(SDL_SCANCODE_C, true);
    Frames(1);
    input().InjectKey(SDL_SCANCODE_C, false);
    Frames(1);
    EXPECT_EQ(cam.mode, VehicleCameraMode::FarChase);

    // Leaving the scene (or disabling the camera) in the interior view restores the outside sound.
    cam.SetMode(VehicleCameraMode::Interior);
    cam.gameObject().SetActive(false);
    EXPECT_EQ(calls, (std::vector<bool>{true, false, true, false}));
}

TEST_F(CameraTest, ChaseFollowsADrivingCarWithinBounds) {
    Ground();
    VehicleController& car = Car();
    VehicleCamera& cam = MakeCamera();
    Camera& lens = *cam.GetComponent<Camera>();
    Steps(10);
    car.input.throttle = 1.0f;
    float widest = 0.0f;
    for (int i = 0; i < 450; ++i) {
        car.input.steer = i > 300 ? 0.6f : 0.0f;  // straight, then a long bend
        Steps(1);
        glm::vec3 carPos = car.transform().position();
        glm::vec3 camPos = cam.transform().position();
        glm::vec3 flat = camPos - carPos;
        flat.y = 0.0f;
        ASSERT_GT(glm::length(flat), 4.0f) << i;
        ASSERT_LT(glm::length(flat), 9.0f) << i;
        ASSERT_GT(camPos.y, carPos.y + 1.0f) << i;
        // Behind the car, within the swing the heading smoothing allows.
        glm::vec3 fwd = car.transform().forward();
        ASSERT_LT(glm::dot(glm::normalize(flat), glm::normalize(glm::vec3(fwd.x, 0, fwd.z))), -0.7f) << i;
        // Looking at the car.
        glm::vec3 toCar = glm::normalize(carPos - camPos);
        ASSERT_GT(glm::dot(cam.transform().forward(), toCar), 0.9f) << i;
        widest = std::max(widest, lens.fieldOfViewDeg);
    }
    EXPECT_GT(car.speed, 60.0f);
    EXPECT_GT(widest, cam.baseFovDeg + 1.0f);
    EXPECT_LE(widest, cam.baseFovDeg + cam.maxFovWidenDeg);
}

TEST_F(CameraTest, ChaseNeverEndsUpInsideAWall) {
    Ground();
    VehicleController& car = Car();
    // A wall 3 m behind the car: the chase view would sit 6 m back, inside and beyond it.
    GameObject& wall = GameObject::Create("wall");
    wall.transform().SetPosition({0, 2, -3.5f});
    wall.AddComponent<BoxCollider>().size = {20, 4, 1};
    VehicleCamera& cam = MakeCamera();
    Steps(5);
    glm::vec3 p = cam.transform().position();
    EXPECT_GT(p.z, -3.0f);  // on the car's side of the wall's face
    EXPECT_GT(p.y, 0.4f);
    EXPECT_LT(p.z, car.transform().position().z);
}

TEST_F(CameraTest, HoodAndInteriorRideWithTheCar) {
    Ground();
    VehicleController& car = Car({3, 0, 5});
    car.transform().SetRotation(glm::angleAxis(glm::radians(40.0f), glm::vec3(0, 1, 0)));
    VehicleCamera& cam = MakeCamera();
    Camera& lens = *cam.GetComponent<Camera>();
    for (VehicleCameraMode m : {VehicleCameraMode::Hood, VehicleCameraMode::Interior}) {
        cam.SetMode(m);
        Steps(2);
        glm::vec3 offset = m == VehicleCameraMode::Hood ? cam.hoodOffset : cam.interiorOffset;
        EXPECT_LT(glm::distance(cam.transform().position(), car.transform().TransformPoint(offset)), 1e-3f);
        EXPECT_GT(glm::dot(cam.transform().forward(), car.transform().forward()), 0.999f);
    }
    EXPECT_FLOAT_EQ(lens.fieldOfViewDeg, cam.interiorFovDeg);
    EXPECT_FLOAT_EQ(lens.nearClipM, cam.interiorNearClipM);
    cam.SetMode(VehicleCameraMode::Chase);
    Steps(1);
    EXPECT_FLOAT_EQ(lens.nearClipM, 0.3f);  // the lens the camera came with
}

TEST_F(CameraTest, SelectionCameraOrbitsAndResumesWithoutAJump) {
    GameObject& turntable = GameObject::Create("turntable");
    turntable.transform().SetPosition({2, 0, 1});
    GameObject& g = GameObject::Create("garageCamera");
    g.transform().SetPosition({2, 1.6f, 7.5f});
    CarSelectionCamera& orbit = g.AddComponent<CarSelectionCamera>();
    orbit.SetEnabled(false);
    orbit.target = &turntable;
    orbit.SetEnabled(true);  // picks up the orbit from the camera's pose around the target

    Seconds(10.0);
    EXPECT_NEAR(orbit.yawDeg(), 60.0f, 0.5f);
    glm::vec3 off = g.transform().position() - turntable.transform().position();
    EXPECT_NEAR(std::hypot(off.x, off.z), orbit.distanceM, 0.05f);
    glm::vec3 toCar = glm::normalize(turntable.transform().position() + glm::vec3(0, orbit.lookHeightM, 0) -
                                     g.transform().position());
    EXPECT_GT(glm::dot(g.transform().forward(), toCar), 0.999f);

    // Disabled while a car is selected (the showroom's switch on the garage camera): it stays put.
    Camera& cam = g.AddComponent<Camera>();
    ASSERT_TRUE(CarSelectionCamera::SwitchOn(&cam, false));
    EXPECT_FALSE(orbit.enabled());
    glm::vec3 held = g.transform().position();
    Seconds(2.0);
    EXPECT_EQ(g.transform().position(), held);

    // Enabled again it carries on from there.
    ASSERT_TRUE(CarSelectionCamera::SwitchOn(&cam, true));
    Frames(1);
    EXPECT_LT(glm::distance(g.transform().position(), held), 0.05f);

    // A drag swings it round.
    float before = orbit.yawDeg();
    input().SetVirtualAxis("CameraX", 10.0f);
    Frames(1);
    input().SetVirtualAxis("CameraX", 0.0f);
    EXPECT_NEAR(orbit.yawDeg() - before, 10.0f * orbit.dragDegreesPerUnit, 0.5f);

    // A garage camera without one, or none at all: the switch does nothing.
    Camera& plain = GameObject::Create("otherCamera").AddComponent<Camera>();
    EXPECT_FALSE(CarSelectionCamera::SwitchOn(&plain, true));
    EXPECT_FALSE(CarSelectionCamera::SwitchOn(nullptr, true));
}

}  // namespace
}  // namespace tv::test
