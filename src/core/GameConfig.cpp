/*
 * Fills the settings in layers: the shipped file first, then the user's file over it, or text
 * given directly. Each route ends in Apply, which reads the JSON into a copy of the values and
 * puts it in force when no field was refused, so a file counts whole or not at all. The desktop
 * advert helpers report bad fields to the shared JsonReader and read on. UrlOpener separately
 * checks web addresses, then records and opens them.
 */
#include "core/GameConfig.h"

#include <algorithm>

#include "platform/app/WebBrowser.h"
#include "platform/data/JsonFile.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace tv {
namespace {

// Entries stand in the order of AdFault, because the enum's value is the index in both directions;
// a new fault needs its name at the same place. The two tables below follow their enums likewise.
constexpr const char* kAdFaultNames[] = {"none",       "noFill",    "loadError",
                                         "nullResult", "showError", "slowLoad"};
constexpr const char* kInitFaultNames[] = {"none", "fail"};
constexpr const char* kConsentFaultNames[] = {"none", "updateError", "formLoadError", "dismissError",
                                              "notRequired"};

// The fallback goes in as its spelling, and the index of the matching name becomes the enum value:
// "loadError" is entry 2, AdFault::LoadError. An unknown text is reported with the list of
// choices, which makes Apply refuse the file.
template <class E, std::size_t N>
E ReadChoice(JsonReader& r, const nlohmann::json& o, const char* field, E fallback,
             const char* const (&names)[N]) {
    const std::string where = "ads.desktop";
    const std::string text = r.String(o, field, names[static_cast<std::size_t>(fallback)], where);
    for (std::size_t i = 0; i < N; ++i) {
        if (text == names[i]) return static_cast<E>(i);
    }
    std::string list;
    for (std::size_t i = 0; i < N; ++i) list += (i ? ", " : "") + std::string(names[i]);
    r.Fail(where, "'" + std::string(field) + "' should be one of " + list + ", not '" + text + "'");
    return fallback;
}

double ReadSeconds(JsonReader& r, const nlohmann::json& o, const char* field, double fallback,
                   double atLeast) {
    // Both limits are allowed: with atLeast = 1, the values 1 and 600 pass and 0.5 is reported.
    const double v = r.Number(o, field, fallback, "ads.desktop");
    // Also refuses NaN: a countdown that never ends would hold the game paused behind the advert.
    if (!(v >= atLeast && v <= 600.0)) {
        r.Fail("ads.desktop", "'" + std::string(field) + "' should be seconds from " +
                                  std::to_string(int(atLeast)) + " to 600");
        return fallback;
    }
    return v;
}

void ReadDesktopAds(JsonReader& r, const nlohmann::json& d, DesktopAdSettings& s) {
    if (!d.is_object()) {
        r.Fail("ads", "'desktop' should be an object");
        return;
    }
    s.interstitial = ReadChoice(r, d, "interstitial", s.interstitial, kAdFaultNames);
    s.rewarded = ReadChoice(r, d, "rewarded", s.rewarded, kAdFaultNames);
    s.banner = ReadChoice(r, d, "banner", s.banner, kAdFaultNames);
    s.initialization = ReadChoice(r, d, "initialization", s.initialization, kInitFaultNames);
    s.consent = ReadChoice(r, d, "consent", s.consent, kConsentFaultNames);
    s.loadDelaySeconds = ReadSeconds(r, d, "loadDelaySeconds", s.loadDelaySeconds, 0.0);
    s.slowLoadDelaySeconds = ReadSeconds(r, d, "slowLoadDelaySeconds", s.slowLoadDelaySeconds, 0.0);
    s.rewardedSeconds = ReadSeconds(r, d, "rewardedSeconds", s.rewardedSeconds, 1.0);
    s.closeAfterSeconds = ReadSeconds(r, d, "closeAfterSeconds", s.closeAfterSeconds, 0.0);
    // Compares the merged times, so changing one can be enough to fail: with closeAfterSeconds at
    // its default 5, rewardedSeconds = 3 is refused. After an earlier error the check is skipped,
    // as a fallback may have replaced a refused value.
    if (r.ok() && s.closeAfterSeconds > s.rewardedSeconds)
        r.Fail("ads.desktop", "'closeAfterSeconds' should not be longer than 'rewardedSeconds'");
}

}  // namespace

const char* AdFaultName(AdFault fault) {
    return kAdFaultNames[static_cast<std::size_t>(fault)];
}

const char* ConsentFaultName(ConsentFault fault) {
    return kConsentFaultNames[static_cast<std::size_t>(fault)];
}

GameConfig& Config() {
    return Engine::Current().GetService<GameConfig>();
}

