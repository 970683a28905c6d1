// Camouflages and pro camouflages: wrapping patterns (every lattice, stripe count and cell grid is a
// whole number across the texture, so the body shows no seam). Pro camouflages share the pattern
// routines and add finish by tier: BASIC two flat tones, ELITE the full palette at finer detail, PRO
// gradient, metal flakes and a second layer, PRO++ chrome-like highlights over a carbon weave.
#include <array>
#include <cstdint>
#include <string_view>

#include "content/DecalCanvas.h"
#include "content/Decals.h"

namespace tv::content {
namespace {

using namespace decal;

// Names a plain camouflage may use; a pro camouflage may use these and the list below as well.
constexpr std::array<std::string_view, 9> kCamouflageGenerators = {
    "blobs", "brush", "pixel", "tiger", "zebra", "splinter", "spots", "flecks", "hex"};
constexpr std::array<std::string_view, 8> kProOnlyGenerators = {"carbon", "chrome",  "marble", "scales",
                                                                "waves",  "chevron", "plaid",  "geo"};

// Pattern ids: the camouflage routines first, then the pro-only ones.
constexpr int IndexOf(std::string_view g) {
    // The position in the joined lists is the id, so reordering a list renumbers patterns without
    // breaking Pattern, which asks for ids by name.
    for (std::size_t i = 0; i < kCamouflageGenerators.size(); ++i)
        if (kCamouflageGenerators[i] == g) return int(i);
    // Offset by the first list's length: "carbon" becomes 9 + 0 = 9 and "geo" 9 + 7 = 16.
    for (std::size_t i = 0; i < kProOnlyGenerators.size(); ++i)
        if (kProOnlyGenerators[i] == g) return int(kCamouflageGenerators.size() + i);
    // No routine in Pattern has this id, so an unknown name paints everything in the first palette
    // colour.
    return -1;
}
// Runs while compiling, so Pattern compares plain integers for each sample. A name in neither list
// still compiles and becomes -1, so a new routine needs its name in a list too.
consteval int P(std::string_view g) {
    return IndexOf(g);
}

// One to four colours, of which the first n count. Indexing clamps, so pal[1] of a one-colour
// palette is pal[0] and the routines need no check before reading further. n must stay at least 1,
// or the clamp's bounds would cross.
struct Palette {
    std::array<Color, 4> c;
    int n = 1;
    Color operator[](int i) const { return c[std::size_t(std::clamp(i, 0, n - 1))]; }
};

// Colours beyond the limit are dropped: five colours with limit 2 give n = 2. An empty list gives
// one mid grey, so n is never 0.
Palette MakePalette(const std::vector<Color>& colors, int limit) {
    Palette p;
    p.n = std::clamp(int(colors.size()), 1, std::min(limit, 4));
    for (int i = 0; i < p.n; ++i)
        p.c[std::size_t(i)] = colors.empty() ? Color(0.5f, 0.5f, 0.5f, 1) : colors[std::size_t(i)];
    return p;
}

// Layers of thresholded noise, the later colour on top; `edge` softens the border by a hair.
Color Blobs(const Palette& pal, glm::vec2 uv, int cells, std::uint32_t seed, int stretch = 1) {
    Color c = pal[0];
    for (int i = 1; i < pal.n; ++i) {
        float v = PeriodicFbm(uv, cells, 4, seed + std::uint32_t(i) * 7919u, stretch);
        // The thresholds climb through 0.50, 0.53 and 0.56, so each later colour needs stronger
        // noise and tends to cover less of those beneath. The seed step above gives every layer
        // its own noise.
        float threshold = 0.47f + 0.03f * float(i);
        c = Mix(c, pal[i], Smooth(threshold - 0.008f, threshold + 0.008f, v));
    }
    return c;
}

Color Pattern(int g, const Palette& pal, glm::vec2 uv, float detail, std::uint32_t seed) {
    // Detail 1 gives 4 cells and 1.5 gives 6; the floor of 1 keeps a tiny detail from rounding to
    // no cells at all.
    int cells = std::max(1, int(std::round(4.0f * detail)));
    if (g == P("blobs")) return Blobs(pal, uv, cells, seed);
    if (g == P("brush")) return Blobs(pal, uv, cells * 2, seed, 4);
    if (g == P("pixel")) {
        float grid = float(cells * 24);
        // Every point in a square samples the noise at the square's centre, which makes the square
        // one flat colour. At detail 1 there are 96 squares over 8 noise cells, 12 squares to a
        // cell.
        glm::vec2 q = (glm::floor(uv * grid) + 0.5f) / grid;
        return Blobs(pal, q, cells * 2, seed);
    }
    if (g == P("tiger") || g == P("zebra")) {
        int stripes = cells * 3;
        // Added before the multiplication by 2 pi, so it counts in stripe widths: a warp of 1
        // shifts the pattern by one whole stripe period.
        float warp = PeriodicFbm(uv, cells, 4, seed, 1) * 2.4f;
        float s = std::sin(2 * kPi * (uv.x * float(stripes) + warp + 0.3f * std::sin(2 * kPi * uv.y)));
        // The cut-off for the sine varies from place to place, which makes the stripes swell and
        // taper instead of keeping one width.
        float thin = 0.35f + 0.4f * PeriodicFbm(uv, cells * 2, 2, seed ^ 91u);
        Color base = pal.n > 2 ? Mix(pal[0], pal[2], PeriodicFbm(uv, cells, 3, seed ^ 5u)) : pal[0];
        return Mix(base, pal[1], Smooth(thin - 0.05f, thin + 0.05f, s));
    }
    if (g == P("splinter")) {
        Cell c = PeriodicCells(uv, cells * 2, seed, 0.95f);
        // With three or more colours the last is held back for the streaks below: four colours
        // fill cells from the first three. With two, both fill cells.
        Color col = pal[int(c.id % std::uint32_t(std::max(1, pal.n - (pal.n > 2 ? 1 : 0))))];
        if (pal.n > 2) {
            // 0.35 * 20 is 7, so the streaks repeat 7 * cells times across and 20 * cells times
            // down. Both are whole, and changing either factor alone can open a seam.
            float streak = glm::fract((uv.x * 0.35f + uv.y) * float(cells * 20));
            bool rain = streak < 0.18f && ((c.id >> 8) & 1);
            if (rain) col = pal[pal.n - 1];
        }
        return col;
    }
    if (g == P("spots")) {
        Cell c = PeriodicCells(uv, cells * 3, seed, 0.8f);
        float wobble = 0.08f * PeriodicFbm(uv, cells * 6, 2, seed ^ 3u);
        float r = c.f1 + wobble;
        Color col = pal[0];
        if (pal.n > 2) col = Mix(col, pal[2], Smooth(0.36f, 0.33f, r));
        // Negative inside the ring. The id gives a half-width of 0.07, 0.09 or 0.11 around radius
        // 0.36, so the widest ring runs from 0.25 to 0.47 and overlaps the centre fill.
        float ring = std::abs(r - 0.36f) - 0.07f - 0.04f * float(c.id % 3) / 2.0f;
        return Mix(col, pal[1], Smooth(0.01f, -0.01f, ring));
    }
    if (g == P("flecks")) {
        Color col =
            Blobs(Palette{{pal[0], pal[std::min(1, pal.n - 1)]}, std::min(pal.n, 2)}, uv, cells, seed);
        for (int layer = 0; layer < 2; ++layer) {
            // The second layer is finer, 16 cells to the first one's 10 per unit, and has its own
            // seed so the flecks do not line up. A third of the ids are skipped to leave gaps.
            Cell c = PeriodicCells(uv, cells * (10 + 6 * layer), seed + std::uint32_t(layer) * 31u, 1.0f);
            if (c.f1 < 0.28f && (c.id % 3) != 0)
                col = pal[1 + int((c.id >> 4) % std::uint32_t(std::max(1, pal.n - 1)))];
        }
        return col;
    }
    if (g == P("hex")) {
        // Near-regular hexagons: n across, m rows of lattice height sqrt(3) down, both whole numbers.
        const int n = cells * 4, m = std::max(1, int(std::round(float(n) / 1.732f)));
        glm::vec2 p(uv.x * float(n), uv.y * float(m) * 1.732f);
        const glm::vec2 lat(1.0f, 1.732f);
        // Hexagon centres form two rectangular lattices, the second shifted by half a step both
        // ways. The nearest centre of each is found and the closer one owns the point.
        glm::vec2 a = (glm::floor(p / lat) + 0.5f),
                  b = (glm::floor((p - glm::vec2(0.5f, 0.866f)) / lat) + 0.5f);
        glm::vec2 ha = p - a * lat, hb = p - (b + 0.5f) * lat;
        bool useA = glm::dot(ha, ha) < glm::dot(hb, hb);
        glm::vec2 h = useA ? ha : hb;
        glm::vec2 id = useA ? a : b + 0.5f;
        h = glm::abs(h);
        // Distance towards the hexagon's sides: 0 at the centre and 0.5 on the border, so the
        // darkening from 0.42 on draws an outline just inside each cell.
        float edge = std::max(h.x * 0.5f + h.y * 0.866f, h.x);
        // Doubling makes the half-step ids whole: the first lattice gets odd numbers and the
        // second even ones, so they never share an id. Wrapping at 2n and 2m gives a hexagon cut
        // by the texture's edge the same colour on both sides.
        std::uint32_t hh =
            Hash(Wrap(int(std::floor(id.x * 2.0f)), 2 * n), Wrap(int(std::floor(id.y * 2.0f)), 2 * m), seed);
        Color col = pal[int(hh % std::uint32_t(pal.n))];
        return Mix(col, Shade(col, 0.6f), Smooth(0.42f, 0.47f, edge));
    }
    if (g == P("carbon")) {
        float n = float(cells * 16);
        glm::vec2 q = uv * n;
        glm::ivec2 i(glm::floor(q));
        glm::vec2 f = glm::fract(q);
        // The direction changes every two squares along a diagonal with a period of 4. n is a
        // multiple of 16, so that period closes at the texture's edge.
        bool across = (Wrap(i.x + i.y, 4) < 2);
        float thread = across ? f.y : f.x;
        float along = across ? f.x : f.y;
        float shade = std::sin(kPi * thread) * (0.75f + 0.25f * std::sin(kPi * along));
        return Mix(pal[0], pal[1], shade);
    }
    if (g == P("chrome")) {
        float v = PeriodicFbm(uv, cells, 4, seed);
        float band = 0.5f + 0.5f * std::sin(2 * kPi * (v * 3.0f + uv.y * 2.0f));
        // The band walks through the whole palette: with four colours, 0.5 gives t = 1.5, halfway
        // between colours 1 and 2. At band 1, a + 1 is past the end and the palette's clamp
        // returns the last colour.
        float t = band * float(pal.n - 1);
        int a = int(t);
        Color col = Mix(pal[a], pal[a + 1], t - float(a));
        return Mix(col, colors::kWhite, std::pow(band, 12.0f) * 0.6f);
    }
    if (g == P("marble")) {
        float v = PeriodicFbm(uv, cells, 5, seed);
        // Near 0 wherever the sine changes sign, so each crossing becomes a thin vein in the
        // second colour.
        float vein = std::abs(std::sin(2 * kPi * (uv.x * 2.0f + uv.y + v * 3.0f)));
        Color col = Mix(pal[0], pal[std::min(2, pal.n - 1)], PeriodicFbm(uv, cells * 2, 3, seed ^ 9u));
        return Mix(pal[1], col, Smooth(0.0f, 0.12f, vein));
    }
    if (g == P("scales")) {
        // Overlapping round scales, each row over the one above it, half a scale across from it.
        const int n = cells * 4;  // even, so the alternate rows wrap
        glm::vec2 q = uv * float(n);
        int bestRow = INT32_MIN;
        float bestD = 1.0f;
        std::uint32_t bestId = 0;
        // Only the rows just above and below can matter. Their nearest centres are at most 0.625
        // away, less than the scale radius of 0.72, so some scale always covers the point, and the
        // higher row number wins an overlap.
        for (int dr = 0; dr <= 1; ++dr) {
            int row = int(std::floor(q.y)) + dr;
            float off = Wrap(row, 2) ? 0.5f : 0.0f;
            float cx = std::floor(q.x - off + 0.5f) + off;
            float d = glm::length(q - glm::vec2(cx, float(row)));
            if (d < 0.72f && row > bestRow) {
                bestRow = row;
                bestD = d;
                bestId = Hash(Wrap(int(std::floor(cx - off)), n), Wrap(row, n), seed);
            }
        }
        Color col = pal[int(bestId % std::uint32_t(pal.n))];
        col = Mix(Shade(col, 1.15f), col, Smooth(0.0f, 0.5f, bestD));
        return Mix(col, Shade(col, 0.4f), Smooth(0.56f, 0.72f, bestD));
    }
    if (g == P("waves")) {
        float n = float(cells * pal.n);  // a whole number of palette rounds, so the bands wrap
        float v = uv.y * n + 0.25f * std::sin(2 * kPi * (uv.x * 2.0f + PeriodicFbm(uv, cells, 2, seed)));
        int band = Wrap(int(std::floor(v)), pal.n);
        float f = glm::fract(v);
        return Mix(pal[band], Shade(pal[band], 0.7f), Smooth(0.85f, 1.0f, f));
    }
    if (g == P("chevron")) {
        float n = float(cells * pal.n);
        // The zigzag adds 0 to 1, exactly one band's height, and repeats a whole number of times
        // across.
        float v = uv.y * n + std::abs(glm::fract(uv.x * float(cells * 2)) - 0.5f) * 2.0f;
        return pal[Wrap(int(std::floor(v)), pal.n)];
    }
    if (g == P("plaid")) {
        float n = float(cells * 2);
        float sx = glm::fract(uv.x * n), sy = glm::fract(uv.y * n);
        Color col = pal[0];
        if (sx < 0.3f) col = Mix(col, pal[1], 0.6f);
        // Where two stripes cross, the second mix works on the first, leaving 0.4 * 0.4 = 16% of
        // the base colour.
        if (sy < 0.3f) col = Mix(col, pal[1], 0.6f);
        if (pal.n > 2 && (std::abs(sx - 0.65f) < 0.04f || std::abs(sy - 0.65f) < 0.04f)) col = pal[2];
        return col;
    }
    if (g == P("geo")) {
        float n = float(cells * 3);
        glm::vec2 q = uv * n;
        glm::ivec2 i(glm::floor(q));
        glm::vec2 f = glm::fract(q);
        int half = f.x > f.y ? 1 : 0;
        // Each square is split along its diagonal; doubling x and adding the half gives both
        // triangles their own hash.
        std::uint32_t h = Hash(Wrap(i.x, int(n)) * 2 + half, Wrap(i.y, int(n)), seed);
        Color col = pal[int(h % std::uint32_t(pal.n))];
        return Shade(col, 0.85f + 0.3f * float((h >> 8) % 5) / 4.0f);
    }
    return pal[0];
}

template <std::size_t N>
bool In(const std::array<std::string_view, N>& list, std::string_view g) {
    return std::find(list.begin(), list.end(), g) != list.end();
}

}  // namespace

bool IsStickerGenerator(std::string_view g);
bool IsHologramGenerator(std::string_view g);

// A value outside the enumeration is reported as unknown.
bool IsKnownDecalGenerator(DecalKind kind, std::string_view g) {
    switch (kind) {
        case DecalKind::Sticker:
            return IsStickerGenerator(g);
        case DecalKind::Hologram:
            return IsHologramGenerator(g);
        case DecalKind::Camouflage:
            return In(kCamouflageGenerators, g);
        case DecalKind::ProCamouflage:
            return In(kCamouflageGenerators, g) || In(kProOnlyGenerators, g);
    }
    return false;
}

Image DrawCamouflage(const DecalEntry& e) {
    Palette pal = MakePalette(e.colors, 4);
    const int g = IndexOf(e.generator);
    return Paint(e.sizePx, [&](glm::vec2 uv) { return Pattern(g, pal, uv, e.detail, e.seed); });
}

Image DrawProCamouflage(const DecalEntry& e) {
    int tier = std::clamp(e.tier, 0, 3);
    // Tier 0 keeps only two colours, which makes it the flat finish.
    Palette pal = MakePalette(e.colors, tier == 0 ? 2 : 4);
    float detail = e.detail * (tier == 0 ? 1.0f : 1.5f);
    const int g = IndexOf(e.generator);
    // Both threads are shades of the main colour, so the weave changes depth rather than hue.
    Palette weave{{Shade(pal[0], 0.55f), Shade(pal[0], 1.25f)}, 2};
    return Paint(e.sizePx, [&](glm::vec2 uv) {
        Color c = Pattern(g, pal, uv, detail, e.seed);
        if (tier >= 2) {
            // A slow light sweep across the panel, a faint second layer of cells, and metal flakes.
            float sweep = 0.5f + 0.5f * std::sin(2 * kPi * (uv.x + uv.y));
            c = Shade(c, 0.82f + 0.32f * sweep);
            Cell cell = PeriodicCells(uv, 6, e.seed ^ 0xa5a5u);
            // f2 - f1 shrinks to 0 on the border between two cells, so this darkens thin lines
            // along the borders.
            c = Mix(c, Shade(c, 0.75f), Smooth(0.06f, 0.0f, cell.f2 - cell.f1) * 0.5f);
            int fx = int(uv.x * float(e.sizePx)), fy = int(uv.y * float(e.sizePx));
            // The high power leaves only rare bright pixels: a hash of 0.9 gives about 0.15, while
            // 0.5 gives almost nothing.
            float flake = std::pow(Hash01(fx, fy, e.seed ^ 0x1234u), 18.0f);
            c = Mix(c, colors::kWhite, flake * 0.55f);
        }
        if (tier >= 3) {
            float v = PeriodicFbm(uv, 3, 4, e.seed ^ 0x77u);
            float band = 0.5f + 0.5f * std::sin(2 * kPi * (v * 2.0f + uv.y * 3.0f));
            Color carbon = Pattern(P("carbon"), weave, uv, 2.0f, e.seed);
            // Multiplying keeps the pattern's colours under the weave. The highlights follow, so
            // they lie on top of it.
            c = Mix(c, Shade(carbon, 1.6f) * c, 0.3f);
            c = Mix(c, colors::kWhite, std::pow(band, 10.0f) * 0.5f);
            c = Shade(c, 0.8f + 0.4f * band);
        }
        // Pro finishes come out opaque whatever alpha the palette carries; plain camouflage keeps
        // the pattern's alpha.
        c.a = 1.0f;
        return c;
    });
}

}  // namespace tv::content
