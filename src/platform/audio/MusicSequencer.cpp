/*
 * Turns bars and sixteenth steps into timed notes, then mixes those notes into stereo audio for
 * any requested range of frames. SongBuilder appends to a Song; MusicTrack takes that Song, sorts
 * its notes and precomputes the longest note span and the ducking curve. Render splits a request
 * at the loop point, RenderWindow finds the notes that can be heard in each piece, and RenderNote
 * adds each note or echo to one of two buses. The only thing filled in after construction is the
 * drum samples, built once under a once_flag. Everything else is derived from the absolute frame
 * position, so windows can be rendered in any order.
 */
#include "platform/audio/MusicSequencer.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace tv::music {

using namespace synth;

// ---- composing

void SongBuilder::Hit(Instrument i, int bar, double step, float velocity, float pan) {
    // The pitch of 0 and the length of one step are placeholders for a drum: its rendered length
    // comes from NoteSpanS, not from lengthS.
    song_.notes.push_back({At(bar, step), StepS(), 0.0f, velocity, i, pan});
}

// A string shorter than 16 leaves the rest of the bar silent, and characters past 16 are ignored.
// Swing is a fraction of a sixteenth: at 0.3, step 15 lands at 15.3 while step 14 stays put.
void SongBuilder::Pattern(Instrument i, int bar, std::string_view steps, float velocity, double swing,
                          float pan) {
    for (std::size_t s = 0; s < steps.size() && s < 16; ++s) {
        if (steps[s] != 'x' && steps[s] != 'o') continue;
        double step = static_cast<double>(s) + (s % 2 ? swing : 0.0);
        Hit(i, bar, step, steps[s] == 'x' ? velocity : velocity * 0.55f, pan);
    }
}

void SongBuilder::Note(Instrument i, int bar, double step, double lengthSteps, float midi, float velocity,
                       float pan) {
    song_.notes.push_back({At(bar, step), lengthSteps * StepS(), midi, velocity, i, pan});
}

void SongBuilder::Chord(Instrument i, int bar, double step, double lengthSteps, std::span<const float> midis,
                        float velocity) {
    // Spread the chord a little across the stereo field, low notes left.
    for (std::size_t k = 0; k < midis.size(); ++k) {
        // Three notes land at -0.35, 0 and 0.35. "Low notes left" holds only if the caller lists
        // them in rising order. A single note is centred, which also avoids dividing by zero.
        float pan = midis.size() > 1
                        ? -0.35f + 0.7f * static_cast<float>(k) / static_cast<float>(midis.size() - 1)
                        : 0.0f;
        Note(i, bar, step, lengthSteps, midis[k], velocity, pan);
    }
}

// Walks the blank-separated tokens, keeping a running step. "E5/4 D5/2" puts note 76 at step 0 and
// note 74 at step 4. The running step may pass 16, in which case notes simply fall into later
// bars.
int SongBuilder::Phrase(Instrument i, int bar, std::string_view phrase, float velocity, float transpose) {
    double step = 0.0;
    std::size_t pos = 0;
    while (pos < phrase.size()) {
        while (pos < phrase.size() && phrase[pos] == ' ') ++pos;
        // After trailing blanks pos equals the phrase size; find then gives npos, substr an empty
        // view, and the loop ends.
        std::size_t end = phrase.find(' ', pos);
        std::string_view token =
            phrase.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        pos = end == std::string_view::npos ? phrase.size() : end;
        if (token.empty()) continue;
        std::size_t slash = token.find('/');
        // The copy into a std::string is needed because atof wants a terminated string and a view
        // has no terminator. A token without a slash lasts one step.
        double len =
            slash == std::string_view::npos ? 1.0 : std::atof(std::string(token.substr(slash + 1)).c_str());
        std::string_view name = token.substr(0, slash);
        float midi = NoteNumber(name);
        // Sounding for 92% of the slot leaves a small gap before the next note. A malformed name
        // acts like a rest: no note is written, but the step still advances, so later notes keep
        // their place.
        if (name != "r" && midi >= 0.0f) Note(i, bar, step, len * 0.92, midi + transpose, velocity);
        step += len;
    }
    // The small subtraction absorbs rounding in the summed lengths. A phrase of 16 steps returns
    // bar + 1, one of 18 steps bar + 2, and an empty one returns bar itself.
    return bar + static_cast<int>(std::ceil(step / 16.0 - 1e-9));
}

