/*
 * Opens the unit dropdown in the garage settings and addresses its items through several console
 * commands, each of which has to take a path with spaces whole. The list's objects are looked up
 * while it is open, since the click on an item closes it. The last checks tell a missing path from
 * one that matches nothing.
 */
#include <gtest/gtest.h>

#include "support/GameHarness.h"

namespace tv::test {
namespace {

// Dropdown items are named "Item 0", "Item 1": a path is the rest of the line, spaces and all.
TEST(ConsolePathScenario, PathsWithSpacesReachDropdownItems) {
    GameHarness game;
    ASSERT_EQ(game.Run("waitscene 1_garage"), "ok");
    ASSERT_EQ(game.Run("click **/settingsButton"), "ok");
    game.Run("seconds 0.6");
    ASSERT_EQ(game.Run("click **/unitDropdown"), "ok");
    game.Run("seconds 0.3");
    EXPECT_EQ(game.Run("exists **/Dropdown List/Panel/List/Viewport/Content/Item 1"), "true");
    EXPECT_EQ(game.Run("active **/Dropdown List/Panel/List/Viewport/Content/Item 1  "), "true")
        << "trailing blanks are dropped";
    EXPECT_EQ(game.Run("text **/Dropdown List/Panel/List/Viewport/Content/Item 1"), "mph");
    EXPECT_NE(game.Run("tree **/Dropdown List").find("Item 1"), std::string::npos);
    EXPECT_EQ(game.Run("click **/Dropdown List/Panel/List/Viewport/Content/Item 1"), "ok");
    game.Run("seconds 0.3");
    EXPECT_EQ(game.Run("exists **/Dropdown List"), "false") << "choosing an item closes the list";
    // The dropdown's own text now shows the chosen item, which proves the click reached it.
    EXPECT_EQ(game.Run("text **/unitDropdown"), "mph");
    EXPECT_EQ(game.Run("click"), "error: usage: click PATH");
    EXPECT_EQ(game.Run("click **/No Such Thing"), "error: no object at '**/No Such Thing'");
}

}  // namespace
}  // namespace tv::test
