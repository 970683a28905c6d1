// The road-network traffic car: its profile's speeds, the way it follows lanes and crossings, which
// lane direction it takes on the next road, and what it does when the network leads nowhere.
#include "traffic/TrafficVehicle.h"

#include <gtest/gtest.h>

#include "platform/roads/TestRoadNetwork.h"
#include "support/TestEngine.h"
#include "traffic/TrafficManager.h"

namespace tv::traffic {
namespace {

using roads::LaneDirection;
using roads::RoadEnd;
using roads::TrafficDirection;

// Both rates lie on straight lines over the profile, 0.5 + 0.45 × profile upwards and 1 + 2.9 ×
// profile downwards, so profile 5 gives 2.75 and 15.5. They stop growing at profile 10: the row
// for 12 expects 5.0 and 30.0, not 5.9 and 35.8.
TEST(TrafficVehicleProfile, SpeedsAndRatesFollowTheProfile) {
    struct Case {
        float profile, limitKmh, targetKmh, up, down;
    };
    const Case cases[] = {
        {9, 50, 50 + 4 / 3.6f, 4.55f, 27.1f},
        {1, 50, 50 - 4 / 3.6f, 0.95f, 3.9f},
        {5, 50, 50, 2.75f, 15.5f},
        {12, 90, 90 + 9 / 3.6f, 5.0f, 30.0f},  // past 9: the spread stops at +10 %
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.profile);
        TrafficVehicle v;
        v.SetProfile(c.profile);
        EXPECT_NEAR(v.accelerator, c.up, 1e-4f);
        EXPECT_NEAR(v.decelerator, c.down, 1e-4f);
        EXPECT_NEAR(TrafficVehicle::TargetSpeedKmh(c.limitKmh, c.profile), c.targetKmh, 1e-3f);
        // The call takes no profile and relies on the one stored by SetProfile, so the profile has
        // to be set first.
        v.SetRoadTarget(c.limitKmh);
        EXPECT_NEAR(v.targetSpeed, c.targetKmh / 3.6f, 1e-3f);  // the car's speeds are m/s
    }
    EXPECT_NEAR(TrafficVehicle::TargetSpeedKmh(50, 9), 51.11f, 0.005f);
    EXPECT_NEAR(TrafficVehicle::TargetSpeedKmh(50, 1), 48.89f, 0.005f);

