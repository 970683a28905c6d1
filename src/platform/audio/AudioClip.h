#pragma once
// A sound: PCM frames (mono or stereo, usually 44.1 kHz) with a name and a length. Clips are shared
// through std::shared_ptr and never change once made. A clip is held in one of three ways:
//   - in memory, given as int16 or float samples;
//   - lazy: its samples are made by a function on first use, then kept (sounds synthesised in code);
//   - streamed: never held whole; a ClipStream renders any stretch of it on demand (long music).
// The length is known at once in every case, so game code can wait for it without making the sound.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace tv {

// Renders frames of a long clip. Must be safe to call from any thread and give the same samples for
// the same frames every time.
class ClipStream {
  public:
    virtual ~ClipStream() = default;
    // Fills out (interleaved, out.size() / channels frames) starting at startFrame, in [0, frames).
    virtual void Render(std::int64_t startFrame, std::span<float> out) const = 0;
};

class AudioClip {
  public:
    using Synth = std::function<std::vector<float>()>;

    static std::shared_ptr<AudioClip> FromFloat(std::string name, int channels, int frequencyHz,
                                                std::vector<float> interleaved);
    static std::shared_ptr<AudioClip> FromInt16(std::string name, int channels, int frequencyHz,
                                                std::vector<std::int16_t> interleaved);
    // synth must return frames * channels floats; it runs once, on the first call that needs samples.
    static std::shared_ptr<AudioClip> Lazy(std::string name, int channels, int frequencyHz,
                                           std::int64_t frames, Synth synth);
    static std::shared_ptr<AudioClip> Streamed(std::string name, int channels, int frequencyHz,
                                               std::int64_t frames, std::shared_ptr<const ClipStream> stream);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return frequencyHz_; }
    std::int64_t samples() const { return frames_; }  // frames per channel, as engines count them
    double length() const { return frequencyHz_ > 0 ? static_cast<double>(frames_) / frequencyHz_ : 0.0; }
    bool isStreamed() const { return stream_ != nullptr; }
    // True once the samples exist (always for in-memory clips; never for streamed ones).
    bool isLoaded() const { return loaded_.load(std::memory_order_acquire); }
    // Unique per clip for the life of the process; the audio service keys its buffers by it.
    std::uint64_t id() const { return id_; }

    // Makes a lazy clip's samples now (no-op otherwise). Thread-safe.
    void Load() const;
    // Copies frames [startFrame, startFrame + out.size() / channels) as float; frames past the end are
    // zero. Loads a lazy clip first.
    void Read(std::int64_t startFrame, std::span<float> out) const;
    // All frames as float (empty for streamed clips).
    std::vector<float> ReadAll() const;
    // All frames as int16 for upload (empty for streamed clips).
    std::vector<std::int16_t> ReadAllInt16() const;

  private:
    AudioClip(std::string name, int channels, int frequencyHz, std::int64_t frames);

    std::string name_;
    int channels_;
    int frequencyHz_;
    std::int64_t frames_;
    std::uint64_t id_;
    mutable std::variant<std::vector<float>, std::vector<std::int16_t>> data_;
    Synth synth_;
    std::shared_ptr<const ClipStream> stream_;
    mutable std::once_flag loadOnce_;
    mutable std::atomic<bool> loaded_{false};
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace tv
