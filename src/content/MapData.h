#pragma once
// A driving map as data (assets/maps/NAME.json): its layout and road network (WorldLayout.h), the
// spots the drive loop uses (spawns, respawns, boost pads, the teleporter), pavements, the seeded
// dressing's zones, and the placements of missions, roadside cameras, gates and diamonds. The loader
// checks every field and every reference between them; a broken file gives one error naming the file
// and the field path ("maps/x.json: roads[3].lanes[0].points: needs at least 2 points") and no map, never
// a half-built one. Scenes and tools call LoadMapAsset; tests and the fuzzer call ParseMapData.
#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "content/WorldLayout.h"

namespace tv::content {

struct MapPose {
    glm::vec3 position{0.0f};
    float yawDeg = 0.0f;  // about +Y; 0 faces +Z
};

struct MapPavement {
    glm::vec3 position{0.0f};  // centre
    float widthM = 7.0f;       // across x
    float lengthM = 10.0f;     // along z
};

struct MapTeleporter {
    MapPose volume;
    glm::vec3 sizeM{6.0f, 4.0f, 6.0f};
    std::vector<MapPose> targets;
};

enum class MissionKind { Drift, TimeRace, Smash, Carrier };

// A barrier across a road or round an arena: a straight run of plastic road guards.
struct MapGuard {
    MapPose pose;          // centre of the run; the run lies across the pose's forward axis
    float lengthM = 8.0f;  // along the run
};

struct MapSmashItem {
    glm::vec3 position{0.0f};
    bool plus = true;  // false: hitting it takes points away
    int points = 250;
};

// Where one level of an area happens. A drift or time-race level is a course of checkpoints in driving
// order with road guards; a smash level an arena with items and barrels inside a fence; a carrier level a
// trailer pick-up spot and a finish bay.
struct MissionCourse {
    std::vector<MapPose> checkpoints;  // gates the car drives through, forward along the pose
    float checkpointWidthM = 14.0f;
    std::vector<MapGuard> roadGuards;
    // Smash.
    std::vector<MapSmashItem> smashItems;
    std::vector<glm::vec3> barrels;
    std::vector<MapGuard> fence;  // the arena's guard area
    // Carrier.
    MapPose trailerStart;  // the trailer waits here, its towbar forward along the pose
    MapPose finishArea;    // the bay's centre; the trailer is parked along its forward axis
    glm::vec3 finishAreaSizeM{4.0f, 2.0f, 7.0f};
};

struct MissionArea {
    MissionKind kind = MissionKind::Drift;
    int id = 1;  // with the kind, names the area ("drift1")
    MapPose base;
    float radiusM = 10.0f;  // the start volume round the base
    MapPose start;          // where the car is put when a level starts
    std::string headerKey;  // the string table's key of the mission's name
    std::string headerSub;
    std::vector<MissionCourse> courses;  // one per level, in level order
};

// A roadside camera: passing it at the required value (speed, or jump height) pays its prize and raises
// its level; the prize and the requirement of a level come from the first values and the map's table.
struct RoadsideCamera {
    int id = 1;                  // the saved level's key ends in it; unique among cameras of a kind
    MapPose pose;                // the pole's foot; the trigger spans the road along the pose's right (+X)
    float firstRequired = 0.0f;  // km/h for a speed camera, metres for a jump camera
    float levelStep = 0.0f;      // added to the requirement once per level above the first (0: the table's)
    int firstPrize = 1000;       // cash at level 1
    float spanM = 12.0f;         // the trigger's width across the road
};

// One level's row of a camera table: what it adds to (or multiplies) the camera's first values.
struct CameraLevelStep {
    int prizeAdd = 0;
    int requiredAdd = 0;
    int requiredTimes = 1;  // the first requirement is multiplied by this before requiredAdd is added
};

// A gate in a fence: the leaf swings open about its hinge post (at the pose's -X side) as the car comes.
struct MapGate {
    std::string name;
    MapPose pose;  // the gateway's centre; the car passes along the pose's forward axis
    float widthM = 8.0f;
};

struct DiamondPickup {
    glm::vec3 position{0.0f};
    int amount = 1;
};

struct MapData {
    std::string name;
    WorldLayout layout;
    std::vector<MapPavement> pavements;
    std::vector<MapPose> spawnPoints;  // at least one
    std::vector<MapPose> respawnPoints;
    float respawnHeightM = -20.0f;  // below this a car is put back
    std::vector<MapPose> boostPads;
    MapTeleporter teleporter;
    std::vector<MissionArea> missionAreas;
    std::vector<RoadsideCamera> speedCameras;
    std::vector<RoadsideCamera> jumpCameras;
    // Row 0 is level 1; past the last row a camera retires. Absent from the file: the game's own tables.
    std::vector<CameraLevelStep> speedCameraLevels;
    std::vector<CameraLevelStep> jumpCameraLevels;
    std::vector<MapGate> gates;
    std::vector<DiamondPickup> diamonds;
};

struct MapDataResult {
    MapData map;                      // empty whenever error is set
    std::string error;                // the first problem found, ready to show
    std::vector<std::string> errors;  // every problem found
    bool ok() const { return error.empty(); }
};

// The free-drive map, through the asset reader.
inline constexpr std::string_view kDriveMapAsset = "maps/2NormalFreeSorunsuzFinish.json";
MapDataResult LoadMapAsset(std::string_view logicalPath = kDriveMapAsset);
// The same checks on JSON already in memory; fileLabel names the source in messages.
MapDataResult ParseMapData(const nlohmann::json& root, const std::string& fileLabel);

// The game's own camera tables (nine levels each).
const std::vector<CameraLevelStep>& DefaultSpeedCameraLevels();
const std::vector<CameraLevelStep>& DefaultJumpCameraLevels();

}  // namespace tv::content
