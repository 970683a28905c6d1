// The game's one-shot sounds: interface clicks, rewards, purchases, countdown and mission cues.
// Soft attacks, no harsh upper partials, every one fading to silence at both ends.
#include "platform/audio/SoundRecipes.h"

namespace tv::sounds {

using namespace synth;

namespace {

// A struck bell: a few partials, the higher ones dying faster.
void AddBell(std::vector<float>& b, double startS, double hz, float amp, double decayS, double lengthS = 0) {
    // The last ratio is not a whole number, which gives the ring its slightly metallic edge. For
    // 1000 Hz the partials are 1000, 2000, 3000 and 4160 Hz.
    static constexpr double kRatios[] = {1.0, 2.0, 3.0, 4.16};
    static constexpr float kAmps[] = {1.0f, 0.4f, 0.18f, 0.08f};
    // Zero or less means ring to the end of the buffer: a bell at 0.09 s in a 0.6 s buffer gets
    // 0.51 s.
    if (lengthS <= 0) lengthS = b.size() / static_cast<double>(kSampleRate) - startS;
    for (int k = 0; k < 4; ++k) {
        // Stopping here is enough because the ratios rise. At 2637 Hz the third partial is 7911 Hz
        // and stays, while the fourth would be about 10970 Hz and is dropped.
        if (hz * kRatios[k] > 9000.0) break;
        // With a decayS of 0.3 the partials get 0.3, 0.15, 0.1 and 0.075 s, so the tone grows
        // purer as it fades.
        AddTone(b, {.startS = startS,
                    .lengthS = lengthS,
                    .hz = hz * kRatios[k],
                    .amp = amp * kAmps[k],
                    .attackS = 0.002,
                    .decayS = decayS / (1.0 + k)});
    }
}

// The higher tone has half the decay of the lower one, so the brightness goes first. The noise
// takes up only the first 0.02 s.
std::vector<float> Click(double len) {
    auto b = Silence(len);
    AddTone(b, {.lengthS = len, .hz = 1900, .amp = 0.5f, .attackS = 0.001, .decayS = 0.012});
    AddTone(b, {.lengthS = len, .hz = 3100, .amp = 0.15f, .attackS = 0.001, .decayS = 0.006});
    AddNoise(
        b,
        {.lengthS = 0.02, .amp = 0.08f, .attackS = 0.0005, .decayS = 0.003, .highPassHz = 3000, .seed = 3});
    // The last two arguments replace the defaults that longer sounds use; this one lasts just 0.06
    // s in the table.
    Finish(b, 0.55f, 0.0008, 0.01);
    return b;
}

std::vector<float> Cash(double len) {
    auto b = Silence(len);
    // The drawer's clunk, then the bell, then coins.
    AddNoise(b, {.lengthS = 0.06,
                 .amp = 0.35f,
                 .attackS = 0.001,
                 .decayS = 0.015,
                 .bandPassHz = 1800,
                 .bandQ = 1.5,
                 .seed = 5});
    // The second bell is a fifth above the first and enters while it still rings.
    AddBell(b, 0.04, 1760, 0.45f, 0.35);
    AddBell(b, 0.11, 2637, 0.35f, 0.3);
    for (int k = 0; k < 6; ++k) {
        // The k % 3 term breaks up the even spacing: coins fall at 0.16, 0.228, 0.296, 0.325,
        // 0.393 and 0.461 s. The last ends at 0.541 s, inside the 0.7 s the table gives.
        double t = 0.16 + 0.055 * k + 0.013 * (k % 3);
        // Multiplying by 7 modulo 5 scatters the pitches instead of climbing: 3800, 4700, 5600,
        // 4250, 5150, then 3800 Hz again.
        AddTone(b, {.startS = t,
                    .lengthS = 0.08,
                    .hz = 3800.0 + 450.0 * ((k * 7) % 5),
                    .amp = 0.07f,
                    .attackS = 0.001,
                    .decayS = 0.02});
    }
    Finish(b, 0.7f);
    return b;
}

std::vector<float> CountdownTick(double len) {
    auto b = Silence(len);
    AddTone(b,
            {.lengthS = len, .hz = 880, .wave = Wave::Organ, .amp = 0.5f, .attackS = 0.004, .decayS = 0.09});
    // An octave above the main tone, quieter and shorter, so it sharpens the start and leaves the
    // 880 Hz body.
    AddTone(b, {.lengthS = len, .hz = 1760, .amp = 0.12f, .attackS = 0.004, .decayS = 0.05});
    Finish(b, 0.6f);
    return b;
}

std::vector<float> Go(double len) {
    auto b = Silence(len);
    // A quick rising C major arpeggio landing on a bright, held chord.
    const double notes[] = {523.25, 659.25, 783.99, 1046.5};
    for (int k = 0; k < 4; ++k) {
        // Each note starts 0.035 s after the one before but runs to the end of the buffer, so from
        // 0.105 s on all four sound together as the chord.
        AddTone(b, {.startS = 0.035 * k,
                    .lengthS = len - 0.035 * k,
                    .hz = notes[k],
                    .wave = Wave::SoftSaw,
                    .amp = 0.22f,
                    .attackS = 0.006,
                    .decayS = 0.35,
                    .vibratoHz = 6.0,
                    .vibratoCents = 8.0});
        // Doubles each note an octave up, with a shorter decay, so the brightness sits at the
        // front of the note.
        AddTone(b, {.startS = 0.035 * k,
                    .lengthS = len - 0.035 * k,
                    .hz = notes[k] * 2.0,
                    .amp = 0.06f,
                    .attackS = 0.006,
                    .decayS = 0.2});
    }
    AddNoise(b, {.lengthS = 0.25,
                 .amp = 0.12f,
                 .attackS = 0.04,
                 .decayS = 0.08,
                 .bandPassHz = 3000,
                 .bandQ = 0.8,
                 .seed = 7});
    Finish(b, 0.75f);
    return b;
}

// Two bells a fourth apart, rising from G to C. The second enters at 0.09 s over the ringing
// first, and the noise burst lends the start a crisp edge.
std::vector<float> Buy(double len) {
    auto b = Silence(len);
    AddBell(b, 0.0, 783.99, 0.5f, 0.22);
    AddBell(b, 0.09, 1046.5, 0.5f, 0.3);
    AddNoise(
        b, {.lengthS = 0.03, .amp = 0.08f, .attackS = 0.001, .decayS = 0.006, .highPassHz = 4000, .seed = 9});
    Finish(b, 0.65f);
    return b;
}

// Two falling notes, the second sagging from 311 to 300 Hz. It starts at 0.16 s while the first
// lasts until 0.2 s, so they overlap without a gap; len must be more than 0.16.
std::vector<float> Negative(double len) {
    auto b = Silence(len);
    AddTone(b,
            {.lengthS = 0.2, .hz = 392, .wave = Wave::Organ, .amp = 0.5f, .attackS = 0.008, .decayS = 0.12});
    AddTone(b, {.startS = 0.16,
                .lengthS = len - 0.16,
                .hz = 311.13,
                .endHz = 300,
                .wave = Wave::Organ,
                .amp = 0.5f,
                .attackS = 0.008,
                .decayS = 0.16});
    Finish(b, 0.55f);
    return b;
}

std::vector<float> Positive(double len) {
    auto b = Silence(len);
    const double notes[] = {523.25, 659.25, 783.99};
    // The bells start at 0, 0.08 and 0.16 s; the organ note at 0.24 s keeps the same beat and
    // completes the chord an octave above the first bell.
    for (int k = 0; k < 3; ++k) AddBell(b, 0.08 * k, notes[k], 0.4f, 0.2);
    AddTone(b, {.startS = 0.24,
                .lengthS = len - 0.24,
                .hz = 1046.5,
                .wave = Wave::Organ,
                .amp = 0.25f,
                .attackS = 0.01,
                .decayS = 0.25});
    Finish(b, 0.65f);
    return b;
}

std::vector<float> Upgrade(double len) {
    auto b = Silence(len);
    // This sweep and the next climb two octaves over the same 0.4 s, the second exactly an octave
    // above the first, so they are heard as one rising sound.
    AddTone(b, {.lengthS = 0.4,
                .hz = 300,
                .endHz = 1200,
                .wave = Wave::SoftSaw,
                .amp = 0.18f,
                .attackS = 0.03,
                .decayS = 0.3});
    AddTone(b, {.lengthS = 0.4, .hz = 600, .endHz = 2400, .amp = 0.08f, .attackS = 0.03, .decayS = 0.25});
    const double sparkle[] = {1318.5, 1661.2, 1975.5, 2637.0};
    // Bells at 0.3, 0.36, 0.42 and 0.48 s; the first begins before the sweeps end, which joins the
    // two parts.
    for (int k = 0; k < 4; ++k) AddBell(b, 0.3 + 0.06 * k, sparkle[k], 0.22f, 0.22);
    Finish(b, 0.7f);
    return b;
}

// A wide hiss around 6000 Hz over a quieter low layer for body. The decays scale with the length,
// so 0.45 s gives 0.36 and 0.27 s. It uses seed and seed + 1, so callers keep their seeds at least
// two apart.
void Spray(std::vector<float>& b, double startS, double lengthS, std::uint32_t seed) {
    AddNoise(b, {.startS = startS,
                 .lengthS = lengthS,
                 .amp = 0.5f,
                 .attackS = 0.04,
                 .decayS = lengthS * 0.8,
                 .bandPassHz = 6000,
                 .bandQ = 0.6,
                 .seed = seed});
    AddNoise(b, {.startS = startS,
                 .lengthS = lengthS,
                 .amp = 0.15f,
                 .attackS = 0.04,
                 .decayS = lengthS * 0.6,
                 .lowPassHz = 1500,
                 .seed = seed + 1});
}

std::vector<float> Paint(double len) {
    auto b = Silence(len);
    Spray(b, 0.0, 0.45, 13);
    // Starts 0.03 s before the spray ends, so no silence falls between them.
    AddBell(b, 0.42, 1568.0, 0.35f, 0.3);
    Finish(b, 0.6f);
    return b;
}

std::vector<float> BodyPaint(double len) {
    auto b = Silence(len);
    Spray(b, 0.0, 0.3, 15);
    // The first pass ends at 0.3 s; the 0.02 s gap makes this a separate stroke.
    Spray(b, 0.32, 0.35, 17);
    // The two bells start together as a major third, just before the second stroke ends at 0.67 s.
    AddBell(b, 0.62, 1046.5, 0.3f, 0.3);
    AddBell(b, 0.62, 1318.5, 0.25f, 0.3);
    Finish(b, 0.6f);
    return b;
}

std::vector<float> Wheel(double len) {
    auto b = Silence(len);
    // The impact wrench's rattle, the seat of the wheel, a confirming ping.
    for (int k = 0; k < 12; ++k) {
        // Hits come 34 to the second, about 0.029 s apart, and each burst lasts 0.02 s, so they
        // stay distinct. The last starts near 0.32 s and is over before the wheel seats at 0.38 s.
        // The seed changes with k so that the hits do not share the same noise.
        AddNoise(b, {.startS = k / 34.0,
                     .lengthS = 0.02,
                     .amp = 0.35f,
                     .attackS = 0.001,
                     .decayS = 0.006,
                     .bandPassHz = 1700,
                     .bandQ = 2.0,
                     .seed = 19u + k});
        AddTone(b, {.startS = k / 34.0,
                    .lengthS = 0.025,
                    .hz = 420,
                    .amp = 0.12f,
                    .attackS = 0.001,
                    .decayS = 0.008});
    }
    // The falling pitch gives the thud its weight; the low-passed noise at the same moment adds
    // the contact.
    AddTone(b, {.startS = 0.38,
                .lengthS = 0.15,
                .hz = 160,
                .endHz = 110,
                .amp = 0.5f,
                .attackS = 0.002,
                .decayS = 0.05});
    AddNoise(b, {.startS = 0.38,
                 .lengthS = 0.06,
                 .amp = 0.25f,
                 .attackS = 0.001,
                 .decayS = 0.015,
                 .lowPassHz = 900,
                 .seed = 53});
    AddBell(b, 0.48, 1174.7, 0.3f, 0.18);
    Finish(b, 0.65f);
    return b;
}

// Two clacks 0.09 s apart, each a noise burst with a short tone under it. The second is lower in
// both parts (2400 against 3500 Hz, 620 against 950 Hz) and decays more slowly, so the pair does
// not sound like a plain repeat.
std::vector<float> CameraShutter(double len) {
    auto b = Silence(len);
    AddNoise(b, {.startS = 0.005,
                 .lengthS = 0.04,
                 .amp = 0.6f,
                 .attackS = 0.0008,
                 .decayS = 0.007,
                 .bandPassHz = 3500,
                 .bandQ = 1.4,
                 .seed = 59});
    AddTone(b, {.startS = 0.005, .lengthS = 0.04, .hz = 950, .amp = 0.2f, .attackS = 0.001, .decayS = 0.01});
    AddNoise(b, {.startS = 0.095,
                 .lengthS = 0.06,
                 .amp = 0.5f,
                 .attackS = 0.0008,
                 .decayS = 0.012,
                 .bandPassHz = 2400,
                 .bandQ = 1.2,
                 .seed = 61});
    AddTone(b, {.startS = 0.095, .lengthS = 0.06, .hz = 620, .amp = 0.2f, .attackS = 0.001, .decayS = 0.015});
    Finish(b, 0.6f);
    return b;
}

std::vector<float> Checkpoint(double len) {
    auto b = Silence(len);
    AddBell(b, 0.0, 880.0, 0.45f, 0.25);
    // A fifth above the first bell and 0.1 s later, with a slightly longer decay so that the upper
    // note is the one that lingers.
    AddBell(b, 0.1, 1318.5, 0.45f, 0.3);
    Finish(b, 0.65f);
    return b;
}

std::vector<float> TrailerConnected(double len) {
    auto b = Silence(len);
    // The hitch closing: a low thump with a ring of steel, then a soft confirmation.
    AddTone(b, {.lengthS = 0.2, .hz = 95, .endHz = 60, .amp = 0.6f, .attackS = 0.002, .decayS = 0.07});
    AddNoise(b,
             {.lengthS = 0.08, .amp = 0.3f, .attackS = 0.001, .decayS = 0.02, .lowPassHz = 1200, .seed = 67});
    // The upper two are about 2.7 and 4.6 times the lowest; not being whole multiples, they read
    // as struck metal and not as a musical note.
    const double metal[] = {523, 1414, 2411};
    for (int k = 0; k < 3; ++k) {
        // Higher partials are weaker and shorter: amplitudes 0.12, 0.06 and 0.04, decays 0.15,
        // 0.075 and 0.05 s.
        AddTone(b, {.lengthS = 0.4,
                    .hz = metal[k],
                    .amp = 0.12f / (1 + k),
                    .attackS = 0.002,
                    .decayS = 0.15 / (1 + k)});
    }
    // Waits until the 0.2 s thump is over, so the two do not mask each other.
    AddBell(b, 0.22, 783.99, 0.3f, 0.2);
    Finish(b, 0.65f);
    return b;
}

// Two tones an octave apart with very short decays and no noise, which keeps quick repeats light.
// As in Click, Finish gets its own last two arguments because the whole sound is 0.05 s.
std::vector<float> PrizeTick(double len) {
    auto b = Silence(len);
    AddTone(b, {.lengthS = len, .hz = 2350, .amp = 0.5f, .attackS = 0.001, .decayS = 0.01});
    AddTone(b, {.lengthS = len, .hz = 4700, .amp = 0.08f, .attackS = 0.001, .decayS = 0.005});
    Finish(b, 0.45f, 0.0008, 0.008);
    return b;
}

// Pairs with MenuBack: the envelopes and levels are the same, but here the tone rises from 600 to
// 900 Hz and the noise is centred higher. Change both together to keep them a matched pair.
std::vector<float> MenuMove(double len) {
    auto b = Silence(len);
    AddNoise(b, {.lengthS = len,
                 .amp = 0.25f,
                 .attackS = 0.06,
                 .decayS = 0.06,
                 .bandPassHz = 2200,
                 .bandQ = 0.8,
                 .seed = 71});
    AddTone(b, {.lengthS = len, .hz = 600, .endHz = 900, .amp = 0.25f, .attackS = 0.02, .decayS = 0.08});
    Finish(b, 0.5f);
    return b;
}

std::vector<float> MenuBack(double len) {
    auto b = Silence(len);
    AddNoise(b, {.lengthS = len,
                 .amp = 0.25f,
                 .attackS = 0.06,
                 .decayS = 0.06,
                 .bandPassHz = 1600,
                 .bandQ = 0.8,
                 .seed = 73});
    // Falls where MenuMove rises, and ends a little below the pitch at which that one starts.
    AddTone(b, {.lengthS = len, .hz = 900, .endHz = 560, .amp = 0.25f, .attackS = 0.02, .decayS = 0.08});
    Finish(b, 0.5f);
    return b;
}

std::vector<float> Best(double len) {
    auto b = Silence(len);
    // A little fanfare for a new record.
    const double notes[] = {783.99, 1046.5, 1318.5};
    for (int k = 0; k < 3; ++k) {
        // Notes start at 0, 0.1 and 0.2 s and last 0.16 s, so each overlaps the next by 0.06 s and
        // the last runs on into the chord at 0.3 s.
        AddTone(b, {.startS = 0.1 * k,
                    .lengthS = 0.16,
                    .hz = notes[k],
                    .wave = Wave::SoftSaw,
                    .amp = 0.2f,
                    .attackS = 0.006,
                    .decayS = 0.1});
    }
    // The same three notes, topped by the octave of the lowest.
    const double chord[] = {783.99, 1046.5, 1318.5, 1568.0};
    for (double hz : chord) {
        AddTone(b, {.startS = 0.3,
                    .lengthS = len - 0.3,
                    .hz = hz,
                    .wave = Wave::SoftSaw,
                    .amp = 0.14f,
                    .attackS = 0.01,
                    .decayS = 0.5,
                    .vibratoHz = 5.5,
                    .vibratoCents = 10.0});
    }
    // Lands with the chord, an octave above its second note. Even the fourth partial, about 8707
    // Hz, stays under AddBell's limit.
    AddBell(b, 0.3, 2093.0, 0.15f, 0.4);
    Finish(b, 0.7f);
    return b;
}

std::vector<float> Suspension(double len) {
    auto b = Silence(len);
    // Air springs letting out, the car settling, a ping.
    AddNoise(b,
             {.lengthS = 0.3, .amp = 0.35f, .attackS = 0.01, .decayS = 0.12, .highPassHz = 2500, .seed = 79});
    // Begins while the 0.3 s hiss is still fading, so the car seems to settle as the air runs out.
    AddTone(b, {.startS = 0.25,
                .lengthS = 0.2,
                .hz = 130,
                .endHz = 90,
                .amp = 0.45f,
                .attackS = 0.003,
                .decayS = 0.06});
    AddBell(b, 0.38, 987.8, 0.3f, 0.22);
    Finish(b, 0.6f);
    return b;
}

}  // namespace

std::span<const EffectRecipe> EffectRecipes() {
    static const EffectRecipe kRecipes[] = {
        {"click", 0.06, &Click},
        {"cash", 0.7, &Cash},
        {"countdownTick", 0.25, &CountdownTick},
        {"go", 0.9, &Go},
        {"buy", 0.6, &Buy},
        {"negative", 0.45, &Negative},
        {"positive", 0.6, &Positive},
        {"upgrade", 0.9, &Upgrade},
        {"paint", 0.9, &Paint},
        {"bodyPaint", 1.0, &BodyPaint},
        {"wheel", 0.75, &Wheel},
        {"suspension", 0.7, &Suspension},
        {"cameraShutter", 0.25, &CameraShutter},
        {"checkpoint", 0.6, &Checkpoint},
        {"trailerConnected", 0.6, &TrailerConnected},
        {"prizeTick", 0.05, &PrizeTick},
        {"menuMove", 0.22, &MenuMove},
        {"menuBack", 0.22, &MenuBack},
        {"best", 1.3, &Best},
    };
    return kRecipes;
}

}  // namespace tv::sounds
