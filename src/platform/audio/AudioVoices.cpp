// The voice pool of the AudioService: starting, stopping and seeking voices, and streaming long clips
// through a small ring of queued buffers.
#include <AL/al.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSource.h"

namespace tv {

// Voices live in a fixed-order pool, and callers hold a handle: a one-based slot index plus the
// generation the slot had when the voice started. StartVoice takes a slot, fills in its state,
// attaches either a whole-clip buffer or a ring of stream buffers, and plays. ServiceStream then
// keeps a stream going by unqueuing played buffers, refilling through FillStream and releasing the
// voice at the end. ReleaseVoice raises the generation, so an old handle resolves to null and
// calls on it do nothing. The queue member mirrors what OpenAL has queued, so the two must change
// together.
AudioService::Voice* AudioService::Resolve(VoiceHandle handle) {
    if (!handle || handle.index > voices_.size()) return nullptr;
    Voice& v = voices_[handle.index - 1];
    return v.inUse && v.generation == handle.generation ? &v : nullptr;
}

const AudioService::Voice* AudioService::Resolve(VoiceHandle handle) const {
    return const_cast<AudioService*>(this)->Resolve(handle);
}

// Tries a free slot, then a new source, then stealing; a failed alGenSources also falls through to
// stealing. The result is not yet marked in use, and it is null when there is no one-shot to cut.
AudioService::Voice* AudioService::AcquireVoice() {
    for (Voice& v : voices_) {
        if (!v.inUse) return &v;
    }
    if (voices_.size() < static_cast<std::size_t>(options_.voiceLimit)) {
        ALuint source = 0;
        alGetError();
        alGenSources(1, &source);
        if (alGetError() == AL_NO_ERROR && source != 0) {
            // Reserved up front in the constructor: pointers to voices stay valid.
            voices_.push_back({});
            voices_.back().source = source;
            return &voices_.back();
        }
    }
    // Full: the quietest one-shot gives way; looping and main clips are never cut.
    Voice* quietest = nullptr;
    for (Voice& v : voices_) {
        if (v.inUse && v.oneShot && (!quietest || v.gain < quietest->gain)) quietest = &v;
    }
    if (quietest) ReleaseVoice(*quietest);
    return quietest;
}

// Keeps the OpenAL source for the slot's next voice. The order matters: OpenAL refuses to delete a
// buffer that a source still holds, so stop and detach come first.
void AudioService::ReleaseVoice(Voice& v) {
    alSourceStop(v.source);
    alSourcei(v.source, AL_BUFFER, 0);
    // Only streamed voices fill this array; the buffer of a whole clip comes from BufferFor and is
    // not deleted here.
    if (v.buffers[0] != 0) {
        alDeleteBuffers(kStreamBuffers, v.buffers.data());
        v.buffers = {};
    }
    v.queue.clear();
    v.inUse = false;
    v.paused = false;
    v.owner.Reset();
    v.clip.reset();
    v.gain = 0.0f;
    // Makes each handle to the finished voice stale, even once the slot is taken again.
    ++v.generation;
}

VoiceHandle AudioService::StartVoice(AudioSource& owner, AudioClipPtr clip, bool oneShot, float volumeScale,
                                     double startS) {
    if (!device_.ok() || !clip || clip->samples() == 0) return {};
    device_.MakeCurrent();
    Voice* v = AcquireVoice();
    if (!v) return {};
    v->inUse = true;
    v->oneShot = oneShot;
    v->owner = Ref<AudioSource>(&owner);
    v->clip = std::move(clip);
    v->volumeScale = std::isnan(volumeScale) ? 0.0f : std::max(0.0f, volumeScale);
    const AudioClip& c = *v->clip;
    // NaN is tested first because std::clamp would hand it straight back.
    startS = std::isnan(startS) ? 0.0 : std::clamp(startS, 0.0, c.length());
    alSourcei(v->source, AL_SOURCE_RELATIVE, AL_FALSE);
    if (c.isStreamed()) {
        // Clears any earlier error, so that the check below reports on alGenBuffers alone.
        alGetError();
        alGenBuffers(kStreamBuffers, v->buffers.data());
        if (alGetError() != AL_NO_ERROR) {
            // Zeroed so that ReleaseVoice does not try to delete buffers that were never made.
            v->buffers = {};
            ReleaseVoice(*v);
            return {};
        }
        alSourcei(v->source, AL_BUFFER, 0);
        alSourcei(v->source, AL_LOOPING, AL_FALSE);  // the stream loops by wrapping, not the source
        // Needs clip, owner and oneShot already set, since FillStream reads all three. A start of
        // 2.5 s at 44100 Hz becomes frame 110250.
        ResetStream(*v, static_cast<std::int64_t>(startS * c.frequency()));
    } else {
        unsigned buffer = BufferFor(v->clip);
        if (buffer == 0) {
            ReleaseVoice(*v);
            return {};
        }
        alSourcei(v->source, AL_BUFFER, static_cast<ALint>(buffer));
    }
    ApplyVoice(*v, owner);
    // The offset applies to the attached buffer, so it follows the attachment. A stream has
    // already begun at the right frame.
    if (!c.isStreamed() && startS > 0.0) alSourcef(v->source, AL_SEC_OFFSET, static_cast<float>(startS));
    alSourcePlay(v->source);
    return {static_cast<std::uint32_t>(v - voices_.data()) + 1, v->generation};
}

void AudioService::StopVoice(VoiceHandle handle) {
    if (Voice* v = Resolve(handle)) ReleaseVoice(*v);
}

void AudioService::PauseVoice(VoiceHandle handle, bool paused) {
    Voice* v = Resolve(handle);
    // Repeating the current state must do nothing: alSourcePlay on a source that is already
    // playing restarts it from the beginning.
    if (!v || v->paused == paused) return;
    v->paused = paused;
    if (paused) {
        alSourcePause(v->source);
    } else {
        alSourcePlay(v->source);
    }
}

bool AudioService::IsVoiceAlive(VoiceHandle handle) const {
    return Resolve(handle) != nullptr;
}

// A whole clip that has ended is no longer playing, yet its handle can still be alive.
bool AudioService::IsVoicePlaying(VoiceHandle handle) const {
    const Voice* v = Resolve(handle);
    if (!v || v->paused) return false;
    // A stream that ran dry for a moment still counts as playing: the next frame refills it.
    if (v->clip->isStreamed()) return true;
    ALint state = AL_STOPPED;
    alGetSourcei(v->source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

double AudioService::VoiceTime(VoiceHandle handle) const {
    const Voice* v = Resolve(handle);
    if (!v) return 0.0;
    if (!v->clip->isStreamed()) {
        ALfloat seconds = 0.0f;
        alGetSourcef(v->source, AL_SEC_OFFSET, &seconds);
        return seconds;
    }
    // The offset counts from the start of the queue, processed buffers included.
    ALint offset = 0;
    alGetSourcei(v->source, AL_SAMPLE_OFFSET, &offset);
    std::int64_t left = offset;
    // Used when the offset lies past every queued chunk; after the last chunk of a non-looping
    // stream this is the clip's length.
    std::int64_t frame = v->nextFrame;
    // Walks the queue to find the chunk being heard. With two chunks of 1000 frames and an offset
    // of 1200, the first takes 1000 and the answer is the second's startFrame + 200, which stays
    // right across a loop wrap.
    for (const QueuedChunk& q : v->queue) {
        if (left < q.frames) {
            frame = q.startFrame + left;
            break;
        }
        left -= q.frames;
    }
    return static_cast<double>(frame) / v->clip->frequency();
}

void AudioService::SetVoiceTime(VoiceHandle handle, double seconds) {
    Voice* v = Resolve(handle);
    if (!v) return;
    seconds = std::isnan(seconds) ? 0.0 : std::clamp(seconds, 0.0, v->clip->length());
    if (!v->clip->isStreamed()) {
        alSourcef(v->source, AL_SEC_OFFSET, static_cast<float>(seconds));
        return;
    }
    alSourceStop(v->source);
    // Detaching empties the OpenAL queue, so ResetStream can clear its own record and find every
    // buffer free.
    alSourcei(v->source, AL_BUFFER, 0);
    ResetStream(*v, static_cast<std::int64_t>(seconds * v->clip->frequency()));
    alSourcePlay(v->source);
    // A paused voice stays paused, now at the new position.
    if (v->paused) alSourcePause(v->source);
}

void AudioService::ResetStream(Voice& v, std::int64_t startFrame) {
    v.queue.clear();
    // Seeking to the very end lands on the last frame, so there is still something to queue.
    v.nextFrame = std::clamp<std::int64_t>(startFrame, 0, std::max<std::int64_t>(0, v.clip->samples() - 1));
    v.streamDone = false;
    // Two chunks now, the rest on the next frames, so that starting a track costs little.
    FillStream(v, 2);
}

void AudioService::FillStream(Voice& v, int maxChunks) {
    const AudioClip& clip = *v.clip;
    const AudioSource* owner = v.owner.get();
    // Read on each call, so a change of loop counts when the next chunk reaches the clip's end.
    // One-shots, and voices whose owner is gone, play out once.
    bool loop = owner && owner->loop && !v.oneShot;
    const int channels = clip.channels();
    const std::int64_t length = clip.samples();
    for (int n = 0; n < maxChunks && v.queue.size() < kStreamBuffers && !v.streamDone; ++n) {
        unsigned buffer = 0;
        for (unsigned b : v.buffers) {
            bool queued = std::any_of(v.queue.begin(), v.queue.end(),
                                      [&](const QueuedChunk& q) { return q.buffer == b; });
            if (!queued) {
                buffer = b;
                break;
            }
        }
        if (buffer == 0) return;
        // A chunk never crosses the clip's end: with 10 frames left it holds 10, and a loop begins
        // a new chunk at 0. VoiceTime relies on each chunk being one unbroken run.
        std::int64_t frames = std::min<std::int64_t>(kStreamChunkFrames, length - v.nextFrame);
        auto count = static_cast<std::size_t>(frames * channels);
        streamScratch_.resize(count);
        streamPcm_.resize(count);
        // Nobody hears the null output, so a streamed clip (a synthesised track) is not rendered for it:
        // silence plays through the same queue, with the same timing.
        if (output() == AudioOutput::NullOutput) {
            std::fill(streamScratch_.begin(), streamScratch_.end(), 0.0f);
        } else {
            clip.Read(v.nextFrame, streamScratch_);
        }
        for (std::size_t i = 0; i < count; ++i) {
            // Samples beyond full scale would not fit in 16 bits; after the clamp, 1.0 becomes
            // 32767 and -1.0 becomes -32767.
            float s = std::clamp(streamScratch_[i], -1.0f, 1.0f);
            streamPcm_[i] = static_cast<std::int16_t>(std::lround(s * 32767.0f));
        }
        alBufferData(buffer, channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, streamPcm_.data(),
                     static_cast<ALsizei>(count * sizeof(std::int16_t)), clip.frequency());
        alSourceQueueBuffers(v.source, 1, &buffer);
        v.queue.push_back({buffer, v.nextFrame, frames});
        v.nextFrame += frames;
        if (v.nextFrame >= length) {
            if (loop) {
                v.nextFrame = 0;
            } else {
                v.streamDone = true;
            }
        }
    }
}

void AudioService::ServiceStream(Voice& v) {
    ALint processed = 0;
    alGetSourcei(v.source, AL_BUFFERS_PROCESSED, &processed);
    // Played buffers go back to the ring even while paused; refilling, restarting and releasing
    // wait until the voice resumes.
    for (; processed > 0; --processed) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(v.source, 1, &buffer);
        auto it = std::find_if(v.queue.begin(), v.queue.end(),
                               [&](const QueuedChunk& q) { return q.buffer == buffer; });
        if (it != v.queue.end()) v.queue.erase(it);
    }
    if (v.paused) return;
    FillStream(v, kStreamBuffers);
    ALint state = AL_STOPPED;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    if (state != AL_STOPPED) return;
    // Still empty after a refill means that the stream is done and its last buffer has been
    // played.
    if (v.queue.empty()) {
        ReleaseVoice(v);  // played to the end
    } else {
        alSourcePlay(v.source);  // ran dry during a long frame: carry on
    }
}

}  // namespace tv

namespace tv {

unsigned AudioService::VoiceSource(VoiceHandle handle) const {
    const Voice* v = Resolve(handle);
    return v ? v->source : 0;
}

}  // namespace tv
