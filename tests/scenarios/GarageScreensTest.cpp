// The garage through the whole game: the automation console on a fresh install.
#include <gtest/gtest.h>

#include <string>

#include "ads/AdsManager.h"
#include "core/PlayerManager.h"
#include "support/GameHarness.h"

namespace tv::test {
namespace {

// A started game in the garage, settled past its fade-in and delayed start-up steps.
class GarageScenario : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(game.Run("waitscene 1_garage"), "ok");
        game.Run("seconds 1.5");
    }
    // A balance written behind the wallet's back is only read when the garage loads again.
    void SetCashAndReload(int cash) {
        game.Run("pref set int cashAmount " + std::to_string(cash));
        ASSERT_EQ(game.Run("load 1_garage"), "ok");
        game.Run("seconds 1.5");
    }
    // Fails with the path in the message, then runs 30 frames so that the next click or check sees
    // the screen settled.
    void Click(const std::string& path) {
        ASSERT_EQ(game.Run("click " + path), "ok") << path;
        game.Run("frames 30");
    }
    GameHarness game;
};

TEST_F(GarageScenario, AFreshInstallShowsTheStartingState) {
    EXPECT_EQ(game.Run("pref get cashAmount"), "int 2500");
    EXPECT_EQ(game.Run("pref get diamondAmount"), "int 20");
    EXPECT_EQ(game.Run("text **/cashNumCounter"), "2,500");
    EXPECT_EQ(game.Run("text **/diamondNumCounter"), "20");
    EXPECT_EQ(game.Run("pref get VELKAOpen"), "int 1");
    EXPECT_EQ(game.Run("pref get ORKAOpen"), "none");
    // On a fresh install this preference holds the car's name as a string. Starting a drive
    // replaces it with an integer index, as the mode button test shows.
    EXPECT_EQ(game.Run("pref get selectedCar"), "string VELKA");
    EXPECT_EQ(game.Run("pref get gear"), "int 1");
    EXPECT_EQ(game.Run("pref get unit"), "int 0");
    EXPECT_EQ(game.Run("pref get qualityLevel"), "int 1");
    EXPECT_EQ(game.Run("pref get musicvalue"), "float 0.35");
    EXPECT_EQ(game.Run("pref get soundvalue"), "float 0.35");
    EXPECT_EQ(game.Run("text **/headerText"), "Garage");
    EXPECT_EQ(game.Run("active **/upGradeCustomizeButton"), "true");
    EXPECT_EQ(game.Run("active **/FadeImage"), "false");
}

TEST_F(GarageScenario, BuyingACarWithExactlyItsPriceLeavesZero) {
    // Equal to the price of the second car, so the purchase tests the boundary: a balance that
    // just matches must be enough.
    SetCashAndReload(18000);
    Click("**/NextVehicle");
    EXPECT_EQ(game.Run("text **/carPriceTxt"), "18,000");
    Click("**/BuyCar");
    EXPECT_EQ(game.Run("text **/confirmPriceTxt"), "18,000");
    Click("**/YesConfirmButton");
    EXPECT_EQ(game.Run("pref get cashAmount"), "int 0");
    EXPECT_EQ(game.Run("pref get ORKAOpen"), "int 1");
    EXPECT_EQ(game.Run("pref get selectedIndex"), "int 1");
    EXPECT_EQ(game.Run("active **/confirmationMenu"), "false");
    EXPECT_EQ(game.Run("active **/upGradeCustomizeButton"), "true");
    // Gives the counter time to reach the new balance; the stored value was already right before
    // this.
    game.Run("seconds 1");
    EXPECT_EQ(game.Run("text **/cashNumCounter"), "0");
}

TEST_F(GarageScenario, SteppingOntoALockedCarAndBackKeepsTheSelectedIndex) {
    Click("**/NextVehicle");
    Click("**/NextVehicle");
    EXPECT_EQ(game.Run("active **/costBar"), "true");
    // Looking at a car that is not owned must leave the stored index on the last owned one.
    EXPECT_EQ(game.Run("pref get selectedIndex"), "int 0");
    Click("**/PreviousVehicle");
    Click("**/PreviousVehicle");
    EXPECT_EQ(game.Run("pref get selectedIndex"), "int 0");
    EXPECT_EQ(game.Run("active **/costBar"), "false");
}

