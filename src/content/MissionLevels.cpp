/*
 * Turns the tab-separated level table into checked records and compares them with a map's mission
 * areas. LoadMissionLevels reads the asset and hands its bytes to ParseMissionLevels, which walks
 * the text line by line: Split cuts the cells, Whole and KindFromName convert them, and
 * CheckKindColumns judges the record as a whole. Parsing stops at the first bad line and returns
 * its error with no records. CheckAgainstMap is a separate step after that, and it relies on the
 * gap-free levels the parser insists on.
 */
#include "content/MissionLevels.h"

#include <fmt/format.h>

#include <charconv>
#include <map>
#include <set>

#include "platform/assets/AssetReader.h"

namespace tv::content {
namespace {

constexpr const char* kHeader = "kind\tarea\tlevel\tprize\ttimeS\tdriftM\tpoints\ttimed";
constexpr int kColumns = 8;
constexpr int kMaxLevel = 99;
constexpr int kMaxPrize = 10'000'000;
constexpr int kMaxTimeS = 3600;
constexpr int kMaxDriftM = 100'000;
constexpr int kMaxPoints = 1'000'000;

// Strips spaces and the '\r' of Windows line ends, but leaves tabs alone: a tab at the end of a
// line still counts as the start of one more, empty cell.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == ' ')) s.remove_suffix(1);
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    return s;
}

// Empty cells are kept, so "a\t\tb" gives three. The cells are views into the caller's text and
// must not outlive it.
std::vector<std::string_view> Split(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t from = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', from);
        out.push_back(Trim(line.substr(from, tab == std::string_view::npos ? line.npos : tab - from)));
        if (tab == std::string_view::npos) return out;
        from = tab + 1;
    }
}

// A whole number in [lo, hi], or the reason it is not.
std::string Whole(std::string_view text, const char* what, int lo, int hi, int& out) {
    int v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars stops at the first character it can't use, so "12x" parses as 12 and is caught
    // only by comparing end with the end of the text.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
        // A number too big for int is still a number, so it gets the range message instead of
        // "must be a whole number".
        if (ec == std::errc::result_out_of_range)
            return fmt::format("{} must lie between {} and {}, not {}", what, lo, hi, text);
        return fmt::format("{} must be a whole number, not \"{}\"", what, text);
    }
    if (v < lo || v > hi) return fmt::format("{} must lie between {} and {}, not {}", what, lo, hi, v);
    // Written only on success; after an error the caller's value is unchanged.
    out = v;
    return {};
}

// Compares with MissionKindName, so the names read here and those shown in messages come from one
// place. The match is case-sensitive, and kind is left alone when nothing matches.
bool KindFromName(std::string_view name, MissionKind& kind) {
    for (MissionKind k :
         {MissionKind::Drift, MissionKind::TimeRace, MissionKind::Smash, MissionKind::Carrier}) {
        if (name == MissionKindName(k)) {
            kind = k;
            return true;
        }
    }
    return false;
}

// What a level of this kind must have; the columns it does not use must be 0.
std::string CheckKindColumns(const MissionLevelRecord& r) {
    // True for a time race, a smash and a timed carrier. An untimed carrier is the case the next
    // check handles.
    const bool needsTime = r.kind != MissionKind::Drift && (r.kind != MissionKind::Carrier || r.timed);
    if (needsTime && r.timeS == 0) return "timeS must be above 0 for this level";
    if (r.kind == MissionKind::Carrier && !r.timed && r.timeS != 0)
        return "timeS must be 0 for an untimed carrier level";
    if (r.kind == MissionKind::Drift && r.driftM == 0) return "driftM must be above 0 for a drift level";
    if (r.kind != MissionKind::Drift && r.driftM != 0) return "driftM must be 0 unless the level is a drift";
    if (r.kind == MissionKind::Smash && r.points == 0) return "points must be above 0 for a smash level";
    if (r.kind != MissionKind::Smash && r.points != 0) return "points must be 0 unless the level is a smash";
    if (r.kind != MissionKind::Carrier && r.timed) return "timed must be 0 unless the level is a carrier";
    return {};
}

}  // namespace

const char* MissionKindName(MissionKind kind) {
    switch (kind) {
        case MissionKind::Drift:
            return "drift";
        case MissionKind::TimeRace:
            return "timeRace";
        case MissionKind::Smash:
            return "smash";
        case MissionKind::Carrier:
            return "carrier";
    }
    // Reached only if kind holds a value outside the enumeration.
    return "drift";
}

