// The town's street furniture and the world objects of the free-drive scene, played as a player would:
// a bench knocked by the car is tidied away and comes back once the car is far; a crate hit hard bursts
// and shakes the camera; a car that slipped under the map has the terrain shown again when it is put back.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <fmt/format.h>

#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/vehicle/VehicleRegistry.h"
#include "platform/vehicleview/VehicleCamera.h"
#include "support/GameHarness.h"
#include "world/ForceObjectDestroy.h"
#include "world/ObjectManager.h"
#include "world/SetTerrainObject.h"
#include "world/StressReceiver.h"

namespace tv::test {
namespace {

class WorldObjectsScenario : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(game_.Run("waitscene 1_garage 30"), "ok");
        ASSERT_EQ(game_.Run("load 2NormalFreeSorunsuzFinish"), "ok");
        ASSERT_EQ(game_.Run("seconds 1"), "ok");
    }
    // Puts the car `back` metres in front of the thing, facing it, and drives at it.
    void DriveAt(glm::vec3 target, glm::vec3 from, float throttle) {
        const glm::vec3 d = glm::normalize(glm::vec3(target.x - from.x, 0, target.z - from.z));
        const float yaw = glm::degrees(std::atan2(d.x, d.z));
        ASSERT_EQ(game_.Run(fmt::format("teleport {} 0.5 {} {}", from.x, from.z, yaw)), "ok");
        ASSERT_EQ(game_.Run(fmt::format("input throttle {}", throttle)), "ok");
    }
    void Stop() {
        ASSERT_EQ(game_.Run("input throttle 0"), "ok");
        ASSERT_EQ(game_.Run("input brake 1"), "ok");
    }
    // Steps to the frame after the manager's next check.
    void PastNextCheck() {
        const auto n =
            static_cast<int>(ObjectManager::kCheckEveryFrames -
                             Engine::Current().time().frameCount % ObjectManager::kCheckEveryFrames);
        ASSERT_EQ(game_.Run(fmt::format("frames {}", n + 1)), "ok");
    }
    GameHarness game_;
};

TEST_F(WorldObjectsScenario, AKnockedBenchIsTidiedAwayAndComesBackOnlyOnceTheCarIsFar) {
    ObjectManager* manager = FindObjectOfType<ObjectManager>();
    ASSERT_NE(manager, nullptr);
    ASSERT_GE(manager->objectList.size(), 20u);
    VehicleController* car = VehicleRegistry::Get().playerVehicle().get();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(manager->Player.get(), &car->gameObject());
    std::size_t slot = 0;
    while (slot < manager->objectList.size() && manager->orjName[slot] != "Bench") ++slot;
    ASSERT_LT(slot, manager->objectList.size());
    const glm::vec3 at = manager->orjPosition[slot];
    const glm::vec3 street = manager->orjRotation[slot] * glm::vec3(0, 0, 1);  // the seat faces it
    Ref<GameObject> bench = manager->objectList[slot];

    PastNextCheck();  // a check with everything in place removes nothing
    EXPECT_TRUE(bench);
    DriveAt(at, at + street * 9.0f, 0.5f);
    for (int i = 0; i < 30 && glm::distance(bench->transform().position(), at) < 0.05f; ++i)
        ASSERT_EQ(game_.Run("seconds 0.1"), "ok");
    Stop();
    EXPECT_GT(glm::distance(bench->transform().position(), at), 0.05f) << game_.Run("car");

    PastNextCheck();
    ASSERT_EQ(game_.Run("seconds 3.2"), "ok");
    EXPECT_FALSE(bench) << "removed three seconds after the check";
    PastNextCheck();
    EXPECT_FALSE(manager->objectList[slot]) << "the car is still beside the empty place";

    ASSERT_EQ(game_.Run("teleport 0 0.5 0 0"), "ok");  // the straight, far north of the town
    PastNextCheck();
    ASSERT_EQ(game_.Run("seconds 0.5"), "ok");  // it rests after its first physics step
    GameObject* fresh = manager->objectList[slot].get();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->name(), "Bench");
    EXPECT_LT(glm::distance(fresh->transform().position(), at), 1e-3f);
    for (std::size_t i = 0; i < manager->objectList.size(); ++i) {
        if (i == slot || !manager->objectList[i]) continue;
        EXPECT_LT(glm::distance(manager->objectList[i]->transform().position(), manager->orjPosition[i]),
                  1e-3f)
            << manager->orjName[i] << " " << i;
    }
    ASSERT_EQ(game_.Run("seconds 9"), "ok");
    EXPECT_EQ(manager->objectList[slot].get(), fresh) << "the new bench stays";
}

