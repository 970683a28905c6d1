// The missions' level records: the shipped file loads and agrees with the shipped map, and a broken line
// gives one error naming the file and the line, with no records at all.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "content/MissionLevels.h"
#include "platform/assets/AssetReader.h"
#include "support/TestEngine.h"

namespace tv::content {
namespace {

constexpr const char* kHeader = "kind\tarea\tlevel\tprize\ttimeS\tdriftM\tpoints\ttimed\n";

class MissionLevelsTest : public test::EngineFixture {};

TEST_F(MissionLevelsTest, TheShippedRecordsLoadAndAgreeWithTheShippedMap) {
    MissionLevelsResult records = LoadMissionLevels();
    ASSERT_TRUE(records.ok()) << records.error;
    MapDataResult map = LoadMapAsset();
    ASSERT_TRUE(map.ok()) << map.error;
    EXPECT_EQ(CheckAgainstMap(records.levels, map.map, std::string(kMissionLevelsAsset)), "");

    // The areas asked for: two drift areas and two time races of 5 levels, a smash arena and a carrier
    // area of 4.
    std::map<MissionKind, std::vector<std::size_t>> levelsPerArea;
    // The counts come from the records, not from the map's courses, and are appended in the map's
    // own order, so {5, 5} means that each of the two areas of that kind finds 5 records under its
    // id.
    for (const MissionArea& a : map.map.missionAreas)
        levelsPerArea[a.kind].push_back(LevelsOf(records.levels, a.kind, a.id).size());
    EXPECT_EQ(levelsPerArea[MissionKind::Drift], (std::vector<std::size_t>{5, 5}));
    EXPECT_EQ(levelsPerArea[MissionKind::TimeRace], (std::vector<std::size_t>{5, 5}));
    EXPECT_EQ(levelsPerArea[MissionKind::Smash], (std::vector<std::size_t>{4}));
    EXPECT_EQ(levelsPerArea[MissionKind::Carrier], (std::vector<std::size_t>{4}));

    // One carrier area has to offer both sorts of level, so the count of timed ones must lie
    // strictly between none and all.
    const auto carrier = LevelsOf(records.levels, MissionKind::Carrier, 1);
    int timed = 0;
    for (const MissionLevelRecord& r : carrier) timed += r.timed ? 1 : 0;
    EXPECT_GT(timed, 0);
    EXPECT_LT(timed, static_cast<int>(carrier.size())) << "timed and untimed levels";
    // Harder levels of a race give less time per checkpoint.
    const auto race = LevelsOf(records.levels, MissionKind::TimeRace, 2);
    // The index is a place in the map's list of areas, while the records are picked by kind and id
    // 2. Reordering the areas of the shipped map means changing this index too.
    const auto& first = map.map.missionAreas[3].courses;
    // Record and course are paired by position, so front() and back() below speak of the same
    // level only when both lists are equally long.
    ASSERT_EQ(first.size(), race.size());
    // The casts keep the fraction of the seconds per checkpoint: 50 s over 8 checkpoints is 6.25,
    // not 6.
    EXPECT_GT(static_cast<float>(race.front().timeS) / static_cast<float>(first.front().checkpoints.size()),
              static_cast<float>(race.back().timeS) / static_cast<float>(first.back().checkpoints.size()));
}

TEST_F(MissionLevelsTest, RecordsKeepTheirColumnsAndLines) {
    MissionLevelsResult r = ParseMissionLevels(std::string("# levels\n\n") + kHeader +
                                                   "drift\t1\t1\t1000\t0\t60\t0\t0\r\n"
                                                   "carrier\t3\t1\t500\t0\t0\t0\t0\n"
                                                   "carrier\t3\t2\t900\t45\t0\t0\t1\n"
                                                   "drift\t1\t2\t1500\t0\t90\t0\t0",
                                               "l.tsv");
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.levels.size(), 4u);
    EXPECT_EQ(r.levels[0].driftM, 60);
    EXPECT_EQ(r.levels[0].line, 4);
    EXPECT_TRUE(r.levels[2].timed);
    EXPECT_EQ(r.levels[2].timeS, 45);
    // The two carrier rows stand between drift level 1 and level 2. LevelsOf must gather the
    // area's rows by kind and area number, keeping their order.
    const auto drift = LevelsOf(r.levels, MissionKind::Drift, 1);
    ASSERT_EQ(drift.size(), 2u);
    EXPECT_EQ(drift[1].reward, 1500);
    EXPECT_EQ(drift[1].line, 7) << "areas' lines may interleave";
}

TEST_F(MissionLevelsTest, EachBrokenLineGivesOneErrorNamingFileAndLine) {
    struct Case {
        const char* lines;  // after the header, which is line 1
        // Without the file name, which the loop puts in front. The texts are compared whole, so
        // any change of wording in the parser needs a change here.
        const char* error;
    };
    const Case cases[] = {
        {"drift\t1\t1\t1000\t0\t60\t0", "2: needs 8 columns separated by tabs, not 7"},
        {"drift 1 1 1000 0 60 0 0", "2: needs 8 columns separated by tabs, not 1"},
        {"race\t1\t1\t1000\t0\t60\t0\t0", "2: kind is \"race\"; use drift, timeRace, smash or carrier"},
        {"drift\t0\t1\t1000\t0\t60\t0\t0", "2: area must lie between 1 and 999, not 0"},
        {"drift\t1\t1\tlots\t0\t60\t0\t0", "2: prize must be a whole number, not \"lots\""},
        {"drift\t1\t1\t0\t0\t60\t0\t0", "2: prize must lie between 1 and 10000000, not 0"},
        {"drift\t1\t1\t-5\t0\t60\t0\t0", "2: prize must lie between 1 and 10000000, not -5"},
        {"drift\t1\t1\t99999999999\t0\t60\t0\t0",
         "2: prize must lie between 1 and 10000000, not 99999999999"},
        {"drift\t1\t1\t1.5\t0\t60\t0\t0", "2: prize must be a whole number, not \"1.5\""},
        {"drift\t1\t1\t1000\t0\t60\t0\t2", "2: timed must lie between 0 and 1, not 2"},
        {"drift\t1\t1\t1000\t0\t0\t0\t0", "2: driftM must be above 0 for a drift level"},
        {"drift\t1\t1\t1000\t0\t60\t250\t0", "2: points must be 0 unless the level is a smash"},
        {"timeRace\t1\t1\t1000\t0\t0\t0\t0", "2: timeS must be above 0 for this level"},
        {"timeRace\t1\t1\t1000\t60\t30\t0\t0", "2: driftM must be 0 unless the level is a drift"},
        {"smash\t1\t1\t1000\t60\t0\t0\t0", "2: points must be above 0 for a smash level"},
        {"smash\t1\t1\t1000\t60\t0\t500\t1", "2: timed must be 0 unless the level is a carrier"},
        {"carrier\t1\t1\t1000\t0\t0\t0\t1", "2: timeS must be above 0 for this level"},
        {"carrier\t1\t1\t1000\t30\t0\t0\t0", "2: timeS must be 0 for an untimed carrier level"},
        {"drift\t1\t2\t1000\t0\t60\t0\t0", "2: drift1 level 2 comes where level 1 should"},
        {"drift\t1\t1\t1000\t0\t60\t0\t0\ndrift\t1\t1\t1200\t0\t60\t0\t0",
         "3: drift1 level 1 comes where level 2 should"},
        {"smash\t2\t1\t1000\t60\t0\t500\t0\n\nsmash\t2\t2\t1000\t60\t0\t750\t0",
         "4: prize 1000 must be above the previous level's 1000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        MissionLevelsResult r =
            ParseMissionLevels(std::string(kHeader) + c.lines + "\n", "missions/levels.tsv");
        EXPECT_EQ(r.error, std::string("missions/levels.tsv:") + c.error);
        EXPECT_TRUE(r.levels.empty()) << "a broken file gives no records";
    }
    EXPECT_EQ(ParseMissionLevels("# only a comment\n", "l.tsv").error,
              "l.tsv:2: the file is empty; it needs the header line");
    // A valid record does not stand in for the header: without one, the columns are not guessed.
    EXPECT_EQ(ParseMissionLevels("drift\t1\t1\t1000\t0\t60\t0\t0\n", "l.tsv").error,
              "l.tsv:1: the first line must be the header: kind, area, level, prize, timeS, driftM, points, "
              "timed, separated by tabs");
}

TEST_F(MissionLevelsTest, RecordsAndMapMustNameTheSameAreasWithAsManyLevelsAsCourses) {
    MapData map;
    map.name = "m";
    // A default area counts as drift area 1, as the "drift1" in the expected error shows, so only
    // its courses need setting.
    MissionArea drift;
    drift.courses.resize(2);
    map.missionAreas.push_back(drift);
    // Levels 1 and 2 with rising prizes satisfy the parser, which leaves the comparison with the
    // map as the only thing that can fail.
    const std::string two =
        std::string(kHeader) + "drift\t1\t1\t100\t0\t50\t0\t0\ndrift\t1\t2\t200\t0\t50\t0\t0\n";
    EXPECT_EQ(CheckAgainstMap(ParseMissionLevels(two, "l.tsv").levels, map, "l.tsv"), "");
    EXPECT_EQ(
        CheckAgainstMap(
            ParseMissionLevels(std::string(kHeader) + "drift\t1\t1\t100\t0\t50\t0\t0\n", "l.tsv").levels, map,
            "l.tsv"),
        "l.tsv: drift1 has 1 level records but the map \"m\" gives it 2 courses");
    EXPECT_EQ(CheckAgainstMap(ParseMissionLevels(two + "smash\t4\t1\t100\t30\t0\t250\t0\n", "l.tsv").levels,
                              map, "l.tsv"),
              "l.tsv:4: smash4 is not an area of the map \"m\"");
}

TEST_F(MissionLevelsTest, AMissingFileNamesWhereItWasLookedFor) {
    // Puts a reader with an empty in-memory source in place of the fixture's, so the load fails
    // whatever files are on the disk.
    engine().SetService(std::make_unique<AssetReader>(std::make_unique<MemoryAssetSource>()));
    MissionLevelsResult r = LoadMissionLevels();
    EXPECT_NE(r.error.find("missions/levels.tsv"), std::string::npos) << r.error;
    EXPECT_TRUE(r.levels.empty());
}

}  // namespace
}  // namespace tv::content