TEST_F(GarageScenario, ClosingTheBankOpenedFromTheUpgradeScreenReturnsThere) {
    Click("**/OpenUpGrade");
    // The first four steps cost 300, 400, 500 and 600, together 1,800. That leaves 700, so the
    // fifth click opens the bank instead, and the level stays at 1 + 4 = 5.
    for (int i = 0; i < 5; ++i) Click("**/engine/PropertyUpGrade");  // the fifth (800) is past 2,500 - 1,800
    EXPECT_EQ(game.Run("active **/bankScreen"), "true");
    EXPECT_EQ(game.Run("text **/engine/lvlText"), "5");
    Click("**/BankScreenClose");
    EXPECT_EQ(game.Run("active **/homeScreen"), "false");
    EXPECT_EQ(game.Run("active **/upGradeMenu"), "true");
    EXPECT_EQ(game.Run("active **/carStats"), "true")
        << "the car's name and stats stay on the upgrade screen";
    EXPECT_EQ(game.Run("text **/carNameTxt"), "VELKA");
    Click("**/backButton");
    EXPECT_EQ(game.Run("active **/carStats"), "true");
    Click("**/NextVehicle");
    EXPECT_EQ(game.Run("active **/carStats"), "true");
    EXPECT_EQ(game.Run("text **/carNameTxt"), "ORKA");
    // The same bank opened from the home screen must close back to the home screen, so the return
    // target depends on where it was opened.
    Click("**/PreviousVehicle");
    Click("**/BankOpenScreen");
    Click("**/BankScreenClose");
    EXPECT_EQ(game.Run("active **/homeScreen"), "true");
    EXPECT_EQ(game.Run("active **/carStats"), "true");
}

TEST_F(GarageScenario, AVideoOfferWithoutAnAdvertTellsThePlayer) {
    Click("**/BankOpenScreen");
    Click("**/ShopCashVideoAdsShow");
    EXPECT_EQ(AdsState::Get().lastToast, "Video not available, try again later");
    // The balance stays at its starting value: an offer that could not be shown pays nothing.
    EXPECT_EQ(game.Run("pref get cashAmount"), "int 2500");
}

TEST_F(GarageScenario, EngineRowPricesFollowTheTableToMaximum) {
    SetCashAndReload(100000);
    Click("**/OpenUpGrade");
    // Each entry is the price shown after one more purchase, beginning with the one that follows
    // the first 300. The 19 entries therefore stand for 19 purchases, and the last leaves no
    // further step.
    const char* next[] = {"$ 400",   "$ 500",   "$ 600",   "$ 800",   "$ 1,000", "$ 1,200", "$ 1,400",
                          "$ 1,600", "$ 1,900", "$ 2,200", "$ 2,500", "$ 2,800", "$ 3,100", "$ 3,650",
                          "$ 4,200", "$ 4,750", "$ 5,300", "$ 5,850", "MAXIMUM"};
    EXPECT_EQ(game.Run("text **/engine/priceText"), "$ 300");
    for (const char* price : next) {
        ASSERT_EQ(game.Run("click **/engine/PropertyUpGrade"), "ok");
        game.Run("frames 2");
        EXPECT_EQ(game.Run("text **/engine/priceText"), price);
    }
    // Level 1 plus 19 purchases.
    EXPECT_EQ(game.Run("text **/engine/lvlText"), "20");
    // 44,050 is the sum of the opening 300 and the 18 prices in the table, which leaves 55,950.
    EXPECT_EQ(game.Run("pref get cashAmount"), "int " + std::to_string(100000 - 44050));
}

