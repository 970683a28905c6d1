/*
 * Synthesises mono sounds into float buffers. Single-cycle tables are summed from harmonics once,
 * then read by phase; AddTone and AddNoise mix layers into a buffer under a shared envelope, so
 * layers can overlap and their order hardly matters. Finish comes after the last layer, because it
 * scales by the peak of the whole mix. The loop helpers instead treat a buffer as a circle and
 * keep its end joined to its start.
 */
#include "platform/audio/SynthKit.h"

#include <algorithm>
#include <array>

namespace tv::synth {
namespace {

constexpr int kTableSize = kWaveTableSize;

// One row per Wave, indexed by the enum's value, so a new shape needs a larger array and its own
// Fill. The extra entry lets Lookup read table[i + 1] at the last index without wrapping.
struct Tables {
    std::array<std::array<float, kTableSize + 1>, 4> data;

    Tables() {
        Fill(
            Wave::Sine, [](int k) { return k == 1 ? 1.0 : 0.0; }, 1);
        // Fourteen harmonics of a 1.5 kHz note reach 21 kHz, still under the 22.05 kHz limit of
        // the sample rate.
        Fill(
            Wave::SoftSaw, [](int k) { return 1.0 / k; }, 14);
        Fill(
            Wave::SoftSquare, [](int k) { return k % 2 ? 1.0 / k : 0.0; }, 13);
        Fill(
            Wave::Organ,
            [](int k) {
                switch (k) {
                    case 1:
                        return 1.0;
                    case 2:
                        return 0.55;
                    case 3:
                        return 0.3;
                    case 4:
                        return 0.18;
                    case 6:
                        return 0.08;
                    default:
                        return 0.0;
                }
            },
            6);
    }

