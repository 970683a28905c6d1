/*
 * Plays sounds through a pool of OpenAL sources and keeps them in step with the scene. Each render
 * phase places the listener first, because voice positions are worked out from it. It then frees
 * ended or ownerless voices, services streams and applies gain, pitch and position to the voices
 * still in use. The device is advanced last. Clips that are not streamed are uploaded on demand
 * into buffers cached by clip id, and the cache holds the clips only weakly.
 */
#include "platform/audio/AudioService.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace tv {
namespace {

// The engine's +Z is forward with +X to the right; OpenAL's frame has -Z forward. Mirroring Z keeps
// left and right where the player sees them.
glm::vec3 ToAl(glm::vec3 v) {
    return {v.x, v.y, -v.z};
}

}  // namespace

AudioService::AudioService() : AudioService(AudioServiceOptions{}) {}

AudioService::AudioService(AudioServiceOptions options)
    : options_(options), device_(options.useDefaultDevice, options.useNullOutput) {
    options_.voiceLimit = std::max(1, options_.voiceLimit);
    // Up to voiceLimit entries the vector can grow without moving its voices, so references to
    // them stay valid.
    voices_.reserve(static_cast<std::size_t>(options_.voiceLimit));
}

AudioService::~AudioService() {
    if (!device_.ok()) return;
    // OpenAL calls act on the process's current context, which may belong to another device by
    // now.
    device_.MakeCurrent();
    for (Voice& v : voices_) {
        if (v.inUse) ReleaseVoice(v);
        alDeleteSources(1, &v.source);
    }
    // Comes after the sources are deleted, since OpenAL refuses to delete a buffer still attached
    // to one.
    for (auto& [id, cached] : buffers_) alDeleteBuffers(1, &cached.buffer);
    buffers_.clear();
}

AudioService& AudioService::Get() {
    return Engine::Current().GetService<AudioService>();
}

void AudioService::SetMasterVolume(float volume01) {
    // Checked apart because std::clamp lets a NaN through: every comparison with it is false.
    if (std::isnan(volume01)) {
        Log::Error("AudioListener.SetVolume: the volume is not a number; it stays {}.", masterVolume_);
        return;
    }
    masterVolume_ = std::clamp(volume01, 0.0f, 1.0f);
}

int AudioService::activeVoiceCount() const {
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.inUse; }));
}

void AudioService::SetListener(AudioListener* listener) {
    listener_ = Ref<AudioListener>(listener);
}

void AudioService::RemoveListener(AudioListener& listener) {
    // A listener already replaced by a later one must not clear its successor.
    if (listener_.get() != &listener) return;
    listener_.Reset();
    // Another enabled listener, if any, takes over.
    for (AudioListener* other : FindObjectsOfType<AudioListener>()) {
        if (other != &listener && other->isActiveAndEnabled()) listener_ = Ref<AudioListener>(other);
    }
}

void AudioService::UpdateListener() {
    // Without a listener, sounds are heard from the world origin, facing +Z.
    glm::vec3 forward{0, 0, 1}, up{0, 1, 0};
    listenerPosition_ = glm::vec3(0.0f);
    if (AudioListener* l = listener_.get()) {
        listenerPosition_ = l->transform().position();
        forward = l->transform().forward();
        up = l->transform().up();
    }
    glm::vec3 p = ToAl(listenerPosition_), f = ToAl(forward), u = ToAl(up);
    const float orientation[] = {f.x, f.y, f.z, u.x, u.y, u.z};
    alListener3f(AL_POSITION, p.x, p.y, p.z);
    alListenerfv(AL_ORIENTATION, orientation);
}

