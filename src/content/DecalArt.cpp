// Stickers and holograms. Stickers are white (colours[0] grey) shapes on clear with darker details
// (colours[1]), so the tint colours them and the details stay readable; shapes keep a margin so no
// edge is cut. Holograms are wrapping rainbow patterns the paint shader later shifts in hue.
#include <array>
#include <string_view>

#include "content/DecalCanvas.h"
#include "content/Decals.h"

namespace tv::content {
namespace {

using namespace decal;

// The order is free, since indices are looked up by name, but a new entry needs the array size
// raised and a matching branch in StickerShape.
constexpr std::array<std::string_view, 22> kStickerGenerators = {
    "number",   "digits",    "flames",   "stripes",  "star",     "stars", "tribal",     "badge",
    "checkers", "lightning", "wings",    "target",   "hexbadge", "claws", "speedlines", "crown",
    "gem",      "sunburst",  "chevrons", "splatter", "wave",     "arrow"};
constexpr std::array<std::string_view, 8> kHologramGenerators = {
    "interference", "diamondplate", "rings", "prism", "scales", "waves", "circuit", "sparkle"};

template <std::size_t N>
constexpr int IndexIn(const std::array<std::string_view, N>& list, std::string_view g) {
    for (std::size_t i = 0; i < N; ++i)
        if (list[i] == g) return int(i);
    return -1;
}
// Evaluated at compile time, so the per-pixel branches compare integers, not strings. A name
// absent from the table gives -1, the same index an unknown generator gets, so the spelling must
// match exactly.
consteval int St(std::string_view g) {
    return IndexIn(kStickerGenerators, g);
}
consteval int Ho(std::string_view g) {
    return IndexIn(kHologramGenerators, g);
}

// Two signed distances, negative inside. The huge defaults mean "covers nothing": a branch that
// leaves detail alone gives a one-colour sticker, and an unmatched generator gives a fully
// transparent one.
struct Shape {
    float d = 1e9f;       // the sticker's outline
    float detail = 1e9f;  // darker parts inside it
};

// Rounded seven-segment digit in a box of half size (w, h) centred on c.
float SdDigit(glm::vec2 p, glm::vec2 c, glm::vec2 half, int digit, float r) {
    static constexpr std::array<std::uint8_t, 10> kSegments = {0x3f, 0x06, 0x5b, 0x4f, 0x66,
                                                               0x6d, 0x7d, 0x07, 0x7f, 0x6f};
    glm::vec2 q = p - c;
    // y runs down, so the top of the digit (negative y) moves right and the bottom moves left.
    q.x += q.y * 0.18f;  // italic, for speed
    float w = half.x, h = half.y;
    const glm::vec2 pts[6] = {{-w, -h}, {w, -h}, {w, 0}, {w, h}, {-w, h}, {-w, 0}};
    // Corner pairs for the seven strokes; bit s of a digit's mask switches on stroke s. The last
    // pair is the middle bar.
    static constexpr std::array<std::array<int, 2>, 7> kEnds = {
        {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 0}, {5, 2}}};
    float d = 1e9f;
    for (int s = 0; s < 7; ++s)
        if (kSegments[std::size_t(digit % 10)] & (1 << s))
            d = std::min(d, SdSegment(q, pts[kEnds[s][0]], pts[kEnds[s][1]], r));
    return d;
}

float SdNumber(glm::vec2 p, int number, float scale) {
    // Only the last two digits count, and a leading zero is dropped: 107 draws as a single 7.
    number = std::abs(number) % 100;
    glm::vec2 half(0.22f * scale, 0.4f * scale);
    float r = 0.085f * scale;
    if (number < 10) return SdDigit(p, {0, 0}, half, number, r);
    // Leaves a gap of 1.8 r between the two digits' strokes, about 0.15 at scale 1.
    float dx = half.x + r * 1.9f;
    return std::min(SdDigit(p, {-dx, 0}, half, number / 10, r), SdDigit(p, {dx, 0}, half, number % 10, r));
}

// The disc round c minus the disc round cut: the larger of one distance and the other negated is
// negative only inside the first and outside the second.
float SdCrescent(glm::vec2 p, glm::vec2 c, float r, glm::vec2 cut, float rc) {
    return std::max(SdCircle(p - c, r), -SdCircle(p - cut, rc));
}

// A capsule whose radius swells in the middle and thins to points at both ends (claws, feathers).
float SdBlade(glm::vec2 p, glm::vec2 a, glm::vec2 b, float r) {
    // h is the position along the blade, 0 at a and 1 at b. The two ends must differ, because the
    // division has no guard for zero length.
    glm::vec2 pa = p - a, ba = b - a;
    float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    // sin(pi) comes out a hair below zero, and pow of a negative is NaN.
    return glm::length(pa - ba * h) - r * std::pow(std::max(std::sin(h * kPi), 0.0f), 0.7f) - 0.004f;
}

// Builds the outline and details for one point p, in -1..1 with y down. Throughout, min joins
// shapes, max intersects them, subtracting a constant grows a shape, and abs(d + x) - w draws a
// line of half-width w at depth x inside the edge. Details need no clipping to the outline,
// because DrawSticker takes alpha from d alone.
Shape StickerShape(const DecalEntry& e, int g, glm::vec2 p) {
    std::uint32_t seed = e.seed;
    // Only the flames and wave branches use this, as a multiplier on their ripple frequency.
    float k = e.detail;
    Shape s;
    if (g == St("number")) {
        s.d = SdCircle(p, 0.9f);
        s.detail = std::min(SdNumber(p, int(seed), 1.0f), std::abs(SdCircle(p, 0.84f)) - 0.025f);
    } else if (g == St("digits")) {
        // A lone digit is drawn larger so that it fills about as much of the sticker as a pair.
        // The outline is the number grown by 0.07, and the detail is a thin line halfway through
        // that border.
        float n = SdNumber(p, int(seed), seed % 100 < 10 ? 1.6f : 1.1f);
        s.d = n - 0.07f;
        s.detail = std::abs(n - 0.035f) - 0.012f;
    } else if (g == St("flames")) {
        // Tongues licking back from a rounded root on the left, each with a hairline inside.
        float d = SdBox(p - glm::vec2(-0.74f, 0.0f), {0.1f, 0.5f}) - 0.08f;
        for (int i = 0; i < 5; ++i) {
            float y0 = -0.5f + 0.25f * float(i);
            // The middle tongue is always the longest at 1.55; the others get 1.0 to 1.45 from the
            // seed, and the outer two are cut to 80% of that.
            float len =
                (i == 2 ? 1.55f : 1.0f + 0.45f * Hash01(i, 1, seed)) * (i == 0 || i == 4 ? 0.8f : 1.0f);
            float x0 = -0.8f, x1 = std::min(x0 + len, 0.9f);
            float t = std::clamp((p.x - x0) / (x1 - x0), 0.0f, 1.0f);
            float phase = 6.28f * Hash01(i, 2, seed);
            // The tongues lean 35% towards the axis by the tip. Scaling the ripple by t keeps
            // their roots fixed: the one starting at y = -0.5 ends near -0.325, give or take 0.1.
            float centre = y0 * (1.0f - 0.35f * t) + 0.1f * std::sin(t * 5.5f * k + phase) * t;
            float width = 0.13f * std::pow(1.0f - t, 0.9f) + 0.006f;
            float di = std::max(std::abs(p.y - centre) - width, std::max(x0 - p.x, p.x - x1));
            d = std::min(d, di);
        }
        s.d = std::max(d, SdCircle(p, 0.95f));
        // The hairline lies 0.046 to 0.074 inside the edge, so it fades out where a tongue is too
        // thin to be that deep.
        s.detail = std::abs(s.d + 0.06f) - 0.014f;
    } else if (g == St("stripes")) {
        float d = 1e9f;
        // Two wide stripes or three narrow ones. The spacing leaves gaps of 0.10 and 0.08 after
        // the 0.02 rounding.
        int n = 2 + int(seed % 2);
        for (int i = 0; i < n; ++i) {
            float y = (float(i) - float(n - 1) * 0.5f) * (n == 2 ? 0.44f : 0.34f);
            d = std::min(d, SdBox(p - glm::vec2(0, y), {0.82f, n == 2 ? 0.15f : 0.11f}) - 0.02f);
        }
        s.d = d;
        s.detail = std::abs(d + 0.035f) - 0.01f;
    } else if (g == St("star")) {
        // The star points up. Moving its centre down by 0.06 evens the margins: the tips reach
        // 0.84 up and about 0.79 down, instead of 0.90 and 0.73.
        float d = SdStar(p + glm::vec2(0, -0.06f), 0.9f, 5, 0.48f);
        s.d = d;
        s.detail = std::abs(d + 0.11f) - 0.022f;
    } else if (g == St("stars")) {
        const glm::vec3 st[3] = {{-0.35f, 0.2f, 0.5f}, {0.42f, -0.28f, 0.38f}, {0.38f, 0.5f, 0.26f}};
        for (const auto& v : st) s.d = std::min(s.d, SdStar(p - glm::vec2(v.x, v.y), v.z, 5, 0.45f));
        s.detail = std::max(s.d + 0.06f, -(s.d + 0.09f));
    } else if (g == St("tribal")) {
        // A spearhead with three swept hooks on each side, mirrored.
        glm::vec2 q(std::abs(p.x), p.y);
        float d = SdBlade(q, {0.0f, 0.9f}, {0.0f, -0.92f}, 0.16f);
        for (int i = 0; i < 3; ++i) {
            float fi = float(i);
            glm::vec2 c(0.28f + 0.2f * fi, -0.38f + 0.36f * fi);
            float r = 0.42f - 0.07f * fi;
            // The cutting disc is almost as large as the hook's own, so this offset sets the
            // hook's thickness and leaves it on the side facing away from the shift.
            glm::vec2 shift = Rotate({-0.16f - 0.03f * Hash01(i, 3, seed), 0.12f}, 0.25f * fi);
            d = std::min(d, SdCrescent(q, c, r, c + shift, r * 0.97f));
        }
        s.d = std::max(d, SdCircle(p, 0.94f));
        // The second term keeps the spine at least 0.02 inside the outline.
        s.detail = std::max(SdBlade(q, {0.0f, 0.55f}, {0.0f, -0.6f}, 0.05f), s.d + 0.02f);
    } else if (g == St("badge")) {
        const glm::vec2 shield[7] = {{-0.72f, -0.8f}, {0.72f, -0.8f}, {0.78f, -0.1f}, {0.5f, 0.5f},
                                     {0.0f, 0.9f},    {-0.5f, 0.5f},  {-0.78f, -0.1f}};
        float d = SdPolygon(p, shield);
        const glm::vec2 chevron[6] = {{-0.5f, -0.05f}, {0.0f, 0.3f},  {0.5f, -0.05f},
                                      {0.5f, 0.17f},   {0.0f, 0.52f}, {-0.5f, 0.17f}};
        s.d = d;
        s.detail = std::min({std::abs(d + 0.08f) - 0.025f, SdPolygon(p, chevron),
                             SdStar(p - glm::vec2(0, -0.42f), 0.22f, 5, 0.45f)});
    } else if (g == St("checkers")) {
        float wave = 0.07f * std::sin(p.x * 3.2f + 0.5f);
        // The outline and the grid both use the bent coordinates, so the squares follow the flag's
        // wave.
        glm::vec2 q(p.x, p.y - wave);
        s.d = SdBox(q, {0.85f, 0.55f}) - 0.03f;
        int n = 6 + int(seed % 3) * 2;
        // The flag is 1.7 by 1.1, and 1.1 / 1.7 is about 0.65, so the cells come out nearly
        // square. Six columns give 3.9 rows, the last one partial.
        glm::vec2 cellp =
            (q + glm::vec2(0.85f, 0.55f)) / glm::vec2(1.7f, 1.1f) * glm::vec2(float(n), float(n) * 0.65f);
        glm::vec2 f = glm::fract(cellp) - 0.5f;
        float sq = std::max(std::abs(f.x), std::abs(f.y)) - 0.5f;
        // Tested against zero, not one: the rounded margin reaches cells numbered -1, where the
        // remainder is negative.
        bool dark = (int(std::floor(cellp.x)) + int(std::floor(cellp.y))) % 2 != 0;
        float cellPx = 1.7f / float(n);
        // sq is in cell units; multiplying by the cell width brings it back to the units of p,
        // which Cover needs for an even edge. Light cells flip the sign.
        s.detail = dark ? sq * cellPx : -sq * cellPx;
    } else if (g == St("lightning")) {
        const glm::vec2 bolt[7] = {{0.15f, -0.92f}, {-0.5f, 0.12f},  {-0.05f, 0.12f}, {-0.25f, 0.92f},
                                   {0.55f, -0.18f}, {0.08f, -0.18f}, {0.38f, -0.92f}};
        s.d = SdPolygon(p, bolt) - 0.02f;
        s.detail = std::abs(s.d + 0.07f) - 0.018f;
    } else if (g == St("wings")) {
        glm::vec2 q(std::abs(p.x), p.y);
        float d = SdCircle(p, 0.16f);
        for (int i = 0; i < 5; ++i) {
            // The top feather is the longest: i = 0 ends at about (0.95, -0.52) and i = 4 at
            // (0.51, 0.14).
            float y = -0.28f + 0.13f * float(i);
            float len = 0.85f - 0.11f * float(i);
            d = std::min(
                d, SdBlade(q, {0.1f, y * 0.5f}, {0.1f + len, y - 0.12f * (4 - i) * 0.3f - 0.1f}, 0.09f));
        }
        s.d = d;
        s.detail = SdCircle(p, 0.09f);
    } else if (g == St("target")) {
        float r = glm::length(p);
        s.d = r - 0.9f;
        float band = std::fmod(r / 0.18f, 2.0f);
        // Rings are 0.18 wide and alternate in sign; the magnitude is the distance to the nearer
        // ring edge. Dark rings span 0.36 to 0.54 and 0.72 to 0.9, while the innermost is replaced
        // by a smaller bull's-eye.
        s.detail = (band < 1.0f ? -1.0f : 1.0f) * (0.09f - std::abs(std::fmod(r, 0.18f) - 0.09f)) + 0.0f;
        if (r < 0.18f) s.detail = r - 0.09f;
    } else if (g == St("hexbadge")) {
        // Folding into one quadrant leaves just two edges to test. r is the distance from the
        // centre to a side, not to a corner.
        auto hex = [](glm::vec2 q, float r) {
            q = glm::abs(q);
            return std::max(q.x * 0.866025f + q.y * 0.5f, q.y) - r;
        };
        glm::vec2 q = Rotate(p, kPi / 6.0f);
        s.d = hex(q, 0.82f) - 0.04f;
        s.detail = std::min(std::abs(hex(q, 0.68f)) - 0.03f, SdStar(p, 0.42f, int(4 + seed % 4), 0.45f));
    } else if (g == St("claws")) {
        float d = 1e9f;
        for (int i = 0; i < 3; ++i) {
            float o = (float(i) - 1.0f) * 0.38f;
            d = std::min(d, SdBlade(p, {-0.55f + o, -0.8f - o * 0.3f}, {0.45f + o, 0.8f - o * 0.3f}, 0.1f));
        }
        s.d = d;
    } else if (g == St("speedlines")) {
        float d = 1e9f;
        for (int i = 0; i < 6; ++i) {
            float y = -0.62f + 0.25f * float(i);
            // The lines share their right end and start at a seeded x between -0.85 and 0.05.
            // Insetting both ends by r makes the round caps stop exactly at x0 and x1.
            float x1 = 0.85f, x0 = -0.85f + 0.9f * Hash01(i, 4, seed);
            float r = 0.05f + 0.035f * float(i % 3);
            d = std::min(d, SdSegment(p, {x0 + r, y}, {x1 - r, y}, r));
        }
        s.d = d;
    } else if (g == St("crown")) {
        const glm::vec2 crown[9] = {{-0.8f, 0.55f},   {0.8f, 0.55f},  {0.85f, -0.45f},
                                    {0.4f, 0.0f},     {0.0f, -0.6f},  {-0.4f, 0.0f},
                                    {-0.85f, -0.45f}, {-0.8f, 0.55f}, {-0.8f, 0.55f}};
        float d = SdPolygon(p, crown);
        d = std::min(
            {d, SdCircle(p - glm::vec2(0, -0.68f), 0.1f), SdCircle(p - glm::vec2(0.88f, -0.55f), 0.08f),
             SdCircle(p - glm::vec2(-0.88f, -0.55f), 0.08f), SdBox(p - glm::vec2(0, 0.7f), {0.8f, 0.08f})});
        s.d = d;
        s.detail =
            std::min(SdBox(p - glm::vec2(0, 0.36f), {0.7f, 0.04f}), SdCircle(p - glm::vec2(0, 0.2f), 0.09f));
    } else if (g == St("gem")) {
        const glm::vec2 gem[5] = {
            {-0.85f, -0.25f}, {-0.45f, -0.7f}, {0.45f, -0.7f}, {0.85f, -0.25f}, {0.0f, 0.85f}};
        s.d = SdPolygon(p, gem);
        // Zero-radius segments give the plain distance to each facet line, and the nearest one
        // wins. The horizontal line is endless, but the gem's alpha cuts it off.
        float lines = std::min({std::abs(p.y + 0.25f), SdSegment(p, {-0.45f, -0.25f}, {0.0f, 0.85f}, 0.0f),
                                SdSegment(p, {0.45f, -0.25f}, {0.0f, 0.85f}, 0.0f),
                                SdSegment(p, {-0.45f, -0.7f}, {-0.2f, -0.25f}, 0.0f),
                                SdSegment(p, {0.45f, -0.7f}, {0.2f, -0.25f}, 0.0f),
                                SdSegment(p, {0.0f, -0.7f}, {-0.2f, -0.25f}, 0.0f),
                                SdSegment(p, {0.0f, -0.7f}, {0.2f, -0.25f}, 0.0f)});
        s.detail = lines - 0.02f;
    } else if (g == St("sunburst")) {
        int rays = 8 + int(seed % 3) * 4;
        float a = std::atan2(p.y, p.x);
        float seg = 2 * kPi / float(rays);
        // atan2 can be negative and fmod keeps the sign, so whole segments are added first. The
        // result is the angle from the middle of the nearest ray, 0 to seg / 2.
        float ang = std::abs(std::fmod(a + 64 * seg, seg) - seg * 0.5f);
        float r = glm::length(p);
        float ray = r * std::sin(std::max(ang - seg * 0.12f, 0.0f)) - 0.0f;
        float rayWidth = 0.02f + r * 0.07f;
        s.d = std::min(SdCircle(p, 0.3f), std::max(ray - rayWidth, r - 0.92f));
        s.detail = SdCircle(p, 0.2f);
    } else if (g == St("chevrons")) {
        float d = 1e9f;
        for (int i = 0; i < 3; ++i) {
            float x = -0.5f + 0.42f * float(i);
            d = std::min({d, SdSegment(p, {x, -0.6f}, {x + 0.38f, 0.0f}, 0.1f),
                          SdSegment(p, {x + 0.38f, 0.0f}, {x, 0.6f}, 0.1f)});
        }
        s.d = d;
    } else if (g == St("splatter")) {
        float a = std::atan2(p.y, p.x);
        // The noise is sampled round a circle, so the blob's edge meets itself without a step
        // where the angle jumps from pi to -pi. The radius stays within 0.42 to 0.70.
        glm::vec2 ring(std::cos(a) * 0.5f + 0.5f, std::sin(a) * 0.5f + 0.5f);
        float edge = 0.42f + 0.28f * PeriodicFbm(ring, 6, 3, seed);
        float d = glm::length(p) - edge;
        for (int i = 0; i < 7; ++i) {
            // Droplets reach at most 0.88 + 0.09 = 0.97 from the centre, inside the canvas.
            float ang = 6.28f * Hash01(i, 5, seed), dist = 0.72f + 0.16f * Hash01(i, 6, seed);
            d = std::min(d, SdCircle(p - dist * glm::vec2(std::cos(ang), std::sin(ang)),
                                     0.04f + 0.05f * Hash01(i, 7, seed)));
        }
        s.d = d;
    } else if (g == St("wave")) {
        float y = 0.26f * std::sin(p.x * 3.3f * k + float(seed % 7));
        float band = std::abs(p.y - y) - 0.22f;
        // A vertical distance overstates the true distance to a sloping edge; the 0.8 roughly
        // makes up for it.
        s.d = std::max(band * 0.8f, std::abs(p.x) - 0.86f);
        s.detail = std::max(std::abs(p.y - y) - 0.04f, std::abs(p.x) - 0.8f);
    } else if (g == St("arrow")) {
        const glm::vec2 arrow[7] = {{-0.85f, -0.18f}, {0.2f, -0.18f}, {0.2f, -0.5f},  {0.88f, 0.0f},
                                    {0.2f, 0.5f},     {0.2f, 0.18f},  {-0.85f, 0.18f}};
        s.d = SdPolygon(p, arrow) - 0.02f;
        s.detail = std::abs(s.d + 0.07f) - 0.015f;
    }
    return s;
}

// Returns a phase, not a colour: DrawHologram turns it into hue and sheen, both of which repeat
// over whole numbers. A pattern therefore still tiles if it differs by a whole number between
// opposite edges, and values above 1 are fine.
float HologramPattern(const DecalEntry& e, int g, glm::vec2 uv) {
    std::uint32_t seed = e.seed;
    // At least one cell, since the wrapping noise takes a remainder by this count.
    int n = std::max(1, int(std::round(4.0f * e.detail)));
    // uv.x adds exactly one full cycle across the image, so the drift in hue joins up at the edge.
    if (g == Ho("interference")) return PeriodicFbm(uv, n, 4, seed) * 2.2f + uv.x;
    if (g == Ho("diamondplate")) {
        glm::vec2 c = glm::fract(uv * float(n * 2)) - 0.5f;
        // The unequal weights on the two diagonals stretch each diamond along one of them.
        float lozenge = std::abs(c.x + c.y) + std::abs(c.x - c.y) * 3.0f;
        return lozenge * 0.25f + 0.4f * PeriodicFbm(uv, n, 2, seed);
    }
    if (g == Ho("rings")) {
        Cell c = PeriodicCells(uv, n, seed);
        // Distance to the nearest point draws rings round it; the id shifts each cell's phase by 0
        // to 0.3 so neighbours differ.
        return c.f1 * 1.6f + float(c.id % 7) * 0.05f;
    }
    if (g == Ho("prism")) {
        glm::vec2 q = uv * float(n * 2);
        float tri = glm::fract(q.x + q.y * 0.5f) + glm::fract(q.y) * 0.5f;
        return tri * 0.6f + 0.25f * PeriodicFbm(uv, n, 2, seed);
    }
    if (g == Ho("scales")) {
        glm::vec2 q = uv * float(n * 2);
        float row = std::floor(q.y);
        // Odd rows shift by half a scale. The row count n * 2 is even, so the stagger still
        // matches where the top meets the bottom.
        glm::vec2 f(glm::fract(q.x + (int(row) % 2 ? 0.5f : 0.0f)) - 0.5f, glm::fract(q.y));
        return glm::length(f) * 1.3f + row / float(n * 2);
    }
    if (g == Ho("waves"))
        return 0.5f * std::sin(2 * kPi * (uv.x * float(n) + 0.5f * std::sin(2 * kPi * uv.y * 2.0f))) * 0.5f +
               uv.y + 0.3f * PeriodicFbm(uv, n, 2, seed);
    if (g == Ho("circuit")) {
        glm::vec2 q = uv * float(n * 4);
        glm::ivec2 i(glm::floor(q));
        glm::vec2 f = glm::fract(q) - 0.5f;
        std::uint32_t h = Hash(Wrap(i.x, n * 4), Wrap(i.y, n * 4), seed);
        // Bit 0 picks a horizontal or vertical trace for the cell; bits 1 and 2 must both be set
        // for a round pad, about one cell in four.
        float trace = (h & 1) ? std::abs(f.y) : std::abs(f.x);
        float pad = glm::length(f);
        float on = (trace < 0.1f || ((h & 6) == 6 && pad < 0.22f)) ? 1.0f : 0.0f;
        return 0.15f + 0.5f * on + 0.6f * PeriodicFbm(uv, n, 2, seed);
    }
    if (g == Ho("sparkle")) {
        Cell c = PeriodicCells(uv, n * 6, seed);
        // Each cell takes one of 64 flat phases, so neighbouring flakes usually differ sharply in
        // hue, with smooth noise drifting over them.
        return float(c.id % 64) / 64.0f + 0.5f * PeriodicFbm(uv, n, 3, seed ^ 77u);
    }
    return 0.0f;
}

}  // namespace

