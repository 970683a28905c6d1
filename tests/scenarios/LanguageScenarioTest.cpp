/*
 * Starts the game under a given device locale and checks which language it settles on, through the
 * saved pref and the cash counter's text.
 */
#include <gtest/gtest.h>

#include "support/GameHarness.h"

namespace tv::test {
namespace {

TEST(LanguageScenario, AGermanDeviceGetsGermanShortlyAfterTheGarageStarts) {
    GameHarness game({}, "de_DE.UTF-8");
    ASSERT_EQ(game.Run("waitscene 1_garage"), "ok");
    EXPECT_EQ(game.Run("pref get language"), "none") << "chosen 0.3 s after the garage starts, not before";
    ASSERT_EQ(game.Run("seconds 0.4"), "ok");
    EXPECT_EQ(game.Run("pref get language"), "int 2");
    EXPECT_EQ(game.Run("seconds 1.5"), "ok");
    EXPECT_EQ(game.Run("text **/cashNumCounter"), "2.500") << "German groups thousands with a dot";
}

// The fallback is written to the pref as 0, so it no longer reads as "none".
TEST(LanguageScenario, AnUnknownDeviceLanguageFallsBackToTheDefault) {
    GameHarness game({}, "pt_BR");
    game.Run("waitscene 1_garage");
    game.Run("seconds 0.4");
    EXPECT_EQ(game.Run("pref get language"), "int 0");
}

}  // namespace
}  // namespace tv::test