void AudioService::ApplyVoice(Voice& v, const AudioSource& owner) {
    // For example, volume 0.5 * scale 0.8 * group gain 1 * master 0.5 gives 0.2.
    float gain = owner.mute ? 0.0f : std::max(0.0f, owner.volume) * v.volumeScale;
    gain *= mixer_.GroupGain(owner.outputGroupId()) * masterVolume_;
    if (std::isnan(gain)) gain = 0.0f;
    v.gain = gain;
    // OpenAL caps a source's gain at AL_MAX_GAIN, 1 by default, so a boost such as +6 dB (about
    // 2.0) needs the cap raised with it.
    alSourcef(v.source, AL_MAX_GAIN, std::max(1.0f, gain));
    alSourcef(v.source, AL_GAIN, gain);
    // OpenAL accepts only positive pitch, so zero and negative values become 0.01.
    float pitch = std::isnan(owner.pitch) ? 1.0f : std::clamp(owner.pitch, 0.01f, 10.0f);
    alSourcef(v.source, AL_PITCH, pitch);
    // Partial blends sit between the listener and the object: panning and fall-off grow with the blend.
    float blend = std::isnan(owner.spatialBlend) ? 0.0f : std::clamp(owner.spatialBlend, 0.0f, 1.0f);
    // With the listener at x = 0 and the object at x = 10, a blend of 0.25 puts the sound at x =
    // 2.5; a blend of 0 puts it on the listener.
    glm::vec3 p = ToAl(listenerPosition_ + (owner.transform().position() - listenerPosition_) * blend);
    alSource3f(v.source, AL_POSITION, p.x, p.y, p.z);
    float minM = std::max(0.01f, owner.minDistanceM);
    alSourcef(v.source, AL_REFERENCE_DISTANCE, minM);
    alSourcef(v.source, AL_MAX_DISTANCE, std::max(minM, owner.maxDistanceM));
    // Looping a streamed source would repeat its queued chunks instead of the whole clip.
    if (!v.clip->isStreamed()) alSourcei(v.source, AL_LOOPING, owner.loop && !v.oneShot ? AL_TRUE : AL_FALSE);
}

void AudioService::OnRenderPhase() {
    if (!device_.ok()) return;
    device_.MakeCurrent();
    UpdateListener();
    for (Voice& v : voices_) {
        if (!v.inUse) continue;
        AudioSource* owner = v.owner.get();
        if (!owner) {
            ReleaseVoice(v);
            continue;
        }
        if (v.clip->isStreamed()) {
            ServiceStream(v);
            // Servicing may have freed the voice, and ApplyVoice needs its clip.
            if (!v.inUse) continue;
        } else if (!v.paused) {
            // Preset to stopped, so a query that fails without writing a value frees the voice.
            ALint state = AL_STOPPED;
            alGetSourcei(v.source, AL_SOURCE_STATE, &state);
            if (state == AL_STOPPED) {
                ReleaseVoice(v);
                continue;
            }
        }
        ApplyVoice(v, *owner);
    }
    if (++frames_ % 120 == 0) PurgeBuffers();
    Engine* engine = Engine::TryCurrent();
    // Runs last so that a null output mixes with this frame's settings. Unscaled time keeps sounds
    // at real speed when game time is slowed.
    device_.Advance(engine ? engine->time().unscaledDeltaTime : 0.0);
}

unsigned AudioService::BufferFor(const AudioClipPtr& clip) {
    auto it = buffers_.find(clip->id());
    if (it != buffers_.end()) return it->second.buffer;
    std::vector<std::int16_t> pcm = clip->ReadAllInt16();
    ALuint buffer = 0;
    // Clears any earlier error, which the check below would otherwise blame on this clip.
    alGetError();
    alGenBuffers(1, &buffer);
    alBufferData(buffer, clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), clip->frequency());
    if (alGetError() != AL_NO_ERROR) {
        Log::Error("Audio: could not upload clip '{}' ({} frames); it will not play.", clip->name(),
                   clip->samples());
        if (buffer) alDeleteBuffers(1, &buffer);
        // Zero is no real buffer. The failure is not cached, so the next request tries the upload
        // again.
        return 0;
    }
    buffers_[clip->id()] = {clip, buffer};
    return buffer;
}

void AudioService::PurgeBuffers() {
    // A clip nobody holds any more cannot be playing: voices keep their clip alive.
    for (auto it = buffers_.begin(); it != buffers_.end();) {
        if (it->second.clip.expired()) {
            alDeleteBuffers(1, &it->second.buffer);
            it = buffers_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace tv
