/*
 * Plays clips for a game object by holding handles to voices that the AudioService owns: one main
 * voice for Play and a list for overlapping one-shots. Starting a sound needs an enabled source
 * and makes the service if there is none. Stopping, pausing and asking about playback only look
 * for an existing service, and without one there is nothing to stop or report. Handles can outlive
 * their voices, so the one-shot list is pruned by asking the service which are still alive.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace tv {

bool AudioSource::CanPlay(const char* what) {
    if (isActiveAndEnabled()) {
        reportedInactive_ = false;
        return true;
    }
    // Once per stretch of being off, so a sound played every frame does not flood the log.
    if (!reportedInactive_) {
        reportedInactive_ = true;
        Log::Error("AudioSource.{} on '{}': the source is disabled or its object inactive; enable it first.",
                   what, name());
    }
    return false;
}

void AudioSource::Play() {
    if (!CanPlay("Play")) return;
    AudioService& audio = AudioService::Get();
    audio.StopVoice(voice_);
    voice_ = {};
    // The stored start time serves one Play only: after SetTime(12) on an idle source, the next
    // Play starts at 12 s and the one after it at 0.
    double startS = startTimeS_;
    startTimeS_ = 0.0;
    if (!clip) return;
    voice_ = audio.StartVoice(*this, clip, false, 1.0f, startS);
}

void AudioSource::PlayOneShot(AudioClipPtr oneShot, float volumeScale) {
    if (!oneShot) {
        Log::Error("AudioSource.PlayOneShot on '{}': no clip was given.", name());
        return;
    }
    if (!CanPlay("PlayOneShot")) return;
    // Dropping dead handles here keeps the list from growing with every sound played.
    PruneOneShots();
    VoiceHandle v = AudioService::Get().StartVoice(*this, std::move(oneShot), true, volumeScale, 0.0);
    if (v) oneShots_.push_back(v);
}

void AudioSource::Stop() {
    // Done before the service lookup, so a pending start time is forgotten even when no service
    // exists.
    startTimeS_ = 0.0;
    AudioService* audio = Engine::Current().FindService<AudioService>();
    if (!audio) return;
    audio->StopVoice(voice_);
    voice_ = {};
    for (VoiceHandle v : oneShots_) audio->StopVoice(v);
    oneShots_.clear();
}

void AudioSource::Pause() {
    AudioService* audio = Engine::Current().FindService<AudioService>();
    if (!audio) return;
    audio->PauseVoice(voice_, true);
    for (VoiceHandle v : oneShots_) audio->PauseVoice(v, true);
}

void AudioSource::UnPause() {
    AudioService* audio = Engine::Current().FindService<AudioService>();
    if (!audio) return;
    audio->PauseVoice(voice_, false);
    for (VoiceHandle v : oneShots_) audio->PauseVoice(v, false);
}

void AudioSource::PruneOneShots() const {
    const AudioService* audio = Engine::Current().FindService<AudioService>();
    if (!audio) {
        oneShots_.clear();
        return;
    }
    std::erase_if(oneShots_, [&](VoiceHandle v) { return !audio->IsVoiceAlive(v); });
}

bool AudioSource::isPlaying() const {
    const AudioService* audio = Engine::Current().FindService<AudioService>();
    if (!audio) return false;
    // Paused voices do not count as playing here, though activeOneShotCount still includes them.
    if (audio->IsVoicePlaying(voice_)) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(),
                       [&](VoiceHandle v) { return audio->IsVoicePlaying(v); });
}

int AudioSource::activeOneShotCount() const {
    PruneOneShots();
    return static_cast<int>(oneShots_.size());
}

double AudioSource::time() const {
    const AudioService* audio = Engine::Current().FindService<AudioService>();
    // With no live voice, this is the position waiting for the next Play.
    if (!audio || !audio->IsVoiceAlive(voice_)) return startTimeS_;
    return audio->VoiceTime(voice_);
}

void AudioSource::SetTime(double seconds) {
    AudioService* audio = Engine::Current().FindService<AudioService>();
    if (audio && audio->IsVoiceAlive(voice_)) {
        audio->SetVoiceTime(voice_, seconds);
        return;
    }
    // Not playing: the next Play starts there.
    startTimeS_ = std::isnan(seconds) ? 0.0 : std::max(0.0, seconds);
}

bool AudioSource::SetOutputGroup(std::string_view group) {
    AudioMixer::GroupId id = AudioMixer::kMaster;
    // FindGroup writes the id only on a match, and an unknown name leaves the source in its
    // present group.
    if (!AudioService::Get().mixer().FindGroup(group, id)) {
        Log::Error(
            "AudioSource.SetOutputGroup on '{}': no mixer group '{}' (there are 'Master', 'Music', 'Sound').",
            name(), group);
        return false;
    }
    group_ = id;
    return true;
}

const std::string& AudioSource::outputGroup() const {
    return AudioService::Get().mixer().GroupName(group_);
}

unsigned AudioSource::nativeSource() const {
    const AudioService* audio = Engine::Current().FindService<AudioService>();
    return audio ? audio->VoiceSource(voice_) : 0;
}

void AudioSource::Start() {
    started_ = true;
    // The isPlaying check keeps a sound that was started before Start from being cut off and
    // restarted.
    if (playOnAwake && clip && !isPlaying()) Play();
}

// Enabling again plays the clip from its beginning, because OnDisable stopped it and cleared the
// start time, unless SetTime was called in between.
void AudioSource::OnEnable() {
    // The first activation plays from Start, once the creator has had a chance to set the clip.
    if (started_ && playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

// Stopping again after OnDisable does no harm, as the first Stop has emptied the handles.
void AudioSource::OnDestroy() {
    Stop();
}

}  // namespace tv
