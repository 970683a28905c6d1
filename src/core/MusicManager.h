#pragma once
// Background music for the whole run: shuffles its tracks and plays them one after another on its own
// AudioSource (routed to the "Music" mixer group, whose level the settings set), reshuffling without
// end. The first music player ever created survives scene loads; one met in a later scene removes
// itself, so the music is never interrupted by a load. Created by scenes/MusicPlayer.h.
#include <memory>
#include <vector>

#include "core/MusicQueue.h"
#include "core/SceneSingleton.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Ref.h"

namespace tv {

class AudioSource;

class MusicManager : public SceneSingleton<MusicManager> {
  public:
    static constexpr char kMixerGroup[] = "Music";

    // The surviving music player; none before the first one was created.
    static MusicManager* instance() { return KeptInstance<MusicManager>(); }

    std::vector<AudioClipPtr> musicClips;    // the tracks
    std::unique_ptr<MusicQueue> musicQueue;  // made before the first frame, over musicClips
    SequenceHandle musicLoop;                // the running playlist, none once stopped
    Ref<AudioSource> musicSource;            // this object's source, which plays the tracks

    void Awake() override;
    void Start() override;

    // Starts the playlist from a fresh shuffle (a running one is stopped first).
    void StartMusic();
    void PlayMusicClip(const AudioClipPtr& clip);
    void StopMusic();
    bool isMusicRunning() const { return static_cast<bool>(musicLoop); }

  private:
    bool discarded_ = false;
};

}  // namespace tv
