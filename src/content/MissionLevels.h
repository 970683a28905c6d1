#pragma once
// The missions' level records (assets/missions/levels.tsv): one line per level of an area, with its
// prize, time limit, drift total, points and whether it is timed. The loader checks every line and
// gives one error naming the file and the line ("missions/levels.tsv:14: prize must be a whole number
// above 0"); a broken file gives no records at all. CheckAgainstMap then makes sure that every area of
// a map has records for exactly its courses, and no record names an area the map does not have.
#include <string>
#include <string_view>
#include <vector>

#include "content/MapData.h"

namespace tv::content {

struct MissionLevelRecord {
    MissionKind kind = MissionKind::Drift;
    int areaId = 1;
    int level = 1;       // 1-based, as written
    int reward = 0;      // cash prize
    int timeS = 0;       // time race, smash, timed carrier: the limit
    int driftM = 0;      // drift: the required total
    int points = 0;      // smash: the required points
    bool timed = false;  // carrier: timed or untimed
    int line = 0;        // where it was written, for messages
};

struct MissionLevelsResult {
    std::vector<MissionLevelRecord> levels;
    std::string error;
    bool ok() const { return error.empty(); }
};

inline constexpr std::string_view kMissionLevelsAsset = "missions/levels.tsv";
MissionLevelsResult LoadMissionLevels(std::string_view logicalPath = kMissionLevelsAsset);
MissionLevelsResult ParseMissionLevels(std::string_view text, const std::string& fileLabel);
// The records of one area, in level order.
std::vector<MissionLevelRecord> LevelsOf(const std::vector<MissionLevelRecord>& all, MissionKind kind,
                                         int areaId);
// "" when the records and the map's areas agree, else the first mismatch, naming the file.
std::string CheckAgainstMap(const std::vector<MissionLevelRecord>& all, const MapData& map,
                            const std::string& fileLabel);
// "drift", "timeRace", "smash", "carrier".
const char* MissionKindName(MissionKind kind);

}  // namespace tv::content
