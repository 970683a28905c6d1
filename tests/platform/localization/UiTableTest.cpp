// The shipped table: every key the game's screens use is present and translated in every language.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "platform/localization/Localization.h"
#include "platform/localization/StringTable.h"
#include "support/TestEngine.h"

namespace tv {
namespace {

// Keys looked up by the game's code; dropping one from the table makes a screen show a raw key.
const char* const kGameKeys[] = {
    // garage
    "HeaderGaraj",
    "Upragade",
    "Settings",
    "Customization",
    "Locked",
    "Engine",
    "Turbo",
    "Required",
    "inputNumberPlateText",
    // customization pop-ups
    "CamberPositive",
    "CamberNegative",
    "ColorPositive",
    "ColorNegative",
    "StickerPositive",
    "StickerNegative",
    "HologramPositive",
    "HologramNegative",
    "CamouflagePositive",
    "CamouflageNegative",
    "ProCamouflagePositive",
    "ProCamouflageNegative",
    "numberPlatePositive",
    "numberPlateNegative",
    "WheelPositive",
    "WheelNegative",
    // drive scoring
    "Diamond",
    "BestJump",
    "BestDrift",
    "Jump",
    "Good",
    "Perfect",
    "Superb",
    "Wonderful",
    "Legendary",
    "Incredible",
    // pause menu
    "Gradual",
    "pauseGarage",
    // missions
    "driftGameName",
    "timeRaceGameName",
    "smashGameName",
    "carrierGameName",
    "attentionTextSet",
    "attentionTextTake",
    // speed and jump cameras
    "SpeedCam",
    "JumpCam",
    "Cptrspeed",
    "Cptrjump",
    "RqiredSpeed",
    "RqiredJump",
    "Goodjob",
    "Toslow",
    "GoodjobJump",
    "FailedJump",
    // shared
    "languageName",
    "loading",
    "fps",
};

// Loads the shipped table before each test and requires an error-free log, so a single bad row
// already fails every test of this fixture, whatever that test checks.
class UiTable : public ::testing::Test {
  protected:
    void SetUp() override {
        // Lives only as long as SetUp, so it sees the messages of the load and none from the test
        // body.
        test::LogCapture log;
        ASSERT_TRUE(loc_.LoadDefaultTable()) << Localization::DefaultTablePath();
        EXPECT_EQ(log.errorCount(), 0) << (log.errorCount() ? log.errors()[0] : "");
    }
    Localization loc_;
};

TEST_F(UiTable, ListsTheSixLanguagesInTheSavedIndexOrder) {
    // The order counts as much as the names. SetLanguage takes a position, so swapping two columns
    // in the table would make an index kept from earlier pick another language: 2 has to stay
    // German.
    const std::pair<const char*, const char*> expected[] = {{"en", "English"}, {"fr", "Français"},
                                                            {"de", "Deutsch"}, {"it", "Italiano"},
                                                            {"es", "Español"}, {"tr", "Türkçe"}};
    ASSERT_EQ(loc_.languages().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(loc_.languages()[i].code, expected[i].first);
        EXPECT_EQ(loc_.languages()[i].displayName, expected[i].second);
    }
}

TEST_F(UiTable, HasEveryGameKey) {
    // Asks Has rather than Get, because Get answers a missing key with the key itself.
    for (const char* key : kGameKeys) EXPECT_TRUE(loc_.Has(key)) << key;
}

TEST(UiTableFile, EveryCellIsFilledWithTheEnglishTagsAndLineBreaks) {
    // Read the raw cells: Localization would hide an empty cell behind its English fallback.
    std::ifstream in(Localization::DefaultTablePath(), std::ios::binary);
    // Binary mode keeps any carriage return, so the check on the cells can see it. The extra
    // parentheses around the first iterator stop the line from being read as a function
    // declaration.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<StringTableIssue> issues;
    auto table = StringTable::Parse(text, issues);
    ASSERT_TRUE(table);
    EXPECT_TRUE(issues.empty());
    // Fatal, because the loops below use the language indices 0 to 5.
    ASSERT_EQ(table->languageCodes().size(), 6u);

    // Rich-text tags and line breaks shape the layout, so a translation keeps the English ones.
    auto shape = [](const std::string& cell) {
        // Collects the tags in order and then adds one newline for each line break, dropping the
        // words. "<b>Hi</b>\nyou" gives "<b></b>" and one newline. A translation must match in
        // tags, their order and the number of breaks, but a break may sit elsewhere in the text.
        std::string out;
        for (std::size_t open = cell.find('<'); open != std::string::npos; open = cell.find('<', open + 1)) {
            std::size_t close = cell.find('>', open);
            // A < with no > after it adds nothing, so a plain less-than sign late in a cell does
            // not count as a tag.
            if (close != std::string::npos) out += cell.substr(open, close - open + 1);
        }
        return out + std::string(static_cast<std::size_t>(std::count(cell.begin(), cell.end(), '\n')), '\n');
    };
    for (const auto& key : table->keys()) {
        // Dereferenced without a null check, since the key comes from keys() and column 0 exists.
        const std::string& english = *table->Find(key, 0);
        // Starts at English too, so that its own cells get the empty and tab checks. Its shape
        // comparison is then with itself.
        for (std::size_t lang = 0; lang < 6; ++lang) {
            const std::string& cell = *table->Find(key, lang);
            const std::string& code = table->languageCodes()[lang];
            EXPECT_FALSE(cell.empty()) << key << " " << code;
            // Tabs separate the columns, but an escaped \t in a cell is decoded to a real tab, so
            // a parsed cell can still hold one.
            EXPECT_EQ(cell.find_first_of("\t\r"), std::string::npos) << key << " " << code;
            EXPECT_EQ(shape(cell), shape(english)) << key << " " << code;
        }
    }
}

TEST_F(UiTable, ShowsAFewKnownTranslations) {
    // The number is the language index: 2 is German, 4 Spanish and 5 Turkish. The trailer row also
    // shows that a line break reaches the caller as a real newline.
    const std::tuple<const char*, int, const char*> cases[] = {
        {"pauseGarage", 0, "Garage"},
        {"loading", 0, "Loading..."},
        {"fps", 0, "FPS"},
        {"Settings", 2, "Einstellungen"},
        {"Good", 4, "¡Buen"},
        {"languageName", 5, "Türkçe"},
        {"attentionTextTake", 0, "The trailer came loose!\nHitch it again!"},
    };
    for (const auto& [key, lang, text] : cases) {
        // The selection carries over from row to row, so each row sets its own.
        loc_.SetLanguage(lang);
        EXPECT_EQ(loc_.Get(key), text) << key;
    }
}

}  // namespace
}  // namespace tv
