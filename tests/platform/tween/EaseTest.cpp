#include <gtest/gtest.h>

#include <cmath>

#include "platform/tween/Ease.h"

namespace tv {
namespace {

constexpr Ease kLast = Ease::InOutFlash;
bool IsFlash(Ease e) {
    return e >= Ease::Flash;
}

TEST(Ease, EveryNonFlashEaseHitsBothEndsExactlyAndStaysFinite) {
    for (int i = 0; i <= static_cast<int>(kLast); ++i) {
        const Ease e = static_cast<Ease>(i);
        SCOPED_TRACE(std::string(EaseName(e)));
        EXPECT_EQ(Evaluate(e, 0.0f, 0.3f), 0.0f);
        if (!IsFlash(e)) {
            EXPECT_EQ(Evaluate(e, 0.3f, 0.3f), 1.0f);
        }
        // Past the end and before the start clamp rather than extrapolate.
        EXPECT_EQ(Evaluate(e, -1.0f, 0.3f), 0.0f);
        EXPECT_EQ(Evaluate(e, 5.0f, 0.3f), Evaluate(e, 0.3f, 0.3f));
        for (int k = 1; k < 100; ++k) EXPECT_TRUE(std::isfinite(Evaluate(e, k * 0.01f, 1.0f))) << k;
    }
}

TEST(Ease, KnownMidpoints) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},         {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},         {Ease::InOutQuad, 0.5f, 0.5f},
        {Ease::InOutQuad, 0.25f, 0.125f},     {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},       {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuint, 0.5f, 0.96875f},     {Ease::InOutQuart, 0.75f, 0.96875f},
        {Ease::InSine, 1.0f / 3, 0.1339746f}, {Ease::OutSine, 0.5f, 0.7071068f},
        {Ease::InOutSine, 0.5f, 0.5f},        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},      {Ease::InCirc, 0.6f, 0.2f},
        {Ease::OutCirc, 0.4f, 0.8f},          {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},    {Ease::InOutBounce, 0.5f, 0.5f},
        {Ease::InOutBack, 0.5f, 0.5f},        {Ease::InOutElastic, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Evaluate(c.ease, c.t, 1.0f), c.expected, 1e-5f) << EaseName(c.ease) << " at " << c.t;
    }
    // Duration scales time: half of 0.4 s is the midpoint.
    EXPECT_FLOAT_EQ(Evaluate(Ease::OutQuad, 0.2f, 0.4f), 0.75f);
}

TEST(Ease, BackAndElasticOvershootAndTheOvershootParameterCounts) {
    float peak = 0.0f;
    for (int k = 1; k < 100; ++k) peak = std::max(peak, Evaluate(Ease::OutBack, k * 0.01f, 1.0f));
    EXPECT_GT(peak, 1.09f);  // about 10 % with the default overshoot
    EXPECT_LT(Evaluate(Ease::InBack, 0.3f, 1.0f), 0.0f);
    // No overshoot makes it a plain cubic.
    EXPECT_NEAR(Evaluate(Ease::InBack, 0.5f, 1.0f, 0.0f), 0.125f, 1e-6f);
    EXPECT_GT(Evaluate(Ease::OutElastic, 0.1f, 1.0f), 1.0f);
    // Amplitude below 1 is raised to 1, so it matches amplitude 1.
    EXPECT_FLOAT_EQ(Evaluate(Ease::OutElastic, 0.37f, 1.0f, 0.5f, 0.3f),
                    Evaluate(Ease::OutElastic, 0.37f, 1.0f, 1.0f, 0.3f));
}

