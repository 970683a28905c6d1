#pragma once
// A small sequencer for the game's music: a song is a list of notes for a handful of instruments
// (a drum kit, bass, pads, leads), rendered on demand for any stretch of time. Rendering keeps no
// state from one call to the next, so a track can be streamed in chunks, sought anywhere, and played
// in a loop with no seam: notes ringing past the end are heard again at the start. Internal to the
// audio module.
#include <array>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SynthKit.h"

namespace tv::music {

enum class Instrument : std::uint8_t {
    Kick,
    Snare,
    Clap,
    HatClosed,
    HatOpen,
    Bass,
    Pad,
    Lead,
    Arp,
    Pluck,
    Stab
};
inline constexpr int kInstrumentCount = 11;
inline constexpr bool IsDrum(Instrument i) {
    return i <= Instrument::HatOpen;
}

// How a pitched instrument sounds: a blend of two waveforms whose brightness falls from bright0 to
// bright1 (a filter sweep without the filter), an envelope, optional detuned twin and echoes.
struct Patch {
    synth::Wave dark = synth::Wave::Sine;
    synth::Wave bright = synth::Wave::SoftSaw;
    float bright0 = 0.8f;
    float bright1 = 0.3f;
    double brightTauS = 0.1;
    synth::Adsr env;
    float gain = 0.3f;
    float detuneCents = 0.0f;  // non-zero: a second voice, spread in stereo
    double vibratoHz = 0.0;
    float vibratoCents = 0.0f;
    int echoes = 0;       // ping-pong repeats
    bool ducked = false;  // dips under each beat, as if side-chained to the kick
};

struct DrumKit {
    double kickStartHz = 150.0;
    double kickEndHz = 48.0;
    double kickDecayS = 0.22;
    double snareToneHz = 185.0;
    double snareNoiseHz = 3500.0;
    double hatHz = 7500.0;
    float kickGain = 0.9f, snareGain = 0.5f, clapGain = 0.45f, hatGain = 0.16f, openHatGain = 0.13f;
};

struct Note {
    double startS;
    double lengthS;
    float midi;
    float velocity;
    Instrument instrument;
    float pan;  // -1 left .. 1 right
};

struct Song {
    std::string name;
    double bpm = 120.0;
    int bars = 32;
    std::array<Patch, kInstrumentCount> patches;
    DrumKit kit;
    double echoDelayBeats = 0.75;
    float echoFeedback = 0.35f;
    float duckDepth = 0.35f;
    float masterGain = 0.8f;
    std::vector<Note> notes;

    double beatS() const { return 60.0 / bpm; }
    double lengthS() const { return bars * 4 * beatS(); }
    Patch& patch(Instrument i) { return patches[static_cast<int>(i)]; }
};

// Writes notes by bar and sixteenth step.
class SongBuilder {
  public:
    explicit SongBuilder(Song& song) : song_(song) {}
    double StepS() const { return song_.beatS() / 4.0; }
    double At(int bar, double step) const { return (bar * 16 + step) * StepS(); }

    void Hit(Instrument i, int bar, double step, float velocity, float pan = 0.0f);
    // One bar of sixteenths: 'x' a hit, 'o' a soft hit, anything else a rest. swing delays odd steps.
    void Pattern(Instrument i, int bar, std::string_view steps, float velocity, double swing = 0.0,
                 float pan = 0.0f);
    void Note(Instrument i, int bar, double step, double lengthSteps, float midi, float velocity,
              float pan = 0.0f);
    void Chord(Instrument i, int bar, double step, double lengthSteps, std::span<const float> midis,
               float velocity);
    // A phrase of "C5/4 r/2 D#5/2 ..." (note or r, then its length in sixteenths) from a bar; returns
    // the bar after the phrase ends. transpose in semitones.
    int Phrase(Instrument i, int bar, std::string_view phrase, float velocity, float transpose = 0.0f);

  private:
    Song& song_;
};

// One hit of a drum, made once per track.
std::vector<float> MakeDrum(Instrument drum, const DrumKit& kit);

// MIDI note number of a name such as "C4", "F#3", "Bb5"; -1 for a malformed name.
float NoteNumber(std::string_view name);

// A song as a ClipStream: stereo, 44.1 kHz, looping seamlessly at its length.
class MusicTrack final : public ClipStream {
  public:
    explicit MusicTrack(Song song);
    const Song& song() const { return song_; }
    std::int64_t frames() const { return frames_; }
    // Frames wrap at the track's length, so reading on past the end plays the loop again.
    void Render(std::int64_t startFrame, std::span<float> out) const override;

  private:
    void RenderWindow(std::int64_t first, std::int64_t count, float* out) const;
    void RenderNote(const Note& n, double startFrame, float gain, float pan, std::int64_t first,
                    std::int64_t count, float* bus) const;
    double NoteSpanS(const Note& n) const;
    const std::vector<float>& DrumSample(Instrument i) const;

    Song song_;
    std::int64_t frames_;
    double maxSpanS_ = 0.0;
    std::vector<float> duck_;
    mutable std::once_flag drumsOnce_;
    mutable std::array<std::vector<float>, 5> drums_;
};

}  // namespace tv::music
