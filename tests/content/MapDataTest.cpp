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

class MapDataTest : public test::EngineFixture {
  protected:
    json Shipped() {
        JsonLoadResult loaded = LoadJsonAsset(kDriveMapAsset);
        EXPECT_TRUE(loaded.json) << loaded.error;
        return loaded.json ? *loaded.json : json::object();
    }
};

const WorldRoad* Road(const WorldLayout& l, const std::string& name) {
    for (const WorldRoad& r : l.roads)
        if (r.name == name) return &r;
    return nullptr;
}

TEST_F(MapDataTest, TheShippedMapLoadsWithItsLandmarksAnchorsAndRoadNetwork) {
    MapDataResult loaded = LoadMapAsset();
    ASSERT_TRUE(loaded.ok()) << loaded.error;
    const MapData& map = loaded.map;
    const WorldLayout& l = map.layout;
    EXPECT_EQ(map.name, "2NormalFreeSorunsuzFinish");
    EXPECT_EQ(l.halfSizeM, 800.0f);
    EXPECT_EQ(l.trafficSide, TrafficSide::Right);

    ASSERT_EQ(l.pads.size(), 1u);
    EXPECT_EQ(l.pads[0].centre, drive_map::kDriftPadCentre);
    EXPECT_EQ(l.pads[0].sizeM, drive_map::kDriftPadSizeM);
    const WorldRoad* straight = Road(l, "Straight");
    const WorldRoad* circle = Road(l, "TurnCircle");
    ASSERT_TRUE(straight && circle);
    EXPECT_EQ(straight->centreLine.back().z, drive_map::kStraightEndZ);
    for (const glm::vec3& p : circle->centreLine)
        EXPECT_NEAR(glm::distance(glm::vec2(p.x, p.z),
                                  glm::vec2(drive_map::kTurnCircleCentre.x, drive_map::kTurnCircleCentre.z)),
                    drive_map::kTurnCircleRadiusM, 0.01f);

    EXPECT_EQ(map.spawnPoints.size(), 3u);
    EXPECT_EQ(map.respawnPoints.size(), 6u);
    EXPECT_EQ(map.boostPads.size(), 3u);
    EXPECT_EQ(map.teleporter.targets.size(), 2u);
    EXPECT_EQ(map.teleporter.volume.position, glm::vec3(120, 2, 600));
    EXPECT_EQ(l.zones.size(), 4u) << "pad, slope, spawn and teleport volume are kept clear";
    EXPECT_EQ(l.dressing.seed, 0x7a11u);

    // What a traffic car follows is on the asphalt a player sees.
    for (const WorldRoad& r : l.roads) {
        SCOPED_TRACE(r.name);
        ASSERT_EQ(r.lanes.size(), static_cast<std::size_t>(2 * r.lanesPerDirection));
        for (const RoadLane& lane : r.lanes)
            for (const glm::vec3& p : lane.points) EXPECT_LT(RoadDistance(l, {p.x, p.z}), -1.0f);
    }
    // The straight runs into the turning circle, which a car can go round either way.
    ASSERT_EQ(l.crossings.size(), 2u);
    const WorldCrossing& junction = l.crossings[0];
    ASSERT_EQ(junction.connections.size(), 3u);
    EXPECT_EQ(l.roads[static_cast<std::size_t>(junction.connections[0].road)].name, "Straight");
    EXPECT_EQ(junction.connections[0].end, RoadEnd::End);
    EXPECT_EQ(junction.lanePaths.size(), 6u) << "a lane path between every pair of the lanes it joins";
}

TEST_F(MapDataTest, DriveMapLayoutIsTheShippedFile) {
    const WorldLayout layout = DriveMapLayout();
    EXPECT_EQ(layout.roads.size(), 4u);
    EXPECT_EQ(layout.ramps.size(), 2u);
    EXPECT_EQ(layout.dressing.buildingRows.size(), 7u);
}

