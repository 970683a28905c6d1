#pragma once
// Building blocks for the sounds made in code: band-limited wavetables read by phase, random-access
// noise, envelopes and a few small filters. Internal to the audio module.
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

namespace tv::synth {

inline constexpr int kSampleRate = 44100;
inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2.0 * kPi;

// Single-cycle shapes, each band-limited so that notes up to about 1.5 kHz stay clear of aliasing.
enum class Wave { Sine, SoftSaw, SoftSquare, Organ };

// One cycle per unit of phase; any phase (negative included) wraps.
float WaveAt(Wave wave, double phaseCycles);

// The table behind WaveAt: kWaveTableSize entries plus a copy of the first, for inner loops that keep
// their own phase in [0, 1).
inline constexpr int kWaveTableSize = 4096;
const float* WaveTable(Wave wave);
inline float Lookup(const float* table, double phase01) {
    double pos = phase01 * kWaveTableSize;
    int i = static_cast<int>(pos);
    if (i >= kWaveTableSize) i = kWaveTableSize - 1;
    if (i < 0) i = 0;
    return table[i] + (table[i + 1] - table[i]) * static_cast<float>(pos - i);
}

// White noise in [-1, 1] from an index: the same index always gives the same value.
inline float Noise(std::uint32_t n) {
    n ^= n >> 16;
    n *= 0x7feb352dU;
    n ^= n >> 15;
    n *= 0x846ca68bU;
    n ^= n >> 16;
    return static_cast<float>(n) * (2.0f / 4294967295.0f) - 1.0f;
}

inline double MidiToHz(double midi) {
    return 440.0 * std::exp2((midi - 69.0) / 12.0);
}

// Attack, decay to sustain, hold while the note lasts, then release; t from the note's start.
struct Adsr {
    double attackS = 0.005;
    double decayS = 0.1;
    double sustain = 0.7;
    double releaseS = 0.1;
    float At(double t, double noteS) const;
};

// A smooth limiter (a rational tanh): near-linear for small x, never beyond +-1.
inline float SoftClip(float x) {
    if (x > 3.0f) return 1.0f;
    if (x < -3.0f) return -1.0f;
    float x2 = x * x;
    return x * (27.0f + x2) / (27.0f + 9.0f * x2);
}

// RBJ biquad, for noise shaping in one-shot sounds (stateful, so not for random-access rendering).
class Biquad {
  public:
    static Biquad LowPass(double hz, double q = 0.707);
    static Biquad HighPass(double hz, double q = 0.707);
    static Biquad BandPass(double hz, double q);
    float Process(float x);

  private:
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Mono sample buffer helpers for one-shot sounds.
std::vector<float> Silence(double seconds);
// Adds a tone that starts at startS, gliding from hz to endHz, with a short attack and an exponential
// decay of time constant decayS (cut off at lengthS).
struct ToneSpec {
    double startS = 0;
    double lengthS = 0.2;
    double hz = 440;
    double endHz = 0;  // 0: no glide
    Wave wave = Wave::Sine;
    float amp = 0.5f;
    double attackS = 0.004;
    double decayS = 0.1;
    double vibratoHz = 0;
    double vibratoCents = 0;
};
void AddTone(std::vector<float>& buf, const ToneSpec& s);
// Adds filtered noise with the same envelope shape; filter is applied in order.
struct NoiseSpec {
    double startS = 0;
    double lengthS = 0.2;
    float amp = 0.3f;
    double attackS = 0.002;
    double decayS = 0.05;
    double lowPassHz = 0;   // 0: none
    double highPassHz = 0;  // 0: none
    double bandPassHz = 0;  // 0: none
    double bandQ = 1.0;
    std::uint32_t seed = 1;
};
void AddNoise(std::vector<float>& buf, const NoiseSpec& s);
// Scales to the given peak, then fades both ends with raised-cosine ramps so the clip starts and ends
// at exactly zero.
void Finish(std::vector<float>& buf, float peak, double fadeInS = 0.002, double fadeOutS = 0.01);

// Rotates a loop so that it starts on a rising zero crossing: a loop that starts playing there makes no
// click. The loop stays seamless because rotation keeps every sample's neighbours.
void RotateToZeroCrossing(std::vector<float>& loop);

// Lowpass filters a loop as if it had been playing forever: the seam stays continuous.
void CircularLowPass(std::vector<float>& loop, double hz);
void CircularHighPass(std::vector<float>& loop, double hz);

}  // namespace tv::synth