TEST_F(GarageScenario, NitroUnlocksOnTheScreenWhenTurboReachesFiveWithEngineAtSeven) {
    // Writes the saved state of two rows directly instead of buying up to it. Engine already
    // stands at 7 and turbo one short of 5, with the prices that belong to those levels in the
    // engine table. For turbo this sets VELKAturbolvl to 4 and VELKAturboupPrice to 600.
    for (auto [row, level, price] : {std::tuple{"engine", 7, 1200}, std::tuple{"turbo", 4, 600}}) {
        const std::string base = std::string("VELKA") + row;
        game.Run("pref set int " + base + " 1");
        game.Run("pref set int " + base + "lvl " + std::to_string(level));
        game.Run("pref set int " + base + "upPrice " + std::to_string(price));
        game.Run("pref set int " + base + "amountIncrase 100");
    }
    // Opened after the rows were written, so the screen shows the seeded levels.
    Click("**/OpenUpGrade");
    EXPECT_EQ(game.Run("text **/nos/priceText"), "Locked");
    EXPECT_NE(game.Run("click **/nos/PropertyUpGrade").find("not interactable"), std::string::npos);
    // This one purchase takes turbo to 5 and must unlock the nitro row on the open screen, without
    // closing it. The 600 leaves 1,900 of the starting cash, enough for the 300 nitro step below.
    Click("**/turbo/PropertyUpGrade");
    EXPECT_EQ(game.Run("text **/turbo/lvlText"), "5");
    EXPECT_EQ(game.Run("text **/nos/priceText"), "$ 300");
    EXPECT_EQ(game.Run("active **/nos/lockedTxt"), "false");
    Click("**/nos/PropertyUpGrade");
    EXPECT_EQ(game.Run("text **/nos/lvlText"), "2");
}

TEST_F(GarageScenario, TheSocialRewardIsPaidOnce) {
    Click("**/FollowUsInstagram");
    Click("**/FollowUsInstagram");
    // One reward of 2,000 on top of 2,500; a second payment would show 6,500.
    EXPECT_EQ(game.Run("pref get cashAmount"), "int 4500");
    EXPECT_EQ(game.Run("pref get followUs"), "int 1");
}

TEST_F(GarageScenario, ReturningFromADriveShowsTheBalancesAfterTheRebind) {
    Click("**/playButton");
    Click("**/OpenFreeDriveModeLevel");
    ASSERT_EQ(game.Run("waitscene 2NormalFreeSorunsuzFinish"), "ok");
    // Kept to compare after the reload: the wallet must be the same object, and only the garage's
    // counters are new.
    PlayerManager* wallet = PlayerManager::instance();
    ASSERT_NE(wallet, nullptr);
    wallet->AddCash(740);  // what a drive pays
    wallet->AddDiamond(3);
    ASSERT_EQ(game.Run("load 1_garage"), "ok");
    game.Run("seconds 1.5");
    EXPECT_EQ(PlayerManager::instance(), wallet) << "the first wallet survives";
    // 2,500 + 740 cash, and below it 20 + 3 diamonds.
    EXPECT_EQ(game.Run("text **/cashNumCounter"), "3,240");
    EXPECT_EQ(game.Run("text **/diamondNumCounter"), "23");
    // The bank has counters of its own, so they are checked apart from those of the home screen.
    Click("**/BankOpenScreen");
    EXPECT_EQ(game.Run("text **/shopCashCounter"), "3,240");
    EXPECT_EQ(game.Run("text **/shopDiamondCounter"), "23");
}

TEST_F(GarageScenario, ModeButtonsWriteTheTrafficFlagAndTheCarIndex) {
    // Starts from the name form of the preference, so the integer 0 read at the end can only have
    // been written on the way into the drive.
    game.Run("pref set string selectedCar VELKA");
    Click("**/playButton");
    Click("**/OpenTrafficDriveModeLevel");
    ASSERT_EQ(game.Run("waitscene 2NormalFreeSorunsuzFinish"), "ok");
    EXPECT_EQ(game.Run("pref get trafficDrive"), "int 1");
    EXPECT_EQ(game.Run("pref get selectedCar"), "int 0");
}

}  // namespace
}  // namespace tv::test
