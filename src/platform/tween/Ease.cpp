/*
 * Turns elapsed time into the fraction of a tween's change to apply, and matches easing names with
 * enum values. Evaluate divides time by duration, settles both ends itself and hands only
 * fractions strictly between 0 and 1 to Shape, which picks the formula. The In, Out and InOut
 * forms share small helpers for powers, bounces, elastic swings and flashes. The order of the Ease
 * enum matters: the flash test and the name table both depend on it. Nothing is kept between
 * calls.
 */
#include "platform/tween/Ease.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <numbers>
#include <string>

namespace tv {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTwoPi = 2.0f * kPi;

float Pow(float t, int n) {
    float r = 1.0f;
    for (int i = 0; i < n; ++i) r *= t;
    return r;
}
float InPow(float t, int n) {
    return Pow(t, n);
}
float OutPow(float t, int n) {
    return 1.0f - Pow(1.0f - t, n);
}
float InOutPow(float t, int n) {
    // The halves meet at 0.5. With n = 2, t = 0.25 gives 2 * 0.0625 = 0.125 and t = 0.75 gives 1 -
    // 0.25 * 0.5 = 0.875.
    return t < 0.5f ? Pow(2.0f, n - 1) * Pow(t, n) : 1.0f - Pow(-2.0f * t + 2.0f, n) * 0.5f;
}

// Pieces of one parabola, joined where they reach 1. n1 is d1 squared, so the first piece gets to
// 7.5625 * (1 / 2.75)^2 = 1 exactly where the second takes over. The later pieces dip to 0.75,
// 0.9375 and 0.984375 at their centres; changing one constant alone makes the curve jump.
float OutBounce(float t) {
    constexpr float n1 = 7.5625f;
    constexpr float d1 = 2.75f;
    if (t < 1.0f / d1) return n1 * t * t;
    if (t < 2.0f / d1) {
        t -= 1.5f / d1;
        return n1 * t * t + 0.75f;
    }
    if (t < 2.5f / d1) {
        t -= 2.25f / d1;
        return n1 * t * t + 0.9375f;
    }
    t -= 2.625f / d1;
    return n1 * t * t + 0.984375f;
}

// Elastic with amplitude a (at least 1) and period p as a fraction of the duration.
struct ElasticShape {
    float a, p, s;
    ElasticShape(float amplitude, float period, float defaultPeriod) {
        p = period > 0.0f ? period : defaultPeriod;
        // s shifts the sine so that a * sin(s * 2 pi / p) is 1, which lets the curves meet their
        // undamped end without a jump. An amplitude below 1 has no such shift (asin of more than
        // 1), so it is raised to 1 with a quarter period. An amplitude of 2 gives s = p / 12.
        if (amplitude < 1.0f) {
            a = 1.0f;
            s = p / 4.0f;
        } else {
            a = amplitude;
            s = p / kTwoPi * std::asin(1.0f / a);
        }
    }
};

// Runs in straight lines from one extreme to the next, `swings` segments in all. A count of 2 goes
// 0, 1, 0.
float Flash(float t, float count, float decay) {
    const int swings = std::max(1, static_cast<int>(std::ceil(count)));
    decay = std::clamp(decay, -1.0f, 1.0f);
    const float final = static_cast<float>(swings % 2);
    // Extreme k of the swing path: 0 at k = 0, `final` at k = swings, alternating between, pulled
    // towards the final value by the decay.
    auto extreme = [&](int k) {
        if (k <= 0) return 0.0f;
        if (k >= swings) return final;
        const float frac = static_cast<float>(k) / static_cast<float>(swings);
        // Positive decay shrinks the distance to the final value as k grows, negative decay as k
        // falls. With 4 swings (final 0), the peaks at k = 1 and 3 are 0.75 and 0.25 for decay 1,
        // and 0.25 and 0.75 for decay -1.
        const float weight = decay >= 0.0f ? 1.0f - decay * frac : 1.0f + decay * (1.0f - frac);
        return final + (static_cast<float>(k % 2) - final) * weight;
    };
    const float pos = t * static_cast<float>(swings);
    // An eased t can round up to 1, making pos equal to swings; the cap keeps k on the last
    // segment, where f = 1 gives the final value.
    const int k = std::min(static_cast<int>(pos), swings - 1);
    const float f = pos - static_cast<float>(k);
    const float a = extreme(k);
    const float b = extreme(k + 1);
    return a + (b - a) * f;
}

// Expects t strictly inside 0..1: some formulas miss their ends, such as InExpo, which starts near
// 2^-10. The meaning of o depends on the easing: overshoot for back, amplitude for elastic, swing
// count for flashes, where period is the decay.
float Shape(Ease ease, float t, float o, float period) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * kPi * 0.5f);
        case Ease::OutSine:
            return std::sin(t * kPi * 0.5f);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1.0f) * 0.5f;
        case Ease::InQuad:
            return InPow(t, 2);
        case Ease::OutQuad:
            return OutPow(t, 2);
        case Ease::InOutQuad:
            return InOutPow(t, 2);
        case Ease::InCubic:
            return InPow(t, 3);
        case Ease::OutCubic:
            return OutPow(t, 3);
        case Ease::InOutCubic:
            return InOutPow(t, 3);
        case Ease::InQuart:
            return InPow(t, 4);
        case Ease::OutQuart:
            return OutPow(t, 4);
        case Ease::InOutQuart:
            return InOutPow(t, 4);
        case Ease::InQuint:
            return InPow(t, 5);
        case Ease::OutQuint:
            return OutPow(t, 5);
        case Ease::InOutQuint:
            return InOutPow(t, 5);
        case Ease::InExpo:
            return std::exp2(10.0f * t - 10.0f);
        case Ease::OutExpo:
            return 1.0f - std::exp2(-10.0f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::exp2(20.0f * t - 10.0f) * 0.5f
                            : (2.0f - std::exp2(-20.0f * t + 10.0f)) * 0.5f;
        case Ease::InCirc:
            // The max keeps a rounding error from putting a negative number under the root, which
            // would give NaN.
            return 1.0f - std::sqrt(std::max(0.0f, 1.0f - t * t));
        case Ease::OutCirc:
            return std::sqrt(std::max(0.0f, 1.0f - (t - 1.0f) * (t - 1.0f)));
        case Ease::InOutCirc:
            return t < 0.5f
                       ? (1.0f - std::sqrt(std::max(0.0f, 1.0f - 4.0f * t * t))) * 0.5f
                       : (std::sqrt(std::max(0.0f, 1.0f - (2.0f * t - 2.0f) * (2.0f * t - 2.0f))) + 1.0f) *
                             0.5f;
        case Ease::InElastic: {
            ElasticShape e(o, period, 0.3f);
            const float u = t - 1.0f;
            return -(e.a * std::exp2(10.0f * u) * std::sin((u - e.s) * kTwoPi / e.p));
        }
        case Ease::OutElastic: {
            ElasticShape e(o, period, 0.3f);
            return e.a * std::exp2(-10.0f * t) * std::sin((t - e.s) * kTwoPi / e.p) + 1.0f;
        }
        case Ease::InOutElastic: {
            ElasticShape e(o, period, 0.45f);
            const float u = 2.0f * t - 1.0f;
            // At u = 0 both branches give 0.5, because the shift s makes the sine term -1 there.
            if (u < 0.0f) return -0.5f * e.a * std::exp2(10.0f * u) * std::sin((u - e.s) * kTwoPi / e.p);
            return 0.5f * e.a * std::exp2(-10.0f * u) * std::sin((u - e.s) * kTwoPi / e.p) + 1.0f;
        }
        case Ease::InBack:
            return t * t * ((o + 1.0f) * t - o);
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return u * u * ((o + 1.0f) * u + o) + 1.0f;
        }
        case Ease::InOutBack: {
            const float s = o * 1.525f;
            if (t < 0.5f) return (2.0f * t) * (2.0f * t) * ((s + 1.0f) * 2.0f * t - s) * 0.5f;
            const float u = 2.0f * t - 2.0f;
            return (u * u * ((s + 1.0f) * u + s) + 2.0f) * 0.5f;
        }
        case Ease::InBounce:
            return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) * 0.5f
                            : (1.0f + OutBounce(2.0f * t - 1.0f)) * 0.5f;
        case Ease::Flash:
            return Flash(t, o, period);
        case Ease::InFlash:
            return Flash(InPow(t, 2), o, period);
        case Ease::OutFlash:
            return Flash(OutPow(t, 2), o, period);
        case Ease::InOutFlash:
            return Flash(InOutPow(t, 2), o, period);
    }
    // Reached only by a value outside the enum, which then behaves as Linear.
    return t;
}

