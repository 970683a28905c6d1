// The roadside of the shipped map (cameras, their level tables, gates, diamonds) and the loader's
// errors for a broken roadside.
#include <gtest/gtest.h>

#include "content/MapData.h"
#include "platform/assets/AssetReader.h"
#include "platform/data/JsonFile.h"
#include "support/TestEngine.h"

namespace tv::content {
namespace {

using nlohmann::json;

class RoadsideMapTest : public test::EngineFixture {
  protected:
    // Reads the shipped map afresh on each call, so a test may change its copy freely. If the load
    // fails, the failure is recorded and an empty object returned, which spares the caller a null
    // check.
    json Shipped() {
        JsonLoadResult loaded = LoadJsonAsset(kDriveMapAsset);
        EXPECT_TRUE(loaded.json) << loaded.error;
        return loaded.json ? *loaded.json : json::object();
    }
};

// Compares the tables step by step, in order and on all three fields. The sizes are compared
// first, which keeps b[i] within range.
bool SameSteps(const std::vector<CameraLevelStep>& a, const std::vector<CameraLevelStep>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].prizeAdd != b[i].prizeAdd || a[i].requiredAdd != b[i].requiredAdd ||
            a[i].requiredTimes != b[i].requiredTimes)
            return false;
    return true;
}

TEST_F(RoadsideMapTest, TheShippedMapPlacesCamerasGatesAndDiamondsWithTheNineLevelTables) {
    MapDataResult r = LoadMapAsset();
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_GE(r.map.speedCameras.size(), 6u);
    EXPECT_GE(r.map.jumpCameras.size(), 4u);
    EXPECT_GE(r.map.gates.size(), 2u);
    EXPECT_GE(r.map.diamonds.size(), 5u);
    // The shipped map repeats the built-in tables, so a change to either side needs the same
    // change to the other.
    EXPECT_TRUE(SameSteps(r.map.speedCameraLevels, DefaultSpeedCameraLevels()));
    EXPECT_TRUE(SameSteps(r.map.jumpCameraLevels, DefaultJumpCameraLevels()));
    ASSERT_EQ(r.map.speedCameraLevels.size(), 9u);
    EXPECT_EQ(r.map.speedCameraLevels[8].requiredTimes, 2) << "the last speed level asks twice the first";
    EXPECT_EQ(r.map.speedCameraLevels[8].prizeAdd, 25000);
    EXPECT_EQ(r.map.jumpCameraLevels[8].requiredAdd, 80);
    // Every diamond is free to reach: not inside a building's or a ramp's volume is checked by the loader's
    // mission-area rule and the scenario; here at least one lies high up and one at the straight's end.
    bool high = false, straightEnd = false;
    // The two conditions may be met by different diamonds or by the same one. The straight's end
    // is taken as less than 6 m to either side of x = 0 and beyond z = 690.
    for (const DiamondPickup& d : r.map.diamonds) {
        high = high || d.position.y > 5.0f;
        straightEnd = straightEnd || (std::abs(d.position.x) < 6.0f && d.position.z > 690.0f);
    }
    EXPECT_TRUE(high);
    EXPECT_TRUE(straightEnd);
}

TEST_F(RoadsideMapTest, ABrokenRoadsideNamesTheFileAndTheField) {
    struct Case {
        // A JSON pointer: "/speedCameras/0/firstPrize" is the field firstPrize of the first speed
        // camera.
        const char* pointer;
        json value;
        std::string error;
    };
    // The expected errors write the same path as the pointer in dotted form. The two positions are
    // chosen to fall inside the start volumes of the shipped drift area 1 and carrier area 1, so
    // moving those areas means choosing new positions here. The last entry replaces a whole step
    // by one that has only prizeAdd, and the error names requiredAdd, the first field found
    // missing.
    const Case cases[] = {
        {"/speedCameras/0/firstPrize", -5,
         "m.json: speedCameras[0].firstPrize: is -5; it must lie between 0 and 1000000"},
        {"/jumpCameras/0/position",
         {-15, 0, 513},
         "m.json: jumpCameras[0].position: lies in the start volume of the drift area 1"},
        {"/diamonds/0/position",
         {17, 1, 281},
         "m.json: diamonds[0].position: lies in the start volume of the carrier area 1"},
        {"/speedCameraLevels", json::array(),
         "m.json: speedCameraLevels: has 0 levels; a camera has 1 to 50"},
        {"/jumpCameraLevels/2/requiredTimes", 0,
         "m.json: jumpCameraLevels[2].requiredTimes: is 0; it must lie between 1 and 100"},
        {"/speedCameraLevels/1", json{{"prizeAdd", 1000}},
         "m.json: speedCameraLevels[1].requiredAdd: is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pointer);
        // A fresh copy for each case, so that an earlier breakage cannot hide the one under test.
        json map = Shipped();
        // Writing through the pointer replaces the value in place. A mistyped last key would add a
        // new field instead, and the expected error would not appear.
        map[json::json_pointer(c.pointer)] = c.value;
        MapDataResult r = ParseMapData(map, "m.json");
        EXPECT_EQ(r.error, c.error);
        EXPECT_TRUE(r.map.speedCameras.empty()) << "no half-read map";
    }
}

TEST_F(RoadsideMapTest, AMapWithoutTablesUsesTheGamesOwn) {
    // The shipped tables equal the defaults, so they have to be erased from the map; otherwise
    // equal steps would not show where they came from.
    json map = Shipped();
    map.erase("speedCameraLevels");
    map.erase("jumpCameraLevels");
    MapDataResult r = ParseMapData(map, "m.json");
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_TRUE(SameSteps(r.map.speedCameraLevels, DefaultSpeedCameraLevels()));
    EXPECT_TRUE(SameSteps(r.map.jumpCameraLevels, DefaultJumpCameraLevels()));
}

}  // namespace
}  // namespace tv::content
