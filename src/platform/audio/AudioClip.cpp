/*
 * Holds a sound as float samples, 16-bit samples, a synth function run on first use, or a stream
 * rendered on request. The factory functions choose which, and Read hides the difference by giving
 * floats for any range of frames. Load fills in a synthesised clip once, however many threads ask,
 * and does nothing for the other kinds. Positions count frames, with one sample per channel in
 * each, so sample offsets are frames times channels.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"

namespace tv {
namespace {

std::uint64_t NextClipId() {
    // Ids are process-wide on purpose: a clip may outlive one engine and be played by the next.
    static std::atomic<std::uint64_t> next{1};
    // Relaxed order is enough because only uniqueness matters, not the order relative to other
    // memory. Counting starts at 1.
    return next.fetch_add(1, std::memory_order_relaxed);
}

int SanitizeChannels(const std::string& name, int channels) {
    if (channels == 1 || channels == 2) return channels;
    Log::Error("AudioClip '{}': {} channels is not supported; use 1 (mono) or 2 (stereo). Treating as mono.",
               name, channels);
    return 1;
}

std::int16_t ToInt16(float v) {
    // Clamped first, since 1.2 would scale to about 39320 and not fit in 16 bits. Full scale maps
    // to 32767 and -32767, and 0.5 rounds to 16384.
    v = std::clamp(v, -1.0f, 1.0f);
    return static_cast<std::int16_t>(std::lround(v * 32767.0f));
}

}  // namespace

// The channel check logs name_, not the moved-from parameter, so name_ has to be initialised
// before channels_. A rate of zero or less becomes 44100, and a negative length becomes 0.
AudioClip::AudioClip(std::string name, int channels, int frequencyHz, std::int64_t frames)
    : name_(std::move(name)),
      channels_(SanitizeChannels(name_, channels)),
      frequencyHz_(frequencyHz > 0 ? frequencyHz : 44100),
      frames_(std::max<std::int64_t>(0, frames)),
      id_(NextClipId()) {}

std::shared_ptr<AudioClip> AudioClip::FromFloat(std::string name, int channels, int frequencyHz,
                                                std::vector<float> interleaved) {
    // Mirrors SanitizeChannels, so the frame count agrees with the channels_ the clip ends up
    // with: 6 channels are treated as mono here and there.
    int ch = channels == 2 ? 2 : 1;
    auto frames = static_cast<std::int64_t>(interleaved.size() / static_cast<std::size_t>(ch));
    std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name), channels, frequencyHz, frames));
    // Cuts off an incomplete last frame: 5 stereo samples make 2 frames, so 4 samples are kept.
    interleaved.resize(static_cast<std::size_t>(frames * clip->channels_));
    clip->data_ = std::move(interleaved);
    // Marks the samples as ready, so Load returns at once and does not replace them.
    clip->loaded_ = true;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromInt16(std::string name, int channels, int frequencyHz,
                                                std::vector<std::int16_t> interleaved) {
    int ch = channels == 2 ? 2 : 1;
    auto frames = static_cast<std::int64_t>(interleaved.size() / static_cast<std::size_t>(ch));
    std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name), channels, frequencyHz, frames));
    interleaved.resize(static_cast<std::size_t>(frames * clip->channels_));
    clip->data_ = std::move(interleaved);
    clip->loaded_ = true;
    return clip;
}

// Only stores the synth; it runs at the first Load, so the length must be declared now and is
// enforced then.
std::shared_ptr<AudioClip> AudioClip::Lazy(std::string name, int channels, int frequencyHz,
                                           std::int64_t frames, Synth synth) {
    std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name), channels, frequencyHz, frames));
    clip->synth_ = std::move(synth);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Streamed(std::string name, int channels, int frequencyHz,
                                               std::int64_t frames,
                                               std::shared_ptr<const ClipStream> stream) {
    std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name), channels, frequencyHz, frames));
    clip->stream_ = std::move(stream);
    return clip;
}

// The acquire here pairs with the release below, so a thread that sees loaded_ set also sees the
// finished data_. Threads arriving during the synth wait in call_once; if the synth throws,
// loaded_ stays false and a later call tries again.
void AudioClip::Load() const {
    if (stream_ || loaded_.load(std::memory_order_acquire)) return;
    std::call_once(loadOnce_, [this] {
        std::vector<float> made = synth_ ? synth_() : std::vector<float>{};
        auto want = static_cast<std::size_t>(frames_ * channels_);
        if (made.size() != want) {
            Log::Error(
                "AudioClip '{}': its synth made {} samples where {} were declared; padding or cutting.",
                name_, made.size(), want);
            // Forces the declared length, because Read computes its offsets from frames_ and would
            // otherwise run past a short buffer.
            made.resize(want, 0.0f);
        }
        data_ = std::move(made);
        loaded_.store(true, std::memory_order_release);
    });
}

// Fills the buffer from startFrame, which may be negative or past the end. For a clip of 100
// frames, asking for 30 from -10 gives first 0 and last 20: 10 silent frames, then 20 from the
// clip. Asking for 30 from 90 gives 10 frames, then silence.
void AudioClip::Read(std::int64_t startFrame, std::span<float> out) const {
    std::fill(out.begin(), out.end(), 0.0f);
    auto frames = static_cast<std::int64_t>(out.size()) / channels_;
    if (startFrame >= frames_ || startFrame + frames <= 0) return;
    // Only the part inside the clip is read; the rest stays silent.
    std::int64_t first = std::max<std::int64_t>(startFrame, 0);
    std::int64_t last = std::min(startFrame + frames, frames_);
    auto dst = out.subspan(static_cast<std::size_t>((first - startFrame) * channels_),
                           static_cast<std::size_t>((last - first) * channels_));
    if (stream_) {
        stream_->Render(first, dst);
        return;
    }
    Load();
    auto offset = static_cast<std::size_t>(first * channels_);
    if (const auto* f = std::get_if<std::vector<float>>(&data_)) {
        std::copy_n(f->begin() + static_cast<std::ptrdiff_t>(offset), dst.size(), dst.begin());
    } else {
        const auto& s = std::get<std::vector<std::int16_t>>(data_);
        // Dividing by 32768 maps the lowest value, -32768, to exactly -1, and keeps the highest
        // just under 1.
        for (std::size_t i = 0; i < dst.size(); ++i) dst[i] = static_cast<float>(s[offset + i]) / 32768.0f;
    }
}

std::vector<float> AudioClip::ReadAll() const {
    // A streamed clip holds no samples, so it gives an empty vector; its sound is reached through
    // Read.
    if (stream_) return {};
    std::vector<float> out(static_cast<std::size_t>(frames_ * channels_));
    Read(0, out);
    return out;
}

std::vector<std::int16_t> AudioClip::ReadAllInt16() const {
    if (stream_) return {};
    Load();
    // Samples given as 16-bit are returned unchanged, without rounding through float.
    if (const auto* s = std::get_if<std::vector<std::int16_t>>(&data_)) return *s;
    const auto& f = std::get<std::vector<float>>(data_);
    std::vector<std::int16_t> out(f.size());
    std::transform(f.begin(), f.end(), out.begin(), ToInt16);
    return out;
}

}  // namespace tv