TEST_F(MapDataTest, EachBrokenFieldGivesOneErrorNamingFileAndFieldPath) {
    const json shipped = Shipped();
    struct Case {
        const char* pointer;
        json value;  // null: the field is removed
        std::string error;
    };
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
         "crossings[0].connections[0]: the start of road \"Straight\" is 912.0 m from the crossing; a "
         "crossing "
         "joins road ends"},
        {"/crossings/1/connections/2", json{{"road", "Loop"}, {"end", "end"}},
         "crossings[1].connections[2]: the end of road \"Loop\" is already joined by crossing \"LoopWest\""},
        {"/crossings/1/lanePaths/0/to", 7, "crossings[1].lanePaths[0].to: is 7; it must lie between 0 and 2"},
        {"/crossings/0/lanePaths/0/fromLane", 1,
         "crossings[0].lanePaths[0].fromLane: is 1; it must lie between 0 and 0"},
        {"/spawnPoints", json::array(), "spawnPoints: needs at least 1 entry"},
        {"/ramps/0/position", json::array({1, 2}),
         "ramps[0].position: should be a list of three numbers [x, y, z], not a list"},
        {"/boostPads/0/position/0", 900,
         "boostPads[0].position[0]: is 900; it must lie between -800 and 800"},
        {"/teleporter/targets", nullptr, "teleporter.targets: is missing"},
        {"/dressing/seed", -1, "dressing.seed: is -1; it must lie between 0 and 2147483647"},
        {"/dressing/lampRows/0/stepM", 0, "dressing.lampRows[0].stepM: is 0; it must lie between 1 and 1600"},
        {"/pads/0/guideRings/1/radiusM", 150,
         "pads[0].guideRings[1].radiusM: is 150; it must lie between 0.5 and 100"},
        {"/missionAreas",
         json::array({json{{"kind", "drift"}, {"id", 1}, {"position", {0, 0, 0}}, {"radiusM", 5}},
                      json{{"kind", "drift"}, {"id", 1}, {"position", {9, 0, 9}}, {"radiusM", 5}}}),
         "missionAreas[1].id: 1 is used by an earlier area of this kind"},
        {"/speedCameras",
         json::array(
             {json{{"id", 1}, {"position", {0, 0, 0}}, {"firstRequiredKmh", 0}, {"levelStepKmh", 5}}}),
         "speedCameras[0].firstRequiredKmh: is 0; it must lie between 0.1 and 1000"},
        {"/diamonds", json::array({json{{"position", {0, 0, 0}}, {"amount", 0.5}}}),
         "diamonds[0].amount: should be a whole number, not 0.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pointer);
        json broken = shipped;
        const json::json_pointer at(c.pointer);
        if (c.value.is_null())
            broken[at.parent_pointer()].erase(at.back());
        else
            broken[at] = c.value;
        MapDataResult r = ParseMapData(broken, std::string(kDriveMapAsset));
        EXPECT_EQ(r.error, std::string(kDriveMapAsset) + ": " + c.error);
        EXPECT_TRUE(r.map.layout.roads.empty() && r.map.spawnPoints.empty())
            << "a broken map is not half read";
    }
    EXPECT_EQ(ParseMapData(json::array(), "m.json").error,
              "m.json: top level: should be an object describing one map, not a list");
}

TEST_F(MapDataTest, PlacementsForMissionsCamerasGatesAndDiamondsAreRead) {
    json map = Shipped();
    map["missionAreas"] = {
        {{"kind", "timeRace"}, {"id", 2}, {"position", {10, 0, 20}}, {"yawDeg", 90}, {"radiusM", 6}}};
    map["speedCameras"] = {
        {{"id", 1}, {"position", {0, 0, 300}}, {"firstRequiredKmh", 80}, {"levelStepKmh", 10}}};
    map["jumpCameras"] = {{{"id", 1}, {"position", {30, 0, 470}}, {"firstRequiredM", 5}, {"levelStepM", 1}}};
    map["gates"] = {{{"name", "HarbourGate"}, {"position", {-100, 0, 50}}, {"widthM", 9}}};
    map["diamonds"] = {{{"position", {60, 25, 600}}, {"amount", 2}}};
    MapDataResult r = ParseMapData(map, "m.json");
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.map.missionAreas.size(), 1u);
    EXPECT_EQ(r.map.missionAreas[0].kind, MissionKind::TimeRace);
    EXPECT_EQ(r.map.missionAreas[0].base.yawDeg, 90.0f);
    ASSERT_EQ(r.map.speedCameras.size(), 1u);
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
    source->Add(std::string(kDriveMapAsset), "{\"name\": ");
    engine().SetService(std::make_unique<AssetReader>(std::move(source)));
    MapDataResult r = LoadMapAsset();
    EXPECT_EQ(r.error.rfind("memory:maps/2NormalFreeSorunsuzFinish.json:1:", 0), 0u) << r.error;
    EXPECT_TRUE(r.map.layout.roads.empty());
    EXPECT_TRUE(DriveMapLayout().roads.empty()) << "a broken file gives no layout";
}

}  // namespace
}  // namespace tv::content