TEST_F(WorldObjectsScenario,
       ACrateHitHardBurstsAndShakesTheCameraAndTheTerrainComesBackAfterAFallUnderTheMap) {
    GameObject* cameraObject = FindWithTag("MainCamera");
    ASSERT_NE(cameraObject, nullptr);
    StressReceiver* shake = cameraObject->GetComponent<StressReceiver>();
    ASSERT_NE(shake, nullptr);
    int driving = -1, shaking = -1;
    for (std::size_t i = 0; i < cameraObject->components().size(); ++i) {
        if (dynamic_cast<VehicleCamera*>(cameraObject->components()[i].get())) driving = static_cast<int>(i);
        if (cameraObject->components()[i].get() == shake) shaking = static_cast<int>(i);
    }
    EXPECT_LT(driving, shaking) << "the shake goes on after the driving camera has placed the camera";
    VehicleController* car = VehicleRegistry::Get().playerVehicle().get();
    ASSERT_NE(car, nullptr);
    for (Collider* c : car->gameObject().GetComponentsInChildren<Collider>(true))
        EXPECT_EQ(c->gameObject().layer(), 21) << c->gameObject().name();

    ForceObjectDestroy* crate = nullptr;
    for (ForceObjectDestroy* c : FindObjectsOfType<ForceObjectDestroy>(true))  // far ones are switched off
        if (c->gameObject().name() == "Crate" && c->transform().position().y < 1.0f) crate = c;
    ASSERT_NE(crate, nullptr);
    Ref<GameObject> crateObject(crate->gameObject());
    const glm::vec3 at = crate->transform().position();
    // The town's streets run on a grid; start on the far side of the crate's street and drive across it.
    const float gx = std::round(at.x / 140.0f) * 140.0f, gz = std::round(at.z / 150.0f) * 150.0f;
    glm::vec3 from = at;
    if (std::abs(at.x - gx) < std::abs(at.z - gz))
        from.x = gx - std::copysign(5.0f, at.x - gx);
    else
        from.z = gz - std::copysign(5.0f, at.z - gz);
    DriveAt(at, from, 1.0f);
    float trauma = 0.0f;
    for (int i = 0; i < 180 && crateObject && crate->burstCount() == 0; ++i) {
        ASSERT_EQ(game_.Run("frames 2"), "ok");
        trauma = std::max(trauma, shake->_trauma);
    }
    ASSERT_TRUE(crateObject);
    EXPECT_GE(crate->burstCount(), 1)
        << game_.Run("car") << " from " << from.x << " " << from.z << " at " << at.x << " " << at.z << " now "
        << crate->transform().position().x << " " << crate->transform().position().z;
    ASSERT_EQ(game_.Run("frames 1"), "ok");
    EXPECT_GT(std::max(trauma, shake->_trauma), 0.05f) << "the burst shook the camera";
    Stop();
    ASSERT_EQ(game_.Run("seconds 1.3"), "ok");
    EXPECT_FALSE(crateObject);

    Camera* camera = cameraObject->GetComponent<Camera>();
    const std::uint32_t terrain = SetTerrainObject::TerrainMask();
    ASSERT_NE(terrain, 0u);
    ASSERT_EQ(game_.Run("teleport 60 -12 60 0"), "ok");  // slipped under the ground
    ASSERT_EQ(game_.Run("frames 2"), "ok");
    EXPECT_EQ(camera->cullingMask & terrain, 0u) << "under the map the terrain is hidden";
    for (int i = 0; i < 30 && car->transform().position().y < 0.0f; ++i)
        ASSERT_EQ(game_.Run("seconds 0.1"), "ok");
    ASSERT_EQ(game_.Run("frames 2"), "ok");
    EXPECT_GT(car->transform().position().y, 0.0f) << game_.Run("car");
    EXPECT_EQ(camera->cullingMask & terrain, terrain) << "put back: shown again";
}

}  // namespace
}  // namespace tv::test
