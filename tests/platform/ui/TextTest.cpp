/*
 * Checks text from font coverage through line layout and size fitting to the quads drawn from the
 * glyph atlas. Line breaking is tested on LayoutText directly, with parsed runs and a rect, while
 * fitting goes through labels and buttons on a canvas. The last test follows a label into the draw
 * list and compares its vertices with the atlas texture. Layout space has y pointing up, so later
 * lines have smaller baselines. fits is the result that shrinking relies on: it turns false when
 * the text is too wide for its rect.
 */
#include "UiFixture.h"

namespace tv::ui::test {
namespace {

class TextTest : public UiFixture {
  protected:
    FontLibrary& fonts() { return ui().fonts(); }
    TextLayoutResult Lay(const std::string& text, glm::vec2 size, float fontSize = 36.0f, bool wrap = true) {
        TextLayoutParams p;
        p.fontSize = fontSize;
        // The rect is centred on the origin, so a centred line has its middle at x = 0 whatever
        // the size.
        p.rect = {-size * 0.5f, size};
        p.wrap = wrap;
        return LayoutText(fonts(), ParseRichText(text), p);
    }
};

TEST_F(TextTest, FontsCoverTheGameLanguages) {
    // Nothing below can be trusted without fonts, so a failed load ends the test here.
    ASSERT_TRUE(fonts().EnsureLoaded());
    for (FontStyle style : {FontStyle::Regular, FontStyle::Bold}) {
        const Font& f = fonts().font(style);
        for (char32_t cp : std::u32string(U"ğıİşŞĞüÜöÖçÇßäÄéèêëàâçœŒîïôûùÿñ¿¡€$%0123456789")) {
            // Glyph index 0 is a font's "missing glyph" box, so a non-zero index means that the
            // font really has the character.
            EXPECT_NE(f.GlyphIndex(cp), 0) << "U+" << std::hex << static_cast<unsigned>(cp);
        }
    }
    const Font& f = fonts().font(FontStyle::Regular);
    int a = f.GlyphIndex('A'), v = f.GlyphIndex('V');
    EXPECT_LT(f.Kerning(a, v, 100.0f), 0.0f) << "AV is kerned tighter";
}

TEST_F(TextTest, WrapsAlignsAndBreaksLines) {
    TextLayoutResult one = Lay("Garage", {1000, 200});
    ASSERT_EQ(one.lines.size(), 1u);
    EXPECT_NEAR(one.lines[0].left + one.lines[0].width * 0.5f, 0.0f, 0.5f) << "centred";
    EXPECT_EQ(one.glyphs.size(), 6u);

    TextLayoutResult wrapped = Lay("one two three four five six", {200, 1000});
    EXPECT_GT(wrapped.lines.size(), 2u);
    // The margin is for rounding in the summed glyph widths.
    for (const TextLine& l : wrapped.lines) EXPECT_LE(l.width, 200.0f + 0.01f);
    EXPECT_TRUE(wrapped.fits);

    TextLayoutResult unwrapped = Lay("one two three four five six", {200, 1000}, 36.0f, false);
    EXPECT_EQ(unwrapped.lines.size(), 1u);
    EXPECT_FALSE(unwrapped.fits);

    TextLayoutResult word = Lay("Supercalifragilistic", {100, 1000});
    ASSERT_EQ(word.lines.size(), 1u) << "a word wider than the rect is never split";
    EXPECT_EQ(word.lines[0].text, "Supercalifragilistic");
    EXPECT_FALSE(word.fits) << "so best fit and shrinking take a smaller size";

    TextLayoutResult words = Lay("short Supercalifragilistic end-to-end", {150, 1000});
    std::vector<std::string> shown;
    for (const TextLine& l : words.lines) shown.push_back(l.text);
    // The long word gets a line to itself even though it overflows 150 units, and the words around
    // it still wrap normally. The hyphen stays at the end of its line.
    EXPECT_EQ(shown, (std::vector<std::string>{"short", "Supercalifragilistic", "end-to-", "end"}))
        << "breaks at spaces (dropped) and after hyphens";

    TextLayoutResult breaks = Lay("a\\nb\n\nc", {1000, 1000});
    // The written-out \n and the real newlines all break, and the blank line between b and c
    // counts: a, b, blank, c.
    EXPECT_EQ(breaks.lines.size(), 4u);
    EXPECT_GT(breaks.lines[0].baselineY, breaks.lines[1].baselineY) << "lines run down";

    TextLayoutResult sized = Lay("a<size=200%>A</size>", {1000, 1000});
    ASSERT_EQ(sized.glyphs.size(), 2u);
    // 200% of the base size of 36.
    EXPECT_FLOAT_EQ(sized.glyphs[1].size, 72.0f);
    // Empty text parses to no runs at all but still lays out as one line, so lines[0] exists.
    EXPECT_EQ(Lay("", {100, 100}).lines.size(), 1u);
}

TEST_F(TextTest, BestFitShrinksUntilTheTextFits) {
    Canvas& canvas = NewCanvas();
    Label& label = CreateLabel(canvas.transform(), "Title", "Short", 96.0f, true, {600, 120});
    label.bestFit = true;
    label.bestFitMinSize = 20.0f;
    // fontSize is the upper bound of the search and bestFitMinSize the lower one.
    ui().Layout();
    EXPECT_EQ(label.shownFontSize(), 96.0f) << "short text keeps its size";

    label.SetText("A considerably longer title that cannot fit at full size");
    // Read without another ui().Layout(): the label has to refit itself for its new text.
    float shrunk = label.shownFontSize();
    EXPECT_LT(shrunk, 96.0f);
    EXPECT_GE(shrunk, 20.0f);
    EXPECT_TRUE(label.Layout().fits);
    // Both ways of shrinking are turned off so the label is laid out at exactly this size. Left
    // on, either could reduce it again and hide that it does not fit.
    label.fontSize = shrunk + 1.0f;
    label.bestFit = false;
    label.shrinkToFit = false;
    EXPECT_FALSE(label.Layout().fits) << "one size up would not fit: the largest fitting size was found";

    label.bestFit = true;
    label.fontSize = 96.0f;
    // One unbroken word of 400 letters is far too wide for 600 units even at size 20, so the
    // search runs into its lower bound.
    label.SetText(std::string(400, 'W'));
    EXPECT_EQ(label.shownFontSize(), 20.0f) << "never below the minimum";
}

// The captions that came out as AMÉLIORATI/ONS and PERSONNAL/ISER: in buttons tall enough for two lines
// they shrink to one line or wrap between words, with best fit and without.
TEST_F(TextTest, CaptionsNeverBreakInsideAWord) {
    Canvas& canvas = NewCanvas();
    const char* captions[] = {"AMÉLIORATIONS", "PERSONNALISER", "POTENZIAMENTI", "PERSONALIZZA",
                              "PERSONALIZAR",  "PROBEFAHRT",    "ESSAI ROUTIER", "PROVA SU STRADA"};
    // With bestFit off the label must still shrink through its other path, so each caption is
    // tried both ways.
    for (bool bestFit : {true, false}) {
        for (const char* caption : captions) {
            Button& b =
                CreateButton(canvas.transform(), caption, caption, {300.0f, 170.0f});  // room for two lines
            Label& l = *b.gameObject().GetComponentInChildren<Label>();
            l.fontSize = 64.0f;
            l.bold = true;
            l.bestFit = bestFit;
            l.bestFitMinSize = 20.0f;
            ui().Layout();
            const TextLayoutResult& r = l.Layout();
            EXPECT_TRUE(r.fits) << caption;
            std::string joined;
            // Joining the lines with spaces restores the caption only if the breaks were at
            // spaces; a word cut in two would gain a space in the middle.
            for (const TextLine& line : r.lines) joined += (joined.empty() ? "" : " ") + line.text;
            EXPECT_EQ(joined, caption) << "a line ends only where a space was";
            // Shows that the caption really was too big at 64, so the shrinking was put to work.
            EXPECT_LT(r.fontSize, 64.0f) << caption;
        }
    }
}

TEST_F(TextTest, TruncateDropsLinesThatDoNotFit) {
    TextLayoutParams p;
    p.fontSize = 36.0f;
    p.rect = {{0, 0}, {1000, 100}};
    p.verticalOverflow = VerticalOverflow::Truncate;
    // Four lines do not fit into 100 units at size 36, and the ones dropped are those that would
    // reach below the bottom.
    TextLayoutResult r = LayoutText(fonts(), ParseRichText("1\n2\n3\n4"), p);
    EXPECT_TRUE(r.truncated);
    EXPECT_EQ(r.lines.size(), 2u);
    // The rect's bottom is y = 0, and descent is the distance a line reaches below its baseline.
    for (const TextLine& l : r.lines) EXPECT_GE(l.baselineY - l.descent, -0.01f);
}

TEST_F(TextTest, GlyphsDrawCrispFromTheAtlasWhichGrowsBetweenFrames) {
    Canvas& canvas = NewCanvas();
    Label& label = CreateLabel(canvas.transform(), "L", "Hİ", 48.0f, false, {400, 100});
    label.color = Color(1, 0, 0, 1);
    const DrawList& list = ui().BuildDrawList({1920, 1080});
    ASSERT_EQ(list.commands.size(), 1u);
    const DrawCommand& cmd = list.commands[0];
    ASSERT_NE(cmd.texture, nullptr);
    // Each quad is two triangles, so six indices.
    EXPECT_EQ(cmd.indexCount, 12u) << "two glyph quads";
    const ImageData& atlas = *cmd.texture;
    EXPECT_EQ(atlas.rgba.size(), static_cast<std::size_t>(atlas.width * atlas.height * 4));
    // Vertices are looked up through the index buffer, as the renderer does; offsets 0 and 2 are
    // the first and last corner of the quad's first triangle.
    const DrawVertex& v0 = list.vertices[list.indices[cmd.indexOffset]];
    EXPECT_EQ(v0.rgba, PackColor({1, 0, 0, 1}));
    EXPECT_EQ(v0.position, glm::round(v0.position)) << "at its band size a glyph sits on whole pixels";
    // The quad's texels are drawn one to one.
    glm::vec2 p1 = list.vertices[list.indices[cmd.indexOffset] + 2].position;
    glm::vec2 uv0 = v0.uv, uv1 = list.vertices[list.indices[cmd.indexOffset] + 2].uv;
    // The uv difference times the atlas width is the width in texels, which has to equal the width
    // in pixels. Any other ratio would blur the glyph.
    EXPECT_NEAR(std::fabs(p1.x - v0.position.x), std::fabs(uv1.x - uv0.x) * atlas.width, 0.01f);

    // Many sizes fill the atlas; it grows between frames and keeps every glyph drawable.
    std::string all;
    // 350 code points from 0x21 to 0x17E, drawn at the 18 sizes from 30 to 47, ask for far more
    // glyphs than the first label did.
    for (char32_t c = 0x21; c < 0x17F; ++c) AppendUtf8(all, c);
    label.SetText(all);
    label.wrap = true;
    RectOf(label).SetSize({1800, 1000});
    // An area despite the name, taken before the loop so that there is a starting size to compare
    // with.
    int width = atlas.width * atlas.height;
    for (float size = 30.0f; size < 48.0f; size += 1.0f) {
        label.fontSize = size;
        ui().BuildDrawList({1920, 1080});
    }
    // The atlas grows between frames, so one more build is made after the last size before its
    // texture is measured.
    const ImageData& grown = *ui().BuildDrawList({1920, 1080}).commands[0].texture;
    EXPECT_GT(grown.width * grown.height, width);
    EXPECT_LE(grown.width, GlyphAtlas::kMaxSize);
}

}  // namespace
}  // namespace tv::ui::test
