#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "content/WorldPlan.h"

namespace tv::content {
namespace {

// The first map's paved and jump areas, written out by hand (x0, z0, x1, z1): what must stay empty.
struct Rect {
    const char* name;
    float x0, z0, x1, z1;
    bool Overlaps(glm::vec2 p, float r) const {
        return p.x + r > x0 && p.x - r < x1 && p.y + r > z0 && p.y - r < z1;
    }
};
const Rect kKeepClear[] = {
    {"drift pad", 160, 120, 360, 320},
    {"small ramp and landing", 25, 115, 35, 170},
    {"big ramp and landing", 23, 414, 37, 520},
    {"slope", -67, 150, -53, 250},
};

float DistanceToSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    glm::vec2 ab = b - a;
    float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-9f), 0.0f, 1.0f);
    return glm::distance(p, a + t * ab);
}

// How far into a road a circle reaches (positive: overlapping), over every road of the layout.
float RoadOverlap(const WorldLayout& layout, glm::vec2 p, float r) {
    float worst = -1e9f;
    for (const WorldRoad& road : layout.roads)
        for (std::size_t i = 0; i + 1 < road.centreLine.size(); ++i) {
            glm::vec2 a(road.centreLine[i].x, road.centreLine[i].z),
                b(road.centreLine[i + 1].x, road.centreLine[i + 1].z);
            worst = std::max(worst, road.widthM * 0.5f + r - DistanceToSegment(p, a, b));
        }
    return worst;
}

template <class T>
std::vector<std::pair<glm::vec2, float>> Footprints(const std::vector<T>& items) {
    std::vector<std::pair<glm::vec2, float>> out;
    for (const T& t : items) out.push_back({{t.position.x, t.position.z}, FootprintRadiusM(t)});
    return out;
}

TEST(WorldPlan, NothingStandsOnRoadsPadsRampsOrLandings) {
    const WorldLayout layout = DriveMapLayout();
    const WorldDressing plan = PlanWorldDressing(layout, 0x7a11u);
    struct Group {
        std::string name;
        std::vector<std::pair<glm::vec2, float>> items;
    };
    // Buildings stand square to the streets: their walls, not a circle round them, keep off the roads.
    for (const PlacedBuilding& b : plan.buildings) {
        const float yaw = glm::radians(b.yawDeg);
        const glm::vec2 x(std::cos(yaw), -std::sin(yaw)), z(std::sin(yaw), std::cos(yaw));
        const glm::vec2 c(b.position.x, b.position.z);
        for (float u = -0.5f; u <= 0.5f; u += 0.125f)
            for (float v = -0.5f; v <= 0.5f; v += 0.125f) {
                const glm::vec2 p = c + x * (u * b.sizeM.x) + z * (v * b.sizeM.z);
                EXPECT_LT(RoadOverlap(layout, p, 0.0f), 0.0f)
                    << "building on a road at " << c.x << ", " << c.y;
            }
    }
    std::vector<Group> groups = {
        {"buildings", {}}, {"trees", Footprints(plan.trees)}, {"rocks", Footprints(plan.rocks)}};
    Group lamps{"lamps", {}};
    for (const PlacedProp& l : plan.lamps)
        lamps.items.push_back({{l.position.x, l.position.z}, kLampFootprintM});
    groups.push_back(lamps);
    Group signs{"curve signs", {}};
    for (const PlacedProp& s : plan.curveSigns) signs.items.push_back({{s.position.x, s.position.z}, 0.7f});
    groups.push_back(signs);
    const float inner = layout.wallLineM();
    for (const Group& g : groups) {
        SCOPED_TRACE(g.name);
        EXPECT_TRUE(g.name == "buildings" || !g.items.empty());
        for (auto [p, r] : g.items) {
            EXPECT_LT(RoadOverlap(layout, p, r), 0.0f) << "on a road at " << p.x << ", " << p.y;
            for (const Rect& k : kKeepClear)
                EXPECT_FALSE(k.Overlaps(p, r)) << "on the " << k.name << " at " << p.x << ", " << p.y;
            EXPECT_LT(std::max(std::abs(p.x), std::abs(p.y)) + r, inner) << "inside the walls";
        }
    }
    // Spawn points and the pad's centre, where cars are put down, stay free too.
    for (glm::vec2 spot :
         {glm::vec2(2.5f, 0), glm::vec2(-2.5f, 0), glm::vec2(2.5f, -20), glm::vec2(260, 220)}) {
        for (const PlacedProp& c : plan.cones)
            EXPECT_GT(glm::distance(spot, glm::vec2(c.position.x, c.position.z)), 8.0f);
    }
}

