// The shipped map as the road-network package reads it: nothing is left out, every lane a car may take
// has points, and every crossing's lane paths join the lanes they name, in the direction they are driven.
#include "content/RoadNetworkData.h"

#include <gtest/gtest.h>

#include "content/MapData.h"
#include "support/TestEngine.h"

namespace tv::content {
namespace {

using roads::LaneDirection;

class RoadNetworkDataTest : public test::EngineFixture {};

// With right-hand traffic a road's right lanes run start to end: they arrive at its end and leave its start.
LaneDirection Arriving(roads::RoadEnd end) {
    return end == roads::RoadEnd::End ? LaneDirection::Right : LaneDirection::Left;
}
LaneDirection Leaving(roads::RoadEnd end) {
    return end == roads::RoadEnd::End ? LaneDirection::Left : LaneDirection::Right;
}

TEST_F(RoadNetworkDataTest, TheShippedMapIsOneWholeNetwork) {
    MapDataResult loaded = LoadMapAsset();
    ASSERT_TRUE(loaded.ok()) << loaded.error;
    const WorldLayout& layout = loaded.map.layout;
    ASSERT_EQ(layout.trafficSide, TrafficSide::Right);

    test::LogCapture log;
    roads::RoadNetwork net;
    net.Build(MakeRoadNetworkData(layout));
    EXPECT_EQ(log.errorCount(), 0) << (log.errors().empty() ? "" : log.errors()[0]);
    ASSERT_EQ(net.GetRoadObjects().size(), layout.roads.size());
    ASSERT_EQ(net.GetCrossings().size(), layout.crossings.size());
    EXPECT_EQ(net.GetTrafficDirection(), roads::TrafficDirection::RightHand);

    int traffic = 0;
    for (const roads::NetworkRoad* road : net.GetRoadObjects()) {
        SCOPED_TRACE(road->name());
        if (road->IsSideObject()) continue;
        ++traffic;
        ASSERT_GE(road->GetLeftLaneCount(), 1);
        EXPECT_GT(road->GetSpeedLimit(), 0.0f);
        for (int lane = 0; lane < road->GetLeftLaneCount(); ++lane) {
            for (LaneDirection d : {LaneDirection::Left, LaneDirection::Right}) {
                const auto* points = road->GetLanePoints(lane, d);
                ASSERT_TRUE(points);
                EXPECT_GE(points->size(), 2u);
            }
        }
    }
    EXPECT_GT(traffic, 60);  // the town grid, the ring and the links

    int paths = 0;
    for (const roads::RoadConnection* x : net.GetCrossings()) {
        SCOPED_TRACE(x->name());
        const auto& connections = x->data().connections;
        for (int from = 0; from < static_cast<int>(connections.size()); ++from) {
            roads::RoadEnd arrivingEnd{};
            const roads::NetworkRoad* arriving = x->GetConnectedRoad(from, arrivingEnd);
            ASSERT_TRUE(arriving);
            for (int lane = 0; lane < arriving->GetLeftLaneCount(); ++lane) {
                const auto* list = x->GetLaneData(from, lane);
                if (!list) continue;  // a lane leaving only, or a side object's
                const glm::vec3 arrive = arriving->GetLanePoints(lane, Arriving(arrivingEnd))->back();
                for (const roads::LaneConnector* path : *list) {
                    ++paths;
                    ASSERT_GE(path->points.size(), 2u);
                    roads::RoadEnd joins{};
                    const roads::NetworkRoad* to = x->GetConnectedRoad(path->endConnectionIndex, joins);
                    ASSERT_TRUE(to);
                    ASSERT_NE(joins, roads::RoadEnd::None);
                    const auto* leave = to->GetLanePoints(path->endLaneIndex, Leaving(joins));
                    ASSERT_TRUE(leave);
                    EXPECT_LT(glm::distance(path->points.front(), arrive), 1.0f) << to->name();
                    EXPECT_LT(glm::distance(path->points.back(), leave->front()), 1.0f) << to->name();
                }
            }
        }
    }
    EXPECT_GT(paths, 100);
}

}  // namespace
}  // namespace tv::content
