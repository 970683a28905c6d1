// The feel of the free drive with the player's own devices: the reset button, long keyboard turns and
// the gearbox over a jump.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "content/WorldLayout.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputService.h"
#include "platform/vehicle/Vehicle.h"
#include "scenes/GameScenes.h"
#include "session/GameSession.h"
#include "support/GameHarness.h"

namespace tv::test {
namespace {

// Starts in the garage with car 0 selected. A test calls Drive to get a car and usually ToThePad
// next, then presses keys through the InputService instead of using the console's input commands,
// so the key handling is tested too.
class DrivingFeelScenario : public ::testing::Test {
  protected:
    DrivingFeelScenario() {
        EXPECT_EQ(game.Run("waitscene 1_garage"), "ok");
        EXPECT_EQ(game.Run("pref set int selectedCar 0"), "ok");
    }
    void Drive() {
        ASSERT_EQ(game.Run(std::string("load ") + scenes::kFreeDrive), "ok");
        ASSERT_EQ(game.Run("seconds 1.5"), "ok");
        ASSERT_TRUE(VehicleRegistry::Get().playerVehicle());
    }
    // Onto the open drift pad, facing along it, at rest.
    void ToThePad(float height = 0.5f) {
        // Starts 80 m short of the pad's centre on z and faces +z, which leaves the pad ahead of
        // the car. The height is added to the centre's own, and a large one makes a drop.
        glm::vec3 at = content::drive_map::kDriftPadCentre + glm::vec3(0.0f, height, -80.0f);
        ASSERT_EQ(game.Run("teleport " + std::to_string(at.x) + " " + std::to_string(at.y) + " " +
                           std::to_string(at.z) + " 0"),
                  "ok");
    }
    VehicleController& Car() { return *VehicleRegistry::Get().playerVehicle(); }
    InputService& Keys() { return InputService::Get(); }
    // Cuts "int " off the reply; a balance that was never stored replies "none", which leaves an
    // empty string and makes stoi throw.
    int Cash() { return std::stoi(game.Run("pref get cashAmount").substr(4)); }
    GameHarness game;
};

TEST_F(DrivingFeelScenario, ResettingAStandingCarPaysNoJumpCashAndSetsNoRecord) {
    Drive();
    ToThePad();
    ASSERT_EQ(game.Run("seconds 1"), "ok");
    const std::string best = "pref get " + Car().carName + "bestJump";
    ASSERT_EQ(game.Run(best), "none");
    int cash = Cash();
    bool banner = false;
    // Four presses, each after the button's 2.25 s guard: each lifts the car 3 m, the fourth also sends
    // it to the nearest respawn point.
    for (int press = 0; press < 4; ++press) {
        // Down for one frame and up for the next, so that every pass of the loop is a separate
        // press.
        Keys().InjectKey(SDL_SCANCODE_R, true);
        ASSERT_EQ(game.Run("frames 1"), "ok");
        Keys().InjectKey(SDL_SCANCODE_R, false);
        ASSERT_EQ(game.Run("frames 1"), "ok");
        // The fourth press is left out because it moves the car to a respawn point, where this
        // height need not hold.
        if (press < 3) {
            EXPECT_GT(Car().transform().position().y, 2.0f) << "press " << press << " lifted the car";
        }
        // 160 frames at 60 a second are about 2.7 s, which outlasts the 2.25 s guard. The banner
        // is polled on the way because it may have gone again by the end.
        for (int i = 0; i < 16; ++i) {
            ASSERT_EQ(game.Run("frames 10"), "ok");
            banner = banner || game.Run("active **/skidCashScreen") == "true";
        }
    }
    ASSERT_EQ(game.Run("seconds 2"), "ok");
    EXPECT_FALSE(banner);
    EXPECT_EQ(Cash(), cash);
    EXPECT_EQ(game.Run(best), "none");
}

TEST_F(DrivingFeelScenario, AHeldKeyTurnWithThrottleKeepsThePace) {
    Drive();
    ToThePad();
    ASSERT_EQ(game.Run("seconds 0.5"), "ok");
    Keys().InjectKey(SDL_SCANCODE_W, true);
    // Gives the car up to 300 frames, about 5 s, to reach 45 km/h; the assert after the loop
    // catches one that never does.
    for (int i = 0; i < 60 && Car().speed < 45.0f; ++i) ASSERT_EQ(game.Run("frames 5"), "ok");
    ASSERT_GE(Car().speed, 45.0f);
    Keys().InjectKey(SDL_SCANCODE_D, true);
    float slowest = 1e9f, fastest = 0.0f;
    for (int i = 0; i < 60; ++i) {  // 10 s
        ASSERT_EQ(game.Run("frames 10"), "ok");
        // The first 60 frames of the turn, about a second, do not count towards the slowest speed.
        if (i >= 6) slowest = std::min(slowest, Car().speed);
        fastest = std::max(fastest, Car().speed);
    }
    Keys().InjectKey(SDL_SCANCODE_D, false);
    Keys().InjectKey(SDL_SCANCODE_W, false);
    EXPECT_GT(slowest, 25.0f) << "fastest " << fastest;
    // No frame has run since the keys were released, so this is still the engine speed of the held
    // turn.
    EXPECT_GT(Car().engineRPM, 3600.0f) << "the engine pulls, the clutch does not slip at launch revs";
    // An up vector with y above 0.95 means the car leans less than about 18 degrees.
    EXPECT_GT(Car().transform().up().y, 0.95f);
}

TEST_F(DrivingFeelScenario, TheGearboxHoldsItsGearInTheAir) {
    Drive();
    ToThePad(30.0f);
    // One frame lets the car notice that it has left the ground before isGrounded is read.
    ASSERT_EQ(game.Run("frames 1"), "ok");
    VehicleController& car = Car();
    ASSERT_FALSE(car.isGrounded);
    car.rigid()->SetVelocity(car.transform().forward() * 30.0f);  // 108 km/h off a ramp
    car.currentGear = 2;
    Keys().InjectKey(SDL_SCANCODE_W, true);
    int airFrames = 0, shifts = 0;
    // Ends at the first landing after some time in the air, or after 300 frames. Frames on the
    // ground are not counted.
    for (int i = 0; i < 300 && !(airFrames > 0 && car.isGrounded); ++i) {
        ASSERT_EQ(game.Run("frames 1"), "ok");
        if (car.isGrounded) continue;
        ++airFrames;
        if (car.changingGear || car.currentGear != 2) ++shifts;
    }
    Keys().InjectKey(SDL_SCANCODE_W, false);
    // Without a real flight the zero shifts below would prove nothing. A fall from 30 m lasts
    // about 2.5 s, or some 150 frames, so 60 leaves room.
    EXPECT_GT(airFrames, 60);
    EXPECT_EQ(shifts, 0);
}

}  // namespace
}  // namespace tv::test
