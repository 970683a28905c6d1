/*
 * Reads the traffic settings out of JSON and checks them before the game may drive with them. The
 * loader fetches the asset and hands its JSON to the parser, which fills a local copy that starts
 * from the defaults, field by field, while failures gather in one reader. Only a copy without a
 * failure reaches the result; otherwise the result holds the untouched defaults and the first
 * error.
 */
#include "traffic/TrafficSettings.h"

#include <fmt/format.h>

#include "platform/data/JsonFile.h"

namespace tv::traffic {

namespace {

constexpr const char* kWhere = "traffic";

// Returns the fallback after a failure, so the later comparisons between fields still work on a
// usable number. With allowZero a 0 passes; without it 0 fails just as a negative value does.
float Positive(JsonReader& r, const nlohmann::json& root, const char* field, float fallback, bool allowZero) {
    double v = r.Number(root, field, fallback, kWhere);
    if (v < 0.0 || (!allowZero && v == 0.0)) {
        r.Fail(kWhere, fmt::format("'{}' {}", field, allowZero ? "must not be negative" : "must be above 0"));
        return fallback;
    }
    return static_cast<float>(v);
}

}  // namespace

// A field the file leaves out keeps its default.
TrafficSettingsResult ParseTrafficSettings(const nlohmann::json& root, const std::string& fileLabel) {
    TrafficSettingsResult out;
    if (!root.is_object()) {
        out.error = fmt::format("{}: the traffic settings must be a JSON object", fileLabel);
        return out;
    }
    JsonReader r(fileLabel, root);
    TrafficSettings s;
    s.cars = r.Int(root, "cars", s.cars, kWhere);
    if (s.cars < 0 || s.cars > 500)
        r.Fail(kWhere, fmt::format("'cars' is {}; it must lie between 0 and 500", s.cars));
    s.speedSpread = Positive(r, root, "speedSpread", s.speedSpread, true);
    if (s.speedSpread > 0.5f) r.Fail(kWhere, "'speedSpread' must be at most 0.5");
    s.timeGapSeconds = Positive(r, root, "timeGapSeconds", s.timeGapSeconds, false);
    s.minGapM = Positive(r, root, "minGapM", s.minGapM, false);
    s.accelerationMs2 = Positive(r, root, "accelerationMs2", s.accelerationMs2, false);
    s.brakingMs2 = Positive(r, root, "brakingMs2", s.brakingMs2, false);
    s.massKg = Positive(r, root, "massKg", s.massKg, false);
    s.physicsNearM = Positive(r, root, "physicsNearM", s.physicsNearM, true);
    s.leftBehindM = Positive(r, root, "leftBehindM", s.leftBehindM, false);
    s.hiddenBeyondM = Positive(r, root, "hiddenBeyondM", s.hiddenBeyondM, false);
    s.enterMinM = Positive(r, root, "enterMinM", s.enterMinM, true);
    s.enterMaxM = Positive(r, root, "enterMaxM", s.enterMaxM, false);
    // The distances must nest: enterMinM < enterMaxM < leftBehindM, by default 150 < 400 < 500, or
    // a car could enter where it would be taken away at once. Defaults count too: a file setting
    // only enterMaxM to 600 fails against leftBehindM 500.
    if (s.enterMaxM <= s.enterMinM) r.Fail(kWhere, "'enterMaxM' must be above enterMinM");
    if (s.leftBehindM <= s.enterMaxM) r.Fail(kWhere, "'leftBehindM' must be above enterMaxM");
    s.giveUpPrioritySeconds = Positive(r, root, "giveUpPrioritySeconds", s.giveUpPrioritySeconds, false);
    if (root.contains("colors")) {
        const nlohmann::json& list = root["colors"];
        if (!list.is_array() || list.empty()) {
            r.Fail(kWhere, "'colors' must be a non-empty list of \"#rrggbb\" colours");
        } else {
            // The file's list replaces the default colours rather than adding to them.
            s.colors.clear();
            for (std::size_t i = 0; i < list.size(); ++i) {
                Color c;
                if (!list[i].is_string() || !ParseHexColor(list[i].get<std::string>(), c))
                    r.Fail(kWhere, fmt::format("'colors'[{}] is not a \"#rrggbb\" colour", i));
                else
                    s.colors.push_back(c);
            }
        }
    }
    // One bad field rejects the whole file, so good values beside it are dropped too.
    if (!r.ok()) {
        out.error = r.FirstError();
        return out;
    }
    out.settings = std::move(s);
    return out;
}

TrafficSettingsResult LoadTrafficSettingsAsset(std::string_view logicalPath) {
    JsonLoadResult loaded = LoadJsonAsset(logicalPath);
    if (!loaded.json) {
        TrafficSettingsResult out;
        out.error = loaded.error;
        return out;
    }
    return ParseTrafficSettings(*loaded.json, std::string(logicalPath));
}

}  // namespace tv::traffic
