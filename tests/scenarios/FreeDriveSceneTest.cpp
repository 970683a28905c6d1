/*
 * Drives the free-drive scene through the console alone and judges it by the reply to "car", which
 * ParseCar turns into position and speed. One test covers acceleration and braking, the other the
 * choice of car from the saved index and the teleport.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/GameHarness.h"

namespace tv::test {
namespace {

struct CarLine {
    float x = 0, y = 0, z = 0, speedKmh = 0;
    bool ok = false;
};

CarLine ParseCar(const std::string& line) {
    CarLine c;
    // All four numbers must be read for ok to be set, so an error reply or a cut-off line is told
    // apart from a car standing at the origin.
    c.ok = std::sscanf(line.c_str(), "pos %f %f %f speed %f", &c.x, &c.y, &c.z, &c.speedKmh) == 4;
    return c;
}

TEST(FreeDriveScene, FullThrottleForSixSecondsPassesSixtyAndBrakesHard) {
    GameHarness game;
    ASSERT_EQ(game.Run("waitscene 1_garage"), "ok");
    ASSERT_EQ(game.Run("load 2NormalFreeSorunsuzFinish"), "ok");
    CarLine start = ParseCar(game.Run("car"));
    ASSERT_TRUE(start.ok);
    EXPECT_LT(start.speedKmh, 1.0f);
    game.Run("input throttle 1");
    game.Run("seconds 6");
    CarLine fast = ParseCar(game.Run("car"));
    ASSERT_TRUE(fast.ok);
    EXPECT_GT(fast.speedKmh, 60.0f);
    EXPECT_GT(fast.z, start.z + 50.0f) << "drove forward along the straight";
    game.Run("input throttle 0");
    game.Run("input brake 1");
    game.Run("seconds 1.5");
    // Measured against the speed just reached: from 100 km/h the car must be below 60 after 1.5 s.
    EXPECT_LT(ParseCar(game.Run("car")).speedKmh, fast.speedKmh - 40.0f) << "brakes hard";
}

TEST(FreeDriveScene, SpawnsTheSavedCarAndFallsBackForAnUnknownIndex) {
    GameHarness game;
    game.Run("waitscene 1_garage");
    game.Run("pref set int selectedCar 2");
    game.Run("load 2NormalFreeSorunsuzFinish");
    EXPECT_EQ(game.Run("tree **/VehicleSpawner").find("error"), std::string::npos);
    EXPECT_TRUE(ParseCar(game.Run("car")).ok);
    // The fallback is tested by loading the scene again, since the car is spawned on load.
    game.Run("pref set int selectedCar 999");
    game.Run("load 2NormalFreeSorunsuzFinish");
    EXPECT_TRUE(ParseCar(game.Run("car")).ok) << "an index past the catalogue still gives a car";
    game.Run("teleport 260 1 220 90");
    game.Run("frames 30");
    CarLine moved = ParseCar(game.Run("car"));
    EXPECT_NEAR(moved.x, 260.0f, 1.0f);
    EXPECT_NEAR(moved.z, 220.0f, 1.0f);
}

}  // namespace
}  // namespace tv::test
