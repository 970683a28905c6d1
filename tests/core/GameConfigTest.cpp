/*
 * Covers the settings files from disk to use: a shipped file is loaded first, a user file is laid
 * over it, and an address taken from the result is handed to the URL opener. Files are written to
 * a temporary folder, and refusals are judged by the captured log. A failed load must leave the
 * earlier values in place and log exactly one error.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "core/GameConfig.h"
#include "support/TestEngine.h"

namespace tv {
namespace {

class GameConfigTest : public test::EngineFixture {
  protected:
    // The stream is a temporary, so the file is flushed and closed before the path is returned and
    // a loader can read it. Writing to a name again replaces the old text, which the loop over bad
    // files relies on.
    std::filesystem::path Write(const char* name, const std::string& text) {
        auto p = dir.path() / name;
        std::ofstream(p) << text;
        return p;
    }
    test::TempDir dir;
    test::LogCapture log;
};

TEST_F(GameConfigTest, ShippedFileThenUserOverride) {
    auto shipped = Write(
        "settings.json",
        R"({"storePageUrl": "https://store/a", "privacyPolicyUrl": "https://p", "ads": {"rewardedUnitId": "r1"}})");
    auto user = Write("user.json", R"({"privacyPolicyUrl": "https://mine"})");
    EXPECT_TRUE(Config().Load(shipped, user));
    EXPECT_EQ(Config().values().storePageUrl, "https://store/a");
    // Both files set this key and the user's wins; the other two values come from the shipped file
    // alone.
    EXPECT_EQ(Config().values().privacyPolicyUrl, "https://mine");
    EXPECT_EQ(Config().values().rewardedUnitId, "r1");
    EXPECT_EQ(log.errorCount(), 0);
}

TEST_F(GameConfigTest, MalformedFilesKeepTheDefaultsWithOneErrorNamingTheLine) {
    auto good = Write("settings.json", R"({"storePageUrl": "https://store/a"})");
    // An empty second path means there is no user file, which is not an error.
    ASSERT_TRUE(Config().Load(good, {}));
    struct Case {
        const char* text;
        const char* expect;
    } cases[] = {
        {"{\n  \"storePageUrl\": \"x\",\n}\n", "bad.json:3"},
        {R"({"storePageUrl": 12})", "should be text"},
        {R"({"ads": {"testDeviceIds": [1, 2]}})", "testDeviceIds"},
        {R"([1, 2, 3])", "top level"},
        {"{\n  \"storePageUrl\": \"https://a\",\n  \"ads\": {\"x\": 1e999}\n}\n", "bad.json:3:"},
        {"{\"storePageUrl\": -1e999}", "bad.json:1:"},
        {"{\n\"storePageUrl\": \"\xff\"}", "bad.json:2:"},
        {"", "bad.json:1:"},
    };
    for (const Case& c : cases) {
        log.lines.clear();
        auto bad = Write("bad.json", c.text);
        EXPECT_FALSE(Config().Load(good, bad)) << c.text;
        EXPECT_EQ(log.errorCount(), 1) << c.text;
        ASSERT_FALSE(log.errors().empty());
        EXPECT_NE(log.errors()[0].find(c.expect), std::string::npos) << log.errors()[0];
        // One case sets a valid storePageUrl before its bad number, so keys read ahead of the
        // fault must not be kept either.
        EXPECT_EQ(Config().values().storePageUrl, "https://store/a") << "a bad file changes nothing";
    }
    log.lines.clear();
    EXPECT_FALSE(Config().Load(dir.path() / "missing.json", {}));
    EXPECT_EQ(log.errorCount(), 1);

    log.lines.clear();
    std::filesystem::create_directory(dir.path() / "folder.json");
    EXPECT_FALSE(Config().Load(good, dir.path() / "folder.json"));
    ASSERT_EQ(log.errorCount(), 1);
    EXPECT_NE(log.errors()[0].find("folder.json: is a folder"), std::string::npos) << log.errors()[0];
}

// An address from a settings file reaches the log when refused; its control characters must not start a
// forged log line.
TEST_F(GameConfigTest, ARefusedAddressStaysOnOneLogLine) {
    auto user = Write("user.json",
                      R"({"storePageUrl": "javascript:x\n2026-01-01 00:00:00.000 info forged\u001b[2J"})");
    ASSERT_TRUE(Config().Load(Write("settings.json", "{}"), user));
    EXPECT_FALSE(engine().GetService<UrlOpener>().Open(Config().values().storePageUrl));
    ASSERT_EQ(log.errorCount(), 1);
    const std::string line = log.errors()[0];
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    EXPECT_EQ(line.find('\x1b'), std::string::npos) << line;
    // The log must show a backslash followed by n where the line break was.
    EXPECT_NE(line.find("javascript:x\\n2026"), std::string::npos) << line;
    EXPECT_NE(line.find("\\x1b[2J"), std::string::npos) << line;
}

TEST_F(GameConfigTest, OnlyWebAddressesAreOpened) {
    struct Case {
        const char* url;
        bool safe;
    } cases[] = {
        {"https://example.com/privacy", true},
        {"http://example.com", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"https://exa mple.com", false},
        {"https://", false},
        {"", false},
        {"market://details?id=x", false},
    };
    UrlOpener& opener = engine().GetService<UrlOpener>();
    for (const Case& c : cases) {
        EXPECT_EQ(UrlOpener::IsSafeWebAddress(c.url), c.safe) << c.url;
        EXPECT_EQ(opener.Open(c.url), c.safe) << c.url;
    }
    // Just the first three cases are accepted; a refused address leaves no record.
    EXPECT_EQ(opener.opened().size(), 3u) << "headless: recorded, not opened";
}

}  // namespace
}  // namespace tv
