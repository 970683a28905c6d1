/*
 * Checks the range, smoothness and repeatability of the noise function, and its answers for huge
 * or non-finite coordinates. PerlinNoise is called directly, without an engine.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/engine/PerlinNoise.h"

namespace tv::test {
namespace {

TEST(PerlinNoiseTest, StaysInZeroToOneVariesSmoothlyAndIsHalfOnTheGrid) {
    float lo = 1.0f, hi = 0.0f, worstStep = 0.0f;
    for (int i = 0; i < 4000; ++i) {
        // x cycles through -2 to 4 while t climbs from -5 to just under 35, so negative
        // coordinates are covered too. The added 0.37 keeps x off the grid lines.
        const float x = static_cast<float>(i % 7) - 2.0f, t = static_cast<float>(i) * 0.01f - 5.0f;
        const float n = PerlinNoise(x + 0.37f, t);
        lo = std::min(lo, n);
        hi = std::max(hi, n);
        // A step of 0.001 may change the value by less than 0.01.
        worstStep = std::max(worstStep, std::abs(PerlinNoise(x + 0.37f, t + 1e-3f) - n));
    }
    EXPECT_GE(lo, 0.0f);
    EXPECT_LE(hi, 1.0f);
    EXPECT_LT(lo, 0.3f) << "the noise should swing well below the middle";
    EXPECT_GT(hi, 0.7f) << "and well above it";
    EXPECT_LT(worstStep, 0.01f) << "a camera reading it every frame must not jump";
    for (float x : {0.0f, 3.0f, -17.0f, 255.0f, 256.0f}) EXPECT_FLOAT_EQ(PerlinNoise(x, 12.0f), 0.5f) << x;
}

TEST(PerlinNoiseTest, SameInputsGiveSameValuesAndBadInputsGiveTheMiddle) {
    EXPECT_EQ(PerlinNoise(1.25f, 40.5f), PerlinNoise(1.25f, 40.5f));
    EXPECT_NE(PerlinNoise(0.0f, 40.5f), PerlinNoise(1.0f, 40.5f)) << "each axis reads its own line";
    // Far-off coordinates (a long session's time x 25) wrap instead of overflowing.
    const float far = PerlinNoise(2.5f, 3.0e7f);
    EXPECT_GE(far, 0.0f);
    EXPECT_LE(far, 1.0f);
    // NaN never compares equal, so this also fails if NaN leaks into the result.
    EXPECT_EQ(PerlinNoise(std::numeric_limits<float>::quiet_NaN(), 1.0f), 0.5f);
    EXPECT_EQ(PerlinNoise(1.0f, std::numeric_limits<float>::infinity()), 0.5f);
}

}  // namespace
}  // namespace tv::test
