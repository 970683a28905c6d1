#pragma once
// Where the world's dressing stands: buildings of the town block, trees, rocks, street lamps, crash
// barriers, traffic cones and chevron signs, planned as plain data from a layout's dressing zones
// (rows, counts) and a seed. The same seed gives the same plan on every platform; nothing is put on a
// road, ramp, landing run or paved zone of the layout. PlanWorldDressing() is called by the map builder (and
// tests); WorldDressing.h turns a plan into objects.
#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

#include "content/WorldLayout.h"
#include "platform/render/Color.h"

namespace tv::content {

enum class BuildingStyle { Office, House, Tower, Warehouse };

struct PlacedBuilding {
    glm::vec3 position{0.0f};  // centre of the footprint, on the ground
    glm::vec3 sizeM{10.0f};    // walls: width (x), height, depth (z) before the yaw
    float yawDeg = 0.0f;       // the front (−X side before the yaw) faces the street
    BuildingStyle style = BuildingStyle::Office;
    Color wallColor{0.8f, 0.8f, 0.8f, 1};
    Color roofColor{0.3f, 0.3f, 0.3f, 1};
    std::uint32_t seed = 1;  // window lights and rooftop details
};

enum class TreeKind { Conifer, Round };

struct PlacedTree {
    glm::vec3 position{0.0f};
    TreeKind kind = TreeKind::Conifer;
    float heightM = 8.0f;
    float yawDeg = 0.0f;
    bool solid = false;  // near a road: gets a thin collider
};

struct PlacedRock {
    glm::vec3 position{0.0f};
    float sizeM = 1.0f;  // about the diameter
    float yawDeg = 0.0f;
    std::uint32_t seed = 1;
};

struct PlacedProp {
    glm::vec3 position{0.0f};
    float yawDeg = 0.0f;  // lamps: the arm reaches along local +X; signs face local −Z
};

struct PlacedBarrier {
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
};

struct WorldDressing {
    std::vector<PlacedBuilding> buildings;
    std::vector<PlacedTree> trees;
    std::vector<PlacedRock> rocks;
    std::vector<PlacedProp> lamps;
    std::vector<PlacedBarrier> barriers;
    std::vector<PlacedProp> cones;
    std::vector<PlacedProp> rampSigns;   // chevrons pointing up, facing the run-up
    std::vector<PlacedProp> curveSigns;  // chevrons pointing along a bend
};

// How far from its centre each kind of piece reaches on the ground (for clearance checks).
float FootprintRadiusM(const PlacedBuilding& b);
float FootprintRadiusM(const PlacedTree& t);
float FootprintRadiusM(const PlacedRock& r);
inline constexpr float kLampFootprintM = 0.4f;
inline constexpr float kTreeColliderRoadDistanceM = 30.0f;  // trees closer than this to a road are solid
inline constexpr int kMaxCones = 40;

// A map's dressing from its layout's zones; the map builder passes the map's own seed.
WorldDressing PlanWorldDressing(const WorldLayout& layout, std::uint32_t seed);

}  // namespace tv::content
