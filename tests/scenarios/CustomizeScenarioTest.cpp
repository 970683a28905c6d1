// The customize screens through the whole game, as a player taps them: every editor left with back puts
// the saved look back, and a purchase made on the screens is paid, saved and shown again after a restart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/GameHarness.h"

namespace tv::test {
namespace {

class CustomizeScenario : public ::testing::Test {
  protected:
    // GoogleTest skips the test body if an ASSERT fails here, so no test runs against a garage
    // that never loaded.
    void SetUp() override {
        ASSERT_EQ(game.Run("waitscene 1_garage 30"), "ok");
        game.Run("seconds 1");
    }
    void Click(const std::string& path) {
        ASSERT_EQ(game.Run("click " + path), "ok") << path;
        game.Run("frames 20");
    }
    void Back() {
        Click("**/backButton");
        game.Run("seconds 0.5");
    }
    GameHarness game;
};

struct EditorVisit {
    const char* name;
    std::vector<std::string> open;  // buttons from the main panel
    std::vector<std::string> change;
    int backs;  // back presses that lead to the main panel again
};

TEST_F(CustomizeScenario, LeavingEveryEditorWithBackPutsTheSavedLookBack) {
    const std::vector<EditorVisit> visits = {
        {"rims", {"OpenCustomizeRimsEdit"}, {"wheelNextButton", "wheelNextButton"}, 1},
        {"window tint", {"OpenCustomizeGlassTintEdit"}, {"Saturation Value"}, 1},
        {"suspension", {"OpenCustomizeSuspansionEdit"}, {"frontCamberSlider", "rearSuspansionSlider"}, 1},
        {"body paint", {"OpenPaintMenu", "OpenCarPaint"}, {"Saturation Value", "carBodyColorSlider"}, 2},
        {"pro camouflage", {"OpenPaintMenu", "OpenCarProCamouflagePaint"}, {"proCamouflageGridCell5"}, 2},
        {"rim camouflage", {"OpenPaintMenu", "OpenCarProWheelPaint"}, {"proWheelCamouflageGridCell4"}, 2},
        {"rim colour", {"OpenPaintMenu", "OpenCarWheelColorPaint"}, {"Saturation Value"}, 2},
        {"sticker", {"OpenDecalsMenu", "OpenCarStickerPaint"}, {"nextStickerButton", "nextStickerButton"}, 2},
        {"hologram", {"OpenDecalsMenu", "OpenCarHologramPaint"}, {"hologramGridCell2"}, 2},
        {"camouflage", {"OpenDecalsMenu", "OpenCarCamouflagePaint"}, {"camouflageGridCell5"}, 2},
    };
    Click("**/OpenCustomizeMenu");
    game.Run("seconds 0.5");
    // The reply describes the car's look as text. Comparing it whole means a preview left behind
    // in any part it lists shows up, whichever editor caused it.
    const std::string saved = game.Run("look");
    ASSERT_NE(saved.find("paint="), std::string::npos) << saved;
    // The visits share one game and one saved look, so a preview that survives its editor can also
    // make later visits fail.
    for (const EditorVisit& v : visits) {
        SCOPED_TRACE(v.name);
        for (const std::string& b : v.open) {
            Click("**/" + b);
            game.Run("seconds 0.5");
        }
        for (const std::string& c : v.change) Click("**/" + c);
        // Without this check the next comparison could pass for an editor whose controls changed
        // nothing.
        EXPECT_NE(game.Run("look"), saved) << "the editor previews on the car";
        for (int i = 0; i < v.backs; ++i) Back();
        EXPECT_EQ(game.Run("look"), saved);
        EXPECT_EQ(game.Run("active **/customizeMainPanel"), "true");
    }
}

TEST(CustomizeScenarioRestart, APurchaseOnTheScreensIsPaidSavedAndBackAfterARestart) {
    // The folder and the remembered look are declared outside the block, so both outlive the first
    // game and are there for the second.
    TempDir folder;
    std::string bought;
    {
        GameHarness game(folder.path().string());
        ASSERT_EQ(game.Run("waitscene 1_garage 30"), "ok");
        game.Run("seconds 1");
        auto click = [&](const std::string& path) {
            ASSERT_EQ(game.Run("click **/" + path), "ok") << path;
            game.Run("seconds 0.5");
        };
        click("OpenCustomizeMenu");
        click("OpenDecalsMenu");
        click("OpenCarCamouflagePaint");
        click("camouflageGridCell5");
        // Picking the cell is only a preview: the cash is untouched until the purchase is
        // confirmed.
        ASSERT_EQ(game.Run("pref get cashAmount"), "int 2500");
        click("carCmfButton");
        ASSERT_EQ(game.Run("active **/confirmationMenu"), "true");
        click("YesConfirmButton");
        EXPECT_EQ(game.Run("pref get VELKAcamouflageIndex"), "int 5");
        // The wallet held 2500 before the purchase and holds 0 after it, so this also covers the
        // edge where the price equals the balance.
        EXPECT_EQ(game.Run("pref get cashAmount"), "int 0") << "exactly the price leaves nothing";
        // Taken after the purchase, so it is the bought look, not the preview, that the restarted
        // game has to match.
        bought = game.Run("look");
        EXPECT_NE(bought.find("camouflage=5"), std::string::npos) << bought;
    }
    // The first game has been destroyed by now, so whatever this one shows was read back from the
    // folder.
    GameHarness restarted(folder.path().string());
    ASSERT_EQ(restarted.Run("waitscene 1_garage 30"), "ok");
    restarted.Run("seconds 1");
    EXPECT_EQ(restarted.Run("look"), bought);
}

}  // namespace
}  // namespace tv::test
