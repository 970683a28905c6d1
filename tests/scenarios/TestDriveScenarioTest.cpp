// A test drive through the whole game: a locked car's advert in the garage, 150 s in the driving scene,
// the finish screen and the way back.
#include <gtest/gtest.h>

#include <string>

#include "ads/AdsManager.h"
#include "support/GameHarness.h"
#include "support/ScriptedAds.h"

namespace tv::test {
namespace {

class TestDriveScenario : public ::testing::Test {
  protected:
    // A failed ASSERT here leaves only Click, not the test that called it. The 30 frames let the
    // interface react before the next command.
    void Click(const std::string& path) {
        ASSERT_EQ(game.Run("click " + path), "ok") << path;
        game.Run("frames 30");
    }
    GameHarness game;
};

TEST_F(TestDriveScenario, ALockedCarsAdvertGivesOneTimedDriveThatEndsInTheGarage) {
    ASSERT_EQ(game.Run("waitscene 1_garage 30"), "ok");
    game.Run("seconds 1.5");
    // The scripted adverts go in before the rewarded one is requested, so that the request reaches
    // them and the test can end the showing itself.
    ScriptedAdSdk& sdk = InstallScriptedAds().sdk;
    AdsManager::RewardedLoadAd();
    game.Run("frames 2");

    Click("**/NextVehicle");
    ASSERT_EQ(game.Run("active **/testDriveButton"), "true") << "the second car is locked";
    Click("**/OpenTestConfirmation");
    ASSERT_EQ(game.Run("active **/testConfirmation"), "true");
    Click("**/ShowTestDriveAds");
    ASSERT_TRUE(sdk.EndShowing(true)) << "the rewarded advert is on screen";
    ASSERT_EQ(game.Run("waitscene 2NormalFreeSorunsuzFinish 10"), "ok");
    EXPECT_EQ(game.Run("pref get testDrive"), "int 1");
    EXPECT_EQ(game.Run("active **/testDriveTimeLeft"), "true");

    // The two waits straddle the 150 s limit: after 149 s the finish screen must still be closed,
    // and after 150.5 s it must be open.
    game.Run("seconds 149");
    EXPECT_EQ(game.Run("active **/testDriveScreen"), "false");
    game.Run("seconds 1.5");
    ASSERT_EQ(game.Run("active **/testDriveScreen"), "true");
    EXPECT_EQ(game.Run("text **/carNameTxt"), "ORKA");
    EXPECT_EQ(game.Run("text **/carPriceTxt"), "18,000");

    Click("**/GoToGarage");
    ASSERT_EQ(game.Run("waitscene 1_garage 10"), "ok");
    EXPECT_EQ(game.Run("pref get testDrive"), "int 0");
    // The pref must not exist at all, as a stored value of any kind would not read none.
    EXPECT_EQ(game.Run("pref get ORKAOpen"), "none") << "a test drive buys nothing";
}

}  // namespace
}  // namespace tv::test
