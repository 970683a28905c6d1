#pragma once
// Addresses and advert identifiers the game reads at start: assets/config/settings.json, with any field
// overridden by settings.json in the user's config folder. A malformed file is reported (path, line,
// what) and the defaults stay in force.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/EngineService.h"

namespace tv {

struct JsonLoadResult;

struct GameConfigValues {
    std::string storePageUrl;
    std::string privacyPolicyUrl;
    std::string socialPageUrl;
    std::string interstitialUnitId;
    std::string rewardedUnitId;
    std::string bannerUnitId;
    std::vector<std::string> testDeviceIds;
    // The consent flow's hashed test-device identifier (32 hexadecimal characters), or empty.
    std::string consentTestDeviceHashedId;
};

class GameConfig final : public EngineService {
  public:
    // Loads the shipped file, then the user's override; returns false when either was malformed.
    bool Load(const std::filesystem::path& shipped, const std::filesystem::path& userOverride);
    // The shipped settings read through the asset reader by their logical path, then the player's own file.
    bool LoadAsset(std::string_view shipped, const std::filesystem::path& userOverride);
    // Applies one settings file's text over the values in force (fileLabel names it in errors).
    bool LoadText(const std::string& text, const std::string& fileLabel);
    const GameConfigValues& values() const { return values_; }
    GameConfigValues& mutableValues() { return values_; }

  private:
    bool LoadInto(const std::filesystem::path& file, bool mustExist);
    bool Apply(const JsonLoadResult& loaded, const std::string& fileLabel);
    GameConfigValues values_;
};

GameConfig& Config();

// Opens an address in the system browser, only for http and https; anything else is refused and logged.
// Headless runs record the address instead (tests read it back).
class UrlOpener final : public EngineService {
  public:
    bool Open(const std::string& url);
    void SetRecordOnly(bool recordOnly) { recordOnly_ = recordOnly; }
    const std::vector<std::string>& opened() const { return opened_; }
    static bool IsSafeWebAddress(const std::string& url);

  private:
    bool recordOnly_ = true;
    std::vector<std::string> opened_;
};

}  // namespace tv
