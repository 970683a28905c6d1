#include "core/GameConfig.h"

#include <algorithm>

#include "platform/app/WebBrowser.h"
#include "platform/data/JsonFile.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace tv {

GameConfig& Config() {
    return Engine::Current().GetService<GameConfig>();
}

bool GameConfig::Load(const std::filesystem::path& shipped, const std::filesystem::path& userOverride) {
    bool ok = LoadInto(shipped, true);
    std::error_code ec;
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
                    v.testDeviceIds = ids.get<std::vector<std::string>>();
                }
            }
        }
    }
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
