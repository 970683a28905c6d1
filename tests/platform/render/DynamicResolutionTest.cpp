/*
 * Drives a DynamicResolution controller with made-up frame times and checks where its render scale
 * ends up. Work times are mostly given through Feed as shares of the frame budget, so one number
 * means the same load at any target frame rate. The share callback is handed the current scale,
 * which closes the loop: a test can let the cost react to what the controller has just chosen.
 * SetLimits has to come before any frame that should count, because AddFrame changes nothing until
 * limits are set.
 */
#include "platform/render/DynamicResolution.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

namespace tv {
namespace {

// Feeds `frames` frames whose work time is the budget times share(frame, scale).
int Feed(DynamicResolution& d, int frames, const std::function<double(int, float)>& share) {
    int changes = 0;
    // Budget and scale are read again for each frame, so a change made by one AddFrame already
    // affects the cost of the next.
    for (int i = 0; i < frames; ++i) changes += d.AddFrame(d.budgetSeconds() * share(i, d.scale())) ? 1 : 0;
    return changes;
}

struct SteadyCase {
    const char* name;
    int fps;
    double share;  // work time / budget, the same every frame
    float start;
    float expected;
};

TEST(DynamicResolution, SteadyFramesSettleAtTheRightEnd) {
    // The load here ignores the scale, so the controller must either run into a limit or stay
    // where it started. A share of 1.6 at 60 fps is about 26.7 ms of work against a 16.7 ms
    // budget.
    const SteadyCase cases[] = {
        {"slow frames go down to the floor", 60, 1.6, 1.0f, 0.5f},
        {"slow at 30 fps too", 30, 1.3, 0.8f, 0.5f},
        {"fast frames climb to the ceiling", 60, 0.4, 0.5f, 1.0f},
        {"just inside the band stays", 60, 0.9, 0.75f, 0.75f},
        {"the low edge of the band stays", 60, 0.72, 0.6f, 0.6f},
    };
    for (const SteadyCase& c : cases) {
        SCOPED_TRACE(c.name);
        DynamicResolution d;
        ASSERT_TRUE(d.SetTargetFps(c.fps));
        d.SetLimits(0.5f, 1.0f, c.start);
        Feed(d, 3000, [&](int, float) { return c.share; });
        EXPECT_NEAR(d.scale(), c.expected, 1e-4f);
    }
}

TEST(DynamicResolution, NoiseInsideTheBandAndSingleHitchesDoNotMoveIt) {
    DynamicResolution d;
    d.SetLimits(0.5f, 1.0f, 0.8f);
    std::mt19937 rng(7);
    // With the 24.0 hitches averaged in, the mean share would be about 1.4 and the scale would
    // sink, so 100 hitches in 4000 frames must be left out of the judgement.
    std::uniform_real_distribution<double> noise(0.74, 0.92);
    // Every 40th frame is a 0.4 s hitch, as a scene load or a page fault gives.
    const int changes = Feed(d, 4000, [&](int i, float) { return i % 40 == 39 ? 24.0 : noise(rng); });
    EXPECT_EQ(changes, 0);
    EXPECT_FLOAT_EQ(d.scale(), 0.8f);
}

// A frame whose cost is partly fixed and mostly per pixel, the way a software rasteriser behaves.
TEST(DynamicResolution, HoldsTheTargetWithoutSeeSawing) {
    for (double fixedShare : {0.1, 0.3}) {
        for (double fullScaleShare : {1.2, 2.0, 3.5}) {
            SCOPED_TRACE(testing::Message()
                         << "fixed " << fixedShare << ", at full scale " << fullScaleShare);
            DynamicResolution d;
            d.SetLimits(0.4f, 1.0f, 1.0f);
            std::mt19937 rng(3);
            std::normal_distribution<double> jitter(1.0, 0.05);
            auto share = [&](int, float s) {
                // The pixel count grows with the square of the scale. With 0.1 fixed and 2.0 at
                // full scale, a scale of 0.6 costs 0.1 + 1.9 * 0.36 = 0.78 of the budget.
                return (fixedShare + (fullScaleShare - fixedShare) * s * s) * jitter(rng);
            };
            Feed(d, 600, share);  // ten seconds to settle
            const float settled = d.scale();
            const int later = Feed(d, 6000, share);
            EXPECT_LE(later, 1) << "settled at " << settled << ", now " << d.scale();
            // Worked out again without the jitter, so the bounds judge the chosen scale and not
            // one noisy frame.
            const double cost = fixedShare + (fullScaleShare - fixedShare) * d.scale() * d.scale();
            EXPECT_LT(cost, DynamicResolution::kLowerAbove) << "the target is held at " << d.scale();
            EXPECT_GT(cost, 0.5) << "not needlessly blurry at " << d.scale();
        }
    }
}

TEST(DynamicResolution, AScaleThatJustMissedIsNotRetriedAtOnce) {
    DynamicResolution d;
    d.SetLimits(0.5f, 1.0f, 0.8f);
    Feed(d, DynamicResolution::kFramesPerDecision, [](int, float) { return 1.1; });
    const float lowered = d.scale();
    ASSERT_LT(lowered, 0.8f);
    // Now fast enough to raise, but 0.8 was too slow a moment ago.
    const int changes = Feed(d, DynamicResolution::kFramesPerDecision * 8, [](int, float) { return 0.5; });
    EXPECT_LT(d.scale(), 0.8f - 1e-4f);
    EXPECT_LE(changes, 2);
}

TEST(DynamicResolution, LimitsAndTargetAreSanitised) {
    DynamicResolution d;
    EXPECT_FALSE(d.active());
    EXPECT_FALSE(d.AddFrame(1.0)) << "nothing moves before a quality level gives limits";
    // Swapped limits are put in order, and a start of 2.0 is then clamped to the upper one.
    d.SetLimits(0.9f, 0.35f, 2.0f);
    EXPECT_TRUE(d.active());
    EXPECT_FLOAT_EQ(d.minScale(), 0.35f);
    EXPECT_FLOAT_EQ(d.maxScale(), 0.9f);
    EXPECT_FLOAT_EQ(d.scale(), 0.9f);
    d.SetLimits(std::nanf(""), 0.05f, std::nanf(""));
    EXPECT_FLOAT_EQ(d.minScale(), 0.25f);
    EXPECT_FLOAT_EQ(d.maxScale(), 1.0f);
    EXPECT_TRUE(std::isfinite(d.scale()));
    EXPECT_FALSE(d.AddFrame(std::nan(""))) << "a broken clock reading is ignored";
    EXPECT_FALSE(d.AddFrame(-1.0));

    EXPECT_EQ(d.targetFps(), 60);
    EXPECT_FALSE(d.SetTargetFps(0));
    EXPECT_FALSE(d.SetTargetFps(-30));
    EXPECT_EQ(d.targetFps(), 60);
    EXPECT_TRUE(d.SetTargetFps(30));
    EXPECT_DOUBLE_EQ(d.budgetSeconds(), 1.0 / 30.0);
}

}  // namespace
}  // namespace tv
