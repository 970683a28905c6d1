/*
 * Builds networks from the three-road data and checks what roads and crossings answer, how a
 * rebuild replaces them, how the active scene's network is found and how bad data is left out.
 * Roads and crossings refer to each other by index in the data; after Build they are reached as
 * objects, with the connection number or road end handed back through a reference. GetPosition is
 * tested apart, on bare lists of points: it updates distance, element and t in place, so a caller
 * carries them from step to step.
 */
#include "platform/roads/RoadNetwork.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/roads/TestRoadNetwork.h"
#include "support/TestEngine.h"

namespace tv::roads {
namespace {

using test::ThreeRoads;

TEST(RoadNetwork, RoadsLanesAndCrossingsOfThreeRoads) {
    RoadNetwork net;
    net.Build(ThreeRoads());
    ASSERT_EQ(net.GetRoadObjects().size(), 3u);
    ASSERT_EQ(net.GetCrossings().size(), 1u);
    // Build keeps the order of the data, so North is 0, East 1 and West 2, the same numbers the
    // crossing's connections use.
    const NetworkRoad& north = *net.GetRoadObjects()[0];
    const NetworkRoad& east = *net.GetRoadObjects()[1];
    EXPECT_EQ(north.name(), "North");
    EXPECT_FALSE(north.IsSideObject());
    EXPECT_TRUE(net.GetRoadObjects()[2]->IsSideObject());
    EXPECT_EQ(north.GetLeftLaneCount(), 1);
    EXPECT_EQ(north.GetSpeedLimit(), 50.0f);

    const auto* right = north.GetLanePoints(0, LaneDirection::Right);
    const auto* left = north.GetLanePoints(0, LaneDirection::Left);
    ASSERT_TRUE(right && left);
    EXPECT_EQ(right->front(), glm::vec3(2, 0, 0));
    // In right-hand traffic a left lane runs against its road, so its first point lies at North's
    // far end, z = 100.
    EXPECT_EQ(left->front(), glm::vec3(-2, 0, 100));
    EXPECT_EQ(north.GetLanePoints(1, LaneDirection::Right), nullptr);
    EXPECT_EQ(north.GetLanePoints(-1, LaneDirection::Left), nullptr);

    // Starts at a value no connection has, to show that a dead end writes -1 as well as returning
    // null.
    int connection = 99;
    EXPECT_EQ(north.GetConnectionAtStart(connection), nullptr);
    EXPECT_EQ(connection, -1);
    RoadConnection* x = north.GetConnectionAtEnd(connection);
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->name(), "Junction");
    EXPECT_EQ(connection, 0);
    EXPECT_EQ(east.GetConnectionAtStart(connection), x);
    EXPECT_EQ(connection, 1);
    EXPECT_EQ(east.GetConnectionAtEnd(connection), nullptr);

    // North's lane goes on to East and to West; each lane path says where it leaves.
    const auto* paths = x->GetLaneData(0, 0);
    ASSERT_TRUE(paths);
    ASSERT_EQ(paths->size(), 2u);
    EXPECT_EQ((*paths)[0]->endConnectionIndex, 1);
    EXPECT_EQ((*paths)[1]->endConnectionIndex, 2);
    EXPECT_EQ((*paths)[0]->speedLimit, 20.0f);
    // Each road has a single lane each way and the crossing has connections 0 to 2, so lane 1 and
    // connection 3 both give null.
    EXPECT_EQ(x->GetLaneData(0, 1), nullptr);
    EXPECT_EQ(x->GetLaneData(3, 0), nullptr);