TEST(Ease, FlashSwingsBetweenStartAndEndTheGivenNumberOfTimes) {
    // Two swings (the default): to the end at the middle and back to the start.
    EXPECT_NEAR(Evaluate(Ease::Flash, 0.5f, 1.0f), 1.0f, 1e-6f);
    EXPECT_EQ(Evaluate(Ease::Flash, 1.0f, 1.0f), 0.0f);
    EXPECT_EQ(Evaluate(Ease::InFlash, 1.0f, 1.0f), 0.0f);
    // An odd count ends at the end value; the in-between extremes alternate.
    EXPECT_EQ(Evaluate(Ease::Flash, 1.0f, 1.0f, 3.0f, 0.0f), 1.0f);
    EXPECT_NEAR(Evaluate(Ease::Flash, 1.0f / 3, 1.0f, 3.0f, 0.0f), 1.0f, 1e-5f);
    EXPECT_NEAR(Evaluate(Ease::Flash, 2.0f / 3, 1.0f, 3.0f, 0.0f), 0.0f, 1e-5f);
    EXPECT_EQ(Evaluate(Ease::OutFlash, 1.0f, 1.0f, 5.0f, 0.0f), 1.0f);
    EXPECT_EQ(Evaluate(Ease::InOutFlash, 1.0f, 1.0f, 4.0f, 0.0f), 0.0f);
    // Fractional counts round up; zero still flashes once.
    EXPECT_EQ(Evaluate(Ease::Flash, 1.0f, 1.0f, 2.2f, 0.0f), 1.0f);
    EXPECT_EQ(Evaluate(Ease::Flash, 1.0f, 1.0f, 0.0f, 0.0f), 1.0f);
    // Decay shortens the later swings, never the first.
    EXPECT_NEAR(Evaluate(Ease::Flash, 0.25f, 1.0f, 4.0f, 0.0f), 1.0f, 1e-5f);
    EXPECT_LT(Evaluate(Ease::Flash, 0.75f, 1.0f, 4.0f, 1.0f), Evaluate(Ease::Flash, 0.75f, 1.0f, 4.0f, 0.0f));
    // In-flash spends longer before its first peak than flash.
    EXPECT_LT(Evaluate(Ease::InFlash, 0.25f, 1.0f), Evaluate(Ease::Flash, 0.25f, 1.0f));
}

TEST(Ease, ZeroOrBadDurationCountsAsFinished) {
    EXPECT_EQ(Evaluate(Ease::OutQuad, 0.0f, 0.0f), 1.0f);
    EXPECT_EQ(Evaluate(Ease::OutQuad, 0.1f, -1.0f), 1.0f);
    EXPECT_EQ(Evaluate(Ease::OutQuad, NAN, 1.0f), 0.0f);
}

TEST(Ease, PunchCurveSwingsAndEndsAtZero) {
    EXPECT_EQ(PunchCurve(0.0f, 10, 1.0f), 0.0f);
    EXPECT_EQ(PunchCurve(1.0f, 10, 1.0f), 0.0f);
    EXPECT_GT(PunchCurve(0.05f, 10, 1.0f), 0.9f);             // first swing nearly full
    EXPECT_LT(PunchCurve(0.15f, 10, 1.0f), -0.7f);            // swings back past the start
    EXPECT_EQ(PunchCurve(0.15f, 10, 0.0f), 0.0f);             // no elasticity: never past the start
    EXPECT_LT(std::abs(PunchCurve(0.95f, 10, 1.0f)), 0.06f);  // dies out
}

TEST(Ease, ParseAcceptsTheSpellingsOfSceneData) {
    EXPECT_EQ(ParseEase("OutBack"), Ease::OutBack);
    EXPECT_EQ(ParseEase("outBack"), Ease::OutBack);
    EXPECT_EQ(ParseEase("in-out-quart"), Ease::InOutQuart);
    EXPECT_EQ(ParseEase("InFlash"), Ease::InFlash);
    EXPECT_EQ(ParseEase("wobble"), std::nullopt);
    for (int i = 0; i <= static_cast<int>(kLast); ++i) {
        EXPECT_EQ(ParseEase(EaseName(static_cast<Ease>(i))), static_cast<Ease>(i));
    }
}

}  // namespace
}  // namespace tv
