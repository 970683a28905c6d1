#pragma once
// The registry of every key the game saves: no other file spells a key by hand. Fixed keys are
// constants; keys built from a car name, a wheel or rim index or a mission identifier come from the
// builders below (name and suffix joined with no separator, numbers in decimal). Spellings are part of
// the saved data of every player, odd ones included ("amountIncrase", "Suspansion"): never fix them.
// Types and the values readers assume when a key is absent are in docs/saved-state.md.
#include <array>
#include <string>
#include <string_view>

#include "platform/store/SavedColor.h"

namespace tv::keys {

// ---- wallet (first start is told by the presence of kCashAmount alone)
inline constexpr char kCashAmount[] = "cashAmount";
inline constexpr char kDiamondAmount[] = "diamondAmount";
// A mission prize won but not yet paid: written with the won level, cleared when the finished screen pays
// it, paid by the next wallet start if the game stopped in between.
inline constexpr char kMissionPrizeOwed[] = "missionPrizeOwed";

// ---- settings (first start: all seven from kControllerType to kSoundValue are written, in this order)
inline constexpr char kControllerType[] = "controllerType";
inline constexpr char kGasType[] = "gasType";
inline constexpr char kQualityLevel[] = "qualityLevel";
inline constexpr char kUnit[] = "unit";
inline constexpr char kGear[] = "gear";
inline constexpr char kMusicValue[] = "musicvalue";
inline constexpr char kSoundValue[] = "soundvalue";
inline constexpr char kLanguage[] = "language";
// Frames per second, 30 or 60; absent means 60. Not one of the first-start seven.
inline constexpr char kTargetFrameRate[] = "targetFrameRate";

// ---- driving assists
inline constexpr char kDriveMode[] = "drivemode";
inline constexpr char kEspMode[] = "espmode";
inline constexpr char kAbsMode[] = "absmode";
inline constexpr char kTcsMode[] = "tcsmode";

// ---- garage, showroom and drive launch
inline constexpr char kSelectedIndex[] = "selectedIndex";
inline constexpr char kSelectedCar[] = "selectedCar";  // a string at purchase, an int at drive launch
inline constexpr char kTrafficDrive[] = "trafficDrive";
inline constexpr char kTestDrive[] = "testDrive";
inline constexpr char kFollowUs[] = "followUs";

// A store holding none of these is not a game save (a new or foreign file), so it never replaces the
// backup of a real one. More than the wallet: deleting "cashAmount" alone is a legal reset of both balances.
inline constexpr std::array<const char*, 6> kSaveMarkers = {kCashAmount,  kDiamondAmount,  kSelectedIndex,
                                                            kSelectedCar, kControllerType, kLanguage};

// ---- notifications
inline constexpr char kNotiCount[] = "notiCount";

// ---- adverts: the player's consent answer, their daily limit of rewarded adverts, and today's ledger
inline constexpr char kAdConsent[] = "adConsent";          // int: absent unanswered, 1 consented, 0 refused
inline constexpr char kAdsPerDay[] = "rewardedAdsPerDay";  // int: 0 or absent means no limit
inline constexpr char kAdLedgerDay[] = "adLedgerDay";  // string: the local date "YYYY-MM-DD" of the counts
inline constexpr char kAdLedgerRewarded[] = "adLedgerRewarded";
inline constexpr char kAdLedgerInterstitial[] = "adLedgerInterstitial";

// ---- per-car suffixes (appended to the car's carName)
namespace car {
inline constexpr char kOpen[] = "Open";
inline constexpr char kSpeed[] = "speed";
inline constexpr char kHandling[] = "handling";
inline constexpr char kOffroad[] = "offroad";
inline constexpr char kBestDrift[] = "bestDrift";
inline constexpr char kBestJump[] = "bestJump";
inline constexpr char kNumberPlate[] = "numberPlate";
inline constexpr char kNos[] = "NOS";
// Tuning saved by the vehicle controller.
inline constexpr char kMaxEngine[] = "maxEngine";
inline constexpr char kMaxSpeed[] = "maxspeed";
inline constexpr char kFinalRatio[] = "finalRatio";
inline constexpr char kNosConsumption[] = "nosConsumption";
inline constexpr char kNosRegenerateTime[] = "nosRegeneratetime";
// Per wheel: followed by the wheel's position in the controller's wheel list.
inline constexpr char kWheelSusSpring[] = "wheelSusSpring";
inline constexpr char kWheelSusDamper[] = "wheelSusDamper";
inline constexpr char kWheelSusTargetPos[] = "wheelSusTargetPos";
// Look. Colour bases take "R", "G", "B" after them (SavedColor.h).
inline constexpr char kBodyColor[] = "bodyColor";
inline constexpr char kBodyGloss[] = "bodyGloss";
inline constexpr char kGlassColor[] = "glassColor";
inline constexpr char kGlassSpecular[] = "glassSpecular";
inline constexpr char kStickerIndex[] = "stickerIndex";
inline constexpr char kStickerLocation[] = "stickerLocation";
inline constexpr char kStickerColor[] = "stickerColor";
inline constexpr char kCamouflageIndex[] = "camouflageIndex";
inline constexpr char kCamouflageProIndex[] = "camouflageProIndex";
inline constexpr char kHologramIndex[] = "hologramIndex";
inline constexpr char kCamouflageProWheelIndex[] = "camouflageProWheelIndex";
inline constexpr char kActiveWheel[] = "activeWheel";
// Per rim set: followed by the rim index, then the colour channel.
inline constexpr char kWheelColor[] = "wheelClr";
inline constexpr char kCaliperColor[] = "caliperClr";
inline constexpr char kFrontCamberAngle[] = "frontCamberAngle";
inline constexpr char kRearCamberAngle[] = "rearCamberAngle";
inline constexpr char kFrontSuspensionValue[] = "frontSuspansionValue";
inline constexpr char kRearSuspensionValue[] = "rearSuspansionValue";
}  // namespace car

// ---- upgrade rows: the property names, and the suffixes after carName + property
namespace upgrade {
inline constexpr char kEngine[] = "engine";
inline constexpr char kTires[] = "tires";
inline constexpr char kTurbo[] = "turbo";
inline constexpr char kTransmission[] = "transmission";
inline constexpr char kSuspension[] = "suspension";
inline constexpr char kNos[] = "nos";
inline constexpr std::array<std::string_view, 6> kProperties{kEngine,       kTires,      kTurbo,
                                                             kTransmission, kSuspension, kNos};

inline constexpr char kLevel[] = "lvl";
inline constexpr char kPrice[] = "upPrice";
inline constexpr char kPriceStep[] = "amountIncrase";
}  // namespace upgrade

// ---- missions: jump and speed cameras put the identifier last, the others first
namespace mission {
inline constexpr char kJumpGameLevel[] = "jumpGameLvl";
inline constexpr char kSpeedGameLevel[] = "speedGameLvl";
inline constexpr char kDriftGameLevel[] = "DriftGameLevel";
inline constexpr char kTimeRaceGameLevel[] = "timeRaceGameLevel";
inline constexpr char kSmashGameLevel[] = "smashGameLevel";
inline constexpr char kCarrierGameLevel[] = "carrierGameLevel";
}  // namespace mission

// ---- builders

inline std::string Join(std::string_view a, std::string_view b) {
    std::string key;
    key.reserve(a.size() + b.size());
    key.append(a).append(b);
    return key;
}
inline std::string Join(std::string_view a, std::string_view b, int index) {
    return Join(a, b) + std::to_string(index);
}

// carName + suffix, e.g. PerCar("FERRARI", car::kSpeed) is "FERRARIspeed".
inline std::string PerCar(std::string_view carName, std::string_view suffix) {
    return Join(carName, suffix);
}

inline std::string CarOpen(std::string_view carName) {
    return PerCar(carName, car::kOpen);
}
inline std::string CarSpeed(std::string_view carName) {
    return PerCar(carName, car::kSpeed);
}
inline std::string CarHandling(std::string_view carName) {
    return PerCar(carName, car::kHandling);
}
inline std::string CarOffroad(std::string_view carName) {
    return PerCar(carName, car::kOffroad);
}
inline std::string CarBestDrift(std::string_view carName) {
    return PerCar(carName, car::kBestDrift);
}
inline std::string CarBestJump(std::string_view carName) {
    return PerCar(carName, car::kBestJump);
}
inline std::string CarNumberPlate(std::string_view carName) {
    return PerCar(carName, car::kNumberPlate);
}
inline std::string CarNos(std::string_view carName) {
    return PerCar(carName, car::kNos);
}
inline std::string CarMaxEngine(std::string_view carName) {
    return PerCar(carName, car::kMaxEngine);
}
inline std::string CarMaxSpeed(std::string_view carName) {
    return PerCar(carName, car::kMaxSpeed);
}
inline std::string CarFinalRatio(std::string_view carName) {
    return PerCar(carName, car::kFinalRatio);
}
inline std::string CarNosConsumption(std::string_view carName) {
    return PerCar(carName, car::kNosConsumption);
}
inline std::string CarNosRegenerateTime(std::string_view carName) {
    return PerCar(carName, car::kNosRegenerateTime);
}

// carName + base + wheel position.
inline std::string WheelSusSpring(std::string_view carName, int wheel) {
    return Join(carName, car::kWheelSusSpring, wheel);
}
inline std::string WheelSusDamper(std::string_view carName, int wheel) {
    return Join(carName, car::kWheelSusDamper, wheel);
}
inline std::string WheelSusTargetPos(std::string_view carName, int wheel) {
    return Join(carName, car::kWheelSusTargetPos, wheel);
}

// Colour bases: pass to SaveColor / LoadColor, or to ColorChannels for the three keys.
inline std::string CarBodyColor(std::string_view carName) {
    return PerCar(carName, car::kBodyColor);
}
inline std::string CarGlassColor(std::string_view carName) {
    return PerCar(carName, car::kGlassColor);
}
inline std::string CarStickerColor(std::string_view carName) {
    return PerCar(carName, car::kStickerColor);
}
// carName + base + rim index (the car's activeWheel value).
inline std::string RimWheelColor(std::string_view carName, int rim) {
    return Join(carName, car::kWheelColor, rim);
}
inline std::string RimCaliperColor(std::string_view carName, int rim) {
    return Join(carName, car::kCaliperColor, rim);
}
inline std::array<std::string, 3> ColorChannels(std::string_view colorBase) {
    return SavedColorKeys(colorBase);
}

// carName + property (presence: the row has saved values), and the row's values.
inline std::string UpgradeRow(std::string_view carName, std::string_view property) {
    return Join(carName, property);
}
inline std::string UpgradeLevel(std::string_view carName, std::string_view property) {
    return UpgradeRow(carName, property) + upgrade::kLevel;
}
inline std::string UpgradePrice(std::string_view carName, std::string_view property) {
    return UpgradeRow(carName, property) + upgrade::kPrice;
}
inline std::string UpgradePriceStep(std::string_view carName, std::string_view property) {
    return UpgradeRow(carName, property) + upgrade::kPriceStep;
}

inline std::string JumpGameLevel(int missionId) {
    return Join(mission::kJumpGameLevel, std::to_string(missionId));
}
inline std::string SpeedGameLevel(int missionId) {
    return Join(mission::kSpeedGameLevel, std::to_string(missionId));
}
inline std::string DriftGameLevel(int missionId) {
    return Join(std::to_string(missionId), mission::kDriftGameLevel);
}
inline std::string TimeRaceGameLevel(int missionId) {
    return Join(std::to_string(missionId), mission::kTimeRaceGameLevel);
}
inline std::string SmashGameLevel(int missionId) {
    return Join(std::to_string(missionId), mission::kSmashGameLevel);
}
inline std::string CarrierGameLevel(int missionId) {
    return Join(std::to_string(missionId), mission::kCarrierGameLevel);
}

}  // namespace tv::keys
