// Every caption of the garage and of the drive scene's HUD and pause menu, in every language and at the
// window sizes players use: each active label's text lies inside its rect and no line ends inside a word.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/localization/Localization.h"
#include "platform/ui/Ui.h"
#include "session/GameSession.h"
#include "support/GameHarness.h"

namespace tv::test {
namespace {

// Text may stick out this far on each side before it counts as a fault, which absorbs rounding in
// the layout.
constexpr float kSlack = 0.5f;  // canvas units

// Walks up the parents and puts each name in front, so the result reads from the root down to the
// object and a fault can be found in the scene.
std::string PathOf(GameObject& g) {
    std::string path = g.name();
    for (Transform* t = g.transform().parent(); t; t = t->parent())
        path = t->gameObject().name() + "/" + path;
    return path;
}

// Splits at whitespace, so line breaks and runs of blanks make no difference, and empty text gives
// an empty list.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// The words a label shows, as laid out: a line that ends after a hyphen runs on into the next one.
std::vector<std::string> LaidOutWords(const ui::TextLayoutResult& r) {
    std::string joined;
    for (const ui::TextLine& line : r.lines) {
        joined += line.text;
        // The added blank is what exposes a split. If "Upgrade" is laid out as "Upgr" and "ade",
        // the result is two words where the caption has one. A line ending in a hyphen gets no
        // blank, so "Test-" and "Drive" join to "Test-Drive" and match the source.
        if (line.text.empty() || line.text.back() != '-') joined += ' ';
    }
    return Words(joined);
}

// With rich text on, the runs are joined without their markup, because the laid-out lines are
// compared with what the player sees and not with the tags.
std::string PlainText(const ui::Label& label) {
    std::string plain;
    if (!label.richText) return label.text();
    for (const ui::TextRun& run : ui::ParseRichText(label.text(), label.bold)) plain += run.text;
    return plain;
}

// The parameter is the language code the game is started in, so each language gets a fresh game
// and its own list of faults.
class CaptionFit : public ::testing::TestWithParam<const char*> {
  protected:
    // Checks every active label at each screen size; returns one line per fault.
    void Check(const std::string& screen) {
        Engine& engine = game.session().engine();
        ui::UiSystem& ui = ui::UiSystem::Get();
        const glm::vec2 before = ui.screenSize();
        for (glm::vec2 size : {glm::vec2(1280, 720), glm::vec2(2400, 1080), glm::vec2(800, 600)}) {
            // Layout has to run again after each size change, otherwise the rects read below would
            // still belong to the previous size.
            ui.SetScreenSize(size);
            ui.Layout();
            engine.ForEachObject([&](GameObject& g) {
                auto* label = g.GetComponent<ui::Label>();
                // Objects waiting to be destroyed can still be visited here, so they are skipped
                // along with hidden labels.
                if (!label || !label->isActiveAndEnabled() || g.isDestroyQueued()) return;
                if (!g.GetComponentInParent<ui::Canvas>() || PlainText(*label).empty()) return;
                ++checked;
                const ui::Rect rect = ui::RectOf(*label).rect();
                const ui::TextLayoutResult& r = label->LayoutIn(rect);
                std::string where = std::string(GetParam()) + " " + screen + " " +
                                    std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)) + " " +
                                    PathOf(g) + " \"" + label->text() + "\": ";
                // Comparing whole word lists also catches words that were dropped from the layout,
                // not just those cut in two.
                if (LaidOutWords(r) != Words(PlainText(*label))) faults.push_back(where + "a word is split");
                for (const ui::TextLine& line : r.lines) {
                    if (line.width <= 0.0f) continue;
                    // Vertical positions grow upwards: a line's top is its baseline plus the
                    // ascent, and its bottom the baseline minus the descent.
                    bool inside = line.left >= rect.min.x - kSlack &&
                                  line.left + line.width <= rect.max().x + kSlack &&
                                  line.baselineY + line.ascent <= rect.max().y + kSlack &&
                                  line.baselineY - line.descent >= rect.min.y - kSlack;
                    if (!inside) {
                        faults.push_back(where + "\"" + line.text + "\" leaves its rect " +
                                         std::to_string(rect.size.x) + "x" + std::to_string(rect.size.y) +
                                         " at size " + std::to_string(r.fontSize));
                        // One overflowing line is enough to report a label at this size.
                        break;
                    }
                }
            });
        }
        // The size from before is restored and laid out again, so the clicks that follow act on
        // the screen the game was using.
        ui.SetScreenSize(before);
        ui.Layout();
    }
    void Click(const std::string& path) {
        // A failed ASSERT leaves only this helper. The test itself goes on, so later screens are
        // still tried after a missing button.
        ASSERT_EQ(game.Run("click " + path), "ok") << path;
        game.Run("seconds 0.6");  // past the opening tweens
    }
    void Visit(const std::string& open, const std::string& screen, const std::string& close) {
        Click(open);
        Check(screen);
        Click(close);
    }

    GameHarness game{{}, GetParam()};
    std::vector<std::string> faults;
    // Counts each label once per screen and size, so a label seen at all three sizes on one screen
    // adds 3.
    int checked = 0;
};

TEST_P(CaptionFit, EveryCaptionFitsItsWidgetWithoutSplittingAWord) {
    ASSERT_EQ(game.Run("waitscene 1_garage"), "ok");
    game.Run("seconds 1.5");
    Check("home");
    Visit("**/OpenUpGrade", "upgrade", "**/backButton");
    Visit("**/OpenCustomizeMenu", "customize", "**/backButton");
    Visit("**/settingsButton", "settings", "**/backButton");
    Visit("**/playButton", "mode", "**/CloseModeScreen");
    Click("**/NextVehicle");
    Check("locked car");
    Visit("**/OpenTestConfirmation", "test drive", "**/CloseTestConfirmation");
    Click("**/BuyCar");  // the bank when the car costs more than the wallet holds
    Check("buy or bank");
    // Which of the two screens opened depends on the car's price, so the close button is chosen by
    // asking whether the confirmation is showing.
    Click(game.Run("active **/confirmationMenu") == "true" ? "**/CloseConfirmation" : "**/BankScreenClose");

    ASSERT_EQ(game.Run("load 2NormalFreeSorunsuzFinish"), "ok");
    game.Run("seconds 1");
    Check("drive hud");
    if (game.Run("exists **/GamePausedOpen") == "true") {
        Click("**/GamePausedOpen");
        Check("pause");
    } else {
        ADD_FAILURE() << "the drive scene has no pause button";
    }

    // Guards against an empty pass: if the labels were not found, there would be no faults either.
    EXPECT_GT(checked, 100);
    std::string all;
    // The message lists at most 60 faults, while the count in front of it gives the full number.
    for (std::size_t i = 0; i < faults.size() && i < 60; ++i) all += faults[i] + "\n";
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << all;
}

// The test name takes the first two letters, so "en_US" runs as "en". GoogleTest needs these names
// to be unique and without symbols, so a second code for the same language would need a longer
// name.
INSTANTIATE_TEST_SUITE_P(Languages, CaptionFit,
                         ::testing::Values("en_US", "fr_FR", "de_DE", "it_IT", "es_ES", "tr_TR"),
                         [](const auto& info) { return std::string(info.param).substr(0, 2); });

}  // namespace
}  // namespace tv::test
