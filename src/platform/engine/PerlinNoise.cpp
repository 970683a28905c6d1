/*
 * Computes repeatable 2D gradient noise in 0..1. Each coordinate is split into a grid cell and a
 * fraction, the permutation table picks a gradient for each of the four corners, and the faded
 * fractions blend the results. The table is built at compile time and never changes, so equal
 * inputs give equal output. The pattern repeats after kPeriod cells on each axis.
 */
#include "platform/engine/PerlinNoise.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace tv {
namespace {

constexpr int kPeriod = 256;

// A fixed shuffle of 0..255 (a small integer hash fills it), so the noise never depends on a seed.
constexpr std::array<std::uint8_t, kPeriod * 2> MakePermutation() {
    std::array<std::uint8_t, kPeriod> p{};
    for (int i = 0; i < kPeriod; ++i) p[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    // Must not be zero, since the shifts and xors below would then keep it at zero. Another value
    // gives a different noise pattern.
    std::uint32_t state = 0x9e3779b9u;
    for (int i = kPeriod - 1; i > 0; --i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const auto j = static_cast<std::size_t>(state % static_cast<std::uint32_t>(i + 1));
        const std::uint8_t t = p[static_cast<std::size_t>(i)];
        // Swapping, rather than writing new values, keeps each of 0..255 in the table exactly
        // once.
        p[static_cast<std::size_t>(i)] = p[j];
        p[j] = t;
    }
    std::array<std::uint8_t, kPeriod * 2> doubled{};
    // Stored twice so lookups need no wrap: a table value of at most 255 plus a cell of at most
    // 256 gives 511, the last index.
    for (std::size_t i = 0; i < doubled.size(); ++i) doubled[i] = p[i % kPeriod];
    return doubled;
}
constexpr auto kPerm = MakePermutation();

float Fade(float t) {
    // Runs from 0 to 1 with zero slope at both ends, so neighbouring cells join without a crease;
    // 0.5 maps to 0.5.
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

// One of eight unit-ish directions, dotted with the offset from the grid corner.
float Gradient(std::uint8_t hash, float x, float y) {
    switch (hash & 7u) {
        case 0:
            return x + y;
        case 1:
            return -x + y;
        case 2:
            return x - y;
        case 3:
            return -x - y;
        case 4:
            return x;
        case 5:
            return -x;
        case 6:
            return y;
        default:
            return -y;
    }
}

// Whole part wrapped into the grid's period, and the fraction.
void Split(float v, int& cell, float& fraction) {
    // floor, not truncation, keeps the fraction from going negative: -0.25 gives cell -1, wrapped
    // to 255, and fraction 0.75.
    const float f = std::floor(v);
    fraction = v - f;
    // Reduced before the cast, because a large float would not fit in an int.
    const double wrapped = std::fmod(static_cast<double>(f), static_cast<double>(kPeriod));
    cell = (static_cast<int>(wrapped) + kPeriod) % kPeriod;
}

}  // namespace

float PerlinNoise(float x, float y) {
    // Infinity and NaN have no cell, so they get the middle value.
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    int xi = 0, yi = 0;
    float xf = 0.0f, yf = 0.0f;
    Split(x, xi, xf);
    Split(y, yi, yf);
    const auto at = [](int cx, int cy) {
        return kPerm[static_cast<std::size_t>(kPerm[static_cast<std::size_t>(cx)] + cy)];
    };
    const float u = Fade(xf), v = Fade(yf);
    const float n00 = Gradient(at(xi, yi), xf, yf);
    // Each corner takes the offset from itself, hence the -1 on the far sides. At whole
    // coordinates the near offset and both fades are 0, so the result is exactly 0.5.
    const float n10 = Gradient(at(xi + 1, yi), xf - 1.0f, yf);
    const float n01 = Gradient(at(xi, yi + 1), xf, yf - 1.0f);
    const float n11 = Gradient(at(xi + 1, yi + 1), xf - 1.0f, yf - 1.0f);
    const float nx0 = n00 + u * (n10 - n00);
    const float nx1 = n01 + u * (n11 - n01);
    const float n = nx0 + v * (nx1 - nx0);  // about -1..1
    return std::clamp(n * 0.5f + 0.5f, 0.0f, 1.0f);
}

}  // namespace tv