// Holds only while the flash easings stay last in the enum.
bool IsFlash(Ease e) {
    return e >= Ease::Flash;
}
// Must agree with `final` in Flash, or the value jumps on the last frame. A count of 2 ends at 0,
// 2.5 rounds up to 3 and ends at 1.
float FlashFinal(float count) {
    return static_cast<float>(std::max(1, static_cast<int>(std::ceil(count))) % 2);
}

// Indexed by the enum's value, so a new easing needs its name at the same position here.
constexpr std::array<std::string_view, 35> kNames = {
    "Linear",    "InSine",     "OutSine",     "InOutSine",    "InQuad",    "OutQuad",    "InOutQuad",
    "InCubic",   "OutCubic",   "InOutCubic",  "InQuart",      "OutQuart",  "InOutQuart", "InQuint",
    "OutQuint",  "InOutQuint", "InExpo",      "OutExpo",      "InOutExpo", "InCirc",     "OutCirc",
    "InOutCirc", "InElastic",  "OutElastic",  "InOutElastic", "InBack",    "OutBack",    "InOutBack",
    "InBounce",  "OutBounce",  "InOutBounce", "Flash",        "InFlash",   "OutFlash",   "InOutFlash",
};

std::string Fold(std::string_view s) {
    std::string out;
    for (char c : s) {
        if (c == '-' || c == '_' || c == ' ') continue;
        // tolower is undefined for negative values, which a plain char may hold, hence the
        // unsigned char.
        out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return out;
}

}  // namespace

