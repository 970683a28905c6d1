/*
 * Checks how locale names are parsed and how the device language is chosen from the environment,
 * an override variable or a direct setter. Parsing comes first, since the other paths also yield a
 * language code and a culture. Environment lookup is tested with a plain map, and only the
 * override test changes the real process environment.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>

#include "platform/localization/DeviceLocale.h"
#include "platform/localization/Localization.h"
#include "support/TestEngine.h"

namespace tv {
namespace {

TEST(DeviceLocale, ParsesLocaleNames) {
    // Encoding and modifier are cut off, a hyphen becomes an underscore, and letter case is
    // normalised, so "IT_it" gives "it_IT". Names that carry no language, such as "C" and "POSIX",
    // give no result.
    const std::pair<const char*, std::optional<LocaleName>> cases[] = {
        {"de_DE.UTF-8", LocaleName{"de", "de_DE"}},
        {"fr_FR", LocaleName{"fr", "fr_FR"}},
        {"tr", LocaleName{"tr", "tr"}},
        {"pt-BR", LocaleName{"pt", "pt_BR"}},
        {"IT_it", LocaleName{"it", "it_IT"}},
        {"es_419", LocaleName{"es", "es_419"}},
        {"ca_ES@valencia", LocaleName{"ca", "ca_ES"}},
        {"zh_Hant_TW", LocaleName{"zh", "zh_Hant_TW"}},
        {"de_DE@euro", LocaleName{"de", "de_DE"}},
        {"C", std::nullopt},
        {"C.UTF-8", std::nullopt},
        {"POSIX", std::nullopt},
        {"", std::nullopt},
        {"1234", std::nullopt},
    };
    for (const auto& [name, expected] : cases) EXPECT_EQ(ParseLocaleName(name), expected) << name;
}

TEST(DeviceLocale, EnvironmentPrecedenceSkipsUnhelpfulValues) {
    using Env = std::map<std::string, std::string>;
    // LC_ALL beats LC_MESSAGES, which beats LANG. A value without a usable language does not end
    // the search: with LC_ALL set to "C.UTF-8", LANG still decides.
    const std::pair<Env, std::optional<LocaleName>> cases[] = {
        {{{"LANG", "de_DE.UTF-8"}}, LocaleName{"de", "de_DE"}},
        {{{"LC_ALL", "it_IT.UTF-8"}, {"LC_MESSAGES", "fr_FR"}, {"LANG", "de_DE"}}, LocaleName{"it", "it_IT"}},
        {{{"LC_MESSAGES", "fr_FR"}, {"LANG", "de_DE"}}, LocaleName{"fr", "fr_FR"}},
        {{{"LC_ALL", "C.UTF-8"}, {"LANG", "tr_TR.UTF-8"}}, LocaleName{"tr", "tr_TR"}},
        {{{"LC_ALL", ""}, {"LANG", "es_ES"}}, LocaleName{"es", "es_ES"}},
        {{{"LANG", "C"}}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const auto& [env, expected] : cases) {
        // Takes the place of getenv and, like it, returns null for an unset name. The returned
        // pointer refers into the map, which outlives the call.
        auto lookup = [&env](const char* name) -> const char* {
            auto it = env.find(name);
            return it == env.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(LocaleFromEnvironment(lookup), expected) << (env.empty() ? "" : env.begin()->second);
    }
}

TEST(DeviceLocale, TarvanoLocaleOverridesDetection) {
    const char* old = std::getenv("TARVANO_LOCALE");
    // Copied because the setenv call below may invalidate the pointer that getenv returned.
    std::string saved = old ? old : "";
    setenv("TARVANO_LOCALE", "C:tr_TR.UTF-8", 1);  // a list: the first real language wins
    EXPECT_EQ(DetectDeviceLocale(), (LocaleName{"tr", "tr_TR"}));
    Localization loc;
    EXPECT_EQ(loc.DeviceLanguageCode(), "tr");
    EXPECT_EQ(loc.DeviceCulture(), "tr_TR");
    // Puts the environment back for later tests in this process; a variable that was unset has to
    // be removed, not set to empty text.
    if (old) {
        setenv("TARVANO_LOCALE", saved.c_str(), 1);
    } else {
        unsetenv("TARVANO_LOCALE");
    }
}

TEST(DeviceLocale, ServiceOverrideSetterAndReset) {
    Localization loc;
    loc.SetDeviceLocaleOverride("de_DE.UTF-8");
    EXPECT_EQ(loc.DeviceLanguageCode(), "de");
    EXPECT_EQ(loc.DeviceCulture(), "de_DE");

    test::LogCapture log;
    loc.SetDeviceLocaleOverride("C");  // rejected: keeps German
    // The rejected name is reported once and the previous override stays in force.
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_EQ(loc.DeviceLanguageCode(), "de");

    loc.SetDeviceLocaleOverride("");  // back to detection: always some real language
    // The detected locale depends on the machine running the test, so only its form is checked.
    EXPECT_TRUE(ParseLocaleName(loc.DeviceCulture()).has_value());
    EXPECT_GE(loc.DeviceLanguageCode().size(), 2u);
}

}  // namespace
}  // namespace tv
