/*
 * Checks the reminder set off when the window loses focus, by sending focus changes through the
 * console. One test runs two games in turn on the same data folder and follows the stored
 * notiCount; the other reads the notification list after a focus loss.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/GameHarness.h"

namespace tv::test {
namespace {

// The boot scene's reminder outlives the load of the garage and hears the window's focus.
TEST(ReminderScenario, TheFirstFocusLossOfARunCountsOnceAndTheNextRunCountsAgain) {
    // Declared outside the block so that the folder outlives the first game and the second finds
    // its prefs.
    TempDir dir;
    {
        GameHarness game(dir.path().string());
        EXPECT_EQ(game.Run("waitscene 1_garage 30"), "ok");
        EXPECT_EQ(game.Run("focus gained"), "ok");
        EXPECT_EQ(game.Run("pref get notiCount"), "none");
        EXPECT_EQ(game.Run("focus lost"), "ok");
        EXPECT_EQ(game.Run("focus gained"), "ok");
        // A second loss in the same run adds nothing, so the count stays 1.
        EXPECT_EQ(game.Run("focus lost"), "ok");
        EXPECT_EQ(game.Run("pref get notiCount"), "int 1");
        EXPECT_EQ(game.Run("focus away"), "error: focus takes 'lost' or 'gained'");
    }
    GameHarness game(dir.path().string());
    game.Run("waitscene 1_garage 30");
    game.Run("focus lost");
    EXPECT_EQ(game.Run("pref get notiCount"), "int 2");
}

TEST(ReminderScenario, TheDesktopServiceListsTheScheduledReminder) {
    GameHarness game({}, "en_US", true);
    game.Run("waitscene 1_garage 30");
    EXPECT_EQ(game.Run("notifications"), "none");
    game.Run("focus lost");
    const std::string listed = game.Run("notifications");
    EXPECT_THAT(listed, ::testing::MatchesRegex("bildirim1 [0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2} .+"));
    // The .+ above may also match a line break, so a second line needs its own check.
    EXPECT_EQ(listed.find('\n'), std::string::npos) << "one reminder, one line";
}

}  // namespace
}  // namespace tv::test
