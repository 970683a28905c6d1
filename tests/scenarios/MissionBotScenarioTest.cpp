// The reference bot in the whole game, through the console, on the shipped map with real physics: it
// drives from the spawn to each kind's first area and wins its first level, it clears every level of
// every area in one run, a level it cannot finish in time is reported stuck; and the command's errors.
#include <gtest/gtest.h>

#include <string>

#include <fmt/format.h>

#include "content/MapData.h"
#include "driving/MissionBot.h"
#include "platform/engine/GameObject.h"
#include "platform/vehicle/PlayerVehicleInput.h"
#include "platform/vehicle/VehicleBot.h"
#include "platform/vehicle/VehicleRegistry.h"
#include "support/GameHarness.h"

namespace tv::test {
namespace {

constexpr int kLevelFrames = 60000;  // a level with the drive there takes a few thousand frames

std::string KindName(content::MissionKind kind) {
    switch (kind) {
        case content::MissionKind::Drift:
            return "drift";
        case content::MissionKind::TimeRace:
            return "timeRace";
        case content::MissionKind::Smash:
            return "smash";
        case content::MissionKind::Carrier:
            return "carrier";
    }
    return "";
}

class MissionBotScenario : public ::testing::Test {
  protected:
    MissionBotScenario() { EXPECT_EQ(game.Run("waitscene 1_garage"), "ok"); }
    void Drive() { ASSERT_EQ(game.Run("load 2NormalFreeSorunsuzFinish"), "ok"); }
    long long Cash() {
        std::string v = game.Run("pref get cashAmount");
        return v.rfind("int ", 0) == 0 ? std::stoll(v.substr(4)) : -1;
    }
    GameHarness game;
};

TEST_F(MissionBotScenario, WinsTheFirstLevelOfEachKindAndHandsTheCarBack) {
    struct Case {
        const char* kind;
        const char* levelKey;
    };
    for (Case k : {Case{"drift", "1DriftGameLevel"}, Case{"timeRace", "1timeRaceGameLevel"},
                   Case{"smash", "1smashGameLevel"}, Case{"carrier", "1carrierGameLevel"}}) {
        SCOPED_TRACE(k.kind);
        Drive();
        long long before = Cash();
        std::string result = game.Run(std::string("bot mission ") + k.kind, kLevelFrames);
        ASSERT_EQ(result.rfind("won 1 ", 0), 0u) << result;
        long long prize = std::stoll(result.substr(6));
        EXPECT_GT(prize, 0);
        EXPECT_GE(Cash(), before + prize);
        EXPECT_EQ(game.Run(std::string("pref get ") + k.levelKey), "int 1");
        // The player's devices drive again; the bot's hands are off.
        VehicleController* car = VehicleRegistry::Get().playerVehicle().get();
        ASSERT_TRUE(car);
        EXPECT_TRUE(car->GetComponent<PlayerVehicleInput>()->enabled());
        EXPECT_FALSE(car->GetComponent<VehicleBot>()->enabled());
    }
}

// Every level of every area of the shipped map, in one run.
TEST_F(MissionBotScenario, ClearsTheWholeMap) {
    content::MapDataResult loaded = content::LoadMapAsset();
    ASSERT_TRUE(loaded.ok()) << loaded.error;
    Drive();
    int levels = 0;
    for (const content::MissionArea& area : loaded.map.missionAreas) {
        std::string name = KindName(area.kind);
        SCOPED_TRACE(name + std::to_string(area.id));
        for (std::size_t level = 1; level <= area.courses.size(); ++level) {
            std::string result = game.Run(fmt::format("bot mission {} {}", name, area.id), kLevelFrames);
            ASSERT_EQ(result.rfind(fmt::format("won {} ", level), 0), 0u) << result;
            ++levels;
        }
        EXPECT_EQ(game.Run(fmt::format("bot mission {} {}", name, area.id)),
                  fmt::format("error: {}{} is retired", name, area.id));
        Drive();  // a retired area keeps the start screen taken until the scene loads again
    }
    EXPECT_GE(levels, 28);
}

TEST_F(MissionBotScenario, ALevelNotFinishedInTimeIsReportedStuck) {
    Drive();
    // The console plays with the scene's bot object when there is one.
    MissionBot& bot = GameObject::Create("missionBot").AddComponent<MissionBot>();
    bot.levelSeconds = 3.0f;
    EXPECT_EQ(game.Run("bot mission smash 1", kLevelFrames), "failed 1 stuck");
    EXPECT_EQ(game.Run("bot stop"), "ok");
}

TEST_F(MissionBotScenario, CommandErrors) {
    EXPECT_EQ(game.Run("bot mission drift"), "error: not in a driving scene");
    Drive();
    EXPECT_EQ(game.Run("bot mission race"),
              "error: unknown mission kind 'race' (drift, timeRace, smash, carrier)");
    EXPECT_EQ(game.Run("bot mission drift x"), "error: 'x' is not an area id");
    EXPECT_EQ(game.Run("bot mission drift 9"), "error: no drift area 9");
    EXPECT_EQ(game.Run("bot dance"),
              "error: usage: bot mission drift|timeRace|smash|carrier [AREA_ID] | bot stop");
    EXPECT_EQ(game.Run("bot stop"), "ok");
    // A retired area is there but off for good.
    ASSERT_EQ(game.Run("pref set int 1smashGameLevel 99"), "ok");
    Drive();
    // Asked before the area has read its saved level: it retires under the bot.
    EXPECT_EQ(game.Run("bot mission smash 1"), "failed 1 the area is retired");
    EXPECT_EQ(game.Run("bot mission smash 1"), "error: smash1 is retired");
    EXPECT_EQ(game.Run("bot mission smash"), "error: every smash area is retired");
}

}  // namespace
}  // namespace tv::test
