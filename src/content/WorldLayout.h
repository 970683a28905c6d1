#pragma once
// The drivable layout of an open map as plain data: the road network (roads with their lanes, crossings
// with the lane paths through them, speed limits, the traffic side), jump ramps with their landing runs,
// paved pads, slopes, the zones kept clear and where the dressing stands. A map file (content/MapData.h)
// fills it; the map builder makes its roads and ramps from it, and world dressing asks it where nothing
// may stand, so the two never disagree. DriveMapLayout() is the first open map; KeepOutDistance() is the
// query.
#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/MeshShapes.h"

namespace tv::content {

enum class TrafficSide { Right, Left };
// A lane's side of the road, seen from its start looking towards its end. With right-hand traffic the
// right lanes run from start to end; with left-hand traffic the left ones do.
enum class LaneSide { Right, Left };
enum class RoadEnd { Start, End };
// How a road is drawn: a plain road with red and white kerbs, a town street with kerbs and pavements, a
// ring road (solid centre line, dashed lane dividers), a link between them.
enum class RoadKind { Plain, Town, Ring, Link };

struct RoadLane {
    LaneSide side = LaneSide::Right;
    int index = 0;                  // 0 next to the centre line
    std::vector<glm::vec3> points;  // in the direction a car drives it
};

// One edge of the road network, drawn as one strip along its centre line.
struct WorldRoad {
    std::string name;
    std::vector<glm::vec3> centreLine;
    float widthM = 10.0f;
    int lanesPerDirection = 1;
    float speedLimitKmh = 50.0f;
    bool sideObject = false;  // drawn, but no traffic drives it
    RoadKind kind = RoadKind::Plain;
    std::vector<RoadLane> lanes;
};

struct CrossingConnection {
    int road = 0;  // index into WorldLayout::roads
    RoadEnd end = RoadEnd::Start;
};

// A way through a crossing from a lane arriving at one connection to a lane leaving by another.
struct LanePath {
    int fromConnection = 0;
    int fromLane = 0;
    int toConnection = 0;
    int toLane = 0;
    float speedLimitKmh = 30.0f;
    std::vector<glm::vec3> points;
};

// Where road ends meet. A road end in no crossing is a dead end.
struct WorldCrossing {
    std::string name;
    glm::vec3 position{0.0f};
    std::vector<CrossingConnection> connections;
    std::vector<LanePath> lanePaths;
};

struct WorldRamp {
    std::string name;
    glm::vec3 position{0.0f};  // foot of the slope, centred across
    float yawDeg = 0.0f;       // 0: rises towards +Z
    RampDef shape;
    float landingLengthM = 40.0f;  // kept clear beyond the top, along the jump
    float landingWidthM = 16.0f;
};

// A rectangle on the ground (XZ) kept clear: paved areas, slopes, spawn spots.
struct WorldZone {
    std::string name;
    glm::vec2 centre{0.0f};     // x, z
    glm::vec2 halfSizeM{1.0f};  // along its own x and z
    float yawDeg = 0.0f;
};

struct GuideRing {
    std::string name;
    float radiusM = 25.0f;
};

// A square paved area to drift on, with painted guide circles, a low barrier along its west side, and
// crash barriers and cones that the dressing puts round it.
struct WorldPad {
    std::string name;
    glm::vec3 centre{0.0f};
    float sizeM = 200.0f;
    std::vector<GuideRing> guideRings;
    float westBarrierLengthM = 0.0f;  // 0: none
};

// A slope up to a plateau and down again, rising towards +Z from its origin.
struct WorldSlope {
    std::string name;
    glm::vec3 origin{0.0f};
    float widthM = 14.0f;
    float runM = 40.0f;  // each of the up and down slopes
    float plateauLengthM = 20.0f;
    float angleDeg = 10.0f;
    float lengthM() const { return runM * 2.0f + plateauLengthM; }
};

// Where the seeded dressing puts what (WorldPlan.h); the seed picks the details.
struct BuildingRow {
    float side = 1.0f;      // +1 east of the straight (x > 0), -1 west
    float frontXM = 14.0f;  // the fronts stand on |x| = frontXM
    float fromZ = 0.0f, toZ = 0.0f;
    bool houses = false;       // houses, or offices with some towers
    float towerChance = 0.0f;  // offices only
};

struct WarehouseRow {
    glm::vec2 from{0.0f};  // x, z of the first
    bool alongX = true;    // or along z
    float to = 0.0f;       // the row stops before this x or z
    float stepM = 40.0f;
    float jitterM = 0.0f;  // along the row, random
    float yawDeg = 0.0f;
};

struct LampRow {
    float offsetXM = 7.6f;  // both sides of the straight at ±offsetXM
    float fromZ = 0.0f, toZ = 0.0f;
    float stepM = 36.0f;
    float staggerM = 18.0f;  // the east side is shifted this far along
};

// Chevrons outside a bend of an oval road, at these angles round its centre.
struct CurveSignSet {
    glm::vec2 centre{0.0f};
    glm::vec2 radiiM{100.0f};
    std::vector<float> atDeg;
    float outM = 9.0f;
};

// A block between town streets, filled from its edges inwards, fronts facing the streets round it.
struct TownBlock {
    glm::vec2 min{0.0f}, max{0.0f};  // x, z of the building line (the pavements' back edge)
    bool houses = false;
    float towerChance = 0.0f;  // offices only
};

struct DressingZones {
    std::uint32_t seed = 1;
    std::vector<BuildingRow> buildingRows;
    std::vector<TownBlock> townBlocks;
    std::vector<WarehouseRow> warehouseRows;
    std::vector<LampRow> lampRows;
    std::vector<CurveSignSet> curveSigns;
    int rockClusters = 0, loneRocks = 0;
    int groves = 0, loneTrees = 0;
    float treeBeltSpacingM = 11.0f;
};

struct WorldLayout {
    float halfSizeM = 800.0f;  // the ground reaches ±halfSizeM
    float wallInsetM = 5.0f;   // the perimeter fence stands this far inside the ground's edge
    float runOffM = 8.0f;      // a gravel bed before the fence slows a car that leaves the map
    TrafficSide trafficSide = TrafficSide::Right;
    std::vector<WorldRoad> roads;
    std::vector<WorldCrossing> crossings;
    std::vector<WorldRamp> ramps;
    std::vector<WorldPad> pads;
    std::vector<WorldSlope> slopes;
    std::vector<WorldZone> zones;  // the pads' and slopes' own zones first, then the map's
    DressingZones dressing;