// Letter case is ignored, but the flat sign must be a lowercase b. "Bb4" gives 11 - 1 + 12 * 5 =
// 70 and "C4" gives 60.
float NoteNumber(std::string_view name) {
    static constexpr int kOffsets[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2) return -1.0f;
    char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') return -1.0f;
    int semis = kOffsets[letter - 'A'];
    std::size_t p = 1;
    if (name[p] == '#') {
        ++semis;
        ++p;
    } else if (name[p] == 'b') {
        --semis;
        ++p;
    }
    // Catches names such as "C#" that end before the octave. Only a single digit is read, so
    // octaves run from 0 to 9.
    if (p >= name.size() || !std::isdigit(static_cast<unsigned char>(name[p]))) return -1.0f;
    int octave = name[p] - '0';
    return static_cast<float>(12 * (octave + 1) + semis);
}

// ---- rendering

MusicTrack::MusicTrack(Song song) : song_(std::move(song)) {
    // The loop length is rounded to whole frames: 32 bars at 112 bpm make 3,024,000.
    frames_ = std::llround(song_.lengthS() * kSampleRate);
    // RenderWindow's binary search relies on this order, so notes must not be changed after it.
    std::sort(song_.notes.begin(), song_.notes.end(),
              [](const Note& a, const Note& b) { return a.startS < b.startS; });
    // The longest span tells RenderWindow how far back a note may have started and still be
    // ringing.
    for (const Note& n : song_.notes) maxSpanS_ = std::max(maxSpanS_, NoteSpanS(n));
    // The side-chain dip over one beat: a 5 ms fall, then a recovery over ~150 ms.
    duck_.resize(static_cast<std::size_t>(std::ceil(song_.beatS() * kSampleRate)));
    // The curve starts at 1. With a depth of 0.35 it bottoms out near 0.70 about 17 ms after the
    // beat.
    for (std::size_t i = 0; i < duck_.size(); ++i) {
        double x = static_cast<double>(i) / kSampleRate;
        duck_[i] =
            1.0f - song_.duckDepth * static_cast<float>((1.0 - std::exp(-x / 0.005)) * std::exp(-x / 0.15));
    }
}

// Covers a note with its release and echoes. The drum figures must be at least as long as the
// buffers MakeDrum builds: 0.5 s for the open hat, and the kick's 0.45 s as the longest of the
// rest.
double MusicTrack::NoteSpanS(const Note& n) const {
    if (IsDrum(n.instrument)) return n.instrument == Instrument::HatOpen ? 0.5 : 0.45;
    const Patch& p = song_.patches[static_cast<int>(n.instrument)];
    return n.lengthS + p.env.releaseS + p.echoes * song_.echoDelayBeats * song_.beatS();
}

const std::vector<float>& MusicTrack::DrumSample(Instrument i) const {
    // Built on the first drum hit rendered. call_once keeps concurrent const Render calls from
    // building the kit twice; the count of 5 relies on the drums being the first five Instrument
    // values.
    std::call_once(drumsOnce_, [this] {
        for (int d = 0; d < 5; ++d) drums_[d] = MakeDrum(static_cast<Instrument>(d), song_.kit);
    });
    return drums_[static_cast<int>(i)];
}

void MusicTrack::Render(std::int64_t startFrame, std::span<float> out) const {
    std::fill(out.begin(), out.end(), 0.0f);
    if (frames_ <= 0) return;
    std::int64_t left = static_cast<std::int64_t>(out.size() / 2);
    // The second modulo handles negative starts: frame -1 becomes frames_ - 1.
    std::int64_t pos = ((startFrame % frames_) + frames_) % frames_;
    float* dst = out.data();
    while (left > 0) {
        // Each piece stops at the loop end, and the next starts from frame 0, so a buffer longer
        // than the track simply repeats it.
        std::int64_t n = std::min(left, frames_ - pos);
        RenderWindow(pos, n, dst);
        dst += n * 2;
        left -= n;
        pos = 0;
    }
}

