// The driver of the player's car holds the wheel: the hands stay on their grips at 9 and 3 o'clock while
// the wheel turns both ways, the head gets out of the interior camera's way, and a car on show in the
// garage has nobody in it.
#include <gtest/gtest.h>

#include <string>

#include "content/HumanFigure.h"
#include "platform/animation/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/vehicle/VehicleCatalogue.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleRegistry.h"
#include "platform/vehicleview/VehicleCamera.h"
#include "scenes/CarFactory.h"
#include "support/GameHarness.h"
#include "world/Figures.h"

namespace tv::test {
namespace {

GameObject* DriverOf(const VehicleController& car) {
    const scenes::DriverSeat* seat = car.GetComponent<scenes::DriverSeat>();
    return seat ? seat->driver.get() : nullptr;
}

TEST(DriverHands, EveryCarsDriverKeepsBothHandsOnTheTurningWheel) {
    GameHarness game;
    ASSERT_EQ(game.Run("waitscene 1_garage"), "ok");
    {
        VehicleController* shown = VehicleRegistry::Get().playerVehicle().get();
        ASSERT_NE(shown, nullptr);
        game.Run("frames 2");
        ASSERT_NE(DriverOf(*shown), nullptr);
        EXPECT_FALSE(DriverOf(*shown)->activeSelf()) << "the showroom's car has no driver";
    }
    const int cars = static_cast<int>(VehicleCatalogue::Get().vehicles.size());
    for (int i = 0; i < cars; ++i) {
        SCOPED_TRACE(VehicleCatalogue::Get().vehicles[static_cast<std::size_t>(i)].name);
        game.Run("pref set int selectedCar " + std::to_string(i));
        ASSERT_EQ(game.Run("load 2NormalFreeSorunsuzFinish"), "ok");
        game.Run("frames 2");
        VehicleController* car = VehicleRegistry::Get().playerVehicle().get();
        ASSERT_NE(car, nullptr);
        GameObject* driver = DriverOf(*car);
        ASSERT_NE(driver, nullptr);
        ASSERT_TRUE(driver->activeInHierarchy());
        const Animator* animator = driver->GetComponent<Animator>();
        const PlayerAnimation* hands = driver->GetComponent<PlayerAnimation>();
        ASSERT_TRUE(animator && hands && hands->steeringWheel);
        const Transform& wheel = hands->steeringWheel->transform();
        game.Run("input throttle 0.3");
        for (float steer : {1.0f, -1.0f}) {
            SCOPED_TRACE(steer);
            game.Run("input steer " + std::to_string(steer));
            for (int f = 0; f < 4; ++f) {
                game.Run("frames 8");
                for (const auto& [hand, target] : {std::pair{animator->leftArm.hand, hands->leftHandObj},
                                                   std::pair{animator->rightArm.hand, hands->rightHandObj}}) {
                    const float gap =
                        glm::distance(hand->transform().position(), target->transform().position());
                    EXPECT_LT(gap, 0.03f) << "frame " << f * 8 << " " << hand->name();
                }
            }
            // The wheel has turned with the steering, and the hands with it: right lifts the left hand.
            const float leftRise = animator->leftArm.hand->transform().position().y - wheel.position().y;
            EXPECT_GT(steer * leftRise, 0.08f);
        }
        game.Run("input release");
    }
}

TEST(DriverHands, EveryCarsInteriorCameraSeesPastTheDriversHead) {
    GameHarness game;
    ASSERT_EQ(game.Run("waitscene 1_garage"), "ok");
    // The interior camera of the taller cars sits behind the driver's eyes: the head must go there too.
    const int cars = static_cast<int>(VehicleCatalogue::Get().vehicles.size());
    for (int i = 0; i < cars; ++i) {
        SCOPED_TRACE(VehicleCatalogue::Get().vehicles[static_cast<std::size_t>(i)].name);
        game.Run("pref set int selectedCar " + std::to_string(i));
        ASSERT_EQ(game.Run("load 2NormalFreeSorunsuzFinish"), "ok");
        VehicleCamera* view = FindObjectOfType<VehicleCamera>();
        ASSERT_NE(view, nullptr);
        VehicleController* car = VehicleRegistry::Get().playerVehicle().get();
        ASSERT_NE(car, nullptr);
        GameObject* driver = DriverOf(*car);
        ASSERT_NE(driver, nullptr);
        const content::HumanFigureSkin* skin = driver->GetComponent<content::HumanFigureSkin>();
        ASSERT_NE(skin, nullptr);
        // Under way, as a player gets there: the camera button, pressed until the interior view.
        game.Run("seconds 1.5");
        game.Run("input throttle 0.5");
        for (auto [mode, hidden] :
             {std::pair{VehicleCameraMode::Interior, true}, std::pair{VehicleCameraMode::Chase, false}}) {
            for (int press = 0; press < kVehicleCameraModeCount && view->mode != mode; ++press) {
                game.Run("input camera 1");
                game.Run("frames 2");
            }
            game.Run("seconds 2");
            EXPECT_EQ(skin->headHidden(), hidden) << static_cast<int>(mode);
            EXPECT_TRUE(skin->animating());
        }
        game.Run("input release");
    }
}

}  // namespace
}  // namespace tv::test
