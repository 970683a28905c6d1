// The drum kit of the music tracks: each hit is synthesised once per track with ordinary (stateful)
// filters, then mixed in by the sequencer like a sample.
#include <cmath>

#include "platform/audio/MusicSequencer.h"

namespace tv::music {

using namespace synth;

namespace {

// Sums a sine whose pitch falls exponentially from kickStartHz to kickEndHz with a 35 ms time
// constant. With the default kit, 150 and 48 Hz, it has reached about 85.5 Hz after 35 ms.
std::vector<float> Kick(const DrumKit& kit) {
    std::vector<float> b = Silence(0.45);
    double phase = 0.0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        double hz = kit.kickEndHz + (kit.kickStartHz - kit.kickEndHz) * std::exp(-t / 0.035);
        // The 1 ms linear ramp makes the first sample zero, so the hit starts without a step.
        double amp = std::min(1.0, t / 0.001) * std::exp(-t / kit.kickDecayS);
        b[i] = static_cast<float>(amp * std::sin(kTwoPi * phase));
        // Phase is accumulated sample by sample because hz keeps changing; computing it as hz * t
        // would bend the pitch wrongly during the fall.
        phase += hz / kSampleRate;
    }
    AddNoise(
        b,
        {.lengthS = 0.02, .amp = 0.12f, .attackS = 0.0005, .decayS = 0.003, .highPassHz = 2500, .seed = 11});
    Finish(b, 1.0f, 0.0005, 0.03);
    return b;
}

std::vector<float> Snare(const DrumKit& kit) {
    std::vector<float> b = Silence(0.3);
    // The body is a short tone given a start 1.3 times its end: 240.5 Hz down to 185 Hz with the
    // default kit. Two noise layers then supply the rattle.
    AddTone(b, {.lengthS = 0.2,
                .hz = kit.snareToneHz * 1.3,
                .endHz = kit.snareToneHz,
                .amp = 0.5f,
                .attackS = 0.001,
                .decayS = 0.05});
    AddNoise(b, {.lengthS = 0.3,
                 .amp = 0.8f,
                 .attackS = 0.001,
                 .decayS = 0.09,
                 .bandPassHz = kit.snareNoiseHz,
                 .bandQ = 0.7,
                 .seed = 23});
    AddNoise(
        b, {.lengthS = 0.2, .amp = 0.25f, .attackS = 0.001, .decayS = 0.05, .highPassHz = 6000, .seed = 29});
    Finish(b, 1.0f, 0.0005, 0.04);
    return b;
}

std::vector<float> Clap() {
    std::vector<float> b = Silence(0.35);
    // A clap is a few hands a hair apart, then the room.
    for (int k = 0; k < 3; ++k) {
        // The bursts start at 0, 11 and 22 ms and last 30 ms, so they overlap. Each takes its own
        // seed, 31 to 33.
        AddNoise(b, {.startS = 0.011 * k,
                     .lengthS = 0.03,
                     .amp = 0.7f,
                     .attackS = 0.0008,
                     .decayS = 0.007,
                     .bandPassHz = 1300,
                     .bandQ = 1.1,
                     .seed = 31u + k});
    }
    // The tail starts at 30 ms and runs 0.3 s, ending at 0.33 s, inside the 0.35 s buffer.
    AddNoise(b, {.startS = 0.03,
                 .lengthS = 0.3,
                 .amp = 0.5f,
                 .attackS = 0.002,
                 .decayS = 0.09,
                 .bandPassHz = 1200,
                 .bandQ = 0.9,
                 .seed = 37});
    Finish(b, 1.0f, 0.0005, 0.04);
    return b;
}

std::vector<float> Hat(const DrumKit& kit, bool open) {
    // Length and decay must suit each other and the sequencer: MusicTrack::NoteSpanS allows an
    // open hat 0.5 s and the other drums 0.45 s, and anything longer is cut off in playback.
    std::vector<float> b = Silence(open ? 0.5 : 0.12);
    AddNoise(b, {.lengthS = open ? 0.5 : 0.12,
                 .amp = 0.8f,
                 .attackS = 0.0008,
                 .decayS = open ? 0.2 : 0.028,
                 .highPassHz = kit.hatHz,
                 .seed = open ? 41u : 43u});
    AddNoise(b, {.lengthS = 0.08,
                 .amp = 0.3f,
                 .attackS = 0.0008,
                 .decayS = 0.02,
                 .bandPassHz = 10000,
                 .bandQ = 2.0,
                 .seed = 47});
    Finish(b, 1.0f, 0.0005, open ? 0.08 : 0.02);
    return b;
}

}  // namespace

// The clap ignores the kit. A pitched instrument yields an empty vector rather than an error.
std::vector<float> MakeDrum(Instrument drum, const DrumKit& kit) {
    switch (drum) {
        case Instrument::Kick:
            return Kick(kit);
        case Instrument::Snare:
            return Snare(kit);
        case Instrument::Clap:
            return Clap();
        case Instrument::HatClosed:
            return Hat(kit, false);
        case Instrument::HatOpen:
            return Hat(kit, true);
        default:
            return {};
    }
}

}  // namespace tv::music
