/*
 * Covers the table format at two levels. Parse and FindInvalidUtf8 run directly on strings in
 * memory, which shows the decoded cells and the offset of bad bytes. Then whole files go through
 * Localization, which shows what is logged and what stays usable. A bad row costs only that row,
 * while an unusable file gives one error and leaves the earlier table in place.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/localization/Localization.h"
#include "platform/localization/StringTable.h"
#include "support/TestEngine.h"

namespace tv {
namespace {

// Binary mode writes the bytes as given, so no platform turns \n into \r\n and each test controls
// its own line endings. The file is closed before the path is returned.
std::filesystem::path WriteFile(const test::TempDir& dir, const std::string& name, const std::string& text) {
    auto path = dir.path() / name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

TEST(StringTable, ParsesCellsEscapesAndKeepsRichText) {
    // BOM, CRLF, comments and blank lines are what a spreadsheet export or a hand edit leaves behind.
    std::string text =
        "\xEF\xBB\xBF# comment\r\n"
        "key\ten\tde\r\n"
        "\r\n"
        "title\t<color=#ff0000>Hot</color>\t<color=#ff0000>Heiß</color>\r\n"
        "lines\tone\\ntwo\\\\n\teins\\tzwei \\x\r\n"
        "partial\tOnly English\t\n";
    std::vector<StringTableIssue> issues;
    auto table = StringTable::Parse(text, issues);
    // Fatal, because the checks below dereference the table.
    ASSERT_TRUE(table);
    EXPECT_TRUE(issues.empty());
    EXPECT_EQ(table->languageCodes(), (std::vector<std::string>{"en", "de"}));
    EXPECT_EQ(table->keys(), (std::vector<std::string>{"title", "lines", "partial"}));
    // The second argument counts languages, not file columns: the key column is left out, so 1 is
    // de.
    EXPECT_EQ(*table->Find("title", 1), "<color=#ff0000>Heiß</color>");
    EXPECT_EQ(*table->Find("lines", 0), "one\ntwo\\n");  // "\\n" is a backslash and an n
    // \t in a cell becomes a real tab, while \x is no known escape and keeps its backslash.
    EXPECT_EQ(*table->Find("lines", 1), "eins\tzwei \\x");
    // An empty cell of a known key is found as an empty string. A language index past the end or
    // an unknown key gives null, so a caller can tell the cases apart.
    EXPECT_EQ(*table->Find("partial", 1), "");
    EXPECT_EQ(table->Find("partial", 2), nullptr);
    EXPECT_EQ(table->Find("absent", 0), nullptr);
}

TEST(StringTable, Utf8Validation) {
    struct Case {
        const char* text;
        std::size_t bad;
    };
    // The expected offset is where the broken sequence starts, not where it breaks off: "ok" plus
    // two bytes of a euro sign gives 2, not 4. For valid text it is npos.
    const Case cases[] = {
        {"Türkçe İ €  😀", std::string_view::npos},
        {"ab\x80", 2},            // stray continuation
        {"\xC3", 0},              // truncated
        {"\xC0\xAF", 0},          // overlong '/'
        {"x\xE0\x80\xAF", 1},     // overlong three-byte
        {"\xED\xA0\x80", 0},      // surrogate
        {"\xF4\x90\x80\x80", 0},  // past U+10FFFF
        {"ok\xE2\x82", 2},        // truncated euro sign
    };
    for (const auto& c : cases) EXPECT_EQ(StringTable::FindInvalidUtf8(c.text), c.bad) << c.text;
}

TEST(StringTableLoad, BadRowsAreSkippedAndReportedWithPathAndLine) {
    test::TempDir dir;
    auto path = WriteFile(dir, "table.tsv",
                          "key\ten\tfr\n"             // 1
                          "good\tGood\tBon\n"         // 2
                          "short\tOnly one\n"         // 3 wrong column count
                          "long\ta\tb\tc\n"           // 4 wrong column count
                          "good\tAgain\tEncore\n"     // 5 duplicate
                          "\tNo key\tPas de clé\n"    // 6 empty key
                          "utf\tbad \xFF byte\tok\n"  // 7 bad UTF-8
                          " spaced\tx\ty\n"           // 8 key with a space
                          "noEnglish\t\tSeulement\n"  // 9 kept, but reported
                          "last\tLast\tDernier");     // no final newline
    test::LogCapture log;
    Localization loc;
    // Load still succeeds, since bad rows do not make the file unusable.
    ASSERT_TRUE(loc.Load(path));

    const std::string p = path.string();
    const std::pair<int, const char*> expected[] = {
        {3, "expected 3 columns"}, {4, "found 4"}, {5, "duplicate key \"good\" (first on line 2)"},
        {6, "empty key"},          {7, "UTF-8"},   {8, "spaces"},
        {9, "no en text"},
    };
    auto errors = log.errors();
    // Fatal, so that the loop pairs each error with its own expected entry and stays inside both
    // lists.
    ASSERT_EQ(errors.size(), std::size(expected));
    for (std::size_t i = 0; i < errors.size(); ++i) {
        std::string prefix = p + ":" + std::to_string(expected[i].first) + ": ";
        // A search from position 0 backwards can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(errors[i].rfind(prefix, 0), 0u) << errors[i];
        EXPECT_NE(errors[i].find(expected[i].second), std::string::npos) << errors[i];
    }
    // Not silent: the summary says problems were found.
    EXPECT_TRUE(log.Contains("problems reported above"));

    // Six of the nine rows are dropped. The noEnglish row stays although it was reported, and the
    // last row is read without a newline after it.
    EXPECT_EQ(loc.keys(), (std::vector<std::string>{"good", "noEnglish", "last"}));
    EXPECT_EQ(loc.Get("good"), "Good");  // the first of a duplicate pair wins
    EXPECT_EQ(loc.Get("last"), "Last");
}

TEST(StringTableLoad, UnusableFileLoadsNothingWithOneErrorAndKeepsThePreviousTable) {
    test::TempDir dir;
    auto good = WriteFile(dir, "good.tsv", "key\ten\nhello\tHello\n");
    // Each entry fails for its own reason, such as a first line that is no header, the language en
    // listed twice, or a space inside a language code.
    const std::pair<const char*, std::string> unusable[] = {
        {"missing.tsv", ""},  // not written
        {"empty.tsv", ""},
        {"noheader.tsv", "hello\tHello\n"},
        {"dupe-lang.tsv", "key\ten\ten\nhello\tHi\tHi\n"},
        {"bad-code.tsv", "key\ten\tfr ch\n"},
        {"bad-utf8.tsv", "key\t\xFF\n"},
    };
    Localization loc;
    ASSERT_TRUE(loc.Load(good));
    for (const auto& [name, text] : unusable) {
        auto path = dir.path() / name;
        if (std::string(name) != "missing.tsv") WriteFile(dir, name, text);
        // Created anew for each file, so the count of one belongs to this load alone.
        test::LogCapture log;
        EXPECT_FALSE(loc.Load(path)) << name;
        ASSERT_EQ(log.errorCount(), 1) << name;
        EXPECT_NE(log.errors()[0].find(path.string()), std::string::npos) << log.errors()[0];
        EXPECT_EQ(loc.Get("hello"), "Hello") << name;
    }
    // A folder is not a table either.
    test::LogCapture log;
    EXPECT_FALSE(loc.Load(dir.path()));
    EXPECT_EQ(log.errorCount(), 1);
}

}  // namespace
}  // namespace tv
