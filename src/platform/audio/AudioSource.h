#pragma once
// A component that plays clips from its object's position. It has one main clip (Play, Stop, Pause,
// loop, time) and any number of fire-and-forget one-shots (PlayOneShot) mixed over it; Stop, Pause and
// disabling the component act on both. Fields are read every frame, so changes apply while playing.
// Its gain is volume x its mixer group's gain x the master volume.
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioService.h"
#include "platform/engine/Component.h"

namespace tv {

class AudioSource : public Component {
  public:
    AudioClipPtr clip;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;      // plays clip at the first frame it is active, and at every re-enable
    float volume = 1.0f;          // 0..1
    float pitch = 1.0f;           // playback rate; 2 is an octave up
    float spatialBlend = 0.0f;    // 0: 2-D (heard the same everywhere); 1: 3-D at the object's position
    float minDistanceM = 1.0f;    // full volume within this distance
    float maxDistanceM = 500.0f;  // no further fall-off beyond

    // Plays clip from the start (or from the time set while stopped); restarts if already playing.
    void Play();
    void Stop();  // the clip and every one-shot
    void Pause();
    void UnPause();
    // Plays another clip once over whatever plays; volumeScale multiplies volume.
    void PlayOneShot(AudioClipPtr oneShot, float volumeScale = 1.0f);

    // True while the clip or any one-shot sounds (false while paused).
    bool isPlaying() const;
    // Position in the clip in seconds.
    double time() const;
    void SetTime(double seconds);

    // "Master" unless set; false and one error for an unknown group (the group stays).
    bool SetOutputGroup(std::string_view group);
    const std::string& outputGroup() const;
    AudioMixer::GroupId outputGroupId() const { return group_; }

    // The OpenAL source of the clip's voice, 0 when none (diagnostics and tests).
    unsigned nativeSource() const;
    int activeOneShotCount() const;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    bool CanPlay(const char* what);
    void PruneOneShots() const;

    VoiceHandle voice_;
    mutable std::vector<VoiceHandle> oneShots_;
    AudioMixer::GroupId group_ = AudioMixer::kMaster;
    double startTimeS_ = 0.0;
    bool started_ = false;
    bool reportedInactive_ = false;
};

}  // namespace tv
