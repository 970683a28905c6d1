// The missions' level records (tab-separated lines), and the check of what they parse against the
// shipped map's areas.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "content/MissionLevels.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    tv::content::MissionLevelsResult r = tv::content::ParseMissionLevels(text, "levels.tsv");
    if (!r.ok()) return 0;
    tv::content::MapData map;
    for (int kind = 0; kind < 4; ++kind) {
        tv::content::MissionArea area;
        area.kind = static_cast<tv::content::MissionKind>(kind);
        area.courses.resize(static_cast<std::size_t>(kind + 1));
        map.missionAreas.push_back(area);
    }
    tv::content::CheckAgainstMap(r.levels, map, "levels.tsv");
    for (int kind = 0; kind < 4; ++kind)
        tv::content::LevelsOf(r.levels, static_cast<tv::content::MissionKind>(kind), 1);
    return 0;
}
