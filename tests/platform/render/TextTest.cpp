// UTF-8 decoding, glyph coverage and the layout of world text.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/engine/GameObject.h"
#include "platform/render/Font.h"
#include "platform/render/TextMesh3D.h"
#include "support/TestEngine.h"

namespace tv::test {
namespace {

// Checks text on its way to the screen: bytes are decoded to code points, a font turns them into a
// raster, and TextMesh3D lays that out as a quad in metres. The font tests call Rasterize directly
// and count pixels, so they need no engine. The mesh test sets fields on a component and reads the
// bounds back.
TEST(Utf8, DecodesAndReplacesBadBytes) {
    struct Case {
        std::string in;
        std::u32string out;
    };
    // Each rejected byte gives one U+FFFD and decoding resumes at the byte after it. ED A0 80
    // would spell U+D800, so its three bytes give three replacements.
    const Case cases[] = {
        {"Güç ışığı", U"Güç ışığı"},
        {"İŞ ß é", U"İŞ ß é"},
        {"€𝄞", U"€𝄞"},
        {"a\xffz", U"a\uFFFDz"},                  // not a lead byte
        {"a\xc3", U"a\uFFFD"},                    // cut short at the end
        {"\xc3(", U"\uFFFD("},                    // bad continuation keeps the next byte
        {"\xc0\xaf", U"\uFFFD\uFFFD"},            // overlong '/'
        {"\xed\xa0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate
        {"", U""},
    };
    for (const auto& c : cases) {
        auto got = DecodeUtf8(c.in);
        EXPECT_EQ(std::u32string(got.begin(), got.end()), c.out) << c.in;
    }
}

TEST(FontTest, DefaultFontCoversTheGameLanguagesAndFailsSoftly) {
    auto font = Font::Load(Font::DefaultPath());
    ASSERT_TRUE(font) << "DejaVu Sans Bold missing from assets/fonts";
    for (char32_t c : DecodeUtf8("ğüşıöçĞÜŞİÖÇßäéèàñ€$")) EXPECT_TRUE(font->HasGlyph(c)) << std::uint32_t(c);
    std::string error;
    EXPECT_FALSE(Font::Load("/nonexistent/font.ttf", &error));
    EXPECT_NE(error.find("cannot open"), std::string::npos);
    TempDir dir;
    // The stream below sits in its own block so that the file is flushed and closed before Load
    // reads it.
    auto junk = dir.path() / "junk.ttf";
    { std::ofstream(junk) << "not a font at all"; }
    EXPECT_FALSE(Font::Load(junk, &error));
}

TEST(FontTest, RasterCoversTheTextAndWidensWithIt) {
    auto font = Font::Load(Font::DefaultPath());
    ASSERT_TRUE(font);
    TextRaster a = font->Rasterize("İŞ", 64, true);
    TextRaster b = font->Rasterize("İŞ ß é", 64, true);
    TextRaster two = font->Rasterize("ab\ncd", 64, true);
    EXPECT_GT(b.image.width, a.image.width);
    EXPECT_EQ(two.lines, 2);
    // Each line takes the full 64 pixels asked for, and the padding is added once above and once
    // below, not between lines.
    EXPECT_EQ(two.image.height, 2 * 64 + 2 * two.paddingPx);
    int covered = 0;
    // Byte 3 of each RGBA pixel is alpha, which holds the glyph's coverage.
    for (std::size_t i = 3; i < a.image.rgba.size(); i += 4) covered += a.image.rgba[i] > 128;
    EXPECT_GT(covered, 200);
    // The dot of İ sits above the cap height: the top rows hold ink.
    int topInk = 0;
    for (int y = 0; y < a.paddingPx + 12; ++y)
        for (int x = 0; x < a.image.width; ++x)
            topInk += a.image.rgba[(std::size_t(y) * a.image.width + x) * 4 + 3] > 0;
    EXPECT_GT(topInk, 0);
}

class TextMeshTest : public EngineFixture {};

TEST_F(TextMeshTest, QuadSizeFollowsCharacterSizeAndAnchor) {
    auto& go = GameObject::Create("plate");
    auto& text = go.AddComponent<TextMesh3D>();
    EXPECT_TRUE(text.localBounds().empty());
    EXPECT_EQ(text.mesh(), nullptr);
    text.SetText("34 TV 2024");
    text.characterSizeM = 0.1f;
    Bounds small = text.localBounds();
    ASSERT_FALSE(small.empty());
    EXPECT_NEAR(small.center().x, 0, 1e-4f);
    EXPECT_NEAR(small.center().y, 0, 1e-4f);
    text.characterSizeM = 0.2f;
    // The size was assigned to a plain field, so the bounds have to follow it on the next read.
    Bounds big = text.localBounds();
    EXPECT_NEAR(big.size().x, small.size().x * 2, 1e-3f);
    EXPECT_NEAR(big.size().z, 0, 1e-6f);
    text.anchor = TextAnchor::UpperLeft;
    Bounds ul = text.localBounds();
    // The anchor moves the quad without resizing it: min is max less the same width. With max
    // above 0.9 of the width, less than a tenth of it lies left of the anchor.
    EXPECT_NEAR(ul.min.x, -big.size().x + ul.max.x, 1e-3f);
    EXPECT_LT(ul.min.x, 0.0f);
    EXPECT_LT(ul.min.x, -0.001f);
    EXPECT_GT(ul.max.x, big.size().x * 0.9f);
    // The quad faces -Z, where a camera looking along +Z sees it.
    const auto& m = text.mesh();
    for (const auto& n : m->normals) EXPECT_EQ(n, glm::vec3(0, 0, -1));
    ASSERT_TRUE(text.texture());
    EXPECT_GT(text.texture()->width(), text.texture()->height());
}

}  // namespace
}  // namespace tv::test