void MusicTrack::RenderWindow(std::int64_t first, std::int64_t count, float* out) const {
    // Two buses: the ducked one dips on every beat, the dry one (drums, leads) does not.
    std::vector<float> dry(static_cast<std::size_t>(count * 2), 0.0f);
    std::vector<float> ducked(static_cast<std::size_t>(count * 2), 0.0f);
    const double sr = kSampleRate;
    const double echoS = song_.echoDelayBeats * song_.beatS();
    // Each note is heard where it starts and, if it rings past the end, once more a loop earlier.
    for (std::int64_t shift : {std::int64_t{0}, -frames_}) {
        // With a shift of -frames_, the window is searched as if it lay one loop later, and notes
        // found there get a start before frame 0, leaving only their tails audible. Just one
        // earlier loop is examined, so a tail has to end within the following pass.
        double fromS = (static_cast<double>(first - shift)) / sr - maxSpanS_;
        double toS = (static_cast<double>(first + count - shift)) / sr;
        auto begin = std::lower_bound(song_.notes.begin(), song_.notes.end(), fromS,
                                      [](const Note& n, double s) { return n.startS < s; });
        // The search reaches back by the longest span of the song, so it also picks up notes that
        // have already ended; RenderNote drops those.
        for (auto it = begin; it != song_.notes.end() && it->startS < toS; ++it) {
            const Note& n = *it;
            double startFrame = n.startS * sr + static_cast<double>(shift);
            bool isDucked = !IsDrum(n.instrument) && song_.patches[static_cast<int>(n.instrument)].ducked;
            float* bus = isDucked ? ducked.data() : dry.data();
            RenderNote(n, startFrame, 1.0f, n.pan, first, count, bus);
            int echoes = IsDrum(n.instrument) ? 0 : song_.patches[static_cast<int>(n.instrument)].echoes;
            float g = 1.0f;
            for (int e = 1; e <= echoes; ++e) {
                // With a feedback of 0.35 the echoes have gains of 0.35 and 0.1225, the first to
                // the left and the second to the right. They replace the note's own pan but stay
                // on its bus.
                g *= song_.echoFeedback;
                float pan = e % 2 ? -0.6f : 0.6f;
                RenderNote(n, startFrame + e * echoS * sr, g, pan, first, count, bus);
            }
        }
    }
    const double beatFrames = song_.beatS() * sr;
    for (std::int64_t i = 0; i < count; ++i) {
        // The beat position comes from the track frame, not the window, so dips stay on the beat
        // however playback is chunked. Beats may be fractional, such as 24,054.5 frames at 110
        // bpm.
        double x = std::fmod(static_cast<double>(first + i), beatFrames);
        float duck = duck_[std::min(static_cast<std::size_t>(x), duck_.size() - 1)];
        for (int c = 0; c < 2; ++c) {
            auto k = static_cast<std::size_t>(i * 2 + c);
            out[k] = SoftClip((dry[k] + ducked[k] * duck) * song_.masterGain);
        }
    }
}

