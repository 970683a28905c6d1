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
class JsonReader;

// Faults the desktop advert service plays on purpose, so that every failure path of the advert code can
// be seen and tested: per kind of advert, for initialization and for the consent flow.
enum class AdFault { None, NoFill, LoadError, NullResult, ShowError, SlowLoad };
enum class AdInitFault { None, Fail };
enum class ConsentFault { None, UpdateError, FormLoadError, DismissError, NotRequired };

// The desktop advert service's behaviour ("ads" > "desktop" in the settings). Times are unscaled seconds.
struct DesktopAdSettings {
    AdFault interstitial = AdFault::None;
    AdFault rewarded = AdFault::None;
    AdFault banner = AdFault::None;
    AdInitFault initialization = AdInitFault::None;
    ConsentFault consent = ConsentFault::None;
    double loadDelaySeconds = 1.5;
    double slowLoadDelaySeconds = 20.0;
    double rewardedSeconds = 15.0;
    double closeAfterSeconds = 5.0;
};

// The settings' spelling of each fault ("none", "noFill", ...).
const char* AdFaultName(AdFault fault);
const char* ConsentFaultName(ConsentFault fault);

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
    DesktopAdSettings desktopAds;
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
