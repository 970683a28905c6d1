#include <gtest/gtest.h>

#include <fstream>

#include "core/GameConfig.h"
#include "support/TestEngine.h"

namespace tv {
namespace {

class GameConfigTest : public test::EngineFixture {
  protected:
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
    EXPECT_EQ(Config().values().privacyPolicyUrl, "https://mine");
    EXPECT_EQ(Config().values().rewardedUnitId, "r1");
    EXPECT_EQ(log.errorCount(), 0);
}

TEST_F(GameConfigTest, MalformedFilesKeepTheDefaultsWithOneErrorNamingTheLine) {
    auto good = Write("settings.json", R"({"storePageUrl": "https://store/a"})");
    ASSERT_TRUE(Config().Load(good, {}));
    struct Case {
        const char* text;
        const char* expect;
    } cases[] = {
        {"{\n  \"storePageUrl\": \"x\",\n}\n", "bad.json:3"},
        {R"({"storePageUrl": 12})", "should be text"},
        {R"({"ads": {"testDeviceIds": [1, 2]}})", "testDeviceIds"},
        {R"([1, 2, 3])", "top level"},
    };
    for (const Case& c : cases) {
        log.lines.clear();
        auto bad = Write("bad.json", c.text);
        EXPECT_FALSE(Config().Load(good, bad)) << c.text;
        EXPECT_EQ(log.errorCount(), 1) << c.text;
        ASSERT_FALSE(log.errors().empty());
        EXPECT_NE(log.errors()[0].find(c.expect), std::string::npos) << log.errors()[0];
        EXPECT_EQ(Config().values().storePageUrl, "https://store/a") << "a bad file changes nothing";
    }
    log.lines.clear();
    EXPECT_FALSE(Config().Load(dir.path() / "missing.json", {}));
    EXPECT_EQ(log.errorCount(), 1);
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
    EXPECT_EQ(opener.opened().size(), 3u) << "headless: recorded, not opened";
}

}  // namespace
}  // namespace tv