    template <class Amp>
    void Fill(Wave w, Amp amp, int harmonics) {
        auto& t = data[static_cast<int>(w)];
        float peak = 0.0f;
        for (int i = 0; i < kTableSize; ++i) {
            double x = static_cast<double>(i) / kTableSize;
            double v = 0.0;
            for (int k = 1; k <= harmonics; ++k) {
                // Lanczos sigma tames the ringing of a truncated series.
                double m = static_cast<double>(k) / (harmonics + 1);
                // The fundamental keeps its full weight while higher harmonics shrink: with 14
                // harmonics, the last is scaled by about 0.07.
                double sigma = k == 1 || harmonics == 1 ? 1.0 : std::sin(kPi * m) / (kPi * m);
                v += amp(k) * sigma * std::sin(kTwoPi * k * x);
            }
            t[i] = static_cast<float>(v);
            peak = std::max(peak, std::abs(t[i]));
        }
        // Every shape ends up with a peak of 1, so amp means the same peak level whichever wave is
        // chosen.
        for (int i = 0; i < kTableSize; ++i) t[i] /= peak;
        t[kTableSize] = t[0];
    }
};

const Tables& GetTables() {
    // Built on first use; the language makes this initialisation safe when two threads arrive
    // together, as a caller and the preload worker may.
    static const Tables tables;
    return tables;
}

}  // namespace

const float* WaveTable(Wave wave) {
    return GetTables().data[static_cast<int>(wave)].data();
}

float WaveAt(Wave wave, double phaseCycles) {
    // Subtracting the floor also wraps negative phases: -0.25 becomes 0.75.
    return Lookup(WaveTable(wave), phaseCycles - std::floor(phaseCycles));
}

float Adsr::At(double t, double noteS) const {
    if (t < 0.0) return 0.0f;
    // Level while the note is held. A zero attack or decay fails its comparison, so neither
    // division sees a zero.
    auto held = [&](double u) -> double {
        if (u < attackS) return u / attackS;
        u -= attackS;
        if (u < decayS) return 1.0 - (1.0 - sustain) * (u / decayS);
        return sustain;
    };
    if (t < noteS) return static_cast<float>(held(t));
    double r = t - noteS;
    if (r >= releaseS) return 0.0f;
    // Smoothstep release: no corner where the note lets go or where it ends.
    double u = r / releaseS;
    // The release starts from the level reached at noteS, not from sustain. With the default
    // settings, a 0.05 s note lets go at 0.865, so a short note does not jump.
    return static_cast<float>(held(noteS) * (1.0 - u * u * (3.0 - 2.0 * u)));
}

// The coefficients are divided by a0 here, so Process needs no division. Their sums give a gain of
// exactly 1 at 0 Hz. Each call returns a filter with empty history.
Biquad Biquad::LowPass(double hz, double q) {
    Biquad b;
    double w = kTwoPi * hz / kSampleRate, c = std::cos(w), alpha = std::sin(w) / (2.0 * q);
    double a0 = 1.0 + alpha;
    b.b0_ = static_cast<float>((1.0 - c) / 2.0 / a0);
    b.b1_ = static_cast<float>((1.0 - c) / a0);
    b.b2_ = b.b0_;
    b.a1_ = static_cast<float>(-2.0 * c / a0);
    b.a2_ = static_cast<float>((1.0 - alpha) / a0);
    return b;
}

Biquad Biquad::HighPass(double hz, double q) {
    Biquad b;
    double w = kTwoPi * hz / kSampleRate, c = std::cos(w), alpha = std::sin(w) / (2.0 * q);
    double a0 = 1.0 + alpha;
    // b0, b1 and b2 add up to zero, so a constant offset is removed.
    b.b0_ = static_cast<float>((1.0 + c) / 2.0 / a0);
    b.b1_ = static_cast<float>(-(1.0 + c) / a0);
    b.b2_ = b.b0_;
    b.a1_ = static_cast<float>(-2.0 * c / a0);
    b.a2_ = static_cast<float>((1.0 - alpha) / a0);
    return b;
}

Biquad Biquad::BandPass(double hz, double q) {
    Biquad b;
    double w = kTwoPi * hz / kSampleRate, c = std::cos(w), alpha = std::sin(w) / (2.0 * q);
    double a0 = 1.0 + alpha;
    // With b1 at zero and b2 the negative of b0, both 0 Hz and half the sample rate are blocked;
    // the gain at hz is 1.
    b.b0_ = static_cast<float>(alpha / a0);
    b.b1_ = 0.0f;
    b.b2_ = static_cast<float>(-alpha / a0);
    b.a1_ = static_cast<float>(-2.0 * c / a0);
    b.a2_ = static_cast<float>((1.0 - alpha) / a0);
    return b;
}

float Biquad::Process(float x) {
    float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    // The older value must be shifted first, or x1_ and y1_ would be lost before they are copied.
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
}

std::vector<float> Silence(double seconds) {
    return std::vector<float>(static_cast<std::size_t>(std::lround(seconds * kSampleRate)), 0.0f);
}

namespace {

// Sample range of a layer, clipped to the buffer: 0.75 s starting at 0.5 s in a 1 s buffer covers
// 22050 up to 44100, not 55125.
std::pair<std::size_t, std::size_t> SpanOf(const std::vector<float>& buf, double startS, double lengthS) {
    auto first = static_cast<std::size_t>(std::max(0.0, startS * kSampleRate));
    auto last = static_cast<std::size_t>(std::max(0.0, (startS + lengthS) * kSampleRate));
    return {std::min(first, buf.size()), std::min(last, buf.size())};
}

}  // namespace

namespace {
// Attack ramp, exponential decay and a short raised-cosine tail so that no sound clicks at its end;
// advanced one sample at a time.
struct Envelope {
    Envelope(double attack, double decaySeconds, double length)
        : attackS(attack),
          lengthS(length),
          decayStep(std::exp(-1.0 / (decaySeconds * kSampleRate))),
          tailS(std::min(0.01, length * 0.25)) {}
    // Call once per sample, in order: the decay advances inside, while t only steers the attack
    // and the tail. The decay holds at 1 until the attack ends, so the two meet without a step.
    double Next(double t) {
        double env;
        if (t < attackS) {
            env = t / attackS;
        } else {
            env = decay;
            decay *= decayStep;
        }
        double toEnd = lengthS - t;
        if (toEnd < tailS) env *= 0.5 * (1.0 - std::cos(kPi * std::max(0.0, toEnd) / tailS));
        return env;
    }
    double attackS, lengthS, decayStep, tailS;
    double decay = 1.0;
};
}  // namespace

void AddTone(std::vector<float>& buf, const ToneSpec& s) {
    auto [first, last] = SpanOf(buf, s.startS, s.lengthS);
    // Also keeps a zero length from reaching the division by lengthS below.
    if (first >= last) return;
    const float* table = WaveTable(s.wave);
    double endHz = s.endHz > 0.0 ? s.endHz : s.hz;
    // Exponential glide (equal musical steps per unit of time), as a per-sample ratio.
    const double glide = std::pow(endHz / s.hz, 1.0 / (s.lengthS * kSampleRate));
    double hz = s.hz;
    double phase = 0.0;
    // The vibrato runs as a rotating phasor rather than a sine per sample.
    const double vibStep = kTwoPi * s.vibratoHz / kSampleRate;
    const double vibCos = std::cos(vibStep), vibSin = std::sin(vibStep);
    // Cents become a frequency ratio: 50 cents give a depth of about 0.029.
    const double vibDepth = std::exp2(s.vibratoCents / 1200.0) - 1.0;
    double vx = 1.0, vy = 0.0;
    Envelope envelope(s.attackS, s.decayS, s.lengthS);
    for (std::size_t i = first; i < last; ++i) {
        double t = static_cast<double>(i - first) / kSampleRate;
        double env = envelope.Next(t);
        buf[i] += s.amp * static_cast<float>(env) * Lookup(table, phase);
        double step = hz / kSampleRate;
        if (s.vibratoHz > 0.0) {
            step *= 1.0 + vibDepth * vy;
            // Both new coordinates need the old vx, hence the temporary.
            double nx = vx * vibCos - vy * vibSin;
            vy = vx * vibSin + vy * vibCos;
            vx = nx;
        }
        phase += step;
        // Lookup expects a phase in [0, 1) and clamps rather than wraps.
        phase -= std::floor(phase);
        hz *= glide;
    }
}

void AddNoise(std::vector<float>& buf, const NoiseSpec& s) {
    auto [first, last] = SpanOf(buf, s.startS, s.lengthS);
    Biquad lp = Biquad::LowPass(s.lowPassHz > 0 ? s.lowPassHz : 1000.0);
    Biquad hp = Biquad::HighPass(s.highPassHz > 0 ? s.highPassHz : 1000.0);
    Biquad bp = Biquad::BandPass(s.bandPassHz > 0 ? s.bandPassHz : 1000.0, s.bandQ);
    Envelope envelope(s.attackS, s.decayS, s.lengthS);
    for (std::size_t i = first; i < last; ++i) {
        double t = static_cast<double>(i - first) / kSampleRate;
        double env = envelope.Next(t);
        // The value depends only on buffer position and seed, so a sound comes out the same each
        // time. Overlapping layers with equal seeds would draw identical noise.
        float x = Noise(static_cast<std::uint32_t>(i) * 2654435761u + s.seed * 97u);
        if (s.lowPassHz > 0) x = lp.Process(x);
        if (s.highPassHz > 0) x = hp.Process(x);
        if (s.bandPassHz > 0) x = bp.Process(x);
        buf[i] += s.amp * static_cast<float>(env) * x;
    }
}

void Finish(std::vector<float>& buf, float peak, double fadeInS, double fadeOutS) {
    float maxAbs = 0.0f;
    for (float v : buf) maxAbs = std::max(maxAbs, std::abs(v));
    // A silent buffer stays silent instead of being divided by zero.
    if (maxAbs > 0.0f) {
        for (float& v : buf) v *= peak / maxAbs;
    }
    // Each fade takes at most half the buffer, so they never overlap: with 100 samples, the
    // default 88 and 441 both become 50.
    auto in = std::min(buf.size() / 2, static_cast<std::size_t>(fadeInS * kSampleRate));
    auto out = std::min(buf.size() / 2, static_cast<std::size_t>(fadeOutS * kSampleRate));
    for (std::size_t i = 0; i < in; ++i) buf[i] *= static_cast<float>(0.5 * (1.0 - std::cos(kPi * i / in)));
    for (std::size_t i = 0; i < out; ++i) {
        buf[buf.size() - 1 - i] *= static_cast<float>(0.5 * (1.0 - std::cos(kPi * i / out)));
    }
}

void RotateToZeroCrossing(std::vector<float>& loop) {
    if (loop.size() < 2) return;
    std::size_t best = 0;
    float bestScore = 1e9f;
    for (std::size_t i = 1; i < loop.size(); ++i) {
        if (loop[i - 1] <= 0.0f && loop[i] > 0.0f) {
            // Of all rising crossings, the one with the smallest step across zero wins. Without
            // any crossing, best stays 0 and the loop is left as it is.
            float score = std::abs(loop[i - 1]) + std::abs(loop[i]);
            if (score < bestScore) {
                bestScore = score;
                best = i - 1;
            }
        }
    }
    std::rotate(loop.begin(), loop.begin() + static_cast<std::ptrdiff_t>(best), loop.end());
}

namespace {
template <bool kHigh>
void CircularOnePole(std::vector<float>& loop, double hz) {
    if (loop.empty()) return;
    // Share of the gap to the input closed per sample, about 0.13 at 1000 Hz. The loop should be
    // long against the filter's memory, or one lap will not settle it.
    const float a = static_cast<float>(1.0 - std::exp(-kTwoPi * hz / kSampleRate));
    std::vector<float> out(loop.size());
    float z = 0.0f;
    // The first lap settles the filter; the second is kept, so its end flows into its start.
    for (int lap = 0; lap < 2; ++lap) {
        for (std::size_t i = 0; i < loop.size(); ++i) {
            z += a * (loop[i] - z);
            // The high-pass is the input minus its low-passed copy. Results go to a separate
            // buffer because the second lap must still read unfiltered samples.
            if (lap == 1) out[i] = kHigh ? loop[i] - z : z;
        }
    }
    loop.swap(out);
}
}  // namespace

void CircularLowPass(std::vector<float>& loop, double hz) {
    CircularOnePole<false>(loop, hz);
}
void CircularHighPass(std::vector<float>& loop, double hz) {
    CircularOnePole<true>(loop, hz);
}

}  // namespace tv::synth
