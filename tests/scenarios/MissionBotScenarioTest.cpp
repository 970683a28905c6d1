// The reference bot in the whole game, through the console, on the shipped map with real physics: it
// drives from the spawn to each kind's first area and wins its first level, it clears every level of
// every area in one run, it makes up a drift total a course does not give without leaving the road, a
// level it cannot finish in time is reported stuck; and the command's errors.
#include <gtest/gtest.h>

#include <chrono>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "content/MapData.h"
#include "content/MissionLevels.h"
#include "content/WorldLayout.h"
#include "driving/MissionBot.h"
#include "platform/assets/AssetReader.h"
#include "platform/automation/ObjectPath.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Paths.h"
#include "platform/engine/Time.h"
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

// The shipped assets with a few files replaced.
class PatchedAssets final : public AssetSource {
  public:
    PatchedAssets() : shipped_(Paths::FindAssetsDir()) {}
    std::string Shipped(std::string_view path) const {
        std::string bytes, why;
        EXPECT_TRUE(shipped_.Read(path, bytes, why)) << why;
        return bytes;
    }
    void Replace(std::string path, std::string bytes) { patched_[std::move(path)] = std::move(bytes); }
    bool Read(std::string_view path, std::string& bytes, std::string& why) const override {
        if (auto it = patched_.find(path); it != patched_.end()) {
            bytes = it->second;
            return true;
        }
        return shipped_.Read(path, bytes, why);
    }
    bool Exists(std::string_view path) const override {
        return patched_.count(path) > 0 || shipped_.Exists(path);
    }
    std::vector<std::string> List(std::string_view folder) const override { return shipped_.List(folder); }
    std::string Locate(std::string_view path) const override { return shipped_.Locate(path); }

  private:
    FolderAssetSource shipped_;
    std::map<std::string, std::string, std::less<>> patched_;
};

float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    glm::vec2 ab = b - a;
    float len2 = glm::dot(ab, ab);
    float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}

// How far the player car's middle strays past the edge of the roads and pads while the bot makes up a
// drift total.
class OffRoadWatch final : public Component {
  public:
    content::WorldLayout layout = content::DriveMapLayout();
    float worstM = 0.0f;
    glm::vec3 worstAt{0.0f};
    float circlingSeconds = 0.0f;

    void FixedUpdate() override {
        GameObject* botObject = FindByPath("missionBot");
        MissionBot* bot = botObject ? botObject->GetComponent<MissionBot>() : nullptr;
        VehicleController* car = VehicleRegistry::Get().playerVehicle().get();
        if (!bot || !car || !bot->makingUpDrift()) return;
        circlingSeconds += static_cast<float>(Time::kFixedDeltaTime);
        glm::vec3 at = car->transform().position();
        glm::vec2 p(at.x, at.z);
        float past = std::numeric_limits<float>::max();
        for (const content::WorldRoad& road : layout.roads)
            for (std::size_t i = 1; i < road.centreLine.size(); ++i) {
                glm::vec3 a = road.centreLine[i - 1], b = road.centreLine[i];
                past = std::min(past, SegmentDistance(p, {a.x, a.z}, {b.x, b.z}) - road.widthM * 0.5f);
            }
        for (const content::WorldPad& pad : layout.pads)
            if (std::max(std::fabs(p.x - pad.centre.x), std::fabs(p.y - pad.centre.z)) < pad.sizeM * 0.5f)
                past = 0.0f;
        if (past > worstM) {
            worstM = past;
            worstAt = at;
        }
    }
};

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

// Every level of every area of the shipped map, in one run and one scene, as a player would play them.
TEST_F(MissionBotScenario, ClearsTheWholeMap) {
    content::MapDataResult loaded = content::LoadMapAsset();
    ASSERT_TRUE(loaded.ok()) << loaded.error;
    Drive();
    const double startedAt = GameTime().unscaledTime;
    const auto wallStart = std::chrono::steady_clock::now();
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
    }
    EXPECT_GE(levels, 28);
    // The figures the notes quote: simulated play and wall-clock time for the whole map.
    RecordProperty("simulatedSeconds", static_cast<int>(GameTime().unscaledTime - startedAt));
    RecordProperty("wallMilliseconds", static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                            std::chrono::steady_clock::now() - wallStart)
                                                            .count()));
}

// The shipped map without the boost pad that throws the car into its slides on the town's drift course.
nlohmann::json MapWithoutTheTownsBoostPad(PatchedAssets& assets) {
    nlohmann::json map = nlohmann::json::parse(assets.Shipped(content::kDriveMapAsset));
    bool moved = false;
    for (nlohmann::json& pad : map["boostPads"])
        if (pad["position"] == nlohmann::json::array({0, 0.03, 700})) {
            pad["position"] = {0, 0.03, 480};
            moved = true;
        }
    EXPECT_TRUE(moved) << "the town's boost pad is not where this test expects it";
    return map;
}

// Its first two levels then give too little drift; the last gate of the first stands on the turning
// circle and that of the second is passed on the way to the drift pad: both are won all the same.
TEST_F(MissionBotScenario, WinsTheTownsDriftLevelsWithoutItsBoostPad) {
    auto assets = std::make_unique<PatchedAssets>();
    assets->Replace(std::string(content::kDriveMapAsset), MapWithoutTheTownsBoostPad(*assets).dump());
    Assets().SetSource(std::move(assets));
    Drive();
    EXPECT_EQ(game.Run("bot mission drift 1", kLevelFrames), "won 1 1000");
    EXPECT_EQ(game.Run("bot mission drift 1", kLevelFrames), "won 2 1500");
}

// The town's drift course without that boost pad, its first level asking for more drift than the course
// gives and ending on the straight: the bot makes up the total sliding round the turning circle, and
// keeps to its road while it does.
TEST_F(MissionBotScenario, MakesUpAShortDriftTotalRoundTheTurningCircleOnTheRoad) {
    auto assets = std::make_unique<PatchedAssets>();
    nlohmann::json map = MapWithoutTheTownsBoostPad(*assets);
    nlohmann::json& area = map["missionAreas"][0];
    ASSERT_EQ(area["kind"], "drift");
    ASSERT_EQ(area["id"], 1);
    area["courses"][0]["checkpoints"] = nlohmann::json::parse(
        R"([{"position": [0, 0, 640], "yawDeg": 0}, {"position": [0, 0, 695], "yawDeg": 0},
            {"position": [28, 0, 740], "yawDeg": 0}, {"position": [0, 0, 600], "yawDeg": 180}])");
    assets->Replace(std::string(content::kDriveMapAsset), map.dump());
    std::string levels = assets->Shipped(content::kMissionLevelsAsset);
    const std::string first = "drift\t1\t1\t1000\t0\t60\t";
    std::size_t at = levels.find(first);
    ASSERT_NE(at, std::string::npos);
    levels.replace(at, first.size(), "drift\t1\t1\t1000\t0\t150\t");
    assets->Replace(std::string(content::kMissionLevelsAsset), levels);
    Assets().SetSource(std::move(assets));

    Drive();
    OffRoadWatch& watch = GameObject::Create("offRoadWatch").AddComponent<OffRoadWatch>();
    EXPECT_EQ(game.Run("bot mission drift 1", kLevelFrames), "won 1 1000");
    EXPECT_GT(watch.circlingSeconds, 10.0f);
    EXPECT_LT(watch.worstM, 1.0f) << "at " << watch.worstAt.x << " " << watch.worstAt.z;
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
