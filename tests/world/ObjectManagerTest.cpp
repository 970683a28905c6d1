/*
 * Drives an ObjectManager through its periodic check with tagged benches and, in one test, a
 * player car, and reads the outcome from its lists, its log lines and a counter in the fixture.
 * The fixture hands the manager a counting factory, so each replacement bench shows up in made_.
 * Time advances only through Frames, Seconds and NextCheck, so a test must first let the manager
 * collect its objects, then disturb one, then run to a check. The first test covers a moved bench
 * with a player near and then far; the second covers destroyed objects with no player car
 * registered.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/physics/Physics.h"
#include "platform/vehicle/Vehicle.h"
#include "support/TestEngine.h"
#include "world/ObjectManager.h"

namespace tv::test {
namespace {

class ObjectManagerTest : public EngineFixture {
  protected:
    ObjectManagerTest() {
        engine().GetService<PhysicsWorld>();
        Physics::SetGravity({0, 0, 0});
    }
    static GameObject& Bench(glm::vec3 at, float yawDeg) {
        GameObject& g = GameObject::Create("Bench");
        g.SetTag("MovingObject");
        g.transform().SetPositionAndRotation(at, glm::angleAxis(glm::radians(yawDeg), glm::vec3(0, 1, 0)));
        return g;
    }
    ObjectManager& Manager() {
        auto& m = GameObject::Create("ObjectManager").AddComponent<ObjectManager>();
        // Replacements are built 50 below the origin, away from the starting places, so a bench
        // found at its old place must have been moved there by the manager.
        m.Bench = [this]() -> GameObject& {
            ++made_;
            return Bench({0, -50, 0}, 0.0f);
        };
        // Compared with a squared distance. The place at (5, 0, 10) is 25 + 100 = 125 from a car
        // at the origin, under 900, and 195² + 10² = 38125 from a car at x = 200, well over it.
        m.distancePlayer = 30.0f * 30.0f;
        return m;
    }
    VehicleController& PlayerCar() {
        GameObject& root = GameObject::Create("car");
        VehicleController& car = BuildVehicle(DefaultVehicleDef(), root);
        VehicleRegistry::Get().RegisterPlayerVehicle(car);
        return car;
    }
    // Runs up to and including the next frame whose number is a multiple of 500.
    void NextCheck() {
        // The frame runs before the test of the number, so a call made right on a check frame goes
        // on to the following one instead of returning at once.
        do Frames(1);
        while (engine().time().frameCount % ObjectManager::kCheckEveryFrames != 0);
    }
    static int Count(const LogCapture& log, const std::string& line) {
        // The whole text must match, so a line that merely contains the wanted words isn't
        // counted.
        return static_cast<int>(std::count_if(log.lines.begin(), log.lines.end(),
                                              [&](const auto& l) { return l.second == line; }));
    }
    int made_ = 0;
};

TEST_F(ObjectManagerTest, ANudgedBenchGoesAtTheNextCheckAndComesBackOnceThePlayerIsFar) {
    const glm::vec3 at[3] = {{0, 0, 10}, {5, 0, 10}, {10, 0, 10}};
    // These handles turn false once their object is destroyed, which is how the test sees a bench
    // disappear.
    Ref<GameObject> benches[3] = {Ref<GameObject>(Bench(at[0], 0)), Ref<GameObject>(Bench(at[1], 35)),
                                  Ref<GameObject>(Bench(at[2], 90))};
    // Must not be collected: the list size of 3 below would be 4 if the tag were ignored.
    GameObject::Create("Lamp").SetTag("Untagged");
    ObjectManager& manager = Manager();
    VehicleController& car = PlayerCar();
    Seconds(0.6);
    ASSERT_EQ(manager.objectList.size(), 3u);
    EXPECT_EQ(manager.Player.get(), &car.gameObject()) << "taken from the registry after half a second";

    // One millimetre is enough to count as moved, so the check can't have a tolerance that wide.
    benches[1]->transform().SetPosition(at[1] + glm::vec3(0.001f, 0, 0));
    {
        LogCapture log;
        NextCheck();
        EXPECT_EQ(Count(log, "Kod girildi"), 1);
        // One line for each of the three tracked benches, whether it moved or not.
        EXPECT_EQ(Count(log, "fora girdi"), 3);
        EXPECT_EQ(Count(log, "Obje yok edildi"), 1);
        EXPECT_EQ(Count(log, "Objeyi oluşturdum."), 0);
    }
    EXPECT_TRUE(benches[1]) << "it goes three seconds after the check";
    Seconds(3.1);
    EXPECT_FALSE(benches[1]);

    {
        LogCapture log;
        NextCheck();  // the player is still beside the empty place
        EXPECT_EQ(Count(log, "Objeyi oluşturdum."), 0);
        EXPECT_EQ(made_, 0);
    }
    car.Transport({200, 0, 0}, glm::quat(1, 0, 0, 0));
    {
        LogCapture log;
        NextCheck();
        EXPECT_EQ(Count(log, "Objeyi oluşturdum."), 1);
        EXPECT_EQ(Count(log, "Obje yok edildi"), 0) << "the others never moved";
    }
    ASSERT_EQ(made_, 1);
    ASSERT_EQ(manager.objectList.size(), 3u);
    ASSERT_EQ(manager.orjPosition.size(), 3u);
    // The replacement takes over slot 1, so the index still pairs it with the start pose stored
    // for the bench that went.
    GameObject* fresh = manager.objectList[1].get();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->transform().parent(), &manager.transform());
    EXPECT_NEAR(glm::distance(fresh->transform().position(), at[1]), 0.0f, 1e-4f);
    // A quaternion and its negative are the same turn, so the absolute dot product is compared
    // with 1.
    EXPECT_NEAR(std::abs(glm::dot(fresh->transform().rotation(), manager.orjRotation[1])), 1.0f, 1e-6f);
    for (int i : {0, 2}) {
        EXPECT_EQ(manager.objectList[static_cast<std::size_t>(i)].get(), benches[i].get());
        EXPECT_EQ(benches[i]->transform().position(), at[i]);
    }
    NextCheck();
    EXPECT_EQ(made_, 1) << "the new bench stands at the starting place, so it stays";
    EXPECT_TRUE(manager.objectList[1]);
}

TEST_F(ObjectManagerTest, AMissingObjectIsPutBackWhenThereIsNoPlayerCarAndNeverWithoutATemplate) {
    Ref<GameObject> bench(Bench({0, 0, 0}, 0));
    ObjectManager& manager = Manager();
    // The bench has to be collected while it still exists; destroyed before this frame, it would
    // leave no slot to refill.
    Frames(1);
    Destroy(*bench);
    NextCheck();
    EXPECT_EQ(made_, 1) << "nobody is there to see it come back";

    manager.Bench = nullptr;
    // Slot 0 holds the replacement made just above, so the slot is emptied a second time, now with
    // no factory set.
    Destroy(*manager.objectList[0]);
    {
        LogCapture log;
        NextCheck();
        EXPECT_EQ(log.errorCount(), 1);
        EXPECT_FALSE(manager.objectList[0]);
    }
    std::vector<std::string> asked;
    // Takes over when Bench is null and receives a name. The object is already destroyed by then,
    // so the name must have been kept from earlier.
    manager.Remake = [&asked](const std::string& name) -> GameObject& {
        asked.push_back(name);
        return GameObject::Create(name);
    };
    NextCheck();
    EXPECT_EQ(asked, std::vector<std::string>{"Bench"}) << "made by the name the tracked object had";
    ASSERT_TRUE(manager.objectList[0]);
    EXPECT_EQ(manager.objectList[0]->name(), "Bench");

    // objectList is now longer than the list of start poses; the check has to pass over this slot
    // rather than read a pose that isn't there.
    manager.objectList.emplace_back(nullptr);  // a slot added by hand, with no start pose
    NextCheck();
    EXPECT_EQ(asked.size(), 1u) << "left alone";
}

}  // namespace
}  // namespace tv::test