    RoadEnd end = RoadEnd::None;
    EXPECT_EQ(x->GetConnectedRoad(1, end), &east);
    EXPECT_EQ(end, RoadEnd::Start);
    EXPECT_EQ(x->GetConnectedRoad(0, end), &north);
    EXPECT_EQ(end, RoadEnd::End);
    // end still holds End from the call before, so this also shows that a failed lookup resets it.
    EXPECT_EQ(x->GetConnectedRoad(7, end), nullptr);
    EXPECT_EQ(end, RoadEnd::None);
}

TEST(RoadNetwork, RebuildReplacesTheNetwork) {
    RoadNetwork net;
    net.Build(ThreeRoads());
    RoadNetworkData one = ThreeRoads(TrafficDirection::LeftHand);
    one.roads.resize(1);
    // The crossing goes away below, so North must become a dead end (-1); a road that ends at a
    // missing crossing is left out by Build.
    one.roads[0].endCrossing = one.roads[0].endConnection = -1;
    one.crossings.clear();
    net.Build(one);
    EXPECT_EQ(net.GetRoadObjects().size(), 1u);
    EXPECT_TRUE(net.GetCrossings().empty());
    EXPECT_EQ(net.GetTrafficDirection(), TrafficDirection::LeftHand);
}

class RoadNetworkScene : public test::EngineFixture {};

TEST_F(RoadNetworkScene, InstanceIsTheActiveScenesNetwork) {
    EXPECT_EQ(RoadNetwork::Instance(), nullptr);
    // Build is not called here: a network counts as the scene's even while it is empty.
    auto& net = engine().CreateObject("RoadNetwork", nullptr).AddComponent<RoadNetwork>();
    EXPECT_EQ(RoadNetwork::Instance(), &net);
}

// One call of GetPosition. element is the index of the point where the current segment starts and
// t the fraction already covered of it; both go in and come back changed. leftover is the part of
// distance that found no more points.
struct StepCase {
    const char* what;
    std::vector<glm::vec3> points;
    int element;
    float t, distance;
    glm::vec3 expected;
    int expectedElement;
    float leftover;
};

TEST(RoadNetworkPathStep, AdvancesAlongThePoints) {
    const glm::vec3 here{-7, -7, -7};  // the caller's position, returned at the end of the points
    const std::vector<glm::vec3> l = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}};
    // Two segments of 10 m with a corner at (10, 0, 0). Starting halfway along the first, a step
    // of 8 uses 5 m to reach the corner and 3 m beyond it, giving (10, 0, 3) in element 1.
    const StepCase cases[] = {
        {"within a segment", l, 0, 0.0f, 4.0f, {4, 0, 0}, 0, 0.0f},
        {"from a fraction", l, 0, 0.5f, 2.0f, {7, 0, 0}, 0, 0.0f},
        {"across a corner", l, 0, 0.5f, 8.0f, {10, 0, 3}, 1, 0.0f},
        {"exactly to the last point", l, 1, 0.0f, 10.0f, {10, 0, 10}, 1, 0.0f},
        {"past the end", l, 1, 0.5f, 8.0f, here, 2, 3.0f},
        {"from the end", l, 2, 0.0f, 1.0f, here, 2, 1.0f},
        {"far past the end", l, 40, 0.0f, 1.0f, here, 2, 1.0f},
        {"from before the start", l, -3, 0.0f, 1.0f, {1, 0, 0}, 0, 0.0f},
        {"over a zero-length segment",
         {{0, 0, 0}, {5, 0, 0}, {5, 0, 0}, {5, 0, 5}},
         0,
         0.0f,
         7.0f,
         {5, 0, 2},
         2,
         0.0f},
        {"only zero-length segments", {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}, 0, 0.0f, 1.0f, here, 2, 1.0f},
        {"no points", {}, 0, 0.0f, 1.0f, here, 0, 1.0f},
        {"one point", {{3, 3, 3}}, 0, 0.0f, 1.0f, here, 0, 1.0f},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.what);
        float distance = c.distance, t = c.t;
        int element = c.element;
        const glm::vec3 p = GetPosition(c.points, here, distance, element, t);
        EXPECT_NEAR(glm::length(p - c.expected), 0.0f, 1e-5f);
        EXPECT_EQ(element, c.expectedElement);
        EXPECT_NEAR(distance, c.leftover, 1e-5f);
        // t must stay a valid fraction even when the points run out, as it is passed back in on
        // the next step.
        EXPECT_TRUE(t >= 0.0f && t <= 1.0f);
    }
}

