/*
 * Pins the exact text of the keys that values are saved under, uneven casing and spelling
 * included. A key spelled differently would no longer find what an existing save holds, so a
 * failure here means saved progress would be lost, not that the expected text needs updating.
 */
#include "core/SavedKeys.h"

#include <gtest/gtest.h>

#include <string>

namespace tv {
namespace {

TEST(SavedKeys, BuildersSpellKeysAsSaved) {
    // The right column is typed out instead of built from the constants, so a changed constant
    // fails. Upgrade keys join car, row and suffix, as in FERRARI + engine + lvl, and
    // ColorChannels gives R, G, B at 0, 1, 2. The level number comes last for jump and speed but
    // first for the other games.
    const std::pair<std::string, std::string> cases[] = {
        {keys::kCashAmount, "cashAmount"},
        {keys::kMusicValue, "musicvalue"},
        {keys::CarSpeed("FERRARI"), "FERRARIspeed"},
        {keys::CarOpen("FERRARI"), "FERRARIOpen"},
        {keys::CarNos("FERRARI"), "FERRARINOS"},
        {keys::CarNosRegenerateTime("FERRARI"), "FERRARInosRegeneratetime"},
        {keys::PerCar("FERRARI", keys::car::kFrontSuspensionValue), "FERRARIfrontSuspansionValue"},
        {keys::UpgradeRow("FERRARI", keys::upgrade::kEngine), "FERRARIengine"},
        {keys::UpgradeLevel("FERRARI", keys::upgrade::kEngine), "FERRARIenginelvl"},
        {keys::UpgradePrice("FERRARI", keys::upgrade::kNos), "FERRARInosupPrice"},
        {keys::UpgradePriceStep("FERRARI", keys::upgrade::kTires), "FERRARItiresamountIncrase"},
        {keys::WheelSusTargetPos("FERRARI", 3), "FERRARIwheelSusTargetPos3"},
        {keys::WheelSusSpring("FERRARI", 10), "FERRARIwheelSusSpring10"},
        {keys::ColorChannels(keys::RimWheelColor("FERRARI", 2))[1], "FERRARIwheelClr2G"},
        {keys::ColorChannels(keys::RimCaliperColor("FERRARI", 0))[2], "FERRARIcaliperClr0B"},
        {keys::ColorChannels(keys::CarBodyColor("FERRARI"))[0], "FERRARIbodyColorR"},
        {keys::JumpGameLevel(12), "jumpGameLvl12"},
        {keys::SpeedGameLevel(0), "speedGameLvl0"},
        {keys::DriftGameLevel(3), "3DriftGameLevel"},
        {keys::TimeRaceGameLevel(7), "7timeRaceGameLevel"},
        {keys::SmashGameLevel(1), "1smashGameLevel"},
        {keys::CarrierGameLevel(25), "25carrierGameLevel"},
    };
    for (const auto& [built, expected] : cases) EXPECT_EQ(built, expected);
}

}  // namespace
}  // namespace tv
