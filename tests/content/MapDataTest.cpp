// The driving map is data: the shipped file loads and holds the first map as it was built in code, and a
// broken file gives one error naming the file and the field, with no half-read map.
#include <gtest/gtest.h>

#include <string>

#include "content/MapData.h"
#include "platform/assets/AssetReader.h"
#include "platform/data/JsonFile.h"
#include "support/TestEngine.h"

namespace tv::content {
namespace {

using nlohmann::json;

// Checks the reader of the driving map from both sides: what a good file turns into, and what a
// changed one is refused for. The broken-field and placement tests take the shipped file as JSON,
// alter a copy in memory and hand it to ParseMapData, so they depend on what the shipped map
// holds. The other tests go through LoadMapAsset and DriveMapLayout, which read through the
// engine's asset service. The last test swaps that service before it loads anything.
class MapDataTest : public test::EngineFixture {
  protected:
    // A failed load is reported with EXPECT because gtest's ASSERT macros need a function that
    // returns void. The empty object then lets the caller run on, and its own checks fail as well.
    json Shipped() {
        JsonLoadResult loaded = LoadJsonAsset(kDriveMapAsset);
        EXPECT_TRUE(loaded.json) << loaded.error;
        return loaded.json ? *loaded.json : json::object();
    }
};

// Gives the position as a list of three numbers and always writes the yaw, so a pose made here
// never leaves out a field.
json Pose(glm::vec3 p, float yawDeg = 0.0f) {
    return {{"position", {p.x, p.y, p.z}}, {"yawDeg", yawDeg}};
}

// Checkpoints 10 m apart northwards across the drift pad.
json Poses(int n) {
    // Starting from an explicit array makes Poses(0) an empty list; a default json would stay null
    // until the first push_back.
    json out = json::array();
    // Poses(13) runs from z 130 to z 250. The 10 m steps stay clear of the rule against
    // checkpoints within 5 m of each other, so only their number can be refused.
    for (int i = 0; i < n; ++i) out.push_back(Pose({260, 0, 130 + 10 * i}));
    return out;
}

// The smallest drift area a map accepts: a base, a start and one course of one checkpoint.
json DriftArea(int id, glm::vec3 base) {
    // The outer braces become an object because each entry is a pair that starts with a string;
    // json::array keeps the one-element lists as lists. With base (100, 0, 0) the start is at
    // (100, 0.5, 20) and the checkpoint at (100, 0, 60), both outside the 5 m radius.
    return {
        {"kind", "drift"},
        {"id", id},
        {"position", {base.x, base.y, base.z}},
        {"radiusM", 5},
        {"start", Pose(base + glm::vec3(0, 0.5f, 20))},
        {"headerKey", "driftGameName"},
        {"headerSub", "1"},
        {"courses", json::array({json{{"checkpoints", json::array({Pose(base + glm::vec3(0, 0, 60))})}}})}};
}

// The pointer reaches into the layout passed in, so it is good only while that layout lives and
// its roads are not changed. An unknown name gives nullptr, which the caller must check.
const WorldRoad* Road(const WorldLayout& l, const std::string& name) {
    for (const WorldRoad& r : l.roads)
        if (r.name == name) return &r;
    return nullptr;
}

TEST_F(MapDataTest, TheShippedMapLoadsWithItsLandmarksAnchorsAndRoadNetwork) {
    MapDataResult loaded = LoadMapAsset();
    // Stops the test here on a bad load, since the checks below index into lists that would be
    // empty.
    ASSERT_TRUE(loaded.ok()) << loaded.error;
    const MapData& map = loaded.map;
    const WorldLayout& l = map.layout;
    EXPECT_EQ(map.name, "2NormalFreeSorunsuzFinish");
    EXPECT_EQ(l.halfSizeM, 1400.0f);
    EXPECT_EQ(l.trafficSide, TrafficSide::Right);

    ASSERT_EQ(l.pads.size(), 1u);
    EXPECT_EQ(l.pads[0].centre, drive_map::kDriftPadCentre);
    EXPECT_EQ(l.pads[0].sizeM, drive_map::kDriftPadSizeM);
    const WorldRoad* straight = Road(l, "Straight");
    const WorldRoad* circle = Road(l, "TurnCircle");
    ASSERT_TRUE(straight && circle);
    EXPECT_EQ(straight->centreLine.back().z, drive_map::kStraightEndZ);
    // Only x and z are compared, so the height of the road does not count. The 1 cm tolerance
    // takes up the rounding of points computed on a circle.
    for (const glm::vec3& p : circle->centreLine)
        EXPECT_NEAR(glm::distance(glm::vec2(p.x, p.z),
                                  glm::vec2(drive_map::kTurnCircleCentre.x, drive_map::kTurnCircleCentre.z)),
                    drive_map::kTurnCircleRadiusM, 0.01f);

    EXPECT_EQ(map.spawnPoints.size(), 3u);
    EXPECT_EQ(map.respawnPoints.size(), 6u);
    EXPECT_EQ(map.boostPads.size(), 3u);
    EXPECT_EQ(map.teleporter.targets.size(), 2u);
    EXPECT_EQ(map.teleporter.volume.position, glm::vec3(120, 2, 600));
    EXPECT_EQ(l.zones.size(), 11u) << "pad, slope, spawn, teleport volume, smash arena, carrier yard, "
                                      "harbour, headland, airfield, ridge, sea";
    EXPECT_EQ(l.dressing.seed, 0x7a11u);

    // What a traffic car follows is on the asphalt a player sees.
    for (const WorldRoad& r : l.roads) {
        SCOPED_TRACE(r.name);
        // Lanes are stored for both directions together: a road with 2 lanes per direction must
        // hold 4.
        ASSERT_EQ(r.lanes.size(), static_cast<std::size_t>(2 * r.lanesPerDirection));
        // RoadDistance is negative on the asphalt, so each lane point must lie more than 1 m
        // inside the road's edge.
        for (const RoadLane& lane : r.lanes)
            for (const glm::vec3& p : lane.points) EXPECT_LT(RoadDistance(l, {p.x, p.z}), -1.0f);
    }
    // The straight runs into the turning circle, which a car can go round either way.
    const WorldCrossing& junction = l.crossings[0];
    // One connection is the end of the straight; the other two let a car leave round the circle in
    // either direction.
    ASSERT_EQ(junction.connections.size(), 3u);
    EXPECT_EQ(l.roads[static_cast<std::size_t>(junction.connections[0].road)].name, "Straight");
    EXPECT_EQ(junction.connections[0].end, RoadEnd::End);
    // With one lane each way, a car arriving by any of the 3 road ends can leave by the 2 others,
    // which makes 3 x 2 = 6 paths.
    EXPECT_EQ(junction.lanePaths.size(), 6u) << "a lane path between every pair of the lanes it joins";
}

TEST_F(MapDataTest, DriveMapLayoutIsTheShippedFile) {
    // DriveMapLayout hands back a bare layout with no error beside it. A load that failed would
    // show here as counts of zero.
    const WorldLayout layout = DriveMapLayout();
    EXPECT_EQ(layout.roads.size(), 79u) << "4 hand-made, 58 town streets, 9 links, 8 pieces of ring";
    EXPECT_EQ(layout.ramps.size(), 2u);
    EXPECT_EQ(layout.dressing.buildingRows.size(), 7u);
}

TEST_F(MapDataTest, EachBrokenFieldGivesOneErrorNamingFileAndFieldPath) {
    const json shipped = Shipped();
    // The pointer is a JSON pointer into the shipped file. The error is written without the file
    // name, which the loop puts in front. As a null value stands for removal, a case cannot set a
    // field to null itself.
    struct Case {
        const char* pointer;
        json value;  // null: the field is removed
        std::string error;
    };
    // The indices point at entries of the shipped map, so reordering its roads, crossings or
    // mission areas means updating these cases. Each change must trip only the check it is meant
    // for: the two areas sharing id 1 stand 40 m apart so that they do not overlap, while ids 1
    // and 2 stand 9 m apart, less than their radii of 5 + 5 m. Some limits follow the map's size:
    // with a half size of 1400 m, x must lie between -1400 and 1400.
    const Case cases[] = {
        {"/roads/3/lanes/0/points", json::array({json::array({0, 0, 0})}),
         "roads[3].lanes[0].points: needs at least 2 points"},
        {"/roads/0/widthM", "ten", "roads[0].widthM: should be a number, not text"},
        {"/roads/1/speedLimitKmh", nullptr, "roads[1].speedLimitKmh: is missing"},
        {"/roads/2/name", "Straight", "roads[2].name: \"Straight\" is used by an earlier road"},
        {"/roads/0/lanes/1/side", "right", "roads[0].lanes[1]: a right lane 0 comes earlier in this road"},
        {"/roads/0/lanesPerDirection", 9, "roads[0].lanesPerDirection: is 9; it must lie between 1 and 4"},
        {"/roads/0/lanesPerDirection", 0, "roads[0].lanesPerDirection: is 0; it must lie between 1 and 4"},
        {"/trafficSide", "middle", "trafficSide: is \"middle\"; use \"right\" or \"left\""},
        {"/crossings/0/connections/0/road", "Nowhere",
         "crossings[0].connections[0].road: names no road: \"Nowhere\""},
        {"/crossings/0/connections/0/end", "start",
         "crossings[0].connections[0]: the start of road \"Straight\" is 1006.0 m from the crossing; a "
         "crossing "
         "joins road ends"},
        {"/crossings/1/connections/2", json{{"road", "Loop"}, {"end", "end"}},
         "crossings[1].connections[2]: the end of road \"Loop\" is already joined by crossing \"LoopWest\""},
        {"/crossings/1/lanePaths/0/to", 7, "crossings[1].lanePaths[0].to: is 7; it must lie between 0 and 3"},
        {"/crossings/0/lanePaths/0/fromLane", 1,
         "crossings[0].lanePaths[0].fromLane: is 1; it must lie between 0 and 0"},
        {"/spawnPoints", json::array(), "spawnPoints: needs at least 1 entry"},
        {"/ramps/0/position", json::array({1, 2}),
         "ramps[0].position: should be a list of three numbers [x, y, z], not a list"},
        {"/boostPads/0/position/0", 1500,
         "boostPads[0].position[0]: is 1500; it must lie between -1400 and 1400"},
        {"/roads/10/kind", "street",
         "roads[10].kind: is \"street\"; use \"road\", \"town\", \"ring\" or \"link\""},
        {"/dressing/townBlocks/0/max",
         {-420, -880},
         "dressing.townBlocks[0]: max must lie at least 10 m east and north of min"},
        {"/teleporter/targets", nullptr, "teleporter.targets: is missing"},
        {"/dressing/seed", -1, "dressing.seed: is -1; it must lie between 0 and 2147483647"},
        {"/dressing/lampRows/0/stepM", 0, "dressing.lampRows[0].stepM: is 0; it must lie between 1 and 2800"},
        {"/pads/0/guideRings/1/radiusM", 150,
         "pads[0].guideRings[1].radiusM: is 150; it must lie between 0.5 and 100"},
        {"/missionAreas", json::array({DriftArea(1, {100, 0, 0}), DriftArea(1, {100, 0, 40})}),
         "missionAreas[1].id: 1 is used by an earlier area of this kind"},
        {"/missionAreas", json::array({DriftArea(1, {100, 0, 0}), DriftArea(2, {100, 0, 9})}),
         "missionAreas[1]: its start volume overlaps that of missionAreas[0]"},
        {"/missionAreas", json::array({DriftArea(1, {6, 0, 0})}),
         "missionAreas[0]: its start volume covers spawnPoints[0]"},
        {"/missionAreas", json::array({DriftArea(1, {30, 0, 140})}),
         "missionAreas[0]: its start volume covers ramps[0] or its landing"},
        {"/missionAreas", json::array({DriftArea(1, {6, 0, 250})}),
         "missionAreas[0]: its start volume covers boostPads[0]"},
        {"/missionAreas", json::array({DriftArea(1, {120, 0, 595})}),
         "missionAreas[0]: its start volume covers the teleporter"},
        {"/missionAreas/0/start", nullptr, "missionAreas[0].start: is missing"},
        {"/missionAreas/0/start", 3, "missionAreas[0].start: should be an object, not a number"},
        {"/missionAreas/0/headerKey", "", "missionAreas[0].headerKey: is empty"},
        {"/missionAreas/0/courses", json::array(),
         "missionAreas[0].courses: has 0 courses; an area has 1 to 20 levels"},
        {"/missionAreas/0/courses/0/checkpoints", json::array(),
         "missionAreas[0].courses[0].checkpoints: has 0 checkpoints; a course has 1 to 12"},
        {"/missionAreas/1/courses/2/checkpoints", Poses(13),
         "missionAreas[1].courses[2].checkpoints: has 13 checkpoints; a course has 1 to 12"},
        {"/missionAreas/0/courses/0/checkpoints/1/position",
         {0, 0, 642},
         "missionAreas[0].courses[0].checkpoints[1]: is within 5 m of the checkpoint before it"},
        {"/missionAreas/0/courses/0/checkpointWidthM", 2,
         "missionAreas[0].courses[0].checkpointWidthM: is 2; it must lie between 4 and 40"},
        {"/missionAreas/2/courses/0/roadGuards/0/lengthM", nullptr,
         "missionAreas[2].courses[0].roadGuards[0].lengthM: is missing"},
        {"/missionAreas/3/courses/0/smashItems", json::array(),
         "missionAreas[3].courses[0].smashItems: belongs to smash courses, not a time-race course"},
        {"/missionAreas/4/courses/0/smashItems",
         json::array({json{{"position", {-160, 0, 560}}, {"plus", false}}}),
         "missionAreas[4].courses[0].smashItems: needs at least one plus item, or the level cannot be won"},
        {"/missionAreas/4/courses/1/smashItems/0/plus", "yes",
         "missionAreas[4].courses[1].smashItems[0].plus: should be true or false, not text"},
        {"/missionAreas/4/courses/1/smashItems/0/points", 0,
         "missionAreas[4].courses[1].smashItems[0].points: is 0; it must lie between 1 and 100000"},
        {"/missionAreas/4/courses/0/barrels/1", json::array({1, 2}),
         "missionAreas[4].courses[0].barrels[1]: should be a list of three numbers [x, y, z], not a list"},
        {"/missionAreas/4/courses/3/fence", json::array(),
         "missionAreas[4].courses[3].fence: needs at least 1 guard run round the arena"},
        {"/missionAreas/4/courses/0/checkpoints", json::array(),
         "missionAreas[4].courses[0].checkpoints: belongs to drift and time-race courses, not a smash "
         "course"},
        {"/missionAreas/5/courses/1/trailerStart", nullptr,
         "missionAreas[5].courses[1].trailerStart: is missing"},
        {"/missionAreas/5/courses/2/finishArea", nullptr,
         "missionAreas[5].courses[2].finishArea: is missing"},
        {"/missionAreas/5/courses/0/finishAreaSizeM",
         {4.5, 0.5, 7.5},
         "missionAreas[5].courses[0].finishAreaSizeM: each side must lie between 1 and 50 m"},
        {"/missionAreas/5/courses/0/finishArea/position",
         {90, 0, 233},
         "missionAreas[5].courses[0].finishArea: lies on the trailer's pick-up spot; the trailer must be "
         "towed "
         "there"},
        {"/speedCameras",
         json::array(
             {json{{"id", 1}, {"position", {0, 0, 0}}, {"firstRequiredKmh", 0}, {"levelStepKmh", 5}}}),
         "speedCameras[0].firstRequiredKmh: is 0; it must lie between 0.1 and 1000"},
        {"/diamonds", json::array({json{{"position", {0, 0, 0}}, {"amount", 0.5}}}),
         "diamonds[0].amount: should be a whole number, not 0.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pointer);
        // A fresh copy for each case keeps one broken field from hiding the error of the next.
        json broken = shipped;
        const json::json_pointer at(c.pointer);
        // Removal goes through the parent, because assigning null would leave the field present.
        // Erasing by name works only on objects, so a null case must point at an object's member,
        // not at a list entry. The plain assignment also creates a member that is not there yet,
        // which lets a case add a field where it does not belong.
        if (c.value.is_null())
            broken[at.parent_pointer()].erase(at.back());
        else
            broken[at] = c.value;
        MapDataResult r = ParseMapData(broken, std::string(kDriveMapAsset));
        // The whole string is compared, so a second error or extra text fails the case too.
        EXPECT_EQ(r.error, std::string(kDriveMapAsset) + ": " + c.error);
        // The broken field often lies far from the roads and spawn points, yet both must come back
        // empty.
        EXPECT_TRUE(r.map.layout.roads.empty() && r.map.spawnPoints.empty())
            << "a broken map is not half read";
    }
    // The other file name shows that the prefix comes from the argument and is not fixed.
    EXPECT_EQ(ParseMapData(json::array(), "m.json").error,
              "m.json: top level: should be an object describing one map, not a list");
}

TEST_F(MapDataTest, PlacementsForMissionsCamerasGatesAndDiamondsAreRead) {
    json map = Shipped();
    json area = DriftArea(2, {10, 0, 40});
    // The area built for drift also serves as a time race, since both kinds have a course of
    // checkpoints.
    area["kind"] = "timeRace";
    area["yawDeg"] = 90;
    // Replaces the shipped areas, so the result holds this one only and its start volume cannot
    // clash with theirs.
    map["missionAreas"] = {area};
    map["speedCameras"] = {
        {{"id", 1}, {"position", {0, 0, 300}}, {"firstRequiredKmh", 80}, {"levelStepKmh", 10}}};
    map["jumpCameras"] = {{{"id", 1}, {"position", {30, 0, 470}}, {"firstRequiredM", 5}, {"levelStepM", 1}}};
    map["gates"] = {{{"name", "HarbourGate"}, {"position", {-100, 0, 50}}, {"widthM", 9}}};
    map["diamonds"] = {{{"position", {60, 25, 600}}, {"amount", 2}}};
    MapDataResult r = ParseMapData(map, "m.json");
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.map.missionAreas.size(), 1u);
    EXPECT_EQ(r.map.missionAreas[0].kind, MissionKind::TimeRace);
    // The yaw written on the area itself belongs to its base; the start has a yaw of its own.
    EXPECT_EQ(r.map.missionAreas[0].base.yawDeg, 90.0f);
    // The base (10, 0, 40) plus DriftArea's offset of (0, 0.5, 20).
    EXPECT_EQ(r.map.missionAreas[0].start.position, glm::vec3(10, 0.5f, 60));
    EXPECT_EQ(r.map.missionAreas[0].headerKey, "driftGameName");
    ASSERT_EQ(r.map.missionAreas[0].courses.size(), 1u);
    EXPECT_EQ(r.map.missionAreas[0].courses[0].checkpointWidthM, 14.0f) << "the default width";
    ASSERT_EQ(r.map.speedCameras.size(), 1u);
    // The file's field names carry the unit, the members do not: firstRequired is in km/h for a
    // speed camera, and levelStep below is in metres for a jump camera.
    EXPECT_EQ(r.map.speedCameras[0].firstRequired, 80.0f);
    ASSERT_EQ(r.map.jumpCameras.size(), 1u);
    EXPECT_EQ(r.map.jumpCameras[0].levelStep, 1.0f);
    ASSERT_EQ(r.map.gates.size(), 1u);
    EXPECT_EQ(r.map.gates[0].name, "HarbourGate");
    ASSERT_EQ(r.map.diamonds.size(), 1u);
    EXPECT_EQ(r.map.diamonds[0].amount, 2);
}

TEST_F(MapDataTest, AFileThatIsNotJsonNamesWhereTheReaderFoundIt) {
    auto source = std::make_unique<MemoryAssetSource>();
    // The text breaks off where a value should follow, so the JSON reader itself fails before any
    // map field is looked at.
    source->Add(std::string(kDriveMapAsset), "{\"name\": ");
    // The source must be filled before it is moved into the reader, and the reader must be in
    // place before the load, or the shipped file would be read.
    engine().SetService(std::make_unique<AssetReader>(std::move(source)));
    MapDataResult r = LoadMapAsset();
    EXPECT_EQ(r.error.rfind("memory:maps/2NormalFreeSorunsuzFinish.json:1:", 0), 0u) << r.error;
    EXPECT_TRUE(r.map.layout.roads.empty());
    EXPECT_TRUE(DriveMapLayout().roads.empty()) << "a broken file gives no layout";
}

}  // namespace
}  // namespace tv::content
