// The four music tracks, composed for the sequencer. Each is a loop of whole bars: intro, verse,
// chorus, break and a last chorus that leads back into the intro.
#include <array>

#include "platform/audio/SoundRecipes.h"

namespace tv::sounds {

using music::Instrument;
using music::Patch;
using music::Song;
using music::SongBuilder;
using synth::Wave;

namespace {

// Replaces the patch of each pitched instrument outright, so a track must call this before its own
// patch tweaks or they are lost. The kit, tempo, ducking depth and echo settings are not touched
// and may be set on either side of the call.
void DefaultPatches(Song& s) {
    Patch& bass = s.patch(Instrument::Bass);
    // Fields not named here take the defaults of Patch, so the bass has no twin, vibrato or
    // echoes. env is filled by position and must follow the member order of synth::Adsr.
    bass = {.dark = Wave::Sine,
            .bright = Wave::SoftSaw,
            .bright0 = 0.75f,
            .bright1 = 0.2f,
            .brightTauS = 0.08,
            .env = {0.004, 0.15, 0.65, 0.05},
            .gain = 0.42f,
            .ducked = true};
    Patch& pad = s.patch(Instrument::Pad);
    // Brightness barely moves, 0.35 to 0.3 over a slow time constant, so a held chord stays even;
    // the 9 cent twin is what gives it movement and width.
    pad = {.dark = Wave::Sine,
           .bright = Wave::SoftSaw,
           .bright0 = 0.35f,
           .bright1 = 0.3f,
           .brightTauS = 1.0,
           .env = {0.35, 0.5, 0.8, 0.8},
           .gain = 0.11f,
           .detuneCents = 9.0f,
           .ducked = true};
    Patch& lead = s.patch(Instrument::Lead);
    // Not ducked, so the melody keeps its level through the kick. Its two echoes are spaced by the
    // song's echoDelayBeats: at 0.75 beats and 112 bpm, about 0.4 s apart.
    lead = {.dark = Wave::Sine,
            .bright = Wave::SoftSaw,
            .bright0 = 0.8f,
            .bright1 = 0.45f,
            .brightTauS = 0.2,
            .env = {0.012, 0.2, 0.7, 0.15},
            .gain = 0.22f,
            .vibratoHz = 5.5,
            .vibratoCents = 14.0f,
            .echoes = 2};
    Patch& arp = s.patch(Instrument::Arp);
    // Ducked together with its echo, since RenderWindow sends echoes to the bus of their note.
    arp = {.dark = Wave::Sine,
           .bright = Wave::SoftSquare,
           .bright0 = 0.6f,
           .bright1 = 0.15f,
           .brightTauS = 0.05,
           .env = {0.003, 0.1, 0.25, 0.06},
           .gain = 0.12f,
           .echoes = 1,
           .ducked = true};
    Patch& pluck = s.patch(Instrument::Pluck);
    // Starts as 90% of the bright wave and sinks towards 10%, which gives a struck attack and a
    // soft remainder.
    pluck = {.dark = Wave::Sine,
             .bright = Wave::Organ,
             .bright0 = 0.9f,
             .bright1 = 0.1f,
             .brightTauS = 0.12,
             .env = {0.003, 0.45, 0.12, 0.25},
             .gain = 0.22f,
             .echoes = 1};
    Patch& stab = s.patch(Instrument::Stab);
    stab = {.dark = Wave::Organ,
            .bright = Wave::SoftSaw,
            .bright0 = 0.7f,
            .bright1 = 0.35f,
            .brightTauS = 0.08,
            .env = {0.004, 0.12, 0.35, 0.08},
            .gain = 0.09f,
            .detuneCents = 7.0f,
            .ducked = true};
}

// A voicing plus a separate bass note. Triads pad the fourth slot with 0, which span() leaves out
// by using count. The span points into this object, so the Chord has to outlive it.
struct Chord {
    std::array<float, 4> notes;
    int count;
    float root;
    std::span<const float> span() const { return {notes.data(), static_cast<std::size_t>(count)}; }
};

// A chord's tones an octave up, in a rising and falling figure of sixteenths.
void Arpeggio(SongBuilder& b, int bar, const Chord& c, float velocity, int octave = 12) {
    static constexpr int kOrder[] = {0, 1, 2, 1};
    for (int s = 0; s < 16; ++s) {
        // Steps 6 and 14 take the top tone. A four-note chord therefore plays 0 1 2 1 0 1 3 1 in
        // each half bar, and a triad 0 1 2 1 twice over. The modulo keeps the index valid for
        // chords of fewer than three tones.
        int k = kOrder[s % 4] % c.count;
        if (s % 8 == 6) k = c.count - 1;
        // The first sixteenth of each beat is accented, and the notes alternate between left and
        // right.
        b.Note(Instrument::Arp, bar, s, 0.8, c.notes[k] + octave, velocity * (s % 4 == 0 ? 1.0f : 0.75f),
               s % 2 ? 0.3f : -0.3f);
    }
}

// ---- Neon Highway: bright synthwave, A minor, 112 bpm.
Song NeonHighway() {
    Song s;
    s.name = "musicNeonHighway";
    s.bpm = 112;
    s.bars = 32;
    DefaultPatches(s);
    SongBuilder b(s);
    // A minor, F, C and G, one per bar. The last number is the bass note, an octave or more below
    // the voicing: 33 is A1 under a chord starting on A3 (57).
    const Chord chords[] = {{{57, 60, 64, 0}, 3, 33},
                            {{53, 57, 60, 0}, 3, 29},
                            {{55, 60, 64, 0}, 3, 36},
                            {{55, 59, 62, 0}, 3, 31}};
    // Each string fills exactly 16 steps, and one is written per bar. A longer one would overlap
    // the next bar's phrase, because the bar that Phrase returns is not used.
    const char* melodyA[] = {"E5/4 D5/2 C5/2 D5/4 E5/4", "C5/4 A4/4 C5/2 D5/2 C5/4", "G4/4 C5/4 E5/4 G5/4",
                             "D5/6 B4/2 D5/4 r/4"};
    const char* melodyB[] = {"A5/4 G5/2 E5/2 G5/4 A5/4", "F5/4 E5/4 C5/4 A4/4", "G5/6 E5/2 C5/4 E5/4",
                             "D5/8 B4/4 r/4"};
    for (int bar = 0; bar < s.bars; ++bar) {
        const Chord& c = chords[bar % 4];
        // Bars 0-3 are the intro, 4-11 the verse, 12-19 the chorus, 20-23 the break and 24-31 the
        // last chorus.
        bool intro = bar < 4, breakdown = bar >= 20 && bar < 24;
        bool chorus = (bar >= 12 && bar < 20) || bar >= 24;
        b.Chord(Instrument::Pad, bar, 0, 16, c.span(), intro || breakdown ? 0.8f : 0.65f);
        b.Pattern(Instrument::HatClosed, bar, "..x...x...x...x.", 0.9f, 0.0, 0.2f);
        // The arpeggio enters halfway through the intro, softly, and rises to full level at bar 4.
        if (bar >= 2) Arpeggio(b, bar, c, intro ? 0.5f : 0.8f);
        if (!intro && !breakdown) {
            b.Pattern(Instrument::Kick, bar, "x...x...x...x...", 1.0f);
            b.Pattern(Instrument::Snare, bar, "....x.......x...", 0.9f);
            b.Pattern(Instrument::HatOpen, bar, "..............x.", 0.7f, 0.0, -0.2f);
            for (int step = 0; step < 16; step += 2) {
                // Eighth notes alternate between the root and its octave: 33, 45, 33, 45 under the
                // A minor bar. A length of 1.7 out of 2 steps keeps them apart.
                b.Note(Instrument::Bass, bar, step, 1.7, c.root + (step % 4 == 2 ? 12.0f : 0.0f), 0.9f);
            }
        }
        // A closing fill that leads back to the loop start. It is added on top of the regular
        // snare, so step 12 carries two hits.
        if (bar == 31) b.Pattern(Instrument::Snare, bar, "........x.x.xxxx", 0.6f);
        if (chorus || breakdown) {
            // The melody changes every four bars: B in bars 12-15, A in 16-19, B again in the
            // break, then A and B. bar % 4 picks both phrase and chord, so the two stay matched.
            const char** melody = (bar / 4) % 2 ? melodyB : melodyA;
            b.Phrase(Instrument::Lead, bar, melody[bar % 4], breakdown ? 0.6f : 0.9f);
        }
    }
    return s;
}

// ---- Midnight Garage: laid-back electric piano and swing, D minor, 84 bpm.
Song MidnightGarage() {
    Song s;
    s.name = "musicMidnightGarage";
    s.bpm = 84;
    s.bars = 24;
    s.duckDepth = 0.15f;
    s.echoDelayBeats = 0.5;
    s.masterGain = 0.9f;
    s.kit.kickDecayS = 0.3;
    s.kit.kickStartHz = 120;
    s.kit.snareNoiseHz = 2400;
    DefaultPatches(s);
    // These adjust the patches DefaultPatches has just written, so they have to follow it.
    s.patch(Instrument::Pad).gain = 0.09f;
    s.patch(Instrument::Bass).bright0 = 0.35f;
    s.patch(Instrument::Bass).bright1 = 0.1f;
    s.patch(Instrument::Pluck).gain = 0.26f;
    SongBuilder b(s);
    // The first voicing, F A C E, holds no D; only the bass note 38 makes it a D minor chord. In
    // the intro and break, where the bass rests, it is heard without its root.
    const Chord chords[] = {{{53, 57, 60, 64}, 4, 38},
                            {{50, 53, 57, 58}, 4, 34},
                            {{55, 58, 62, 65}, 4, 31},
                            {{55, 57, 61, 64}, 4, 33}};
    const char* melody[] = {"A4/3 C5/3 D5/2 F5/4 E5/4", "D5/6 C5/2 A4/8", "G4/3 Bb4/3 D5/2 F5/4 D5/4",
                            "E5/6 C#5/2 A4/8"};
    const char* answer[] = {"F5/2 E5/2 D5/4 A4/8", "Bb4/4 D5/4 F5/8", "G5/3 F5/3 D5/2 Bb4/8",
                            "A4/4 C#5/4 E5/8"};
    // At 84 bpm a sixteenth lasts about 179 ms, so this delay is about 54 ms. Pattern applies it
    // to odd steps only; Chord and Note know nothing of swing, so it is added to their steps by
    // hand.
    const double swing = 0.3;
    for (int bar = 0; bar < s.bars; ++bar) {
        const Chord& c = chords[bar % 4];
        bool intro = bar < 4, breakdown = bar >= 16 && bar < 20;
        b.Chord(Instrument::Pad, bar, 0, 16, c.span(), 0.8f);
        // Step 15 is the only odd step hit here, so it is the only hat the swing moves.
        b.Pattern(Instrument::HatClosed, bar, "x.o.x.o.x.o.x.oo", 0.8f, swing, 0.25f);
        // Electric-piano comping on the off-beats.
        b.Chord(Instrument::Pluck, bar, 2 + swing, 3, c.span(), 0.35f);
        b.Chord(Instrument::Pluck, bar, 10 + swing, 2, c.span(), 0.3f);
        if (!intro && !breakdown) {
            // Step 7 is swung to 7.3, while the hits on 0 and 10 stay on the grid.
            b.Pattern(Instrument::Kick, bar, "x......x..x.....", 1.0f, swing);
            b.Pattern(Instrument::Snare, bar, "....x.......x...", 0.7f);
            b.Note(Instrument::Bass, bar, 0, 6, c.root, 0.9f);
            // Adding the swing by hand puts this note exactly on the kick's swung step 7; the
            // notes on 0 and 10 meet the other two kicks.
            b.Note(Instrument::Bass, bar, 7 + swing, 2, c.root, 0.7f);
            b.Note(Instrument::Bass, bar, 10, 3, c.root + 12, 0.75f);
            // The fifth above the root leads into the next bar.
            b.Note(Instrument::Bass, bar, 14, 2, c.root + 7, 0.7f);
        }
        // The lead is silent in bars 0-7 and through the break in 16-19; bars 20-23 then close the
        // loop with the answer phrases.
        if (bar >= 8 && bar < 16) b.Phrase(Instrument::Lead, bar, melody[bar % 4], 0.75f);
        if (bar >= 20) b.Phrase(Instrument::Lead, bar, answer[bar % 4], 0.75f);
    }
    // Notes store only their instrument, and patches are read at rendering, so a change made after
    // the loop still applies to notes already written.
    s.patch(Instrument::Lead).bright = Wave::Organ;
    s.patch(Instrument::Lead).gain = 0.2f;
    return s;
}

// ---- Drift Pulse: driving electro with rolling bass, E minor, 120 bpm.
Song DriftPulse() {
    Song s;
    s.name = "musicDriftPulse";
    s.bpm = 120;
    s.bars = 36;
    // The deepest ducking of the four tracks: the bass, stabs and pad drop to about 0.61 of their
    // level after each beat.
    s.duckDepth = 0.45f;
    s.kit.kickStartHz = 170;
    s.kit.kickDecayS = 0.18;
    s.kit.hatHz = 8000;
    DefaultPatches(s);
    s.patch(Instrument::Lead).bright = Wave::SoftSaw;
    s.patch(Instrument::Lead).bright1 = 0.55f;
    // Gives the lead a second voice spread across the stereo field, which DefaultPatches leaves
    // off.
    s.patch(Instrument::Lead).detuneCents = 8.0f;
    s.patch(Instrument::Lead).gain = 0.17f;
    SongBuilder b(s);
    // E minor, C, D and B minor. The upper voices move little from bar to bar while the roots step
    // between 35 and 40.
    const Chord chords[] = {{{52, 55, 59, 64}, 4, 40},
                            {{52, 55, 60, 64}, 4, 36},
                            {{50, 54, 57, 62}, 4, 38},
                            {{50, 54, 59, 62}, 4, 35}};
    const char* melodyA[] = {"B4/2 E5/2 G5/2 B5/4 A5/2 G5/4", "E5/4 G5/2 E5/2 C5/8",
                             "D5/2 F#5/2 A5/2 D6/4 B5/2 A5/4", "F#5/6 D5/2 B4/8"};
    const char* melodyB[] = {"G5/2 F#5/2 E5/2 B4/2 E5/4 G5/4", "A5/4 G5/4 E5/8", "F#5/2 A5/2 D6/4 A5/4 F#5/4",
                             "B5/8 A5/4 F#5/4"};
    for (int bar = 0; bar < s.bars; ++bar) {
        const Chord& c = chords[bar % 4];
        // Bars 0-3 are the intro, 4-11 the verse, 12-19 the chorus, 20-27 the break and 28-35 the
        // last chorus. The break is eight bars here, twice as long as in the other tracks.
        bool intro = bar < 4, breakdown = bar >= 20 && bar < 28;
        bool chorus = (bar >= 12 && bar < 20) || bar >= 28;
        // The accents fall on the odd sixteenths; the even ones play at 0.55 of the velocity,
        // about 0.39.
        b.Pattern(Instrument::HatClosed, bar, "oxoxoxoxoxoxoxox", 0.7f, 0.0, 0.2f);
        if (!breakdown) {
            b.Pattern(Instrument::Kick, bar, "x...x...x...x...", 1.0f);
            for (int step = 0; step < 16; ++step) {
                if (step % 4 == 0) continue;  // the kick's place
                // Three notes follow each kick, the last an octave up: 40, 40, 52 in the E minor
                // bar. At 0.8 of a step each stops before the next begins.
                b.Note(Instrument::Bass, bar, step, 0.8, c.root + (step % 4 == 3 ? 12.0f : 0.0f),
                       intro ? 0.5f : 0.8f);
            }
        }
        if (bar >= 4 && !breakdown) {
            b.Pattern(Instrument::Clap, bar, "....x.......x...", 0.9f);
            b.Pattern(Instrument::HatOpen, bar, "..x...x...x...x.", 0.6f, 0.0, -0.2f);
            // The gaps are 3, 3, 4, 3 and 3 steps, adding up to 16, so the figure cuts across the
            // beat yet repeats each bar. At 1.5 steps a stab ends well before the next.
            for (int step : {0, 3, 6, 10, 13}) b.Chord(Instrument::Stab, bar, step, 1.5, c.span(), 0.8f);
        }
        if (breakdown) {
            b.Chord(Instrument::Pad, bar, 0, 16, c.span(), 0.9f);
            Arpeggio(b, bar, c, 0.7f);
            // A roll through the last two bars of the break: quarter notes in bar 26, then eighths
            // and finally sixteenths in bar 27, leading into the chorus at 28.
            if (bar >= 26)
                b.Pattern(Instrument::Snare, bar, bar == 27 ? "x.x.x.x.xxxxxxxx" : "x...x...x...x...", 0.5f);
        }
        if (chorus) {
            // The first chorus plays B then A, and so does the last, at bars 28 and 32.
            const char** melody = (bar / 4) % 2 ? melodyB : melodyA;
            b.Phrase(Instrument::Lead, bar, melody[bar % 4], 0.85f);
        }
    }
    return s;
}

// ---- Sunset Cruise: sunny funk, F major, 100 bpm.
Song SunsetCruise() {
    Song s;
    s.name = "musicSunsetCruise";
    s.bpm = 100;
    s.bars = 32;
    s.duckDepth = 0.2f;
    s.echoDelayBeats = 0.5;
    s.kit.kickDecayS = 0.2;
    s.kit.snareNoiseHz = 3000;
    DefaultPatches(s);
    s.patch(Instrument::Stab).dark = Wave::Organ;
    // With the same wave on both sides of the blend, bright0 and bright1 no longer affect the
    // tone; the stab keeps one steady colour.
    s.patch(Instrument::Stab).bright = Wave::Organ;
    s.patch(Instrument::Stab).gain = 0.11f;
    s.patch(Instrument::Lead).bright = Wave::SoftSquare;
    s.patch(Instrument::Lead).bright1 = 0.3f;
    s.patch(Instrument::Lead).gain = 0.18f;
    SongBuilder b(s);
    // F, A minor, B flat and C, voiced between 55 and 65 so the hand hardly moves. The roots are
    // written an octave above what the bass plays.
    const Chord chords[] = {{{57, 60, 65, 0}, 3, 41},
                            {{57, 60, 64, 0}, 3, 45},
                            {{58, 62, 65, 0}, 3, 46},
                            {{55, 60, 64, 0}, 3, 48}};
    const char* melody[] = {"C5/2 A4/2 C5/2 D5/2 F5/4 D5/4", "E5/4 C5/4 A4/8",
                            "D5/2 F5/2 D5/2 C5/2 Bb4/4 D5/4", "C5/6 G4/2 E5/8"};
    // The bass rhythm, hitting steps 0, 3, 6, 8, 10 and 13; the offsets below are semitones above
    // the lowered root, taken in order by each hit.
    const char* bassSteps = "x..x..x.x.x..x..";
    const float bassOffsets[] = {0, 0, 12, 0, 7, 12, 0};
    for (int bar = 0; bar < s.bars; ++bar) {
        const Chord& c = chords[bar % 4];
        bool intro = bar < 4, breakdown = bar >= 20 && bar < 24;
        bool chorus = (bar >= 12 && bar < 20) || bar >= 24;
        b.Pattern(Instrument::HatClosed, bar, "x.x.x.x.x.x.x.x.", 0.85f, 0.15, 0.2f);
        // Off-beat stabs set 0.15 of a step late, which at 100 bpm is 22.5 ms behind the grid.
        for (int step : {2, 6, 10, 14}) b.Chord(Instrument::Stab, bar, step + 0.15, 1.2, c.span(), 0.8f);
        if (!intro && !breakdown) {
            b.Pattern(Instrument::Kick, bar, "x.....x...x.....", 1.0f);
            b.Pattern(Instrument::Clap, bar, "....x.......x...", 0.85f);
            b.Pattern(Instrument::HatOpen, bar, "..............x.", 0.6f, 0.0, -0.2f);
            // Reset for each bar, so the figure always begins on the root. In the F bar the six
            // hits are 29, 29, 41, 29, 36 and 41.
            int k = 0;
            for (int step = 0; step < 16; ++step) {
                if (bassSteps[step] != 'x') continue;
                b.Note(Instrument::Bass, bar, step, 1.6, c.root - 12 + bassOffsets[k++ % 7], 0.9f);
            }
        }
        // Pad and arpeggio sound only in these four bars, filling the space left by drums and
        // bass.
        if (breakdown) {
            b.Chord(Instrument::Pad, bar, 0, 16, c.span(), 0.9f);
            Arpeggio(b, bar, c, 0.6f);
        }
        if (chorus) b.Phrase(Instrument::Lead, bar, melody[bar % 4], 0.85f);
        // In the last chorus the pluck doubles the lead an octave higher and much more quietly.
        if (bar >= 24) b.Phrase(Instrument::Pluck, bar, melody[bar % 4], 0.4f, 12.0f);
    }
    return s;
}

}  // namespace

// The table holds function pointers, so listing the tracks composes nothing; a Song is built only
// when its function is called. The array is static, so the returned span stays valid. Each name
// repeats the one its function puts in Song::name, and the two should be changed together.
std::span<const MusicRecipe> MusicRecipes() {
    static const MusicRecipe kRecipes[] = {
        {"musicNeonHighway", &NeonHighway},
        {"musicMidnightGarage", &MidnightGarage},
        {"musicDriftPulse", &DriftPulse},
        {"musicSunsetCruise", &SunsetCruise},
    };
    return kRecipes;
}

}  // namespace tv::sounds
