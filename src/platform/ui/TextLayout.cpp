/*
 * Turns styled runs into positioned glyphs and lines inside a rectangle. Runs are flattened into
 * one item per codepoint, split into index ranges, measured, cut to the height if asked, then
 * placed from the top down with y pointing up. Later steps refer to the items by index, so the
 * item list must not change once the lines are broken. Best fit repeats the whole process at
 * different sizes and relies on the fits flag.
 */
#include "platform/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace tv::ui {

namespace {

// Slack in canvas units, so float rounding does not wrap or reject text that just fits.
constexpr float kEpsilon = 0.01f;

struct Item {
    char32_t cp;
    int glyph;
    int fontId;
    float size;
    std::optional<Color> color;
    float advance;
};

std::vector<Item> Itemise(FontLibrary& fonts, const std::vector<TextRun>& runs, float baseSize) {
    std::vector<Item> items;
    for (const TextRun& run : runs) {
        // An absolute size ignores baseSize, so best fit cannot shrink such a run; a scale of 1.5
        // on base 20 gives 30.
        float size = run.sizeUnits > 0.0f ? run.sizeUnits : baseSize * run.sizeScale;
        FontStyle style = run.bold ? FontStyle::Bold : FontStyle::Regular;
        for (std::size_t i = 0; i < run.text.size();) {
            char32_t cp = DecodeUtf8(run.text, i);
            if (cp == '\t') cp = ' ';
            if (cp == '\n') {
                // A line break stays in the list without glyph or width: BreakLines needs it, and
                // its size sets the height of an empty line.
                items.push_back({cp, 0, 0, size, run.color, 0.0f});
                continue;
            }
            // This also drops a carriage return, so a CR LF pair makes one line break.
            if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) continue;  // other control characters take no room
            int glyph = 0;
            int fontId = fonts.ResolveGlyph(style, cp, glyph);
            if (fontId < 0) continue;  // no fonts at all
            float advance = fonts.fontById(fontId).Advance(glyph, size);
            items.push_back({cp, glyph, fontId, size, run.color, advance});
        }
    }
    return items;
}

float KernBetween(FontLibrary& fonts, const Item& a, const Item& b) {
    // Kerning pairs belong to one font at one size, so nothing is applied where the style changes
    // either.
    if (a.fontId != b.fontId || a.size != b.size || a.cp == '\n') return 0.0f;
    return fonts.fontById(a.fontId).Kerning(a.glyph, b.glyph, a.size);
}

struct LineRange {
    // Half-open: end is the first item not on the line.
    std::size_t begin, end;
};

// A line may end at a space (which it drops) or after a hyphen; never inside a word. A word wider than
// the rect keeps its own line and runs past it (fits reports false, so best fit shrinks it instead).
bool BreaksAfter(char32_t cp) {
    return cp == '-' || cp == 0x2010 || cp == 0x2013;
}

std::vector<LineRange> BreakLines(FontLibrary& fonts, const std::vector<Item>& items, bool wrap,
                                  float maxWidth) {
    std::vector<LineRange> lines;
    const std::size_t n = items.size();
    std::size_t i = 0;
    // The test includes n so that empty text still gives one empty line, and text ending in a
    // newline gives an empty last line. Setting next to n + 1 ends the loop.
    while (i <= n) {
        const std::size_t start = i;
        std::size_t end = n, next = n + 1;
        std::size_t breakEnd = n, breakNext = n;  // the last place this line may end, if any
        float x = 0.0f;
        for (std::size_t k = start; k <= n; ++k) {
            if (k == n) {
                end = n;
                next = n + 1;
                break;
            }
            const Item& it = items[k];
            if (it.cp == '\n') {
                end = k;
                next = k + 1;
                break;
            }
            float adv = it.advance + (k > start ? KernBetween(fonts, items[k - 1], it) : 0.0f);
            // Breaks at the last remembered place, not at this item. With glyphs 10 wide and a
            // width of 35, "aa bb" overflows at the first b, ends before the space and resumes
            // after it. Spaces never trigger a break, and without a remembered place the word runs
            // on.
            if (wrap && k > start && it.cp != ' ' && x + adv > maxWidth + kEpsilon && breakEnd != n) {
                end = breakEnd;
                next = breakNext;
                break;
            }
            // A space at the very start is no break place, as it would produce an empty line.
            if (it.cp == ' ' && k > start) {
                breakEnd = k;
                breakNext = k + 1;
            } else if (BreaksAfter(it.cp)) {
                // The hyphen stays on its line, so the end lies after it, unlike with a space.
                breakEnd = k + 1;
                breakNext = k + 1;
            }
            x += adv;
        }
        lines.push_back({start, end});
        i = next;
    }
    return lines;
}

}  // namespace

