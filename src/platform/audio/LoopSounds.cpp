// Seamless loops for the car: engine bands (idle, low, mid, high; on and off throttle), the reverse
// gear whine, tyre screech and the nitro whoosh. Every partial completes a whole number of cycles in
// the loop and noise is filtered around the loop, so the end flows into the start; each loop then
// starts on a zero crossing so that starting it makes no click. Meant to be pitched by the player.
#include <algorithm>
#include <cmath>

#include "platform/audio/SoundRecipes.h"

namespace tv::sounds {

using namespace synth;

namespace {

struct EngineTone {
    int firingHz;  // even, so that the half-order partials are whole numbers of hertz too
    bool onThrottle;
    std::uint32_t seed;
};

std::vector<float> WhiteLoop(std::size_t frames, std::uint32_t seed) {
    std::vector<float> n(frames);
    for (std::size_t i = 0; i < frames; ++i) n[i] = Noise(static_cast<std::uint32_t>(i) * 747796405u + seed);
    return n;
}

// An engine: harmonics of the firing rate and half-orders from cylinders that are never quite equal,
// shaped by an exhaust resonance, with combustion noise pulsing at the firing rate and a little
// cycle-to-cycle unevenness.
std::vector<float> Engine(const EngineTone& e, double lengthS) {
    const auto frames = static_cast<std::size_t>(std::lround(lengthS * kSampleRate));
    const double cycleHz = e.firingHz / 2.0;
    const double slope = e.onThrottle ? 1.15 : 1.75;
    const double halfOrder = e.onThrottle ? 0.3 : 0.55;
    // One engine cycle (two firings) as a table; the signal repeats exactly at cycleHz.
    constexpr int kTable = 4096;
    std::vector<float> cycle(kTable + 1, 0.0f);
    std::vector<double> sine(kTable);
    for (int i = 0; i < kTable; ++i) sine[i] = std::sin(kTwoPi * i / kTable);
    for (int m = 1; m * cycleHz <= 6000.0; ++m) {
        double hz = m * cycleHz;
        double order = m / 2.0;
        double amp = (m % 2 ? halfOrder : 1.0) / std::pow(order, slope);
        amp *= 1.0 + 1.4 * std::exp(-std::pow((hz - 380.0) / 200.0, 2.0));
        if (e.onThrottle) amp *= 1.0 + 0.7 * std::exp(-std::pow((hz - 1150.0) / 450.0, 2.0));
        amp *= 0.8 + 0.4 * (Noise(e.seed + static_cast<std::uint32_t>(m)) * 0.5 + 0.5);
        double phase = kTwoPi * (Noise(e.seed * 31u + static_cast<std::uint32_t>(m)) * 0.5 + 0.5);
        // sin(a + phase) from the table: partial m at table step i is entry m * i (mod size).
        const double c = amp * std::cos(phase), s = amp * std::sin(phase);
        for (int i = 0; i < kTable; ++i) {
            int a = (m * i) & (kTable - 1);
            cycle[i] += static_cast<float>(sine[a] * c + sine[(a + kTable / 4) & (kTable - 1)] * s);
        }
    }
    cycle[kTable] = cycle[0];

    std::vector<float> noise = WhiteLoop(frames, e.seed);
    CircularLowPass(noise, e.onThrottle ? 2200.0 : 1100.0);
    CircularLowPass(noise, e.onThrottle ? 3000.0 : 1500.0);
    const float noiseAmount = e.onThrottle ? 1.6f : 0.8f;
    const double rough = e.onThrottle ? 0.07 : 0.14;
    const int firings = static_cast<int>(std::lround(e.firingHz * lengthS));

    std::vector<float> out(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        double c = cycleHz * t;
        double pos = (c - std::floor(c)) * kTable;
        auto k = static_cast<int>(pos);
        float tone = cycle[k] + (cycle[k + 1] - cycle[k]) * static_cast<float>(pos - k);
        double f = e.firingHz * t;
        int firing = static_cast<int>(f);
        double frac = f - firing;
        // Unevenness eases from one firing to the next; the last firing eases into the first.
        float g0 = Noise(e.seed * 7u + static_cast<std::uint32_t>(firing % firings));
        float g1 = Noise(e.seed * 7u + static_cast<std::uint32_t>((firing + 1) % firings));
        double w = 0.5 - 0.5 * std::cos(kPi * frac);
        double gain = 1.0 + rough * (g0 + (g1 - g0) * w);
        double pulse = std::exp(-frac * 5.0);
        out[i] = static_cast<float>(tone * gain + noiseAmount * noise[i] * (0.25 + 0.75 * pulse));
    }
    CircularHighPass(out, 20.0);
    Finish(out, 0.8f, 0.0, 0.0);
    RotateToZeroCrossing(out);
    return out;
}

std::vector<float> ReverseWhine(double lengthS) {
    auto frames = static_cast<std::size_t>(std::lround(lengthS * kSampleRate));
    std::vector<float> out(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        double mesh = 1.0 + 0.12 * std::sin(kTwoPi * 3.0 * t) + 0.05 * std::sin(kTwoPi * 31.0 * t);
        double v = std::sin(kTwoPi * 620.0 * t) + 0.32 * std::sin(kTwoPi * 1240.0 * t + 0.7) +
                   0.1 * std::sin(kTwoPi * 1860.0 * t + 1.9) + 0.08 * std::sin(kTwoPi * 310.0 * t);
        out[i] = static_cast<float>(v * mesh);
    }
    std::vector<float> hiss = WhiteLoop(frames, 83);
    CircularLowPass(hiss, 3000.0);
    CircularHighPass(hiss, 800.0);
    for (std::size_t i = 0; i < frames; ++i) out[i] += 0.25f * hiss[i];
    Finish(out, 0.7f, 0.0, 0.0);
    RotateToZeroCrossing(out);
    return out;
}

std::vector<float> TyreScreech(double lengthS) {
    auto frames = static_cast<std::size_t>(std::lround(lengthS * kSampleRate));
    std::vector<float> noise = WhiteLoop(frames, 89);
    CircularLowPass(noise, 4500.0);
    CircularLowPass(noise, 4500.0);
    CircularHighPass(noise, 900.0);
    CircularHighPass(noise, 900.0);
    std::vector<float> out(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        // The squeal wavers: whole-hertz carrier and modulators keep it periodic in the loop.
        double phase = 1150.0 * t + (35.0 / (kTwoPi * 6.0)) * std::sin(kTwoPi * 6.0 * t) +
                       (12.0 / (kTwoPi * 17.0)) * std::sin(kTwoPi * 17.0 * t);
        double squeal = std::sin(kTwoPi * phase) + 0.3 * std::sin(kTwoPi * 2.0 * phase + 0.4) +
                        0.12 * std::sin(kTwoPi * 3.0 * phase + 1.1);
        double chatter = 1.0 + 0.25 * std::sin(kTwoPi * 11.0 * t) + 0.15 * std::sin(kTwoPi * 23.0 * t + 0.5);
        out[i] = static_cast<float>(0.6 * squeal * chatter + 2.2 * noise[i]);
    }
    Finish(out, 0.7f, 0.0, 0.0);
    RotateToZeroCrossing(out);
    return out;
}

std::vector<float> NitroWhoosh(double lengthS) {
    auto frames = static_cast<std::size_t>(std::lround(lengthS * kSampleRate));
    std::vector<float> air = WhiteLoop(frames, 97);
    CircularLowPass(air, 2800.0);
    CircularLowPass(air, 2800.0);
    CircularHighPass(air, 250.0);
    std::vector<float> rumble = WhiteLoop(frames, 101);
    CircularLowPass(rumble, 160.0);
    CircularLowPass(rumble, 160.0);
    std::vector<float> out(frames);
    const double swellHz = 1.0 / lengthS;  // one slow swell per loop
    for (std::size_t i = 0; i < frames; ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        double swell = 1.0 + 0.25 * std::sin(kTwoPi * swellHz * t);
        out[i] = static_cast<float>(swell * air[i] + 4.0 * rumble[i]);
    }
    CircularHighPass(out, 30.0);
    Finish(out, 0.7f, 0.0, 0.0);
    RotateToZeroCrossing(out);
    return out;
}

template <int kFiringHz, bool kOn, std::uint32_t kSeed>
std::vector<float> EngineBand(double lengthS) {
    return Engine({kFiringHz, kOn, kSeed}, lengthS);
}

}  // namespace

std::span<const EffectRecipe> LoopRecipes() {
    // Firing rates: a four-cylinder fires twice per revolution, so rpm = hz * 30.
    static const EffectRecipe kRecipes[] = {
        {"engineIdle", 1.0, &EngineBand<30, false, 1>},
        {"engineLowOn", 1.0, &EngineBand<66, true, 2>},
        {"engineLowOff", 1.0, &EngineBand<66, false, 3>},
        {"engineMidOn", 1.0, &EngineBand<110, true, 4>},
        {"engineMidOff", 1.0, &EngineBand<110, false, 5>},
        {"engineHighOn", 1.0, &EngineBand<170, true, 6>},
        {"engineHighOff", 1.0, &EngineBand<170, false, 7>},
        {"reverseWhine", 1.0, &ReverseWhine},
        {"tyreScreech", 1.0, &TyreScreech},
        {"nitroWhoosh", 2.0, &NitroWhoosh},
    };
    return kRecipes;
}

}  // namespace tv::sounds