MissionLevelsResult ParseMissionLevels(std::string_view text, const std::string& fileLabel) {
    MissionLevelsResult result;
    auto fail = [&](int line, const std::string& what) {
        result.levels.clear();
        result.error = fmt::format("{}:{}: {}", fileLabel, line, what);
        return result;
    };
    // Previous level of each area, so that levels come in order and prizes rise.
    std::map<std::pair<MissionKind, int>, MissionLevelRecord> last;
    // Records gather here and move into the result only at the end, so a failure half-way can't
    // hand out some of them.
    std::vector<MissionLevelRecord> levels;
    bool header = false;
    int lineNo = 0;
    std::size_t from = 0;
    // "<=" lets a last line without '\n' be read, and an empty text still makes one pass. When no
    // newline is left, from becomes size + 1 and the loop ends.
    while (from <= text.size()) {
        const std::size_t nl = text.find('\n', from);
        const std::string_view line =
            Trim(text.substr(from, nl == std::string_view::npos ? text.npos : nl - from));
        from = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        // Counted before blank and '#' lines are skipped, so the number in a message matches the
        // line in a text editor.
        ++lineNo;
        if (line.empty() || line.front() == '#') continue;
        if (!header) {
            // The header must match exactly, column order included, because the cells below are
            // read by position. Blank and comment lines may stand above it.
            if (line != kHeader)
                return fail(
                    lineNo,
                    "the first line must be the header: kind, area, level, prize, timeS, driftM, points, "
                    "timed, separated by tabs");
            header = true;
            continue;
        }
        const auto cells = Split(line);
        if (static_cast<int>(cells.size()) != kColumns)
            return fail(lineNo,
                        fmt::format("needs {} columns separated by tabs, not {}", kColumns, cells.size()));
        MissionLevelRecord r;
        r.line = lineNo;
        if (!KindFromName(cells[0], r.kind))
            return fail(lineNo,
                        fmt::format("kind is \"{}\"; use drift, timeRace, smash or carrier", cells[0]));
        int timed = 0;
        std::string why = Whole(cells[1], "area", 1, 999, r.areaId);
        // Each conversion runs only while why is empty, so the message names the leftmost bad
        // column.
        if (why.empty()) why = Whole(cells[2], "level", 1, kMaxLevel, r.level);
        if (why.empty()) why = Whole(cells[3], "prize", 1, kMaxPrize, r.reward);
        if (why.empty()) why = Whole(cells[4], "timeS", 0, kMaxTimeS, r.timeS);
        if (why.empty()) why = Whole(cells[5], "driftM", 0, kMaxDriftM, r.driftM);
        if (why.empty()) why = Whole(cells[6], "points", 0, kMaxPoints, r.points);
        if (why.empty()) why = Whole(cells[7], "timed", 0, 1, timed);
        if (!why.empty()) return fail(lineNo, why);
        r.timed = timed == 1;
        if (why = CheckKindColumns(r); !why.empty()) return fail(lineNo, why);
        const auto key = std::make_pair(r.kind, r.areaId);
        const auto prev = last.find(key);
        // An area starts at level 1 and goes up by one: after level 3 only 4 is accepted, so gaps
        // and duplicates both fail. Lines of different areas may be mixed, since each area has its
        // own entry in last.
        const int expected = prev == last.end() ? 1 : prev->second.level + 1;
        if (r.level != expected)
            return fail(lineNo, fmt::format("{}{} level {} comes where level {} should",
                                            MissionKindName(r.kind), r.areaId, r.level, expected));
        if (prev != last.end() && r.reward <= prev->second.reward)
            return fail(lineNo, fmt::format("prize {} must be above the previous level's {}", r.reward,
                                            prev->second.reward));
        levels.push_back(r);
        last[key] = r;
    }
    // Also reached by a file holding nothing but blank and comment lines. A header with no records
    // below it passes and gives an empty list.
    if (!header) return fail(lineNo, "the file is empty; it needs the header line");
    result.levels = std::move(levels);
    return result;
}

MissionLevelsResult LoadMissionLevels(std::string_view logicalPath) {
    AssetData asset = Assets().Read(logicalPath);
    // The reader's own message is passed on as it is; parse errors instead begin with the logical
    // path, used as the file label.
    if (!asset) {
        MissionLevelsResult result;
        result.error = asset.error;
        return result;
    }
    return ParseMissionLevels(*asset.bytes, std::string(logicalPath));
}

// Keeps the order of the input, so the result is in level order as long as the records come from
// the parser.
std::vector<MissionLevelRecord> LevelsOf(const std::vector<MissionLevelRecord>& all, MissionKind kind,
                                         int areaId) {
    std::vector<MissionLevelRecord> out;
    for (const MissionLevelRecord& r : all)
        if (r.kind == kind && r.areaId == areaId) out.push_back(r);
    return out;
}

std::string CheckAgainstMap(const std::vector<MissionLevelRecord>& all, const MapData& map,
                            const std::string& fileLabel) {
    std::set<std::pair<MissionKind, int>> known;
    for (const MissionArea& a : map.missionAreas) {
        known.insert({a.kind, a.id});
        // Comparing counts is enough: parsed levels run 1, 2, 3 without gaps, so five records are
        // levels 1 to 5, one for each of five courses.
        const std::size_t n = LevelsOf(all, a.kind, a.id).size();
        if (n != a.courses.size())
            return fmt::format("{}: {}{} has {} level records but the map \"{}\" gives it {} courses",
                               fileLabel, MissionKindName(a.kind), a.id, n, map.name, a.courses.size());
    }
    // The opposite direction: records of an area the map lacks were not counted above, so they are
    // looked for here.
    for (const MissionLevelRecord& r : all)
        if (!known.count({r.kind, r.areaId}))
            return fmt::format("{}:{}: {}{} is not an area of the map \"{}\"", fileLabel, r.line,
                               MissionKindName(r.kind), r.areaId, map.name);
    return {};
}

}  // namespace tv::content
