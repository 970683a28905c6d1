/*
 * Tests JSON loading at each level: raw text, files on disk, assets read through the engine, and
 * range checks on whole numbers. The loaders return a JsonLoadResult whose json is empty on
 * failure and whose error tells where and why, while JsonReader gathers errors and hands back the
 * caller's fallback value. Several messages are compared in full, so rewording one means changing
 * its test. LoadJsonAsset is given no reader, so an AssetReader must be set as an engine service
 * before the first load.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/assets/AssetReader.h"
#include "platform/data/JsonFile.h"
#include "support/TestEngine.h"

namespace tv {
namespace {

// Whatever is wrong with a file, the loader returns one error naming the file and the line where it
// stopped, and never throws.
TEST(JsonFile, EveryKindOfBadTextGivesOneErrorWithFileAndLine) {
    struct Case {
        const char* label;
        std::string text;
        const char* where;
        const char* what;
    } cases[] = {
        {"number past a double", "{\n  \"a\": [1,\n    1e999]\n}", "f.json:3:", "number overflow"},
        {"negative number past a double", "{\"a\": -1e999}", "f.json:1:", "number overflow"},
        {"huge exponent on a key's value", "{\n\n\"price\": 12e1234567890}", "f.json:3:", "number overflow"},
        {"trailing comma", "{\n  \"a\": 1,\n}", "f.json:3:", "syntax error"},
        {"truncated", "{\"a\": [1, 2", "f.json:1:", "syntax error"},
        {"bad UTF-8 in text", "{\"a\":\n\"\xc3\x28\"}", "f.json:2:", "syntax error"},
        {"lone surrogate escape", "{\"a\": \"\\ud800\"}", "f.json:1:", "surrogate"},
        {"empty", "", "f.json:1:", "syntax error"},
        {"nul byte", std::string("{\"a\": 1\0}", 9), "f.json:1:", "syntax error"},
        {"two documents", "{} {}", "f.json:1:", "syntax error"},
    };
    for (const Case& c : cases) {
        JsonLoadResult r;
        ASSERT_NO_THROW(r = ParseJsonText(c.text, "f.json")) << c.label;
        EXPECT_FALSE(r.json) << c.label;
        // rfind with position 0 can match only at the start, which makes it a prefix test.
        EXPECT_EQ(r.error.rfind(c.where, 0), 0u) << c.label << ": " << r.error;
        EXPECT_NE(r.error.find(c.what), std::string::npos) << c.label << ": " << r.error;
        // nlohmann's own exception texts carry this tag, so finding it would mean the raw message
        // had leaked through.
        EXPECT_EQ(r.error.find("json.exception"), std::string::npos) << c.label << ": " << r.error;
    }
}

TEST(JsonFile, FolderAndMissingFileAreNamedForWhatTheyAre) {
    test::TempDir dir;
    std::filesystem::create_directory(dir.path() / "cars.json");
    JsonLoadResult folder = LoadJsonFile(dir.path() / "cars.json");
    EXPECT_FALSE(folder.json);
    EXPECT_EQ(folder.error, (dir.path() / "cars.json").string() + ": is a folder, not a file");
    JsonLoadResult missing = LoadJsonFile(dir.path() / "none.json");
    EXPECT_EQ(missing.error, (dir.path() / "none.json").string() + ": cannot be read");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is loaded.
    std::ofstream(dir.path() / "ok.json") << "{\"a\": [1, 2.5, \"x\"]}";
    JsonLoadResult ok = LoadJsonFile(dir.path() / "ok.json");
    ASSERT_TRUE(ok.json) << ok.error;
    EXPECT_EQ((*ok.json)["a"][1], 2.5);
}

// Shipped data comes through the asset reader, whatever its source; errors name where it looked.
TEST(JsonFile, AssetsAreReadThroughTheReader) {
    Engine engine;
    auto source = std::make_unique<MemoryAssetSource>();
    source->Add("maps/town.json", "{\"roads\": []}").Add("maps/bad.json", "{\n  \"roads\": [,]\n}");
    engine.SetService(std::make_unique<AssetReader>(std::move(source)));
    JsonLoadResult town = LoadJsonAsset("maps/town.json");
    ASSERT_TRUE(town.json) << town.error;
    EXPECT_TRUE((*town.json)["roads"].is_array());
    EXPECT_EQ(LoadJsonAsset("maps/bad.json").error.rfind("memory:maps/bad.json:2:", 0), 0u)
        << LoadJsonAsset("maps/bad.json").error;
    EXPECT_EQ(LoadJsonAsset("maps/none.json").error,
              "asset 'maps/none.json': no such file (looked for memory:maps/none.json)");
    EXPECT_NE(LoadJsonAsset("../cars.json").error.find("refused"), std::string::npos);
    // Town, bad, none and the refused path make four. The second load of bad.json, in the failure
    // message above, runs only if that check fails.
    EXPECT_EQ(Assets().opened().size(), 4u) << "the refused path is recorded too";
}

// A whole number too wide for an int would wrap round (2^32 + 5 reads as 5).
TEST(JsonFile, WholeNumbersOutsideAnIntAreErrors) {
    // "big" is 2^64 - 1, which would turn into -1 if taken as a signed 64-bit number and so pass a
    // careless range check.
    const nlohmann::json root = nlohmann::json::parse(
        R"({"ok": 2147483647, "low": -2147483648, "wrap": 4294967301, "big": 18446744073709551615,
            "under": -2147483649})");
    JsonReader r("f.json", root);
    EXPECT_EQ(r.Int(root, "ok", 0, "top"), 2147483647);
    EXPECT_EQ(r.Int(root, "low", 0, "top"), -2147483648);
    // Both limits of an int are accepted. This must come before the bad values, whose errors stay
    // in the reader.
    EXPECT_TRUE(r.ok());
    // The fallback 7 differs from the wrapped value 5, so the two cannot be confused.
    EXPECT_EQ(r.Int(root, "wrap", 7, "top"), 7);
    EXPECT_EQ(r.Int(root, "big", 7, "top"), 7);
    EXPECT_EQ(r.Int(root, "under", 7, "top"), 7);
    ASSERT_EQ(r.errors().size(), 3u);
    EXPECT_EQ(r.errors()[0],
              "f.json: top: 'wrap' is 4294967301; it must lie between -2147483648 and 2147483647");
}

}  // namespace
}  // namespace tv
