// The roadside of the shipped map, driven as a player would: a speed camera passed fast enough pays and
// raises its level, a diamond at the end of the long straight is collected once.
#include <gtest/gtest.h>

#include <string>

#include "support/GameHarness.h"

namespace tv::test {
namespace {

int IntPref(GameHarness& game, const std::string& key) {
    std::string v = game.Run("pref get " + key);
    return v.rfind("int ", 0) == 0 ? std::stoi(v.substr(4)) : -1;
}

TEST(RoadsideScenario, ASpeedCameraPassedFastEnoughPaysAndADiamondIsCollectedOnce) {
    GameHarness game;
    ASSERT_EQ(game.Run("waitscene 1_garage 30"), "ok");
    ASSERT_EQ(game.Run("load 2NormalFreeSorunsuzFinish"), "ok");
    ASSERT_EQ(game.Run("seconds 1"), "ok");
    // Cameras never passed show level 1 and have stored it.
    EXPECT_EQ(game.Run("pref get speedGameLvl3"), "int 1");
    EXPECT_EQ(game.Run("text speedCamera3/head/model/speedText"), "100 KMH        LVL1");
    EXPECT_EQ(game.Run("text jumpCamera1/head/model/jumpText"), "3 M          LVL1");

    const int cash = IntPref(game, "cashAmount");
    ASSERT_EQ(game.Run("teleport 2.5 0.5 -199 0"), "ok");
    ASSERT_EQ(game.Run("input throttle 1"), "ok");
    std::string verdict;
    for (int i = 0; i < 40 && verdict.empty(); ++i) {
        ASSERT_EQ(game.Run("seconds 0.25"), "ok");
        if (game.Run("active **/jumpSpeedScreen") == "true") verdict = game.Run("text **/speedJumpStatsTxt");
    }
    EXPECT_EQ(verdict, "Good job!") << game.Run("car");
    ASSERT_EQ(game.Run("input throttle 0"), "ok");
    ASSERT_EQ(game.Run("seconds 3.5"), "ok");
    EXPECT_EQ(IntPref(game, "speedGameLvl1"), 2);
    EXPECT_EQ(IntPref(game, "cashAmount"), cash + 1000);
    EXPECT_EQ(game.Run("text speedCamera1/head/model/speedText"), "65 KMH        LVL2");

    const int diamonds = IntPref(game, "diamondAmount");
    ASSERT_EQ(game.Run("teleport 0 0.5 696 0"), "ok");
    ASSERT_EQ(game.Run("input throttle 0.6"), "ok");
    ASSERT_EQ(game.Run("seconds 2"), "ok");
    EXPECT_EQ(game.Run("active diamond5"), "false") << game.Run("car");
    EXPECT_EQ(IntPref(game, "diamondAmount"), diamonds + 3);
}

}  // namespace
}  // namespace tv::test
