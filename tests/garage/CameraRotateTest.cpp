/*
 * Builds a scene with a target and an orbiting camera, feeds it injected pointers, axes and
 * scroll, and checks the angles and distance it ends up with. Each test starts from the fixture's
 * settled pose, drives frames by hand and then reads the public fields of the component. The last
 * test calls the static angle clamp directly and needs no engine.
 */
#include "garage/CameraRotate.h"

#include <gtest/gtest.h>

#include "platform/input/InputService.h"
#include "support/TestEngine.h"

namespace tv::test {
namespace {

class CameraRotateTest : public EngineFixture {
  protected:
    // The camera's pose is set before the component is added because the orbit takes its first
    // angles from it: pitch 12 and yaw 30 come back as yDeg and xDeg in the first test.
    CameraRotateTest() {
        GameObject& target = GameObject::Create("target");
        target.transform().SetPosition({0, 0.6f, 0});
        GameObject& cam = GameObject::Create("cam");
        cam.transform().SetPositionAndRotation({0, 2, -5}, QuatFromEuler({12, 30, 0}));
        orbit = &cam.AddComponent<CameraRotate>();
        orbit->targetObject = Ref<GameObject>(target);
        Frames(5);  // GetTarget runs 0.05 s after start
    }
    InputService& input() { return InputService::Get(); }
    // Holds one finger down and feeds a camera axis for n frames.
    void Drag(const char* axis, float value, int n) {
        input().InjectPointerDown(0, {500, 500});
        input().SetVirtualAxis(axis, value);
        Frames(n);
        input().SetVirtualAxis(axis, 0.0f);
        input().InjectPointerUp(0, {500, 500});
        Frames(1);
    }
    float DistanceToTarget() { return glm::length(orbit->transform().position() - glm::vec3(0, 0.6f, 0)); }
    CameraRotate* orbit = nullptr;
};

TEST_F(CameraRotateTest, PitchStaysWithinItsLimitsHoweverFarThePlayerDrags) {
    EXPECT_NEAR(orbit->yDeg, 12.0f, 0.01f);
    EXPECT_NEAR(orbit->xDeg, 30.0f, 0.01f);
    Drag("CameraY", -50.0f, 40);
    EXPECT_FLOAT_EQ(orbit->yDeg, 80.0f);
    Drag("CameraY", 50.0f, 40);
    EXPECT_FLOAT_EQ(orbit->yDeg, -80.0f);
}

TEST_F(CameraRotateTest, ZoomStaysWithinItsLimitsForWheelAndAxis) {
    for (int i = 0; i < 200; ++i) {
        input().SetVirtualAxis("Zoom", 3.0f);
        Frames(1);
    }
    EXPECT_FLOAT_EQ(orbit->desiredDistance, 0.6f) << "a positive zoom comes closer";
    // The axis keeps its value until it is changed, so it goes back to zero before the wheel pulls
    // the other way.
    input().SetVirtualAxis("Zoom", 0.0f);
    for (int i = 0; i < 200; ++i) {
        input().InjectScroll(-5.0f);
        Frames(1);
    }
    EXPECT_FLOAT_EQ(orbit->desiredDistance, 20.0f);
}

TEST_F(CameraRotateTest, DriftsAfterAboutFiftyIdleFramesAndADragStopsIt) {
    Drag("CameraX", 0.0f, 1);
    const float start = orbit->xDeg;
    Frames(49);
    EXPECT_FLOAT_EQ(orbit->xDeg, start) << "idle count has not passed 1 yet";
    Frames(5);
    EXPECT_GT(orbit->xDeg, start);
    const float a = orbit->xDeg;
    Frames(100);
    const float b = orbit->xDeg;
    Frames(100);
    // A constant speed would make both spans of 100 frames equal. If the first span turns 10
    // degrees, the second must turn more than 15.
    EXPECT_GT(orbit->xDeg - b, 1.5f * (b - a)) << "the drift accelerates smoothly";
    Drag("CameraX", 0.0f, 1);
    EXPECT_FLOAT_EQ(orbit->idleSmooth, 0.0f);
    const float held = orbit->xDeg;
    Frames(20);
    EXPECT_FLOAT_EQ(orbit->xDeg, held);
}

TEST_F(CameraRotateTest, ThreeFingersFreezeTheCamera) {
    for (int id = 0; id < 3; ++id) input().InjectPointerDown(id, {100.0f + 200.0f * id, 300});
    Frames(1);
    const glm::vec3 before = orbit->transform().position();
    const float yaw = orbit->xDeg;
    input().SetVirtualAxis("CameraX", 5.0f);
    input().SetVirtualAxis("Zoom", 5.0f);
    Frames(60);
    EXPECT_EQ(orbit->transform().position(), before);
    EXPECT_FLOAT_EQ(orbit->xDeg, yaw);
}

TEST(CameraRotateClamp, WrapsOnceThenClamps) {
    // One turn is taken off first, 370 - 360 = 10, and only then do the limits apply, so 100 stops
    // at 80.
    EXPECT_EQ(CameraRotate::ClampAngle(370.0f, -80.0f, 80.0f), 10.0f);
    EXPECT_EQ(CameraRotate::ClampAngle(-370.0f, -80.0f, 80.0f), -10.0f);
    EXPECT_EQ(CameraRotate::ClampAngle(100.0f, -80.0f, 80.0f), 80.0f);
}

}  // namespace
}  // namespace tv::test
