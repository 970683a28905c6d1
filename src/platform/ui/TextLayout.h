#pragma once
// Lays out styled runs in a rectangle: line breaks, word wrap, alignment, vertical overflow and best fit.
// Wrapping breaks at spaces and after hyphens, never inside a word: a word wider than the rect runs past
// it on its own line and the layout reports that it does not fit.
// Pure arithmetic on font metrics in canvas units: no GPU and no atlas needed.
#include <glm/glm.hpp>

#include <string>
#include <vector>

#include "platform/ui/Font.h"
#include "platform/ui/RichText.h"

namespace tv::ui {

using TextAlign = Alignment;
enum class VerticalOverflow : std::uint8_t { Overflow, Truncate };

struct TextLayoutParams {
    float fontSize = 36.0f;
    Rect rect;  // local space, y up
    TextAlign alignment = TextAlign::Center;
    bool wrap = true;
    VerticalOverflow verticalOverflow = VerticalOverflow::Overflow;
    float lineSpacing = 1.0f;
};

struct LaidGlyph {
    glm::vec2 pen{0.0f};  // baseline origin, local units
    float size = 0.0f;    // font size in units
    int fontId = 0;
    int glyph = 0;
    std::optional<Color> color;
};

struct TextLine {
    float baselineY = 0.0f;  // local units
    float left = 0.0f;
    float width = 0.0f;
    float ascent = 0.0f;
    float descent = 0.0f;  // positive, below the baseline
    std::string text;      // the characters on the line (UTF-8, the space it broke at left out)
};

struct TextLayoutResult {
    std::vector<LaidGlyph> glyphs;
    std::vector<TextLine> lines;
    glm::vec2 size{0.0f};    // of all lines (unclipped)
    bool fits = true;        // every line fits the rect's width and the lines its height
    bool truncated = false;  // lines were dropped (VerticalOverflow::Truncate)
    float fontSize = 0.0f;   // the size used (best fit may shrink it)
    glm::vec2 caret{0.0f};   // pen position after the last glyph, baseline (for text input)
};

TextLayoutResult LayoutText(FontLibrary& fonts, const std::vector<TextRun>& runs,
                            const TextLayoutParams& params);
// Largest whole size in [minSize, maxSize] at which the text fits; minSize when nothing fits.
TextLayoutResult LayoutTextBestFit(FontLibrary& fonts, const std::vector<TextRun>& runs,
                                   TextLayoutParams params, float minSize, float maxSize);

}  // namespace tv::ui
