/*
 * Starts the game from its boot scene with console commands and checks the wallet and the
 * console's own replies. Balances are read both as stored prefs and as the text of the garage
 * counters. Where a test starts the game more than once over the same folder, each harness sits in
 * its own block, so one is destroyed before the next opens the stored data.
 */
#include <gtest/gtest.h>

#include "support/GameHarness.h"

namespace tv::test {
namespace {

TEST(BootScenario, FreshStartReachesTheGarageWithTheStartingWallet) {
    GameHarness game;
    EXPECT_EQ(game.Run("scene"), "0_boot 0");
    EXPECT_EQ(game.Run("frames 2"), "ok");
    EXPECT_EQ(game.Run("scene"), "0_boot 0") << "still booting before 0.05 s";
    EXPECT_EQ(game.Run("waitscene 1_garage 2"), "ok");
    EXPECT_EQ(game.Run("pref get cashAmount"), "int 2500");
    EXPECT_EQ(game.Run("pref get diamondAmount"), "int 20");
    EXPECT_EQ(game.Run("seconds 1.5"), "ok");
    EXPECT_EQ(game.Run("text **/cashNumCounter"), "2,500");
    EXPECT_EQ(game.Run("text **/diamondNumCounter"), "20");
}

TEST(BootScenario, StoredBalancesSurviveARestartAndCashAloneResetsBoth) {
    TempDir dir;
    {
        GameHarness game(dir.path().string());
        game.Run("waitscene 1_garage");
        EXPECT_EQ(game.Run("pref set int cashAmount 900"), "ok");
        EXPECT_EQ(game.Run("pref set int diamondAmount 7"), "ok");
    }
    {
        GameHarness game(dir.path().string());
        game.Run("waitscene 1_garage");
        game.Run("seconds 1.5");
        EXPECT_EQ(game.Run("text **/cashNumCounter"), "900");
        EXPECT_EQ(game.Run("text **/diamondNumCounter"), "7");
        // Only the cash key goes, while diamonds still hold 7. The next start takes the missing
        // cash for a new wallet, so it restores 2500 and also overwrites the 7 with 20.
        EXPECT_EQ(game.Run("pref del cashAmount"), "ok");
    }
    {
        GameHarness game(dir.path().string());
        game.Run("waitscene 1_garage");
        EXPECT_EQ(game.Run("pref get cashAmount"), "int 2500");
        EXPECT_EQ(game.Run("pref get diamondAmount"), "int 20");
    }
}

TEST(BootScenario, ConsoleReportsErrorsOnOneLineAndGoesOn) {
    GameHarness game;
    EXPECT_EQ(game.Run("nonsense"), "error: unknown command 'nonsense' (try 'help')");
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // that leaves the rest of the message free.
    EXPECT_EQ(game.Run("frames -3").rfind("error:", 0), 0u);
    EXPECT_EQ(game.Run("text **/noSuchThing"), "error: no object at '**/noSuchThing'");
    EXPECT_EQ(game.Run("pref set int x notanumber").rfind("error:", 0), 0u);
    EXPECT_EQ(game.Run("load nowhere"), "error: no scene named 'nowhere'");
    // The two blanks before the value are dropped, while the one inside it is kept.
    EXPECT_EQ(game.Run("pref set string plate  two words"), "ok");
    EXPECT_EQ(game.Run("pref get plate"), "string two words");
    EXPECT_EQ(game.Run("pref get never"), "none");
    EXPECT_EQ(game.Run("echo still here"), "still here");
}

}  // namespace
}  // namespace tv::test
