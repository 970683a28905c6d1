// The shipped map's road network: the town grid, the ring and the links are one network a traffic car
// can drive from the spawn, every crossing offers a way from each lane it joins to each lane it can
// reach without turning back, and what the cars follow lies on what is drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <queue>
#include <set>
#include <string>

#include "content/MapData.h"
#include "support/TestEngine.h"

namespace tv::content {
namespace {

class MapDataNetworkTest : public test::EngineFixture {
  protected:
    void SetUp() override {
        test::EngineFixture::SetUp();
        MapDataResult loaded = LoadMapAsset();
        ASSERT_TRUE(loaded.ok()) << loaded.error;
        layout_ = std::move(loaded.map.layout);
    }
    const WorldRoad& RoadOf(const CrossingConnection& c) const {
        return layout_.roads[static_cast<std::size_t>(c.road)];
    }
    WorldLayout layout_;
};

// Right-hand traffic: the right lanes run start to end, so they arrive at the end.
LaneSide ArrivingSide(RoadEnd end) {
    return end == RoadEnd::End ? LaneSide::Right : LaneSide::Left;
}
LaneSide LeavingSide(RoadEnd end) {
    return end == RoadEnd::End ? LaneSide::Left : LaneSide::Right;
}
const RoadLane* LaneOf(const WorldRoad& r, LaneSide side, int index) {
    for (const RoadLane& l : r.lanes)
        if (l.side == side && l.index == index) return &l;
    return nullptr;
}
glm::vec2 Flat(glm::vec3 p) {
    return {p.x, p.z};
}
glm::vec2 Heading(const std::vector<glm::vec3>& points, bool atEnd) {
    const glm::vec3 a = atEnd ? points[points.size() - 2] : points[0];
    const glm::vec3 b = atEnd ? points.back() : points[1];
    return glm::normalize(Flat(b) - Flat(a));
}

TEST_F(MapDataNetworkTest, EachKindOfRoadHasItsLanesAndLimits) {
    struct Kind {
        RoadKind kind;
        int count, lanes;
        float minKmh, maxKmh, widthM;
    };
    for (const Kind& k : {Kind{RoadKind::Town, 58, 1, 50, 50, 12}, Kind{RoadKind::Ring, 8, 2, 90, 90, 16},
                          Kind{RoadKind::Link, 9, 1, 60, 70, 12}}) {
        int count = 0;
        for (const WorldRoad& r : layout_.roads) {
            if (r.kind != k.kind) continue;
            SCOPED_TRACE(r.name);
            ++count;
            EXPECT_EQ(r.lanesPerDirection, k.lanes);
            EXPECT_EQ(r.widthM, k.widthM);
            EXPECT_GE(r.speedLimitKmh, k.minKmh);
            EXPECT_LE(r.speedLimitKmh, k.maxKmh);
            EXPECT_FALSE(r.sideObject);
            // Lanes stay on the asphalt with room to spare, a lane's width apart.
            for (const RoadLane& lane : r.lanes)
                for (const glm::vec3& p : lane.points) EXPECT_LT(RoadDistance(layout_, Flat(p)), -1.0f);
        }
        EXPECT_EQ(count, k.count);
    }
    for (const WorldCrossing& c : layout_.crossings)
        for (const LanePath& p : c.lanePaths) {
            EXPECT_GE(p.speedLimitKmh, 20.0f) << c.name;
            EXPECT_LE(p.speedLimitKmh, 40.0f) << c.name;
        }
    EXPECT_EQ(layout_.halfSizeM, 1400.0f);
}

TEST_F(MapDataNetworkTest, CrossingPathsJoinArrivingLanesToLeavingOnesWithoutTurningBack) {
    int fourWay = 0, threeWay = 0;
    for (const WorldCrossing& c : layout_.crossings) {
        SCOPED_TRACE(c.name);
        std::set<std::tuple<int, int, int, int>> offered;
        for (const LanePath& p : c.lanePaths) {
            ASSERT_NE(p.fromConnection, p.toConnection) << "a U-turn through the crossing";
            const CrossingConnection& from = c.connections[static_cast<std::size_t>(p.fromConnection)];
            const CrossingConnection& to = c.connections[static_cast<std::size_t>(p.toConnection)];
            const RoadLane* in = LaneOf(RoadOf(from), ArrivingSide(from.end), p.fromLane);
            const RoadLane* out = LaneOf(RoadOf(to), LeavingSide(to.end), p.toLane);
            ASSERT_TRUE(in && out);
            // The path starts where the lane arrives and ends where the next one leaves.
            EXPECT_LT(glm::distance(Flat(p.points.front()), Flat(in->points.back())), 0.05f);
            EXPECT_LT(glm::distance(Flat(p.points.back()), Flat(out->points.front())), 0.05f);
            EXPECT_GT(glm::dot(Heading(in->points, true), Heading(out->points, false)), -0.9f)
                << "from " << RoadOf(from).name << " back along " << RoadOf(to).name;
            offered.insert({p.fromConnection, p.fromLane, p.toConnection, p.toLane});
        }
        // Every lane that arrives can go on into every lane of another arm it does not turn back into.
        for (std::size_t a = 0; a < c.connections.size(); ++a)
            for (std::size_t b = 0; b < c.connections.size(); ++b) {
                if (a == b) continue;
                const WorldRoad& ra = RoadOf(c.connections[a]);
                const WorldRoad& rb = RoadOf(c.connections[b]);
                for (int i = 0; i < ra.lanesPerDirection; ++i)
                    for (int j = 0; j < rb.lanesPerDirection; ++j) {
                        const RoadLane* in = LaneOf(ra, ArrivingSide(c.connections[a].end), i);
                        const RoadLane* out = LaneOf(rb, LeavingSide(c.connections[b].end), j);
                        if (glm::dot(Heading(in->points, true), Heading(out->points, false)) < -0.5f)
                            continue;
                        EXPECT_TRUE(offered.count({static_cast<int>(a), i, static_cast<int>(b), j}))
                            << ra.name << " lane " << i << " to " << rb.name << " lane " << j;
                    }
            }
        fourWay += c.connections.size() == 4;
        threeWay += c.connections.size() == 3;
    }
    EXPECT_GE(fourWay, 16);
    EXPECT_GE(threeWay, 16);
}

// A car leaving the spawn on the straight can reach every lane of the town and the ring by lanes and
// crossing paths alone (turning round only at a dead end).
TEST_F(MapDataNetworkTest, TheTownAndTheRingAreReachableFromTheSpawn) {
    using Node = std::pair<int, LaneSide>;                          // a road driven one way
    std::map<std::pair<int, int>, std::pair<int, int>> crossingOf;  // (road, end) -> (crossing, connection)
    for (std::size_t x = 0; x < layout_.crossings.size(); ++x)
        for (std::size_t k = 0; k < layout_.crossings[x].connections.size(); ++k) {
            const CrossingConnection& c = layout_.crossings[x].connections[k];
            crossingOf[{c.road, static_cast<int>(c.end)}] = {static_cast<int>(x), static_cast<int>(k)};
        }
    int straight = -1;
    for (std::size_t i = 0; i < layout_.roads.size(); ++i)
        if (layout_.roads[i].name == "Straight") straight = static_cast<int>(i);
    ASSERT_GE(straight, 0);
    std::set<Node> seen{{straight, LaneSide::Right}};
    std::queue<Node> open;
    open.push({straight, LaneSide::Right});
    while (!open.empty()) {
        const auto [road, side] = open.front();
        open.pop();
        const RoadEnd arriveAt = side == LaneSide::Right ? RoadEnd::End : RoadEnd::Start;
        std::vector<Node> next;
        auto it = crossingOf.find({road, static_cast<int>(arriveAt)});
        if (it == crossingOf.end()) {
            next.push_back({road, side == LaneSide::Right ? LaneSide::Left : LaneSide::Right});
        } else {
            const WorldCrossing& c = layout_.crossings[static_cast<std::size_t>(it->second.first)];
            for (const LanePath& p : c.lanePaths) {
                if (p.fromConnection != it->second.second) continue;
                const CrossingConnection& to = c.connections[static_cast<std::size_t>(p.toConnection)];
                next.push_back({to.road, LeavingSide(to.end)});
            }
        }
        for (const Node& n : next)
            if (seen.insert(n).second) open.push(n);
    }
    for (std::size_t i = 0; i < layout_.roads.size(); ++i) {
        const WorldRoad& r = layout_.roads[i];
        if (r.kind == RoadKind::Plain) continue;
        EXPECT_TRUE(seen.count({static_cast<int>(i), LaneSide::Right})) << r.name << " start to end";
        EXPECT_TRUE(seen.count({static_cast<int>(i), LaneSide::Left})) << r.name << " end to start";
    }
}

TEST_F(MapDataNetworkTest, EveryCrossingPathRunsOnDrawnAsphalt) {
    int drawn = 0;
    for (const WorldCrossing& c : layout_.crossings) {
        SCOPED_TRACE(c.name);
        const std::vector<glm::vec2> outline = CrossingOutline(layout_, c);
        if (!outline.empty()) ++drawn;
        for (const LanePath& p : c.lanePaths)
            for (std::size_t i = 0; i < p.points.size(); ++i) {
                EXPECT_TRUE(OnPavedSurface(layout_, Flat(p.points[i]))) << i;
                if (i == 0) continue;
                const glm::vec3 mid = (p.points[i] + p.points[i - 1]) * 0.5f;
                EXPECT_TRUE(OnPavedSurface(layout_, Flat(mid))) << i;
            }
    }
    EXPECT_GE(drawn, 35 + 8) << "every town and ring crossing has its paved square";
    // A town crossing's square is the streets' width each way, the centre inside it.
    const WorldCrossing* town = nullptr;
    for (const WorldCrossing& c : layout_.crossings)
        if (c.name == "Town_X0_Z-600") town = &c;
    ASSERT_NE(town, nullptr);
    const std::vector<glm::vec2> square = CrossingOutline(layout_, *town);
    ASSERT_EQ(square.size(), 4u);
    for (glm::vec2 p : square) {
        EXPECT_NEAR(std::abs(p.x), 6.0f, 0.01f);
        EXPECT_NEAR(std::abs(p.y + 600.0f), 6.0f, 0.01f);
    }
    EXPECT_TRUE(OnPavedSurface(layout_, {0.0f, -600.0f}));
    EXPECT_FALSE(OnPavedSurface(layout_, {8.0f, -592.0f})) << "the pavement corner";
}

}  // namespace
}  // namespace tv::content