void MusicTrack::RenderNote(const Note& n, double startFrame, float gain, float pan, std::int64_t first,
                            std::int64_t count, float* bus) const {
    const double sr = kSampleRate;
    // Echoes are left out of the pitched span because each one arrives as its own call.
    double spanFrames =
        (IsDrum(n.instrument) ? NoteSpanS(n)
                              : n.lengthS + song_.patches[static_cast<int>(n.instrument)].env.releaseS) *
        sr;
    // The range is clipped to the window and half-open; startFrame may be fractional or negative.
    auto i0 = std::max<std::int64_t>(first, static_cast<std::int64_t>(std::ceil(startFrame)));
    auto i1 = std::min<std::int64_t>(first + count,
                                     static_cast<std::int64_t>(std::floor(startFrame + spanFrames)) + 1);
    if (i0 >= i1) return;
    // Constant-power pan.
    double angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0) * kPi / 4.0;
    // Centre gives about 0.707 on each side, while an echo at -0.6 gives 0.95 left and 0.31 right.
    float left = static_cast<float>(std::cos(angle)) * gain * n.velocity;
    float right = static_cast<float>(std::sin(angle)) * gain * n.velocity;

    if (IsDrum(n.instrument)) {
        const std::vector<float>& s = DrumSample(n.instrument);
        const DrumKit& k = song_.kit;
        float g = n.instrument == Instrument::Kick      ? k.kickGain
                  : n.instrument == Instrument::Snare   ? k.snareGain
                  : n.instrument == Instrument::Clap    ? k.clapGain
                  : n.instrument == Instrument::HatOpen ? k.openHatGain
                                                        : k.hatGain;
        // The offset depends only on the note's start, so a hit split over two windows continues
        // at the right sample.
        auto offset = static_cast<std::int64_t>(std::llround(startFrame));
        for (std::int64_t i = std::max(i0, offset); i < i1; ++i) {
            auto j = static_cast<std::size_t>(i - offset);
            // The span can outlast the sample, as with the closed hat's 0.12 s inside 0.45 s.
            if (j >= s.size()) break;
            float v = s[j] * g;
            bus[(i - first) * 2] += v * left;
            bus[(i - first) * 2 + 1] += v * right;
        }
        return;
    }

    const Patch& p = song_.patches[static_cast<int>(n.instrument)];
    const float* dark = WaveTable(p.dark);
    const float* bright = WaveTable(p.bright);
    const double hz = MidiToHz(n.midi);
    // 9 cents is a ratio of about 1.0052, so at 440 Hz the twin sits 2.3 Hz higher and beats
    // slowly against the first voice.
    const double twinRatio = std::exp2(p.detuneCents / 1200.0);
    const bool twin = p.detuneCents != 0.0f;
    const double t0 = (static_cast<double>(i0) - startFrame) / sr;
    // Phases are exact at the first sample of the window, then stepped: a note split across two
    // windows joins without a seam.
    auto wrap = [](double x) { return x - std::floor(x); };
    double ph = wrap(hz * t0), ph2 = wrap(hz * twinRatio * t0);
    const double inc = hz / sr, inc2 = inc * twinRatio;
    // The brightness decays geometrically: one exp per note, then a multiply per sample.
    double fall = std::exp(-t0 / p.brightTauS);
    // brightTauS is a divisor here and must be above zero.
    const double fallStep = std::exp(-1.0 / (p.brightTauS * sr));
    // Vibrato as a phase offset, from a rotating phasor.
    const bool vibrato = p.vibratoHz > 0.0;
    // A pitch swing of d Hz at f Hz integrates to a phase swing of d / (2 * pi * f) cycles. For
    // 440 Hz, 14 cents and 5.5 Hz that is 3.57 / 34.56, about 0.10 cycles.
    const double vibDepth =
        vibrato ? hz * (std::exp2(p.vibratoCents / 1200.0) - 1.0) / (kTwoPi * p.vibratoHz) : 0.0;
    const double vibStep = kTwoPi * p.vibratoHz / sr;
    const double vc = std::cos(vibStep), vs = std::sin(vibStep);
    double vx = std::cos(kTwoPi * p.vibratoHz * t0), vy = std::sin(kTwoPi * p.vibratoHz * t0);
    float* dst = bus + (i0 - first) * 2;
    for (std::int64_t i = i0; i < i1; ++i, dst += 2) {
        double t = (static_cast<double>(i) - startFrame) / sr;
        float env = p.env.At(t, n.lengthS);
        float b = p.bright1 + (p.bright0 - p.bright1) * static_cast<float>(fall);
        double q = ph, q2 = ph2;
        if (vibrato) {
            // Fades in over the first half second so short notes stay clean.
            double off = vibDepth * std::min(1.0, t * 2.0) * vy;
            q = wrap(q + off);
            q2 = wrap(q2 + off * twinRatio);
            // Both new coordinates need the old vx, hence the temporary.
            double nx = vx * vc - vy * vs;
            vy = vx * vs + vy * vc;
            vx = nx;
        }
        // The decay and phases advance before the silence test below, so skipped samples still
        // count as elapsed time.
        fall *= fallStep;
        ph += inc;
        // One subtraction is enough as long as the pitch stays below the sample rate.
        if (ph >= 1.0) ph -= 1.0;
        ph2 += inc2;
        if (ph2 >= 1.0) ph2 -= 1.0;
        if (env <= 0.0f) continue;
        float a = Lookup(dark, q) * (1.0f - b) + Lookup(bright, q) * b;
        float l = a, r = a;
        if (twin) {
            float a2 = Lookup(dark, q2) * (1.0f - b) + Lookup(bright, q2) * b;
            // The voices lean to opposite sides, 70 to 30, which gives the width; without a twin
            // both sides are equal.
            l = 0.7f * a + 0.3f * a2;
            r = 0.3f * a + 0.7f * a2;
        }
        float v = env * p.gain;
        dst[0] += v * l * left;
        dst[1] += v * r * right;
    }
}

}  // namespace tv::music