    float wallLineM() const { return halfSizeM - wallInsetM; }
    float runOffLineM() const { return wallLineM() - runOffM; }  // where the gravel starts
};

// The first open map's layout, read from its map file (MapData.h); empty, with the error logged, when
// the file is broken.
WorldLayout DriveMapLayout();

// The ramp's footprint plus its landing run as one rectangle.
WorldZone RampKeepOut(const WorldRamp& ramp);
// A pad and a slope keep their area and a margin clear.
WorldZone PadKeepOut(const WorldPad& pad);
WorldZone SlopeKeepOut(const WorldSlope& slope);

// Metres from the point (x, z) to the nearest road edge, ramp, landing run or zone; negative inside one.
float KeepOutDistance(const WorldLayout& layout, glm::vec2 pointXZ);
// Metres from the point to the nearest road edge only (negative on the road).
float RoadDistance(const WorldLayout& layout, glm::vec2 pointXZ);

// The paved surface of a crossing on the ground (x, z), anticlockwise seen from above: the hull of the
// corners of the road ends it joins. Empty where every road runs to its centre (their strips overlap
// there already).
std::vector<glm::vec2> CrossingOutline(const WorldLayout& layout, const WorldCrossing& crossing);
// True when the point lies on a road's asphalt or a crossing's paved surface.
bool OnPavedSurface(const WorldLayout& layout, glm::vec2 pointXZ);

// Landmarks of the first open map that tests and tools drive to. The map file is what places them;
// MapDataTest checks the file still puts them here.
namespace drive_map {
inline constexpr glm::vec3 kDriftPadCentre{260.0f, 0.0f, 220.0f};
inline constexpr float kDriftPadSizeM = 200.0f;
// The straight ends in a turning circle well short of the north fence.
inline constexpr glm::vec3 kTurnCircleCentre{0.0f, 0.0f, 740.0f};
inline constexpr float kTurnCircleRadiusM = 28.0f;
inline constexpr float kStraightEndZ = kTurnCircleCentre.z - kTurnCircleRadiusM;
}  // namespace drive_map

}  // namespace tv::content