    TrafficVehicle v;
    v.SetProfile(9);
    v.SetLanePathTarget(0.0f);
    // A lane path with limit 0 gets a fixed 3 m/s, even at profile 9. A target worked out from the
    // limit alone would leave the car standing in the crossing.
    EXPECT_EQ(v.targetSpeed, 3.0f);
    v.SetLanePathTarget(30.0f);
    EXPECT_NEAR(v.targetSpeed, TrafficVehicle::TargetSpeedKmh(30, 9) / 3.6f, 1e-4f);
}

class TrafficVehicleTest : public test::EngineFixture {
  protected:
    roads::RoadNetwork& Network(roads::RoadNetworkData data) {
        // The traffic side is static and shared by all cars, so it is taken from the data for each
        // network. It has to be read here, before the data is moved away on the next line.
        TrafficManager::trafficDirection = data.trafficDirection;
        return test::AddRoadNetwork(std::move(data));
    }
    // A car on `road`'s lane 0 in `direction`, `fromEnd` points before that lane's end.
    TrafficVehicle& Car(roads::RoadNetwork& net, int road, LaneDirection direction, int fromEnd = 2) {
        // The car is put on its lane by writing its fields directly, so road, direction, points
        // and current element must agree with each other.
        auto& v = GameObject::Create("Car").AddComponent<TrafficVehicle>();
        v.SetNetwork(&net);
        v.road = net.GetRoadObjects()[static_cast<std::size_t>(road)];
        v.laneDirection = direction;
        v.points = v.road->GetLanePoints(0, direction);
        // Counts back from the last point. North's lane has 11 points, 10 m apart, so the default
        // 2 gives 11 - 1 - 2 = element 8 at z 80, and 8 gives element 2 at z 20. A `fromEnd`
        // beyond the lane's length would make the index negative.
        v.currentElement = static_cast<int>(v.points->size()) - 1 - fromEnd;
        v.gameObject().transform().SetPosition((*v.points)[static_cast<std::size_t>(v.currentElement)] +
                                               glm::vec3(0, kRideHeight, 0));
        // Profile 5 has no spread, so the target set next is the road's limit itself. Starting at
        // that speed spares the tests a run-up.
        v.SetProfile(5);
        v.SetRoadTarget(v.road->GetSpeedLimit());
        v.speed = v.targetSpeed;
        return v;
    }
    // Runs frames until `done` or `seconds` have passed.
    template <class F>
    void Until(F done, double seconds = 20.0) {
        // The condition is tested before each frame, so no frame runs if it already holds. Running
        // out of time is silent, which is why callers check the condition again afterwards.
        for (int i = 0; i < static_cast<int>(seconds / test::kFrame) && !done(); ++i) Frames(1);
    }
};

TEST_F(TrafficVehicleTest, GlidesAlongItsLaneAboveThePointsFacingAhead) {
    auto& net = Network(test::ThreeRoads());
    TrafficVehicle& v = Car(net, 0, LaneDirection::Right, 8);  // northbound at z 20
    // Undoes the target speed that Car() gave it, so that the gain of a single frame can be
    // measured.
    v.speed = 0.0f;
    Frames(1);
    // From rest it gathers speed at the profile's rate towards the target.
    const float first = v.targetSpeed * static_cast<float>(test::kFrame) * v.accelerator;
    EXPECT_NEAR(v.speed, first, 1e-4f);
    Seconds(3.0);
    const glm::vec3 p = v.transform().position();
    EXPECT_NEAR(p.x, 2.0f, 1e-4f);
    EXPECT_NEAR(p.y, kRideHeight, 1e-4f);
    EXPECT_GT(p.z, 40.0f);
    // The gap to the target shrinks by a share each frame. At rate 2.75 about e^-8.25 of it is
    // left after three seconds, some 0.004 m/s for a 50 km/h target, which is inside the
    // tolerance.
    EXPECT_NEAR(v.speed, v.targetSpeed, 0.01f);
    EXPECT_NEAR(glm::dot(v.transform().forward(), glm::vec3(0, 0, 1)), 1.0f, 1e-4f);
    EXPECT_EQ(v.go.get(), &v.gameObject());

    // Faster than the target it slows at the (quicker) downward rate.
    v.speed = v.targetSpeed + 5.0f;
    Frames(1);
    // One frame removes decelerator × frame time of the excess. With rate 15.5 and a frame of 0.02
    // s, for instance, 5 × (1 - 0.31) = 3.45 m/s would remain.
    EXPECT_NEAR(v.speed, v.targetSpeed + 5.0f * (1.0f - v.decelerator * static_cast<float>(test::kFrame)),
                1e-3f);
}

TEST_F(TrafficVehicleTest, AtADeadEndItTurnsRoundInItsLane) {
    auto& net = Network(test::ThreeRoads());
    TrafficVehicle& v = Car(net, 1, LaneDirection::Right);  // eastbound on East, towards its dead end
    const roads::NetworkRoad* east = v.road;
    Until([&] { return v.laneDirection == LaneDirection::Left; });
    ASSERT_EQ(v.laneDirection, LaneDirection::Left);
    EXPECT_EQ(v.road, east);
    EXPECT_EQ(v.lane, 0);
    // Compares pointers: the car must follow the road's own list for the other direction, not a
    // reversed copy of the old one.
    EXPECT_EQ(v.points, east->GetLanePoints(0, LaneDirection::Left));
    EXPECT_EQ(v.vehicleLocation, VehicleLocation::Road);
    const float x = v.transform().position().x;
    Seconds(1.0);
    EXPECT_LT(v.transform().position().x, x - 10.0f);  // and keeps going, westwards
    EXPECT_NEAR(v.transform().position().z, 107.0f, 1e-3f);
    EXPECT_NEAR(v.transform().position().y, kRideHeight, 1e-4f);
}

// Through the crossing at North's end: onto East or West at their start, in the direction the traffic
// side gives for a road's start.
TEST_F(TrafficVehicleTest, EnteringARoadAtItsStartFollowsTheTrafficSidesDirection) {
    struct Case {
        TrafficDirection side;
        LaneDirection towardsCrossing, entering;
    };
    // The side also decides which lane leads to North's end, so the car has to start in Right for
    // right-hand traffic and in Left for left-hand traffic.
    for (const Case c : {Case{TrafficDirection::RightHand, LaneDirection::Right, LaneDirection::Right},
                         Case{TrafficDirection::LeftHand, LaneDirection::Left, LaneDirection::Left}}) {
        SCOPED_TRACE(c.side == TrafficDirection::RightHand ? "right-hand" : "left-hand");
        auto& net = Network(test::ThreeRoads(c.side));
        TrafficVehicle& v = Car(net, 0, c.towardsCrossing);
        const roads::NetworkRoad* north = v.road;
        Until([&] { return v.vehicleLocation == VehicleLocation::Crossing; });
        ASSERT_EQ(v.vehicleLocation, VehicleLocation::Crossing);
        // The next road and the end it is joined at are already chosen while the car is still on
        // the crossing; `road` no longer means the one it came from.
        EXPECT_EQ(v.connectedTo, RoadEnd::Start);
        EXPECT_NE(v.road, north);
        EXPECT_NEAR(v.targetSpeed, 20.0f / 3.6f, 1e-3f);  // the lane path's own limit
        Until([&] { return v.vehicleLocation == VehicleLocation::Road; });
        ASSERT_EQ(v.vehicleLocation, VehicleLocation::Road);
        EXPECT_EQ(v.laneDirection, c.entering);
        EXPECT_EQ(v.points, v.road->GetLanePoints(0, c.entering));
        EXPECT_NEAR(v.targetSpeed, 50.0f / 3.6f, 1e-3f);
        Seconds(1.0);
        // Away from the crossing along the new road.
        EXPECT_GT(std::abs(v.transform().position().x), 10.0f);
        // Network and car go together, and the frame lets the removal happen before the other
        // side's network is built and the shared traffic side changes.
        Destroy(net.gameObject());
        Destroy(v.gameObject());
        Frames(1);
    }
}

TEST_F(TrafficVehicleTest, ALanePathIntoNothingStopsTheCarEveryFrame) {
    roads::RoadNetworkData data = test::ThreeRoads();
    data.roads[1].leftLanes.clear();  // East is broken and left out
    // Drops North's lane paths to connection 2, so the car cannot pick a way on that still has a
    // road behind it.
    std::erase_if(data.crossings[0].lanePaths, [](const roads::LanePathData& p) {
        return p.fromConnection == 0 && p.connector.endConnectionIndex == 2;
    });
    auto& net = Network(data);
    TrafficVehicle& v = Car(net, 0, LaneDirection::Right);
    Until([&] { return v.vehicleLocation == VehicleLocation::Crossing; });
    ASSERT_EQ(v.road, nullptr);
    Seconds(2.0);  // to the lane path's end
    // Capturing starts once the car has arrived, so the count below covers just the five frames
    // that follow.
    test::LogCapture log;
    const glm::vec3 at = v.transform().position();
    Frames(5);
    int lines = 0;
    for (const std::string& e : log.errors())
        lines += e.find("no road connected to the start of this lane") != std::string::npos;
    EXPECT_EQ(lines, 5);
    EXPECT_EQ(v.transform().position(), at);
}

TEST_F(TrafficVehicleTest, ACrossingWithNoWayOnForTheLaneTurnsTheCarRound) {
    roads::RoadNetworkData data = test::ThreeRoads();
    // With all paths from North's connection gone, the crossing is still joined to the road but
    // offers the car nothing to follow.
    std::erase_if(data.crossings[0].lanePaths,
                  [](const roads::LanePathData& p) { return p.fromConnection == 0; });
    auto& net = Network(data);
    TrafficVehicle& v = Car(net, 0, LaneDirection::Right);
    // Here the capture starts before the drive, because the message comes when the car reaches the
    // crossing.
    test::LogCapture log;
    Until([&] { return v.laneDirection == LaneDirection::Left; });
    EXPECT_TRUE(log.Contains("0 connections:Junction"));
    EXPECT_EQ(v.laneDirection, LaneDirection::Left);
    EXPECT_EQ(v.vehicleLocation, VehicleLocation::Road);
    Seconds(1.0);
    EXPECT_LT(v.transform().position().z, 90.0f);
}

TEST_F(TrafficVehicleTest, ACarWithoutARoadStaysWhereItIs) {
    auto& net = Network(test::ThreeRoads());
    TrafficVehicle& v = Car(net, 0, LaneDirection::Right, 1);
    v.gameObject().SetName("Vehicle 7");
    // Just the road is taken away; the lane points stay set, so the car must check the road itself
    // before it moves along them.
    v.road = nullptr;
    Seconds(1.0);
    // A second has already passed, so finding the message in the next three frames shows that it
    // is repeated and not logged once.
    test::LogCapture log;
    const glm::vec3 at = v.transform().position();
    Frames(3);
    EXPECT_TRUE(log.Contains("Vehicle 7: no road"));
    EXPECT_EQ(v.speed, 0.0f);
    EXPECT_EQ(v.transform().position(), at);
}

TEST_F(TrafficVehicleTest, AStandingCarIsNotAtTheEndOfItsLane) {
    auto& net = Network(test::ThreeRoads());
    TrafficVehicle& v = Car(net, 0, LaneDirection::Right, 5);
    // The target has to be zero as well, or the car would ease back up to speed in the next frame.
    v.speed = v.targetSpeed = 0.0f;
    Frames(10);
    // With a frame time of 0 the distance covered is zero whatever the speed, and that must not
    // count as having arrived at a point.
    Frames(10, 0.0);  // and a paused game
    EXPECT_EQ(v.vehicleLocation, VehicleLocation::Road);
    EXPECT_EQ(v.laneDirection, LaneDirection::Right);
    // Car() put it at 11 - 1 - 5 = 5, so the element has not advanced.
    EXPECT_EQ(v.currentElement, 5);
}

TEST_F(TrafficVehicleTest, ARebuiltNetworkLeavesTheCarStanding) {
    auto& net = Network(test::ThreeRoads());
    TrafficVehicle& v = Car(net, 0, LaneDirection::Right, 5);
    Frames(2);
    // Rebuilding replaces the roads that the car points into. Both pointers must end up null, or
    // the car would go on reading lanes of the earlier build; unlike a car that merely lacks a
    // road, it logs no error.
    net.Build(test::ThreeRoads());
    const glm::vec3 at = v.transform().position();
    test::LogCapture log;
    Frames(5);
    EXPECT_EQ(log.errorCount(), 0);
    EXPECT_EQ(v.road, nullptr);
    EXPECT_EQ(v.points, nullptr);
    EXPECT_EQ(v.transform().position(), at);
}

}  // namespace
}  // namespace tv::traffic
