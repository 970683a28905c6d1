// The missions in the whole game, through the console, on the shipped map with real physics: the start
// screen as the car rolls in and out of an area, a time race run out of time with its nitro offer, retry,
// and an area retired by its saved level.
#include <gtest/gtest.h>

#include <string>

#include <fmt/format.h>

#include "content/MapData.h"
#include "support/GameHarness.h"

namespace tv::test {
namespace {

const content::MissionArea& Area(const content::MapData& map, content::MissionKind kind) {
    for (const content::MissionArea& a : map.missionAreas)
        if (a.kind == kind) return a;
    throw std::runtime_error("the map has no area of this kind");
}

class MissionScenario : public ::testing::Test {
  protected:
    MissionScenario() {
        content::MapDataResult loaded = content::LoadMapAsset();
        EXPECT_TRUE(loaded.ok()) << loaded.error;
        map = loaded.map;
        EXPECT_EQ(game.Run("waitscene 1_garage"), "ok");
    }
    void Drive() {
        ASSERT_EQ(game.Run("load 2NormalFreeSorunsuzFinish"), "ok");
        ASSERT_EQ(game.Run("seconds 1"), "ok");
    }
    // Puts the car at the area's base, inside its start volume.
    std::string EnterArea(const content::MissionArea& a) {
        glm::vec3 p = a.base.position;
        return game.Run(fmt::format("teleport {} {} {} {}", p.x, p.y + 0.5f, p.z, a.start.yawDeg));
    }
    std::string Active(const std::string& name) { return game.Run("active **/" + name); }
    GameHarness game;
    content::MapData map;
};

TEST_F(MissionScenario, TheStartScreenFollowsTheCarInAndOutOfTheArea) {
    Drive();
    const content::MissionArea& drift = Area(map, content::MissionKind::Drift);
    EXPECT_EQ(Active("gameStartScreen"), "false");
    ASSERT_EQ(EnterArea(drift), "ok");
    ASSERT_EQ(game.Run("seconds 1"), "ok");
    EXPECT_EQ(Active("gameStartScreen"), "true");
    EXPECT_EQ(game.Run("text **/gameRewardAmountText"), "1,000");

    // Out again: the screen closes and the next area may open it.
    glm::vec3 away = drift.base.position + glm::vec3(0, 0.5f, drift.radiusM + 30.0f);
    ASSERT_EQ(game.Run(fmt::format("teleport {} {} {} 0", away.x, away.y, away.z)), "ok");
    ASSERT_EQ(game.Run("seconds 0.5"), "ok");
    EXPECT_EQ(Active("gameStartScreen"), "false");
    ASSERT_EQ(EnterArea(Area(map, content::MissionKind::TimeRace)), "ok");
    ASSERT_EQ(game.Run("seconds 1"), "ok");
    EXPECT_EQ(Active("gameStartScreen"), "true");
}

TEST_F(MissionScenario, ATimeRaceRunOutOfTimeFailsOffersNitroAndRetryReplaysTheLevel) {
    Drive();
    const content::MissionArea& race = Area(map, content::MissionKind::TimeRace);
    const std::string key = fmt::format("pref get {}timeRaceGameLevel", race.id);
    ASSERT_EQ(EnterArea(race), "ok");
    ASSERT_EQ(game.Run("seconds 1"), "ok");
    ASSERT_EQ(game.Run("click **/GameStartButton"), "ok");
    // The countdown takes about 6.7 s; then the clock runs while the car stands still.
    ASSERT_EQ(game.Run("seconds 8"), "ok");
    EXPECT_EQ(Active("timeRaceStatsUI"), "true");
    EXPECT_EQ(Active("faildScreen"), "false");
    bool failed = false;
    for (int i = 0; i < 120 && !failed; ++i) {
        ASSERT_EQ(game.Run("seconds 1"), "ok");
        failed = Active("faildScreen") == "true";
    }
    ASSERT_TRUE(failed) << "the clock ran out";
    EXPECT_EQ(Active("adNitroScreen"), "false");
    ASSERT_EQ(game.Run("seconds 2.2"), "ok");
    EXPECT_EQ(Active("adNitroScreen"), "true") << "a car without nitro is offered it 2 s later";
    EXPECT_EQ(Active("faildScreen"), "false");

    ASSERT_EQ(game.Run("seconds 3"), "ok");  // its no-thanks button comes last
    ASSERT_EQ(game.Run("click **/noThanksButtonNitro"), "ok");
    ASSERT_EQ(game.Run("seconds 1.5"), "ok");
    EXPECT_EQ(Active("faildScreen"), "true");
    ASSERT_EQ(game.Run("click **/retryButton"), "ok");
    ASSERT_EQ(game.Run("seconds 1"), "ok");
    EXPECT_EQ(Active("faildScreen"), "false");
    EXPECT_EQ(game.Run(key), "none") << "a lost level is not advanced";
    ASSERT_EQ(game.Run("seconds 8"), "ok");
    EXPECT_EQ(game.Run("text **/countDownText"), "GO!");
    EXPECT_EQ(Active("timeRaceStatsUI"), "true") << "the same level runs again";
}

TEST_F(MissionScenario, TheBaseShowsTheNextLevelToPlay) {
    const content::MissionArea& drift = Area(map, content::MissionKind::Drift);
    const std::string base = fmt::format("text drift{}/baseMarker/gameBaseLevelText", drift.id);
    Drive();
    EXPECT_EQ(game.Run(base), "1");
    ASSERT_EQ(game.Run(fmt::format("pref set int {}DriftGameLevel 1", drift.id)), "ok");
    Drive();
    EXPECT_EQ(game.Run(base), "2") << "level 1 won: level 2 is next";
}

TEST_F(MissionScenario, AnAreaWhoseLastLevelIsSavedStaysHidden) {
    const content::MissionArea& smash = Area(map, content::MissionKind::Smash);
    const std::string name = fmt::format("smash{}", smash.id);
    Drive();
    ASSERT_EQ(game.Run("seconds 0.5"), "ok");
    // Areas stand at the scene's root.
    EXPECT_EQ(game.Run("active " + name), "true");
    ASSERT_EQ(game.Run(fmt::format("pref set int {}smashGameLevel {}", smash.id, smash.courses.size())),
              "ok");
    Drive();
    ASSERT_EQ(game.Run("seconds 0.5"), "ok");
    EXPECT_EQ(game.Run("active " + name), "false");
}

}  // namespace
}  // namespace tv::test