TEST(WorldPlan, SameSeedSamePlaceDifferentSeedElsewhere) {
    const WorldLayout layout = DriveMapLayout();
    const WorldDressing a = PlanWorldDressing(layout, 11), b = PlanWorldDressing(layout, 11);
    const WorldDressing c = PlanWorldDressing(layout, 12);
    ASSERT_EQ(a.trees.size(), b.trees.size());
    ASSERT_EQ(a.buildings.size(), b.buildings.size());
    ASSERT_EQ(a.rocks.size(), b.rocks.size());
    for (std::size_t i = 0; i < a.trees.size(); ++i) {
        EXPECT_EQ(a.trees[i].position, b.trees[i].position);
        EXPECT_EQ(a.trees[i].heightM, b.trees[i].heightM);
    }
    for (std::size_t i = 0; i < a.buildings.size(); ++i) {
        EXPECT_EQ(a.buildings[i].position, b.buildings[i].position);
        EXPECT_EQ(a.buildings[i].sizeM, b.buildings[i].sizeM);
        EXPECT_EQ(a.buildings[i].seed, b.buildings[i].seed);
    }
    for (std::size_t i = 0; i < a.rocks.size(); ++i) EXPECT_EQ(a.rocks[i].position, b.rocks[i].position);
    bool moved = c.trees.size() != a.trees.size();
    for (std::size_t i = 0; !moved && i < a.trees.size(); ++i)
        moved = c.trees[i].position != a.trees[i].position;
    EXPECT_TRUE(moved);
}

TEST(WorldPlan, TheFirstMapHasATownWoodsAndDressedDriftPad) {
    const WorldLayout layout = DriveMapLayout();
    const WorldDressing plan = PlanWorldDressing(layout, 0x7a11u);
    int downtown = 0, houses = 0, warehouses = 0;
    for (const PlacedBuilding& b : plan.buildings) {
        downtown += b.position.z > 500 && std::abs(b.position.x) < 120 && b.style != BuildingStyle::House;
        houses += b.style == BuildingStyle::House;
        warehouses += b.style == BuildingStyle::Warehouse;
        // Buildings by the straight face it: their front (−X before the yaw) points at x = 0.
        if (std::abs(b.position.x) < 40 && b.position.z > -250) {
            float yaw = glm::radians(b.yawDeg);
            glm::vec3 front(-std::cos(yaw), 0, std::sin(yaw));
            EXPECT_LT(front.x * b.position.x, 0.0f) << "at " << b.position.x << ", " << b.position.z;
        }
    }
    EXPECT_GE(downtown, 10);
    EXPECT_GE(houses, 8);
    EXPECT_GE(warehouses, 3);
    EXPECT_GE(plan.trees.size(), 300u);
    EXPECT_GE(plan.rocks.size(), 25u);
    EXPECT_GE(plan.lamps.size(), 30u);
    EXPECT_EQ(plan.rampSigns.size(), 2 * layout.ramps.size());
    EXPECT_GE(plan.curveSigns.size(), 6u);
    for (const PlacedTree& t : plan.trees) {
        if (RoadOverlap(layout, {t.position.x, t.position.z}, kTreeColliderRoadDistanceM - 5.0f) > 5.0f) {
            EXPECT_TRUE(t.solid) << "a tree by the road can be hit";
        }
    }
    // Cones: a light handful on the pad and at the ramps' feet; barriers round the pad.
    EXPECT_GE(plan.cones.size(), 15u);
    EXPECT_LE(plan.cones.size(), static_cast<std::size_t>(kMaxCones));
    int onPad = 0;
    for (const PlacedProp& c : plan.cones)
        onPad += kKeepClear[0].Overlaps({c.position.x, c.position.z}, 0.0f);
    EXPECT_GE(onPad, 15);
    EXPECT_GE(plan.barriers.size(), 3u);
}

