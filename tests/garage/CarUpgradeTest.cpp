/*
 * Drives the upgrade screen through its buttons and compares the row texts with the wallet, the
 * saved keys and the car on show. The fixture opens a garage with one car and enters the screen,
 * so each test starts with rows at their first level and plenty of cash. Purchases go through the
 * same click path as a player's, which ties price, level, score and tuning together. The nitro row
 * gets its own tests because it stays locked until the engine and turbo rows are high enough.
 */
#include "garage/CarUpgrade.h"

#include <gtest/gtest.h>

#include "GarageFixture.h"
#include "core/CarStats.h"

namespace tv::test {
namespace {

class CarUpgradeTest : public GarageFixture {
  protected:
    // The balances are saved before the garage opens, because the wallet takes its starting
    // amounts from them.
    void SetUp() override {
        prefs().SetInt(keys::kCashAmount, 1000000);
        prefs().SetInt(keys::kDiamondAmount, 0);
        OpenGarage({{"ZETA"}});
        Click("OpenUpGrade");
    }
    void Buy(const std::string& row) { Click(row + "/PropertyUpGrade", 2); }
    static std::string Price(const std::string& row) { return TextOf(row + "/priceText"); }
    static std::string Level(const std::string& row) { return TextOf(row + "/lvlText"); }
    VehicleController& car() { return *shop().shownVehicle(); }
    CarStats& stats() { return *car().gameObject().GetComponent<CarStats>(); }
};

TEST_F(CarUpgradeTest, APurchaseChargesRaisesTheLevelTheScoreAndTheTorque) {
    EXPECT_EQ(Level("engine"), "1");
    EXPECT_EQ(Price("engine"), "$ 300");
    EXPECT_EQ(prefs().GetInt("ZETAenginelvl"), 1);
    EXPECT_EQ(prefs().GetInt("ZETAengineupPrice"), 300);
    EXPECT_EQ(prefs().GetInt("ZETAengineamountIncrase"), 100);
    const float torque = car().maxEngineTorque;
    Buy("engine");
    EXPECT_EQ(Level("engine"), "2");
    // The next price is the old one plus the saved increase: 300 + 100 = 400.
    EXPECT_EQ(Price("engine"), "$ 400");
    EXPECT_EQ(wallet().cashAmount, 1000000 - 300);
    EXPECT_EQ(prefs().GetInt(keys::kCashAmount), 1000000 - 300);
    EXPECT_FLOAT_EQ(car().maxEngineTorque, torque + 1.0f);
    EXPECT_FLOAT_EQ(stats().GetSpeedScore(), 40.33f);
    EXPECT_TRUE(IsActive("engine/levelUpParticle"));
    Seconds(0.35);
    EXPECT_FALSE(IsActive("engine/levelUpParticle"));
}

TEST_F(CarUpgradeTest, LevelTwentyShowsMaximumAndChargesNothingMore) {
    // The row starts at level 1, so 19 purchases reach level 20.
    for (int i = 0; i < 19; ++i) Buy("tires");
    EXPECT_EQ(Level("tires"), "20");
    EXPECT_EQ(Price("tires"), "MAXIMUM");
    EXPECT_EQ(wallet().cashAmount, 1000000 - 44050);
    Buy("tires");
    EXPECT_EQ(wallet().cashAmount, 1000000 - 44050);
    // The label reads MAXIMUM, but the saved price keeps its last number and is not overwritten by
    // the extra press.
    EXPECT_EQ(prefs().GetInt("ZETAtiresupPrice"), 6650);
    EXPECT_LE(stats().GetHandlingScore(), 100.0f);
}

TEST_F(CarUpgradeTest, TooLittleCashOpensTheBankAndChangesNothing) {
    // GetCash takes the given amount out of the wallet, so this leaves exactly 299, just short of
    // the first turbo price.
    wallet().GetCash(wallet().cashAmount - 299);
    Buy("turbo");
    EXPECT_TRUE(IsActive("bankScreen"));
    EXPECT_EQ(Level("turbo"), "1");
    EXPECT_EQ(wallet().cashAmount, 299);
}

TEST_F(CarUpgradeTest, NitroUnlocksOnScreenWhenTurboReachesFiveWithEngineAtSeven) {
    // Six purchases bring the engine from 1 to 7, which is enough. Three bring the turbo from 1 to
    // 4, one level short, so the nitro row must still be locked.
    for (int i = 0; i < 6; ++i) Buy("engine");
    for (int i = 0; i < 3; ++i) Buy("turbo");
    EXPECT_EQ(Level("engine"), "7");
    EXPECT_EQ(Level("turbo"), "4");
    EXPECT_EQ(Price("nos"), "Locked");
    EXPECT_TRUE(IsActive("nos/lockedTxt"));
    EXPECT_NE(TextOf("nos/lockedTxt").find("LVL7"), std::string::npos);
    EXPECT_FALSE(FindAnywhere("nos/PropertyUpGrade")->GetComponent<ui::Button>()->IsInteractable());

    Buy("turbo");
    EXPECT_EQ(Price("nos"), "$ 300");
    EXPECT_FALSE(IsActive("nos/lockedTxt"));
    EXPECT_TRUE(IsActive("nos/lvlSlider"));
    const float regen = car().tempNosRegenerateTime;
    Buy("nos");
    EXPECT_EQ(Price("nos"), "$ 400");
    EXPECT_FLOAT_EQ(car().tempNosRegenerateTime, regen - 0.25f);
    EXPECT_FALSE(car().useNOS) << "the unlock takes effect when the car is next created";
    EXPECT_FALSE(prefs().HasKey("ZETANOS"));
}

TEST_F(CarUpgradeTest, ReopeningTheScreenReadsTheSavedRows) {
    Buy("suspension");
    Buy("suspension");
    Click("backButton");
    EXPECT_FALSE(IsActive("upGradeMenu"));
    Click("OpenUpGrade");
    EXPECT_EQ(Level("suspension"), "3");
    EXPECT_EQ(Price("suspension"), "$ 500");
    // Two purchases make level 3 of 20, so the bar is filled to 0.15.
    EXPECT_FLOAT_EQ(FindAnywhere("suspension/lvlSlider")->GetComponent<ui::Image>()->fillAmount,
                    3.0f / 20.0f);
}

TEST_F(CarUpgradeTest, TheLockedNitroRowShowsNoLevelATranslatedNoticeAndLogsNothing) {
    EXPECT_EQ(Level("nos"), "") << "a locked row has no level yet";
    Click("backButton");
    // The language changes while the screen is closed, so the notice has to be built again in
    // German on reopening.
    Loc().SetLanguage(Loc().IndexOfLanguage("de"));
    test::LogCapture log;
    Click("OpenUpGrade");
    const std::string notice = TextOf("nos/lockedTxt");
    EXPECT_NE(notice.find("Motor<size=110%> ST.7"), std::string::npos) << notice;
    EXPECT_NE(notice.find("Turbo<size=110%> ST.5"), std::string::npos) << notice;
    // The English level word must be gone completely, not just joined by the German one.
    EXPECT_EQ(notice.find("LVL"), std::string::npos) << notice;
    for (const auto& [level, line] : log.lines) EXPECT_EQ(line.find("locked"), std::string::npos) << line;

    Loc().SetLanguage(0);
    for (int i = 0; i < 6; ++i) Buy("engine");
    for (int i = 0; i < 4; ++i) Buy("turbo");
    EXPECT_EQ(Level("nos"), "1") << "the unlocked row shows its level";
    // Checked a second time because the log now also covers the switch from the locked to the
    // unlocked row.
    for (const auto& [level, line] : log.lines) EXPECT_EQ(line.find("locked"), std::string::npos) << line;
}

}  // namespace
}  // namespace tv::test
