#include "scenes/MusicPlayer.h"

#include "core/MusicManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/engine/GameObject.h"

namespace tv::scenes {

MusicManager& CreateMusicPlayer() {
    GameObject& object = GameObject::Create("MusicManager");
    // The source first: the manager takes it over before its first frame.
    AudioSource& source = object.AddComponent<AudioSource>();
    source.playOnAwake = false;
    source.loop = false;
    source.spatialBlend = 0.0f;
    source.SetOutputGroup(MusicManager::kMixerGroup);
    MusicManager& music = object.AddComponent<MusicManager>();
    music.musicClips = SoundLibrary::Get().MusicTracks();
    return music;
}

}  // namespace tv::scenes
