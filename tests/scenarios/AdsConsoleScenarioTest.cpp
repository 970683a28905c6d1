/*
 * Plays a refusal of the advert consent form through console commands in the garage and reads the
 * outcome from the replies. One game carries its state from step to step, so the order matters:
 * the form has to be up before it can be answered, and the bank is opened only after the refusal
 * has been confirmed.
 */
#include <gtest/gtest.h>

#include "support/GameHarness.h"

namespace tv {
namespace {

bool Has(const std::string& line, const std::string& part) {
    return line.find(part) != std::string::npos;
}

// The console's view of the service in the real garage: a refusal keeps every advert unrequested.
TEST(AdsConsoleScenarioTest, ARefusalOnTheConsentFormKeepsEveryAdvertUnrequested) {
    test::GameHarness game({}, "en_US", true);
    ASSERT_EQ(game.Run("waitscene 1_garage 30"), "ok");
    EXPECT_EQ(game.Run("ads finish"), "error: no advert on screen");
    EXPECT_EQ(game.Run("ads consent yes"), "error: no consent form on screen");
    // The same kind of answer failed just above because the form was not up yet, hence the wait.
    game.Run("seconds 3");
    const std::string asked = game.Run("ads");
    EXPECT_TRUE(Has(asked, "consent 2 (adverts not allowed)")) << asked;
    // A malformed answer leaves the form open: the valid one that follows is still accepted.
    EXPECT_EQ(game.Run("ads consent maybe"), "error: usage: ads consent yes|no");
    ASSERT_EQ(game.Run("ads consent no"), "ok");
    game.Run("seconds 4");
    const std::string refused = game.Run("ads");
    EXPECT_TRUE(Has(refused, "consent 3 (adverts not allowed)")) << refused;
    EXPECT_TRUE(Has(refused, "interstitial waiting for consent, rewarded waiting for consent")) << refused;
    EXPECT_TRUE(Has(refused, "interstitial: none loaded; rewarded: none loaded")) << refused;
    ASSERT_EQ(game.Run("click **/BankOpenScreen"), "ok");
    game.Run("seconds 1");
    ASSERT_EQ(game.Run("click **/ShopCashVideoAdsShow"), "ok");
    EXPECT_EQ(game.Run("ads close"), "error: no advert on screen") << "no advert was ever requested";
}

}  // namespace
}  // namespace tv