TextLayoutResult LayoutText(FontLibrary& fonts, const std::vector<TextRun>& runs, const TextLayoutParams& p) {
    TextLayoutResult out;
    out.fontSize = p.fontSize;
    if (!fonts.EnsureLoaded()) return out;
    // Line heights come from the regular font at each item's size, so bold text does not change
    // the spacing.
    const Font& base = fonts.font(FontStyle::Regular);
    std::vector<Item> items = Itemise(fonts, runs, p.fontSize);
    std::vector<LineRange> ranges = BreakLines(fonts, items, p.wrap, p.rect.size.x);

    struct Measured {
        LineRange range;
        float width, ascent, descent, gap;
    };
    std::vector<Measured> lines;
    lines.reserve(ranges.size());
    for (const LineRange& r : ranges) {
        Measured m{r, 0.0f, 0.0f, 0.0f, 0.0f};
        float size = p.fontSize;
        if (r.begin < items.size()) size = items[r.begin].size;  // an empty line takes the size where it is
        m.ascent = base.Ascent(size);
        // Negated so that it can be added to the ascent as a height.
        m.descent = -base.Descent(size);
        m.gap = base.LineGap(size);
        float x = 0.0f, inked = 0.0f;
        for (std::size_t k = r.begin; k < r.end; ++k) {
            const Item& it = items[k];
            if (k > r.begin) x += KernBetween(fonts, items[k - 1], it);
            x += it.advance;
            // Width up to the last item that is not a space.
            if (it.cp != ' ') inked = x;
            m.ascent = std::max(m.ascent, base.Ascent(it.size));
            m.descent = std::max(m.descent, -base.Descent(it.size));
            m.gap = std::max(m.gap, base.LineGap(it.size));
        }
        m.width = inked;  // trailing spaces do not push alignment
        lines.push_back(m);
    }

    auto advanceOf = [&](const Measured& m) { return (m.ascent + m.descent + m.gap) * p.lineSpacing; };
    float total = 0.0f, widest = 0.0f;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The last line adds neither gap nor line spacing: two lines of ascent 16, descent 4 and
        // gap 2 at spacing 1 make 22 + 20 = 42.
        total += i + 1 < lines.size() ? advanceOf(lines[i]) : lines[i].ascent + lines[i].descent;
        widest = std::max(widest, lines[i].width);
    }
    out.size = {widest, total};
    // Decided before truncation, so size and fits describe the whole text even when lines are cut
    // below; otherwise best fit would accept a cut text.
    out.fits = total <= p.rect.size.y + kEpsilon && widest <= p.rect.size.x + kEpsilon;

    if (p.verticalOverflow == VerticalOverflow::Truncate) {
        float h = 0.0f;
        std::size_t keep = 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            float bottom = h + lines[i].ascent + lines[i].descent;
            if (bottom > p.rect.size.y + kEpsilon) break;
            h += advanceOf(lines[i]);
            keep = i + 1;
        }
        if (keep < lines.size()) {
            out.truncated = true;
            lines.resize(keep);
            // Counted again because middle and bottom alignment place the block by its remaining
            // height.
            total = 0.0f;
            for (std::size_t i = 0; i < lines.size(); ++i) {
                total += i + 1 < lines.size() ? advanceOf(lines[i]) : lines[i].ascent + lines[i].descent;
            }
        }
    }

    // The alignment value counts row by row in threes: 5 gives column 2 and row 1, so right and
    // middle.
    int col = static_cast<int>(p.alignment) % 3;  // 0 left, 1 centre, 2 right
    int row = static_cast<int>(p.alignment) / 3;  // 0 top, 1 middle, 2 bottom
    float top = p.rect.max().y;
    if (row == 1) top -= (p.rect.size.y - total) * 0.5f;
    if (row == 2) top = p.rect.min.y + total;

    float y = top;
    // This caret remains only when truncation has removed every line; otherwise each line placed
    // overwrites it.
    out.caret = {p.rect.min.x, top - base.Ascent(p.fontSize)};
    for (const Measured& m : lines) {
        float left = p.rect.min.x;
        if (col == 1) left += (p.rect.size.x - m.width) * 0.5f;
        if (col == 2) left = p.rect.max().x - m.width;
        float baseline = y - m.ascent;
        float x = left;
        TextLine line;
        for (std::size_t k = m.range.begin; k < m.range.end; ++k) {
            const Item& it = items[k];
            // Must add the same kerning and advances as the measuring pass, or aligned lines would
            // drift from their measured width.
            if (k > m.range.begin) x += KernBetween(fonts, items[k - 1], it);
            // Spaces draw nothing but still count in the line's text and in x, so the caret ends
            // up after trailing spaces.
            if (it.cp != ' ') out.glyphs.push_back({{x, baseline}, it.size, it.fontId, it.glyph, it.color});
            AppendUtf8(line.text, it.cp);
            x += it.advance;
        }
        line.baselineY = baseline;
        line.left = left;
        line.width = m.width;
        line.ascent = m.ascent;
        line.descent = m.descent;
        out.lines.push_back(std::move(line));
        out.caret = {x, baseline};
        y -= advanceOf(m);
    }
    return out;
}

TextLayoutResult LayoutTextBestFit(FontLibrary& fonts, const std::vector<TextRun>& runs,
                                   TextLayoutParams params, float minSize, float maxSize) {
    // Only whole sizes from 1 up are tried, and a maximum below the minimum is raised to it.
    int lo = std::max(1, static_cast<int>(std::floor(minSize)));
    int hi = std::max(lo, static_cast<int>(std::floor(maxSize)));
    auto at = [&](int size) {
        // params is a by-value copy, so changing the size here leaves the caller's untouched.
        params.fontSize = static_cast<float>(size);
        return LayoutText(fonts, runs, params);
    };
    TextLayoutResult best = at(hi);
    if (best.fits) return best;
    while (lo < hi) {
        // Rounded up, because with 13 and 14 left a rounded-down 13 that fits would leave lo
        // unchanged forever. From 10 to 20 with 14 the largest fit, it tries 15, 12, 13 and 14.
        // The search assumes that text fitting at one size also fits at smaller ones.
        int mid = (lo + hi + 1) / 2;
        if (at(mid).fits) {
            lo = mid;
        } else {
            hi = mid - 1;
        }
    }
    // Laid out once more at the size found; if even the minimum is too big, that result comes back
    // with fits false.
    return at(lo);
}

}  // namespace tv::ui
