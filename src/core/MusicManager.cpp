/*
 * Plays queued clips through one AudioSource. Awake may mark the object as discarded, which makes
 * Start do nothing; otherwise Start prepares queue and source, and the loop from StartMusic hands
 * clips to PlayMusicClip.
 */
#include "core/MusicManager.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace tv {

void MusicManager::Awake() {
    discarded_ = !ApplyKeepAlive(*this);
}

void MusicManager::Start() {
    if (discarded_) return;
    musicQueue = std::make_unique<MusicQueue>(musicClips);
    AudioSource* source = GetComponent<AudioSource>();
    if (!source) {
        Log::Error("MusicManager on '{}' has no AudioSource; one routed to '{}' was added.",
                   gameObject().name(), kMixerGroup);
        source = &gameObject().AddComponent<AudioSource>();
        source->playOnAwake = false;
        source->SetOutputGroup(kMixerGroup);
    }
    // Set before StartMusic, because PlayMusicClip does nothing without a source.
    musicSource = source;
    StartMusic();
}

void MusicManager::StartMusic() {
    // Covers a call made before Start has built the queue.
    if (!musicQueue) musicQueue = std::make_unique<MusicQueue>(musicClips);
    // Two loops would cut each other's tracks short.
    if (musicLoop) StopCoroutine(musicLoop);
    musicLoop = musicQueue->LoopMusic(*this, 0.0, [this](const AudioClipPtr& clip) { PlayMusicClip(clip); });
}

void MusicManager::PlayMusicClip(const AudioClipPtr& clip) {
    AudioSource* source = musicSource.get();
    if (!source) return;
    source->Stop();
    source->clip = clip;
    source->Play();
}

void MusicManager::StopMusic() {
    if (musicLoop) StopCoroutine(musicLoop);
    // Clears the handle so that a later StartMusic does not try to stop a loop already ended.
    musicLoop = {};
    if (AudioSource* source = musicSource.get()) source->Stop();
}

}  // namespace tv
