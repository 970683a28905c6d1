#pragma once
// The drivable layout of an open map as plain data: road centre lines, jump ramps with their landing
// runs, paved areas and the spots the drive loop uses (spawns, respawns, teleport targets). The map
// builder makes its roads and ramps from it, and world dressing asks it where nothing may stand, so the
// two never disagree. DriveMapLayout() is the first open map; KeepOutDistance() is the query.
#include <glm/glm.hpp>

#include <string>
#include <vector>

#include "platform/render/MeshShapes.h"

namespace tv::content {

struct WorldRoad {
    std::string name;
    std::vector<glm::vec3> centreLine;
    float widthM = 10.0f;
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

struct WorldLayout {
    float halfSizeM = 800.0f;  // the ground reaches ±halfSizeM
    float wallInsetM = 5.0f;   // the perimeter fence stands this far inside the ground's edge
    float runOffM = 8.0f;      // a gravel bed before the fence slows a car that leaves the map
    std::vector<WorldRoad> roads;
    std::vector<WorldRamp> ramps;
    std::vector<WorldZone> zones;

    float wallLineM() const { return halfSizeM - wallInsetM; }
    float runOffLineM() const { return wallLineM() - runOffM; }  // where the gravel starts
};

// The first open map: a straight ending in a turning circle, a loop west of it with a link road, a drift
// pad east of it, two jump ramps beside the straight and a 10° slope.
WorldLayout DriveMapLayout();

// The ramp's footprint plus its landing run as one rectangle.
WorldZone RampKeepOut(const WorldRamp& ramp);

// Metres from the point (x, z) to the nearest road edge, ramp, landing run or zone; negative inside one.
float KeepOutDistance(const WorldLayout& layout, glm::vec2 pointXZ);
// Metres from the point to the nearest road edge only (negative on the road).
float RoadDistance(const WorldLayout& layout, glm::vec2 pointXZ);

// Named places of the first open map, shared by its builder and its dressing.
namespace drive_map {
inline constexpr glm::vec3 kDriftPadCentre{260.0f, 0.0f, 220.0f};
inline constexpr float kDriftPadSizeM = 200.0f;
inline constexpr glm::vec3 kSlopeOrigin{-60.0f, 0.0f, 150.0f};
inline constexpr float kSlopeWidthM = 14.0f;
inline constexpr float kSlopeRunM = 40.0f;  // each of the up and down slopes
inline constexpr float kPlateauLengthM = 20.0f;
// The straight ends in a turning circle well short of the north fence.
inline constexpr glm::vec3 kTurnCircleCentre{0.0f, 0.0f, 740.0f};
inline constexpr float kTurnCircleRadiusM = 28.0f;
inline constexpr float kStraightEndZ = kTurnCircleCentre.z - kTurnCircleRadiusM;
inline constexpr glm::vec3 kLoopCentre{-260.0f, 0.0f, 400.0f};
inline constexpr glm::vec2 kLoopRadiiM{240.0f, 380.0f};
}  // namespace drive_map

}  // namespace tv::content
