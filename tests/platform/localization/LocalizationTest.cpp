/*
 * Exercises text lookup from loading a tab-separated table to picking a language by index, falling
 * back to English or the key, and telling listeners about changes. Most cases share a fixture that
 * writes and loads a small three-language table, so indices 0, 1 and 2 mean en, fr and de there.
 * Cases that build their own Localization start from the built-in list of six languages. The last
 * group runs inside an engine, where Loc() returns the service and the default table arrives
 * through the AssetReader.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/assets/AssetReader.h"
#include "platform/localization/Localization.h"
#include "support/TestEngine.h"

namespace tv {
namespace {

class LocalizationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        path_ = dir_.path() / "ui.tsv";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before Load opens it.
        std::ofstream(path_) << "key\ten\tfr\tde\n"
                                "languageName\tEnglish\tFrançais\t\n"  // German name left to the built-in
                                "Settings\tSettings\tParamètres\tEinstellungen\n"
                                "Jump\tJump\t\tSprung\n";
        ASSERT_TRUE(loc_.Load(path_));
    }
    test::TempDir dir_;
    std::filesystem::path path_;
    Localization loc_;
};

TEST_F(LocalizationTest, LanguagesComeFromTheHeaderWithTheirOwnNames) {
    ASSERT_EQ(loc_.languages().size(), 3u);
    EXPECT_EQ(loc_.languages()[1].code, "fr");
    EXPECT_EQ(loc_.languages()[1].displayName, "Français");
    EXPECT_EQ(loc_.languages()[2].displayName, "Deutsch");
    EXPECT_EQ(loc_.IndexOfLanguage("de"), 2);
    EXPECT_EQ(loc_.IndexOfLanguage("pt"), -1);
}

TEST_F(LocalizationTest, GetFollowsTheSelectedLanguageAndFallsBackToEnglish) {
    EXPECT_EQ(loc_.selectedLanguage(), 0);
    EXPECT_EQ(loc_.Get("Settings"), "Settings");
    loc_.SetLanguage(1);
    EXPECT_EQ(loc_.selectedLanguageCode(), "fr");
    EXPECT_EQ(loc_.Get("Settings"), "Paramètres");
    EXPECT_EQ(loc_.Get("Jump"), "Jump");  // empty French cell
    loc_.SetLanguage(2);
    EXPECT_EQ(loc_.Get("Jump"), "Sprung");
}

TEST_F(LocalizationTest, MissingKeyShowsTheKeyWithOneErrorPerKey) {
    test::LogCapture log;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(loc_.Get("NoSuchKey"), "NoSuchKey");
    loc_.SetLanguage(1);
    EXPECT_EQ(loc_.Get("NoSuchKey"), "NoSuchKey");
    EXPECT_EQ(loc_.Get("Other"), "Other");
    // Five lookups missed, four of NoSuchKey and one of Other, yet two errors are expected: a key
    // is reported once, and changing the language does not make it report again.
    ASSERT_EQ(log.errorCount(), 2);
    EXPECT_TRUE(log.Contains("\"NoSuchKey\""));
    EXPECT_TRUE(log.Contains("\"Other\""));
}

TEST(Localization, WithoutATableKeysShowAndTheBuiltInLanguagesAreListed) {
    Localization loc;
    test::LogCapture log;
    EXPECT_FALSE(loc.isLoaded());
    EXPECT_EQ(loc.Get("Settings"), "Settings");
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_TRUE(log.Contains("no table loaded"));
    const char* names[] = {"English", "Français", "Deutsch", "Italiano", "Español", "Türkçe"};
    // Fatal on a mismatch, because the loop below indexes six entries.
    ASSERT_EQ(loc.languages().size(), 6u);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(loc.languages()[i].displayName, names[i]);
    EXPECT_EQ(loc.IndexOfLanguage("tr"), 5);
}

TEST_F(LocalizationTest, SetLanguageOutOfRangeClampsAndLogs) {
    // Valid indices are 0 to 2, so 7 and 3 both land on 2 and -1 lands on 0. The value 3 is the
    // first one past the end.
    const std::pair<int, int> cases[] = {{7, 2}, {-1, 0}, {3, 2}};
    for (auto [asked, got] : cases) {
        // Starting from 1 makes every clamped result a real change, and doing it before the
        // capture keeps this call out of the error count.
        loc_.SetLanguage(1);
        test::LogCapture log;
        loc_.SetLanguage(asked);
        EXPECT_EQ(loc_.selectedLanguage(), got) << asked;
        EXPECT_EQ(log.errorCount(), 1) << asked;
    }
}

TEST_F(LocalizationTest, ListenersHearChangesUntilRemoved) {
    std::vector<std::pair<char, int>> heard;
    auto a = loc_.AddLanguageListener([&](int i) { heard.push_back({'a', i}); });
    auto b = loc_.AddLanguageListener([&](int i) { heard.push_back({'b', i}); });
    EXPECT_NE(a, b);

    loc_.SetLanguage(2);
    loc_.SetLanguage(2);  // no change, no call
    EXPECT_TRUE(loc_.RemoveLanguageListener(a));
    EXPECT_FALSE(loc_.RemoveLanguageListener(a));
    loc_.SetLanguage(1);
    // The first change reaches a and then b, in the order they were added. After a is removed only
    // b hears the change to 1.
    EXPECT_EQ(heard, (std::vector<std::pair<char, int>>{{'a', 2}, {'b', 2}, {'b', 1}}));

    // A reload changes texts too: listeners refresh.
    heard.clear();
    ASSERT_TRUE(loc_.Load(path_));
    EXPECT_EQ(heard, (std::vector<std::pair<char, int>>{{'b', 1}}));
    EXPECT_EQ(loc_.selectedLanguage(), 1);
}

TEST_F(LocalizationTest, ListenerMayRemoveItselfAndOthersWhileBeingCalled) {
    int calls = 0;
    Localization::ListenerId second = 0;
    // Both ids are captured by reference and read only when the listener runs, by which time the
    // assignments to them are done.
    Localization::ListenerId first = loc_.AddLanguageListener([&](int) {
        ++calls;
        loc_.RemoveLanguageListener(first);
        loc_.RemoveLanguageListener(second);
        loc_.AddLanguageListener([&](int) { ++calls; });  // joins from the next change
    });
    second = loc_.AddLanguageListener([&](int) { ++calls; });
    loc_.SetLanguage(1);
    // One call in total: the first listener removed the second before its turn, and the listener
    // it added was not called for the change in progress. That added one is the single listener
    // left, and it makes the second call below.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(loc_.listenerCount(), 1u);
    loc_.SetLanguage(2);
    EXPECT_EQ(calls, 2);
}

TEST_F(LocalizationTest, ReloadWithFewerLanguagesResetsTheSelection) {
    loc_.SetLanguage(2);
    auto smaller = dir_.path() / "en.tsv";
    std::ofstream(smaller) << "key\ten\nSettings\tSettings\n";
    ASSERT_TRUE(loc_.Load(smaller));
    // Index 2 does not exist in a table with one language, so the selection drops to 0. The reload
    // in the listener test keeps its index because the table still has it.
    EXPECT_EQ(loc_.selectedLanguage(), 0);
    EXPECT_EQ(loc_.Get("Settings"), "Settings");
}

TEST_F(LocalizationTest, ToUpperFollowsTheSelectedLanguage) {
    Localization loc;  // built-in list: Turkish is index 5
    loc.SetLanguage(5);
    // Turkish upper-cases i to a dotted İ and English to I, so the same word shows which
    // language's rules were applied.
    EXPECT_EQ(loc.ToUpper("izin"), "İZİN");
    loc.SetLanguage(0);
    EXPECT_EQ(loc.ToUpper("izin"), "IZIN");
}

class LocalizationEngineTest : public test::EngineFixture {};

TEST_F(LocalizationEngineTest, LocIsOneServicePerEngine) {
    Localization& a = Loc();
    a.SetLanguage(3);
    EXPECT_EQ(&Loc(), &a);
    // Read through a new call to Loc(), so the language set through the first reference must live
    // in the one shared object.
    EXPECT_EQ(Loc().selectedLanguage(), 3);
}

// The default table is an asset: it comes through the reader, and a missing one names where it looked.
TEST_F(LocalizationEngineTest, TheDefaultTableIsReadThroughTheAssetReader) {
    // Rows are added before the source is moved into the reader, since this pointer is empty
    // afterwards.
    auto source = std::make_unique<MemoryAssetSource>();
    source->Add("localization/ui_table.tsv", "key\ten\tfr\nJump\tJump\tSaut\nbad line\n");
    engine().SetService(std::make_unique<AssetReader>(std::move(source)));
    test::LogCapture log;
    ASSERT_TRUE(Loc().LoadDefaultTable());
    Loc().SetLanguage(1);
    EXPECT_EQ(Loc().Get("Jump"), "Saut");
    EXPECT_TRUE(log.Contains("memory:localization/ui_table.tsv:3:")) << "a bad row names the table and line";
    EXPECT_EQ(Assets().opened().at(0).path, "localization/ui_table.tsv");

    // Replaces the reader with one whose source holds nothing, so the same path that loaded above
    // now fails.
    engine().SetService(std::make_unique<AssetReader>(std::make_unique<MemoryAssetSource>()));
    EXPECT_FALSE(Loc().LoadAsset("localization/ui_table.tsv"));
    EXPECT_TRUE(log.Contains("looked for memory:localization/ui_table.tsv"));
    EXPECT_EQ(Loc().Get("Jump"), "Saut") << "a failed load keeps the table it had";
}

}  // namespace
}  // namespace tv
