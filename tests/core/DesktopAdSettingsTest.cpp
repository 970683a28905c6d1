/*
 * Feeds JSON text to the game config and checks the desktop ad settings that come out: fault names
 * turn into enum values and times into seconds. Loads build on each other, so a later text changes
 * just the fields it names. A text with one bad field is refused whole and logs one error giving
 * the file and the field.
 */
#include <gtest/gtest.h>

#include "core/GameConfig.h"
#include "support/TestEngine.h"

namespace tv {
namespace {

class DesktopAdSettingsTest : public test::EngineFixture {
  protected:
    test::LogCapture log;
};

TEST_F(DesktopAdSettingsTest, EveryFaultAndTimeIsReadByItsName) {
    // The two times must agree with each other: closing after 7 s is accepted because the rewarded
    // ad lasts 30 s, while 5 against 4 is refused in the next test.
    ASSERT_TRUE(Config().LoadText(R"({"ads": {"desktop": {
        "interstitial": "noFill", "rewarded": "showError", "banner": "nullResult",
        "initialization": "fail", "consent": "dismissError",
        "loadDelaySeconds": 0.25, "slowLoadDelaySeconds": 9, "rewardedSeconds": 30, "closeAfterSeconds": 7}}})",
                                  "settings.json"));
    const DesktopAdSettings& s = Config().values().desktopAds;
    EXPECT_EQ(s.interstitial, AdFault::NoFill);
    EXPECT_EQ(s.rewarded, AdFault::ShowError);
    EXPECT_EQ(s.banner, AdFault::NullResult);
    EXPECT_EQ(s.initialization, AdInitFault::Fail);
    EXPECT_EQ(s.consent, ConsentFault::DismissError);
    EXPECT_DOUBLE_EQ(s.loadDelaySeconds, 0.25);
    EXPECT_DOUBLE_EQ(s.slowLoadDelaySeconds, 9.0);
    EXPECT_DOUBLE_EQ(s.rewardedSeconds, 30.0);
    EXPECT_DOUBLE_EQ(s.closeAfterSeconds, 7.0);

    // An override names only what it changes.
    ASSERT_TRUE(Config().LoadText(R"({"ads": {"desktop": {"rewarded": "slowLoad"}}})", "user settings.json"));
    // Interstitial still reads noFill from the first text, so the second load did not start again
    // from the defaults.
    EXPECT_EQ(Config().values().desktopAds.rewarded, AdFault::SlowLoad);
    EXPECT_EQ(Config().values().desktopAds.interstitial, AdFault::NoFill);
    EXPECT_EQ(AdFaultName(AdFault::LoadError), std::string("loadError"));
    EXPECT_EQ(ConsentFaultName(ConsentFault::NotRequired), std::string("notRequired"));
}

TEST_F(DesktopAdSettingsTest, BadValuesKeepEverySettingAndNameTheFileAndField) {
    struct Case {
        const char* text;
        const char* field;
    } cases[] = {
        {R"({"ads": {"desktop": {"rewarded": "sometimes"}}})", "'rewarded' should be one of none, noFill"},
        {R"({"ads": {"desktop": {"consent": 3}}})", "'consent' should be text"},
        {R"({"ads": {"desktop": {"loadDelaySeconds": -1}}})", "'loadDelaySeconds' should be seconds"},
        {R"({"ads": {"desktop": {"rewardedSeconds": 0}}})", "'rewardedSeconds' should be seconds"},
        {R"({"ads": {"desktop": {"closeAfterSeconds": "5"}}})", "'closeAfterSeconds' should be a number"},
        {R"({"ads": {"desktop": {"rewardedSeconds": 4, "closeAfterSeconds": 5}}})",
         "'closeAfterSeconds' should not be longer than 'rewardedSeconds'"},
        {R"({"ads": {"desktop": []}})", "'desktop' should be an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Errors pile up in the capture; without clearing, the second case would count two.
        log.lines.clear();
        EXPECT_FALSE(Config().LoadText(c.text, "mine.json"));
        ASSERT_EQ(log.errorCount(), 1);
        const std::string error = log.errors().front();
        EXPECT_NE(error.find("mine.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.field), std::string::npos) << error;
        // These are the values from before the first case. Some cases try to change these very
        // fields, to 0 or 4 seconds for instance, so a refused text that was partly applied would
        // show here.
        EXPECT_EQ(Config().values().desktopAds.rewarded, AdFault::None);
        EXPECT_DOUBLE_EQ(Config().values().desktopAds.rewardedSeconds, 15.0);
    }
}

}  // namespace
}  // namespace tv
