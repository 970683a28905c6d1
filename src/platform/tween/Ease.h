#pragma once
// Easing curves: map the elapsed fraction of a tween to the fraction of its change that is applied.
#include <cstdint>
#include <optional>
#include <string_view>

namespace tv {

enum class Ease : std::uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    // The value swings between start (0) and end (1) ceil(overshoot) times; period in -1..1 decays the
    // swings (> 0: later swings fall short, < 0: earlier ones do). An odd count ends at 1, an even
    // count back at 0. The In/Out variants speed up or slow down the swings over time.
    Flash,
    InFlash,
    OutFlash,
    InOutFlash,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;
// Overshoot of the back easings; for elastic it is the amplitude, for flashes the swing count (2).
inline constexpr float kDefaultOvershoot = 1.70158f;
inline constexpr float kDefaultPeriod = 0.0f;  // 0 lets elastic pick its usual period

// Eased fraction at `time` of `duration` seconds. Exactly 0 at the start and 1 at the end, except the
// flashes (see above). Back and elastic leave 0..1 on the way. A duration <= 0 counts as finished.
float Evaluate(Ease ease, float time, float duration, float overshootOrAmplitude = kDefaultOvershoot,
               float period = kDefaultPeriod);

// Offset factor of a punch at fraction t (0..1): swings `vibrato` times around 0 with a linearly
// decaying size, the back swings scaled by elasticity (0..1). Exactly 0 at both ends.
float PunchCurve(float t, int vibrato, float elasticity);

// "OutBack", "outBack" and "out-back" all name Ease::OutBack; for easings written in scene data.
std::optional<Ease> ParseEase(std::string_view name);
std::string_view EaseName(Ease ease);

}  // namespace tv
