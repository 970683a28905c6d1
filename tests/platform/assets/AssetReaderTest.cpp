/*
 * Checks how asset paths are validated and how AssetReader reads, lists and records files through
 * whichever source it was given. The fixture builds a small real folder in a temporary directory,
 * with one file placed just outside it, and the last test swaps in a source held in memory. Path
 * rules are tested first on their own and then through the reader, where a refusal must show up in
 * Read, Exists and List alike.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/assets/AssetReader.h"
#include "support/TestEngine.h"

namespace tv {
namespace {

TEST(AssetPath, OnlyPathsInsideTheAssetFolderAreAccepted) {
    // The last entry shows that two dots inside a name are fine; only a whole path segment of ".."
    // is refused.
    for (const char* good : {"cars.json", "fonts/DejaVuSans.ttf", "maps/town.v2.json", "a/b/c..d"})
        EXPECT_EQ(ValidateAssetPath(good), "") << good;
    // Covers absolute and parent paths, empty and "." segments, a trailing slash, a backslash and
    // a drive letter. The empty path is refused here, although List accepts it below as the name
    // of the root folder.
    for (const char* bad : {"", "/etc/passwd", "../cars.json", "maps/../../x", "..", "a//b", "./a", "a/.",
                            "fonts/", "fonts\\ui.ttf", "C:/x.json"})
        EXPECT_NE(ValidateAssetPath(bad), "") << bad;
}

class AssetReaderTest : public ::testing::Test {
  protected:
    // The members are initialised in the order they are declared, and each needs the one before:
    // dir gives root, and root gives the reader's source. The reader is created before the folders
    // exist, which works because the files are only looked up later.
    AssetReaderTest() : root(dir.path() / "assets"), reader(std::make_unique<FolderAssetSource>(root)) {
        std::filesystem::create_directories(root / "fonts");
        std::filesystem::create_directories(root / "maps" / "old");
        std::ofstream(root / "cars.json") << "{}";
        // Written before a.json, so that a sorted listing cannot come merely from the order of
        // creation.
        std::ofstream(root / "maps" / "b.json") << "b";
        std::ofstream(root / "maps" / "a.json") << "a";
        std::ofstream(dir.path() / "secret.txt") << "outside";
    }
    test::TempDir dir;
    std::filesystem::path root;
    AssetReader reader;
};

TEST_F(AssetReaderTest, ReadsListsAndRecordsWhatItOpened) {
    AssetData cars = reader.Read("cars.json");
    ASSERT_TRUE(cars) << cars.error;
    EXPECT_EQ(*cars.bytes, "{}");
    EXPECT_EQ(cars.location, (root / "cars.json").string());
    EXPECT_TRUE(reader.Exists("maps/a.json"));
    EXPECT_FALSE(reader.Exists("maps"));
    // Only files directly in the folder are listed: the subfolder "old" is left out here, and
    // "fonts" and "maps" are left out of the root listing below.
    EXPECT_EQ(reader.List("maps"), (std::vector<std::string>{"maps/a.json", "maps/b.json"}));
    EXPECT_EQ(reader.List(""), std::vector<std::string>{"cars.json"});

    AssetData missing = reader.Read("fonts/ui.ttf");
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.error.find("'fonts/ui.ttf'"), std::string::npos) << missing.error;
    EXPECT_NE(missing.error.find("no such file"), std::string::npos) << missing.error;
    EXPECT_NE(missing.error.find((root / "fonts" / "ui.ttf").string()), std::string::npos) << missing.error;
    AssetData folder = reader.Read("fonts");
    EXPECT_NE(folder.error.find("is a folder"), std::string::npos) << folder.error;

    auto opened = reader.opened();
    // Only the three Read calls are recorded, failed ones included; the Exists and List calls in
    // between add nothing.
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0].path, "cars.json");
    EXPECT_TRUE(opened[0].found);
    EXPECT_EQ(opened[1].path, "fonts/ui.ttf");
    EXPECT_FALSE(opened[1].found);
    reader.ClearRecord();
    EXPECT_TRUE(reader.opened().empty());
}

// A file beside the asset folder is there to be found: a refused path must not reach it.
TEST_F(AssetReaderTest, RefusedPathsNeverReachTheDisk) {
    // Three routes to the same existing file: a leading parent step, an absolute path, and parent
    // steps hidden behind a valid folder. Since the file is really there, a false from Exists can
    // only come from the refusal.
    const std::string outside[] = {"../secret.txt", (dir.path() / "secret.txt").string(),
                                   "maps/../../secret.txt"};
    for (const std::string& path : outside) {
        AssetData d = reader.Read(path);
        EXPECT_FALSE(d) << path;
        EXPECT_NE(d.error.find("refused"), std::string::npos) << d.error;
        EXPECT_FALSE(reader.Exists(path)) << path;
    }
    EXPECT_TRUE(reader.List("../").empty());
}

TEST(AssetReader, AnotherSourceReplacesTheFolder) {
    auto source = std::make_unique<MemoryAssetSource>();
    source->Add("config/settings.json", "{}").Add("config/extra/x.json", "x").Add("cars.json", "[]");
    AssetReader reader(std::move(source));
    EXPECT_EQ(*reader.Read("cars.json").bytes, "[]");
    // Listing stays one level deep with this source too, so config/extra/x.json does not appear.
    EXPECT_EQ(reader.List("config"), std::vector<std::string>{"config/settings.json"});
    EXPECT_EQ(reader.Read("nope.json").error,
              "asset 'nope.json': no such file (looked for memory:nope.json)");
}

}  // namespace
}  // namespace tv