TEST(RoadNetworkPathStep, SmallStepsReachTheEndThenStop) {
    const auto points = test::Line({0, 0, 0}, {0, 0, 30}, 4);
    glm::vec3 pos = points.front();
    int element = 0, steps = 0;
    float t = 0.0f;
    float distance = 0.0f;
    for (;; ++steps) {
        // Set anew each round, because the call overwrites it with what it could not use, which is
        // 0 after a whole step.
        distance = 0.7f;
        const glm::vec3 next = GetPosition(points, pos, distance, element, t);
        const glm::vec3 d = next - pos;
        // Past the last point GetPosition returns pos itself, so a step of no length is the sign
        // to stop.
        if (glm::dot(d, d) < 1e-10f) break;
        pos = next;
        ASSERT_LT(steps, 100);
    }
    // 42 whole steps; the 43rd runs out of points and keeps what it could not use for the next ones.
    EXPECT_EQ(steps, 42);
    // 42 steps of 0.7 make 29.4 of the 30 m; the next finds only 0.6 m left and returns 0.1.
    EXPECT_NEAR(pos.z, 29.4f, 1e-4f);
    EXPECT_NEAR(distance, 0.1f, 1e-4f);
}

// breakIt spoils one thing in otherwise good data. named is the quoted name the error must hold;
// roads and crossings are the counts that remain after Build.
struct BrokenCase {
    const char* what;
    void (*breakIt)(RoadNetworkData&);
    const char* named;
    std::size_t roads, crossings;
};

TEST(RoadNetwork, ABrokenRoadOrCrossingIsLoggedAndLeftOut) {
    const BrokenCase cases[] = {
        {"unequal lane counts", [](RoadNetworkData& n) { n.roads[1].leftLanes.clear(); }, "\"East\"", 2, 1},
        {"end at a missing crossing",
         [](RoadNetworkData& n) {
             n.roads[1].endCrossing = 4;
             n.roads[1].endConnection = 0;
         },
         "\"East\"", 2, 1},
        {"end at another road's connection", [](RoadNetworkData& n) { n.roads[0].endConnection = 1; },
         "\"North\"", 2, 1},
        {"connection to a missing road",
         [](RoadNetworkData& n) {
             // Only roads 0 to 2 exist. The crossing is at fault, so it goes and all three roads
             // stay.
             n.crossings[0].connections.push_back({9, RoadEnd::Start});
         },
         "\"Junction\"", 3, 0},
        {"a road end joined twice",
         [](RoadNetworkData& n) {
             // North's end already belongs to Junction, so the later claim loses and the first
             // crossing is kept.
             n.crossings.push_back({.name = "Second", .connections = {{0, RoadEnd::End}}});
         },
         "\"Second\"", 3, 1},
        {"lane path to a missing lane",
         [](RoadNetworkData& n) { n.crossings[0].lanePaths[3].connector.endLaneIndex = 1; }, "\"Junction\"",
         3, 0},
        {"lane path from a missing connection",
         [](RoadNetworkData& n) { n.crossings[0].lanePaths[0].fromConnection = 5; }, "\"Junction\"", 3, 0},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.what);
        RoadNetworkData data = ThreeRoads();
        c.breakIt(data);
        test::LogCapture log;
        RoadNetwork net;
        net.Build(data);
        // One fault gives one error, even where it has effects elsewhere: leaving out East strands
        // Junction's connection 1, which must not be reported too.
        ASSERT_EQ(log.errorCount(), 1);
        EXPECT_NE(log.errors()[0].find(c.named), std::string::npos) << log.errors()[0];
        EXPECT_EQ(net.GetRoadObjects().size(), c.roads);
        EXPECT_EQ(net.GetCrossings().size(), c.crossings);
        // What is left still answers: a dropped crossing makes dead ends, a dropped road "no road".
        for (const NetworkRoad* road : net.GetRoadObjects()) {
            int k = 0;
            if (RoadConnection* x = road->GetConnectionAtEnd(k)) {
                for (int i = 0; i < 3; ++i) {
                    RoadEnd end{};
                    NetworkRoad* far = x->GetConnectedRoad(i, end);
                    // A null road and RoadEnd::None must come together, so that a caller can test
                    // either one.
                    EXPECT_EQ(far == nullptr, end == RoadEnd::None);
                }
            }
        }
    }
}

}  // namespace
}  // namespace tv::roads