bool IsStickerGenerator(std::string_view g) {
    return std::find(kStickerGenerators.begin(), kStickerGenerators.end(), g) != kStickerGenerators.end();
}
bool IsHologramGenerator(std::string_view g) {
    return std::find(kHologramGenerators.begin(), kHologramGenerators.end(), g) != kHologramGenerators.end();
}

Image DrawSticker(const DecalEntry& e) {
    Color main = PaletteAt(e.colors, 0, colors::kWhite);
    // PaletteAt repeats the last colour, so an entry with a single colour gets details in that
    // same colour; the grey applies only when the list is empty.
    Color detail = PaletteAt(e.colors, 1, Color(0.25f, 0.25f, 0.25f, 1));
    // p spans 2 units across the image, so one pixel is 2 / size.
    float px = 2.0f / float(e.sizePx);
    // Looked up once here, because the function below runs for each pixel and possibly on several
    // threads, where it only reads.
    const int g = IndexIn(kStickerGenerators, e.generator);
    return Paint(e.sizePx, [&](glm::vec2 uv) {
        glm::vec2 p = uv * 2.0f - 1.0f;
        Shape s = StickerShape(e, g, p);
        float a = Cover(s.d, px);
        Color c = Mix(main, detail, Cover(s.detail, px));
        // Alpha is the outline's coverage alone; any alpha in the palette colours is dropped.
        return Color(glm::vec3(c), a);
    });
}

Image DrawHologram(const DecalEntry& e) {
    Color tint = PaletteAt(e.colors, 0, colors::kWhite);
    Color deep = PaletteAt(e.colors, 1, Color(0.1f, 0.1f, 0.2f, 1));
    const int g = IndexIn(kHologramGenerators, e.generator);
    return Paint(e.sizePx, [&](glm::vec2 uv) {
        float v = HologramPattern(e, g, uv);
        // Pearl rather than poster paint: soft hues over a dark base, brightest where the bands peak.
        Color rainbow = Hue(v + float(e.seed % 10) * 0.1f, 0.5f, 1.0f);
        // Two bright bands per unit of v: v = 0.125 gives full sheen and v = 0.375 none, so the
        // rainbow's share runs from 0.85 down to 0.35.
        float sheen = 0.5f + 0.5f * std::sin(v * 2 * kPi * 2.0f);
        Color c = Mix(deep, rainbow * tint, 0.35f + 0.5f * sheen);
        // The eighth power keeps the white glint to the band peaks: at half sheen it adds only
        // about 0.1%.
        c = Mix(c, colors::kWhite, std::pow(sheen, 8.0f) * 0.35f);
        return Color(glm::vec3(c), 1.0f);
    });
}

}  // namespace tv::content
