/*
 * Hands listener volume calls and enable and disable events to the AudioService, which holds the
 * state.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioService.h"
#include "platform/engine/Engine.h"

namespace tv {

void AudioListener::SetVolume(float volume01) {
    AudioService::Get().SetMasterVolume(volume01);
}

float AudioListener::volume() {
    return AudioService::Get().masterVolume();
}

void AudioListener::OnEnable() {
    AudioService::Get().SetListener(this);
}

void AudioListener::OnDisable() {
    // Uses FindService because Get would make a service just to remove a listener.
    if (AudioService* audio = Engine::Current().FindService<AudioService>()) audio->RemoveListener(*this);
}

}  // namespace tv
