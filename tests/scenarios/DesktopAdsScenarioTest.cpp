/*
 * Checks when the desktop adverts and the consent form appear, and when a rewarded promotion pays.
 * One test calls the option parser directly. The others drive a whole game through console
 * commands and judge it by the text replies, such as a screen's state or a stored preference. The
 * last test runs two games in turn on one directory, so the second starts from what the first
 * saved.
 */
#include <gtest/gtest.h>

#include "session/Options.h"
#include "support/GameHarness.h"

namespace tv {
namespace {

using test::GameHarness;

TEST(DesktopAdsOptionTest, AWindowGetsTheDesktopAdvertsUnlessTheOptionSaysOtherwise) {
    EXPECT_EQ(ParseOptions({}).options.ads, AdsMode::Desktop);
    EXPECT_EQ(ParseOptions({"--headless"}).options.ads, AdsMode::None);
    // The headless default of no adverts gives way to an explicit --ads value.
    EXPECT_EQ(ParseOptions({"--headless", "--ads", "desktop"}).options.ads, AdsMode::Desktop);
    EXPECT_EQ(ParseOptions({"--ads", "none"}).options.ads, AdsMode::None);
    EXPECT_EQ(Options{}.ads, AdsMode::Default);  // in-process runs ask for them explicitly
    EXPECT_EQ(ParseOptions({"--ads", "mobile"}).error, "--ads takes desktop or none, not 'mobile'");
    EXPECT_EQ(ParseOptions({"--ads"}).error, "--ads needs a value");
}

TEST(DesktopAdsScenarioTest, AHeadlessRunAsksNothingUnlessTheDesktopServicesAreAskedFor) {
    GameHarness plain;
    ASSERT_EQ(plain.Run("waitscene 1_garage 30"), "ok");
    // The same three seconds after which the first-start test below finds the form open, so its
    // absence here is not a matter of looking too early.
    plain.Run("seconds 3");
    EXPECT_EQ(plain.Run("exists ConsentForm"), "false");
}

TEST(DesktopAdsScenarioTest, TheConsentFormComesOnFirstStartOnlyAndARewardedPromotionPaysOnlyAtItsEnd) {
    test::TempDir dir;
    {
        // The inner block ends this game before the second one opens the same directory.
        GameHarness game(dir.path().string(), "en_US", true);
        ASSERT_EQ(game.Run("waitscene 1_garage 30"), "ok");
        game.Run("seconds 3");
        ASSERT_EQ(game.Run("active ConsentForm"), "true");
        EXPECT_EQ(game.Run("text ConsentForm/SafeArea/Panel/Consent/Text"), "CONSENT");
        EXPECT_EQ(game.Run("click ConsentForm/SafeArea/Panel/Consent"), "ok");
        game.Run("seconds 1");
        EXPECT_EQ(game.Run("exists ConsentForm"), "false");
        EXPECT_EQ(game.Run("pref get adConsent"), "int 1");

        const std::string cash = game.Run("pref get cashAmount");
        ASSERT_EQ(game.Run("click **/BankOpenScreen"), "ok");
        game.Run("seconds 1");
        // Closed as soon as its close control appears: nothing is paid.
        ASSERT_EQ(game.Run("click **/ShopCashVideoAdsShow"), "ok");
        ASSERT_EQ(game.Run("active **/DesktopRewardedAd"), "true");
        EXPECT_EQ(game.Run("click **/CloseButton"), "error: 'CloseButton' is inactive");
        // rfind with position 0 is a prefix test: a reply that starts with "ok" gives 0, and any
        // other reply passes.
        EXPECT_NE(game.Run("click **/BankOpenScreen").rfind("ok", 0), 0u);  // the promotion covers the garage
        game.Run("seconds 5");
        EXPECT_EQ(game.Run("click **/CloseButton"), "ok");
        game.Run("seconds 2");
        EXPECT_EQ(game.Run("exists **/DesktopRewardedAd"), "false");
        EXPECT_EQ(game.Run("pref get cashAmount"), cash);
        // Watched to its end: paid once.
        ASSERT_EQ(game.Run("click **/ShopCashVideoAdsShow"), "ok");
        // No click on the close control this time; the promotion has to run out and remove itself.
        game.Run("seconds 16");
        EXPECT_EQ(game.Run("exists **/DesktopRewardedAd"), "false");
        // Replies carry the type first, so four characters are cut off: "int 2500" gives 2500, and
        // the expected reply is then "int 5000".
        const int before = std::stoi(cash.substr(4));
        EXPECT_EQ(game.Run("pref get cashAmount"), "int " + std::to_string(before + 2500));
    }
    GameHarness again(dir.path().string(), "en_US", true);
    ASSERT_EQ(again.Run("waitscene 1_garage 30"), "ok");
    again.Run("seconds 3");
    EXPECT_EQ(again.Run("exists ConsentForm"), "false");
}

}  // namespace
}  // namespace tv
