/*
 * Checks how whole numbers are grouped and how text is upper-cased in each culture. Tables of
 * cases drive both, and a failing row prints its culture and input. The formatter is tested alone
 * first and then through Localization, which supplies the device culture when the caller names
 * none.
 */
#include <gtest/gtest.h>

#include "platform/localization/Localization.h"
#include "platform/localization/NumberFormat.h"
#include "platform/localization/TextCase.h"
#include "support/TestEngine.h"

namespace tv {
namespace {

// U+202F, the narrow no-break space French groups thousands with.
#define NNBSP "\u202F"

TEST(FormatN0, GroupsThousandsPerCulture) {
    struct Case {
        const char* culture;
        long long value;
        const char* expected;
    };
    // Grouping starts at four digits, so 999 stays plain and 1000 gets a separator. The three
    // spellings with a region or an encoding must all reduce to German. The en_US row is the
    // largest long long, 19 digits with six separators.
    const Case cases[] = {
        {"en", 0, "0"},
        {"en", 999, "999"},
        {"en", 1000, "1,000"},
        {"en", 2500, "2,500"},
        {"en", 1234567, "1,234,567"},
        {"en", -2500, "-2,500"},
        {"de", 2500, "2.500"},
        {"de", 1234567, "1.234.567"},
        {"de", -2500, "-2.500"},
        {"it", 2500, "2.500"},
        {"it", 1000, "1.000"},
        {"tr", 2500, "2.500"},
        {"tr", 1234567, "1.234.567"},
        // Spanish CLDR would print "2500": the game always groups.
        {"es", 1000, "1.000"},
        {"es", 2500, "2.500"},
        {"es", -2500, "-2.500"},
        {"fr", 999, "999"},
        {"fr", 2500, "2" NNBSP "500"},
        {"fr", 1234567, "1" NNBSP "234" NNBSP "567"},
        {"fr", -2500, "-2" NNBSP "500"},
        // Culture spellings from the device.
        {"de_DE", 2500, "2.500"},
        {"de-DE", 2500, "2.500"},
        {"de_DE.UTF-8", 2500, "2.500"},
        {"en_US", 9223372036854775807LL, "9,223,372,036,854,775,807"},
        // Empty or unknown cultures still give a readable number.
        {"", 2500, "2,500"},
    };
    N0Formatter n0;
    for (const auto& c : cases) {
        EXPECT_EQ(n0.Format(c.value, c.culture), c.expected) << c.culture << " " << c.value;
    }
}

TEST(FormatN0, CachesOneFormatterPerCulture) {
    N0Formatter n0;
    // Odd i formats as de and even i as fr, so a hundred calls touch two cultures and may leave
    // only two cache entries.
    for (int i = 0; i < 100; ++i) n0.Format(i * 1000, i % 2 ? "de" : "fr");
    EXPECT_EQ(n0.cachedCultures(), 2u);
    EXPECT_EQ(n0.Format(1000, "de"), "1.000");
}

TEST(FormatN0, ServiceUsesTheDeviceCulture) {
    Localization loc;
    loc.SetDeviceLocaleOverride("es_ES.UTF-8");
    EXPECT_EQ(loc.FormatN0(2500), "2.500");
    loc.SetDeviceLocaleOverride("en_GB");
    EXPECT_EQ(loc.FormatN0(2500), "2,500");
    // A culture passed by the caller wins over the device one, which is still en_GB here.
    EXPECT_EQ(loc.FormatN0(2500, "fr"), "2" NNBSP "500");
}

TEST(ToUpper, UsesTheCultureCaseRules) {
    struct Case {
        const char* text;
        const char* culture;
        const char* expected;
    };
    // The result can be longer than the input: straße has six letters and STRASSE seven. Turkish
    // pairs i with İ and ı with I. A tag such as <color=#ff00aa> keeps its lower case, but a <
    // followed by a space opens no tag, so the whole comparison row is upper-cased.
    const Case cases[] = {
        {"istanbul", "tr", "İSTANBUL"},
        {"istanbul", "tr_TR", "İSTANBUL"},
        {"ışık", "tr", "IŞIK"},
        {"istanbul", "en", "ISTANBUL"},
        {"straße", "de", "STRASSE"},
        {"élégant", "fr", "ÉLÉGANT"},
        {"", "tr", ""},
        // Tags stay as the label parser expects them; text between them is upper-cased.
        {"<color=#ff00aa>iyi</color> <size=150%>hız", "tr", "<color=#ff00aa>İYİ</color> <size=150%>HIZ"},
        {"<#21f600>ok", "en", "<#21f600>OK"},
        {"a < b and c > d", "en", "A < B AND C > D"},
        {"line\nbreak", "en", "LINE\nBREAK"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToUpper(c.text, c.culture), c.expected) << c.text << " " << c.culture;
}

}  // namespace
}  // namespace tv
