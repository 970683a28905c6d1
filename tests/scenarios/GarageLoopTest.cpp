// The garage-to-drive loop: buy a car, upgrade it, drive it.
#include <gtest/gtest.h>

#include "garage/CarTuning.h"
#include "platform/vehicle/VehicleRegistry.h"
#include "support/GameHarness.h"

namespace tv::test {
namespace {

TEST(GarageLoop, ABoughtAndUpgradedCarIsDrivenWithItsTuning) {
    GameHarness game;
    ASSERT_EQ(game.Run("waitscene 1_garage"), "ok");
    // The garage is loaded again after this so that the wallet takes up the new balance.
    game.Run("pref set int cashAmount 20000");
    ASSERT_EQ(game.Run("load 1_garage"), "ok");
    game.Run("seconds 1.5");
    // A lambda without a return value, as the fatal assert inside requires. The 30 frames let the
    // screen react before the next click.
    auto click = [&](const std::string& path) {
        ASSERT_EQ(game.Run("click " + path), "ok") << path;
        game.Run("frames 30");
    };
    click("**/NextVehicle");
    click("**/BuyCar");
    click("**/YesConfirmButton");
    ASSERT_EQ(game.Run("pref get ORKAOpen"), "int 1");
    click("**/OpenUpGrade");
    click("**/engine/PropertyUpGrade");
    click("**/engine/PropertyUpGrade");
    // 20,000 less 18,000 for the car leaves 2,000, and the two engine steps at 300 and 400 bring
    // it to 1,300.
    EXPECT_EQ(game.Run("pref get cashAmount"), "int 1300");
    EXPECT_EQ(game.Run("pref get ORKAmaxEngine"), "float 242");
    click("**/backButton");
    click("**/playButton");
    click("**/OpenFreeDriveModeLevel");
    ASSERT_EQ(game.Run("waitscene 2NormalFreeSorunsuzFinish"), "ok");
    game.Run("frames 10");
    // The mode button has stored the bought car's index, which the driving scene uses to choose
    // the car.
    EXPECT_EQ(game.Run("pref get selectedCar"), "int 1");
    EXPECT_EQ(game.Run("pref get trafficDrive"), "int 0");

    VehicleController* car = VehicleRegistry::Get().playerVehicle().get();
    ASSERT_NE(car, nullptr);
    ASSERT_NE(car->gameObject().GetComponent<CarTuning>(), nullptr)
        << "the driving scene's car carries no CarTuning: the car factory must add the game's per-car "
           "components (AddCarGameComponents) before it activates the car";
    EXPECT_EQ(car->carName, "ORKA");
    // The torque saved in the garage must arrive on the car being driven, not merely in the
    // preferences.
    EXPECT_FLOAT_EQ(car->maxEngineTorque, 242.0f);
}

}  // namespace
}  // namespace tv::test