// The town grid's blocks: offices and towers round the middle, houses outwards, each front to a street;
// the harbour, headland, airfield and ridge are left to their own dressing.
TEST(WorldPlan, TownBlocksFillWithOfficesInTheMiddleAndHousesOutwards) {
    const WorldLayout layout = DriveMapLayout();
    const WorldDressing plan = PlanWorldDressing(layout, layout.dressing.seed);
    int middle = 0, outer = 0, towers = 0;
    for (const PlacedBuilding& b : plan.buildings) {
        if (b.position.z > -300) continue;
        const float ax = std::abs(b.position.x);
        SCOPED_TRACE(testing::Message() << b.position.x << ", " << b.position.z);
        if (ax < 140) {
            EXPECT_NE(b.style, BuildingStyle::House);
            middle += 1;
        }
        if (ax > 280) {
            EXPECT_EQ(b.style, BuildingStyle::House);
            outer += 1;
        }
        towers += b.style == BuildingStyle::Tower;
        // The front (-X before the yaw) looks at a street within a few metres of the building.
        const float yaw = glm::radians(b.yawDeg);
        const glm::vec2 front(-std::cos(yaw), std::sin(yaw));
        const glm::vec2 p = glm::vec2(b.position.x, b.position.z) + front * (b.sizeM.x * 0.5f + 10.0f);
        EXPECT_LT(RoadDistance(layout, p), 0.5f) << "the front faces no street";
    }
    if (std::getenv("TARVANO_GEOMETRY_REPORT"))
        std::printf(
            "buildings %zu (town grid: %d middle, %d houses outwards, %d towers), trees %zu, rocks %zu, "
            "lamps %zu\n",
            plan.buildings.size(), middle, outer, towers, plan.trees.size(), plan.rocks.size(),
            plan.lamps.size());
    int streetLamps = 0;
    for (const PlacedProp& l : plan.lamps) {
        if (l.position.z > -290) continue;
        ++streetLamps;
        // On the pavement, the arm (local +X) reaching over the street.
        const float yaw = glm::radians(l.yawDeg);
        const glm::vec2 p(l.position.x, l.position.z), arm(std::cos(yaw), -std::sin(yaw));
        EXPECT_GT(RoadDistance(layout, p), 1.0f);
        EXPECT_LT(RoadDistance(layout, p + arm * 3.0f), 0.0f) << "the arm over the street";
    }
    EXPECT_GE(streetLamps, 150);
    EXPECT_GE(middle, 40);
    EXPECT_GE(outer, 30);
    EXPECT_GE(towers, 5);
    const Rect others[] = {{"harbour", 1040, -550, 1400, 350},
                           {"headland", 1150, 550, 1400, 850},
                           {"airfield", -760, 1130, 560, 1330},
                           {"ridge", -1400, -1400, -1100, 1400}};
    for (const auto& [p, r] : Footprints(plan.trees))
        for (const Rect& k : others) EXPECT_FALSE(k.Overlaps(p, 0.0f)) << "a tree on the " << k.name;
    for (const auto& [p, r] : Footprints(plan.buildings))
        for (const Rect& k : others) EXPECT_FALSE(k.Overlaps(p, 0.0f)) << "a building on the " << k.name;
}

TEST(WorldLayout, KeepOutDistanceFollowsRoadsZonesAndTurnedRamps) {
    WorldLayout l;
    l.roads.push_back({"r", {{0, 0, 0}, {0, 0, 100}}, 10.0f});
    l.ramps.push_back({"ramp", {50, 0, 0}, 90.0f, {4.0f, 10.0f, 1.0f}, 30.0f, 8.0f});  // jumps towards +X
    l.zones.push_back({"pad", {-100, 0}, {10, 20}});
    struct Case {
        glm::vec2 p;
        float expected;
    } cases[] = {
        {{0, 50}, -5.0f},    // on the centre line
        {{8, 50}, 3.0f},     // 3 m off the edge
        {{0, 110}, 5.0f},    // beyond the road's end
        {{60, 0}, -4.0f},    // on the turned ramp
        {{85, 0}, -4.0f},    // in its landing run, 35 m along +X
        {{95, 0}, 5.0f},     // past the landing run
        {{50, 20}, 16.0f},   // beside the ramp: the landing is 8 m wide
        {{-100, 25}, 5.0f},  // past the pad's end
        {{-95, 0}, -5.0f},   // inside the pad
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << ", " << c.p.y);
        EXPECT_NEAR(KeepOutDistance(l, c.p), c.expected, 0.01f);
    }
    EXPECT_NEAR(RoadDistance(l, {60, 0}), 55.0f, 0.01f) << "roads only";
}

}  // namespace
}  // namespace tv::content
