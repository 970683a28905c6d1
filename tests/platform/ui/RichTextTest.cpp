/*
 * Checks the rich text parser and the UTF-8 helpers as pure functions, with no engine or fixture.
 * Both tests are table driven: an input goes through ParseRichText or DecodeUtf8 and the result is
 * compared with a hand-written row. The common rule is that bad input is never an error: a
 * malformed tag stays visible as text, and malformed bytes become U+FFFD.
 */
#include <gtest/gtest.h>

#include "platform/ui/RichText.h"

namespace tv::ui {
namespace {

// The defaults describe unstyled text, so a row names only what its tags change. scale holds a
// percentage size and units an absolute one; 0 units means that no absolute size was given.
struct Expected {
    std::string text;
    std::optional<Color> color;
    float scale = 1.0f;
    float units = 0.0f;
    bool bold = false;
};

TEST(RichTextTest, ParsesTheGameTagsAndShowsEverythingElse) {
    const Color red{1, 0, 0, 1};
    // Eight hex digits carry alpha last: 80 is 128, hence 128/255.
    const Color half{0, 1, 0, 128 / 255.0f};
    struct Case {
        const char* input;
        std::vector<Expected> runs;
    };
    // Closers end their own kind of tag, not the latest one opened: in <b><color=#ff0000>x</b>y
    // the y loses bold but stays red. Colours nest, so closing the inner one brings back the
    // outer. A backslash followed by n counts as a line break, just like a real newline.
    const Case cases[] = {
        {"plain", {{"plain"}}},
        {"", {}},
        {"a<color=#ff0000>b</color>c", {{"a"}, {"b", red}, {"c"}}},
        {"<color=#00ff0080>x</color>", {{"x", half}}},
        {"<#ff0000>x</color>y", {{"x", red}, {"y"}}},
        {"<COLOR=\"#FF0000\">x", {{"x", red}}},
        {"<color=red>x", {{"x", red}}},
        {"<size=50%>s</size>n", {{"s", std::nullopt, 0.5f}, {"n"}}},
        {"<size=72>big", {{"big", std::nullopt, 1.0f, 72.0f}}},
        {"<b>bold</b> not", {{"bold", std::nullopt, 1, 0, true}, {" not"}}},
        {"<b><color=#ff0000>x</b>y</color>", {{"x", red, 1, 0, true}, {"y", red}}},
        {"<color=#ff0000>a<color=#00ff0080>b</color>c</color>", {{"a", red}, {"b", half}, {"c", red}}},
        {"line\\nbreak", {{"line\nbreak"}}},
        {"real\nbreak", {{"real\nbreak"}}},
        // Broken or unknown tags stay as text; stray closers vanish.
        {"<color=#ff00>x", {{"<color=#ff00>x"}}},
        {"<color=#gg0000>x", {{"<color=#gg0000>x"}}},
        {"<#12345>x", {{"<#12345>x"}}},
        {"<size=abc%>x", {{"<size=abc%>x"}}},
        {"<size=-5%>x", {{"<size=-5%>x"}}},
        {"<size=>x", {{"<size=>x"}}},
        {"<i>x</i>", {{"<i>x</i>"}}},
        {"a < b > c", {{"a < b > c"}}},
        {"1 < 2", {{"1 < 2"}}},
        {"<<b>x", {{"<", std::nullopt, 1, 0, false}, {"x", std::nullopt, 1, 0, true}}},
        {"<color=#ff0000", {{"<color=#ff0000"}}},
        {"</color>x</b></size>", {{"x"}}},
        {"<>x<", {{"<>x<"}}},
        {"trailing\\", {{"trailing\\"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        std::vector<TextRun> runs = ParseRichText(c.input);
        // Has to stop the test on a mismatch, because the loop below indexes both lists with one
        // counter.
        ASSERT_EQ(runs.size(), c.runs.size());
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, c.runs[i].text);
            EXPECT_EQ(runs[i].color.has_value(), c.runs[i].color.has_value());
            // A colour on one side only was reported on the line above; reading an empty optional
            // here would be undefined.
            if (runs[i].color && c.runs[i].color) {
                for (int k = 0; k < 4; ++k) EXPECT_NEAR((*runs[i].color)[k], (*c.runs[i].color)[k], 1e-3f);
            }
            EXPECT_FLOAT_EQ(runs[i].sizeScale, c.runs[i].scale);
            EXPECT_FLOAT_EQ(runs[i].sizeUnits, c.runs[i].units);
            EXPECT_EQ(runs[i].bold, c.runs[i].bold);
        }
    }
    EXPECT_EQ(StripRichText("<b>$ </b><color=#00ff00>2,500</color>"), "$ 2,500");
}

TEST(RichTextTest, Utf8DecodingNeverFails) {
    struct Case {
        std::string bytes;
        std::u32string expected;
    };
    // Where a letter follows a bad byte the literal is split in two, since a hex escape would
    // swallow the "a" as one more digit. One U+FFFD stands for the longest prefix that could still
    // start a valid sequence: F0 9F 9A gives one, while F4 allows only 80..8F next, so F4 90 80 80
    // gives four.
    const Case cases[] = {
        {"a\xC3\xA9", U"a\u00E9"},                            // é
        {"\xC4\x9F\xC4\xB1\xC4\xB0", U"\u011F\u0131\u0130"},  // ğ ı İ
        {"\xE2\x82\xAC", U"\u20AC"},
        {"\xF0\x9F\x9A\x97", U"\U0001F697"},
        {"\xFF"
         "a",
         U"\uFFFDa"},
        {"\xC3", U"\uFFFD"},  // cut short at the end
        {"\xE2\x82"
         "a",
         U"\uFFFDa"},                                       // cut short before a letter: the letter survives
        {"\xC0\xAF", U"\uFFFD\uFFFD"},                      // overlong '/': neither byte can start a sequence
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},            // a lone surrogate: ED stops at A0
        {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
        {"\xF0\x9F\x9A", U"\uFFFD"},                        // one maximal subpart cut short
    };
    for (const Case& c : cases) {
        std::u32string out;
        // The loop has no step of its own: DecodeUtf8 moves i forward, and must do so by at least
        // one byte even on bad input, or this never ends.
        for (std::size_t i = 0; i < c.bytes.size();) out += DecodeUtf8(c.bytes, i);
        EXPECT_EQ(out, c.expected);
    }
    std::string round;
    for (char32_t cp : std::u32string(U"ßäöüéèêàçœ\u011E\u015F")) AppendUtf8(round, cp);
    EXPECT_EQ(round, "ßäöüéèêàçœĞş");
    // Eight characters in nine bytes, as the dotted capital takes two.
    EXPECT_EQ(CountCodepoints("İstanbul"), 8u);
}

}  // namespace
}  // namespace tv::ui