bool GameConfig::Load(const std::filesystem::path& shipped, const std::filesystem::path& userOverride) {
    bool ok = LoadInto(shipped, true);
    std::error_code ec;
    // An absent override is no failure, and a path that cannot be checked counts as absent,
    // without an exception. LoadInto stands before && so that the user's file is still read when
    // the shipped one failed.
    if (!userOverride.empty() && std::filesystem::exists(userOverride, ec))
        ok = LoadInto(userOverride, false) && ok;
    return ok;
}

bool GameConfig::LoadAsset(std::string_view shipped, const std::filesystem::path& userOverride) {
    bool ok = Apply(LoadJsonAsset(shipped), std::string(shipped));
    std::error_code ec;
    if (!userOverride.empty() && std::filesystem::exists(userOverride, ec))
        ok = LoadInto(userOverride, false) && ok;
    return ok;
}

bool GameConfig::LoadInto(const std::filesystem::path& file, bool mustExist) {
    std::error_code ec;
    // An optional file that is missing returns false without a log entry; a required one goes on
    // to LoadJsonFile, and Apply logs the error if no JSON comes back.
    if (!mustExist && !std::filesystem::exists(file, ec)) return false;
    return Apply(LoadJsonFile(file), file.string());
}

bool GameConfig::LoadText(const std::string& text, const std::string& fileLabel) {
    return Apply(ParseJsonText(text, fileLabel), fileLabel);
}

bool GameConfig::Apply(const JsonLoadResult& loaded, const std::string& fileLabel) {
    if (!loaded.json) {
        Log::Error("Settings file not used, defaults kept: {}", loaded.error);
        return false;
    }
    const nlohmann::json& j = *loaded.json;
    JsonReader r(fileLabel, j);
    if (!j.is_object()) {
        Log::Error("Settings file not used, defaults kept: {}: the top level should be an object", fileLabel);
        return false;
    }
    // Read into a copy so that a bad file changes nothing.
    GameConfigValues v = values_;
    // The current values serve as fallbacks, so a file naming one field leaves the others as the
    // earlier layer set them.
    v.storePageUrl = r.String(j, "storePageUrl", v.storePageUrl, "settings");
    v.privacyPolicyUrl = r.String(j, "privacyPolicyUrl", v.privacyPolicyUrl, "settings");
    v.socialPageUrl = r.String(j, "socialPageUrl", v.socialPageUrl, "settings");
    if (j.contains("ads")) {
        const auto& ads = j["ads"];
        if (!ads.is_object()) {
            r.Fail("ads", "should be an object");
        } else {
            v.interstitialUnitId = r.String(ads, "interstitialUnitId", v.interstitialUnitId, "ads");
            v.rewardedUnitId = r.String(ads, "rewardedUnitId", v.rewardedUnitId, "ads");
            v.bannerUnitId = r.String(ads, "bannerUnitId", v.bannerUnitId, "ads");
            v.consentTestDeviceHashedId =
                r.String(ads, "consentTestDeviceHashedId", v.consentTestDeviceHashedId, "ads");
            if (ads.contains("testDeviceIds")) {
                const auto& ids = ads["testDeviceIds"];
                if (!ids.is_array() ||
                    !std::all_of(ids.begin(), ids.end(), [](const auto& x) { return x.is_string(); })) {
                    r.Fail("ads", "'testDeviceIds' should be a list of texts");
                } else {
                    // The list replaces the earlier one; ids are not added to it.
                    v.testDeviceIds = ids.get<std::vector<std::string>>();
                }
            }
            if (ads.contains("desktop")) ReadDesktopAds(r, ads["desktop"], v.desktopAds);
        }
    }
    // Checked once after reading, and the log names the first error. What stays is the values in
    // force, so a refused user file leaves the shipped settings.
    if (!r.ok()) {
        Log::Error("Settings file not used, defaults kept: {}", r.FirstError());
        return false;
    }
    values_ = std::move(v);
    return true;
}

bool UrlOpener::IsSafeWebAddress(const std::string& url) {
    return IsWebAddress(url);
}

bool UrlOpener::Open(const std::string& url) {
    if (!IsSafeWebAddress(url)) {
        Log::Error("Refused to open '{}': only http and https addresses are opened.", url);
        return false;
    }
    // Recorded before the mode is looked at, so opened() also lists addresses the browser then
    // failed to open. recordOnly_ starts true; the system browser is used after
    // SetRecordOnly(false).
    opened_.push_back(url);
    if (recordOnly_) {
        Log::Info("Open address: {}", url);
        return true;
    }
    std::string error;
    if (!OpenWebAddress(url, &error)) {
        Log::Error("Could not open '{}': {}", url, error);
        return false;
    }
    return true;
}

}  // namespace tv