float Evaluate(Ease ease, float time, float duration, float overshootOrAmplitude, float period) {
    const float t = duration > 0.0f ? time / duration : 1.0f;
    // NaN falls to the start rather than spreading into every value the tween touches.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return IsFlash(ease) ? FlashFinal(overshootOrAmplitude) : 1.0f;
    return Shape(ease, t, overshootOrAmplitude, period);
}

// Each swing is half a sine wave, so odd swings go forward and even ones back. With vibrato 2 and
// elasticity 0.5, t = 0.25 gives 1 * 0.75 = 0.75 and t = 0.75 gives -1 * 0.25 * 0.5 = -0.125. A
// vibrato below 1 counts as 1.
float PunchCurve(float t, int vibrato, float elasticity) {
    if (!(t > 0.0f) || t >= 1.0f) return 0.0f;
    const int swings = std::max(1, vibrato);
    const float wave = std::sin(kPi * static_cast<float>(swings) * t);
    const float size = 1.0f - t;
    return wave >= 0.0f ? wave * size : wave * size * std::clamp(elasticity, 0.0f, 1.0f);
}

std::optional<Ease> ParseEase(std::string_view name) {
    const std::string folded = Fold(name);
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        // Both sides are folded, so case, dashes, underscores and spaces do not matter; an unknown
        // name yields nullopt.
        if (Fold(kNames[i]) == folded) return static_cast<Ease>(i);
    }
    return std::nullopt;
}

std::string_view EaseName(Ease ease) {
    const auto i = static_cast<std::size_t>(ease);
    return i < kNames.size() ? kNames[i] : std::string_view("Linear");
}

}  // namespace tv
