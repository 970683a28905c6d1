/*
 * Lays out a label's text and turns the glyphs into screen quads that sample the font atlas.
 * Layout, LayoutIn and Draw share one cached result, replaced when the text, rect or another
 * setting in its key differs, so setters need not invalidate anything. Drawing picks the atlas
 * band from the size on screen, so scaling the canvas changes the glyph pictures used but not the
 * layout.
 */
#include "platform/ui/Label.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace tv::ui {

Label::Label() {
    raycastTarget = false;
}

void Label::SetText(std::string text) {
    text_ = std::move(text);
}

// A setting that LayoutIn reads has to appear here, or changing it would leave the old layout in
// use. The label's colour is left out because Draw applies it afresh.
Label::Key Label::MakeKey(const Rect& rect) const {
    return Key{text_,    fontSize,  bestFitMinSize,   bestFitMaxSize, lineSpacing,
               rect,     alignment, verticalOverflow, bold,           wrap,
               richText, bestFit,   shrinkToFit};
}

const TextLayoutResult& Label::Layout() {
    const RectTransform* rt = gameObject().GetComponent<RectTransform>();
    return LayoutIn(rt ? rt->rect() : Rect{});
}

// The reference returned is to the single cached layout, so a call with another rect overwrites
// what an earlier caller holds.
const TextLayoutResult& Label::LayoutIn(const Rect& rect) {
    Key key = MakeKey(rect);
    if (cached_ && key == key_) return layout_;
    FontLibrary& fonts = UiSystem::Get().fonts();
    std::vector<TextRun> runs;
    if (richText) {
        runs = ParseRichText(text_, bold);
    } else {
        runs.push_back({text_, std::nullopt, 1.0f, 0.0f, bold});
    }
    TextLayoutParams params{fontSize, rect, alignment, wrap, verticalOverflow, lineSpacing};
    if (bestFit) {
        float maxSize = bestFitMaxSize > 0.0f ? bestFitMaxSize : fontSize;
        layout_ = LayoutTextBestFit(fonts, runs, params, std::min(bestFitMinSize, maxSize), maxSize);
    } else {
        layout_ = LayoutText(fonts, runs, params);
        // Full size is tried first. With fontSize 36 a minimum of 18 then searches 18 to 36, while
        // a minimum of 40 is cut to 36 and skips the search.
        const float floor = std::min(bestFitMinSize, fontSize);
        if (shrinkToFit && !layout_.fits && rect.size.x > 0.0f && rect.size.y > 0.0f && floor < fontSize) {
            layout_ = LayoutTextBestFit(fonts, runs, params, floor, fontSize);
        }
    }
    key_ = std::move(key);
    cached_ = true;
    return layout_;
}

// Measured unwrapped at fontSize in a practically unlimited rect, so best fit and shrinking play
// no part; the cache is neither used nor changed.
glm::vec2 Label::PreferredSize() {
    FontLibrary& fonts = UiSystem::Get().fonts();
    std::vector<TextRun> runs =
        richText ? ParseRichText(text_, bold) : std::vector<TextRun>{{text_, std::nullopt, 1.0f, 0.0f, bold}};
    TextLayoutParams params{fontSize, Rect{{0, 0}, {1e6f, 1e6f}}, TextAlign::TopLeft,
                            false,    VerticalOverflow::Overflow, lineSpacing};
    return LayoutText(fonts, runs, params).size;
}

void Label::Draw(DrawContext& ctx) {
    const TextLayoutResult& layout = LayoutIn(ctx.rect());
    if (layout.glyphs.empty()) return;
    FontLibrary& fonts = UiSystem::Get().fonts();
    GlyphAtlas& atlas = fonts.atlas();
    const ImageData* texture = &atlas.image();
    // Valid for the whole loop, because Get may add glyphs but does not resize the image.
    const float invW = 1.0f / static_cast<float>(atlas.image().width);
    const float invH = 1.0f / static_cast<float>(atlas.image().height);
    const Color base = EffectiveColor();
    const float ppu = ctx.pixelsPerUnit();
    for (const LaidGlyph& g : layout.glyphs) {
        int band = FontLibrary::BandFor(g.size * ppu);
        const AtlasGlyph& a = atlas.Get(fonts.fontById(g.fontId), g.fontId, g.glyph, band);
        if (!a.valid || a.width == 0) continue;
        // Size 24 at 2 pixels per unit uses band 48, so k is 0.5. yOffset counts down while local
        // y counts up: -30 puts the top 15 above the pen.
        float k = g.size / static_cast<float>(band);  // local units per atlas pixel
        float x0 = g.pen.x + a.xOffset * k;
        float yTop = g.pen.y - a.yOffset * k;
        glm::vec2 corners[4];
        // Bands above 48 pixels are stepped, so a small mismatch is let through: size 70 at one
        // pixel per unit is drawn at band 71, 1.4 % off.
        if (ctx.axisAligned() && std::fabs(ppu * k - 1.0f) < 0.02f) {
            // Drawn at its band size: whole pixels, so the glyph stays sharp.
            glm::vec2 tl = glm::round(ctx.ToScreen({x0, yTop}));
            glm::vec2 br = tl + glm::vec2(a.width, a.height);
            corners[0] = {tl.x, br.y};
            corners[1] = tl;
            corners[2] = {br.x, tl.y};
            corners[3] = br;
        } else {
            float x1 = x0 + a.width * k;
            float yBottom = yTop - a.height * k;
            corners[0] = ctx.ToScreen({x0, yBottom});
            corners[1] = ctx.ToScreen({x0, yTop});
            corners[2] = ctx.ToScreen({x1, yTop});
            corners[3] = ctx.ToScreen({x1, yBottom});
        }
        float u0 = a.x * invW, u1 = (a.x + a.width) * invW;
        float v0 = a.y * invH, v1 = (a.y + a.height) * invH;
        const glm::vec2 uv[4] = {{u0, v1}, {u0, v0}, {u1, v0}, {u1, v1}};
        // A colour from rich text replaces the label's own but still takes the tint, and its alpha
        // is multiplied by the label's.
        Color c = g.color ? Color(glm::vec3(*g.color) * glm::vec3(tint()), g.color->a * base.a) : base;
        c.a *= ctx.alpha();
        ctx.AddScreenQuad(corners, uv, texture, PackColor(c));
    }
}

}  // namespace tv::ui
