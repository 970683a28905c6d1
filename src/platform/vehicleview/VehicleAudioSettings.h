#pragma once
// The engine-sound set-up of one car, a component on the car next to its VehicleController. Nothing
// here plays a sound: the game's engine-sound component reads these fields and does the mixing.
#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"

namespace tv {

enum class EngineAudioType {
    OneSource = 0,  // one looping source, pitched with the RPM (engineClipHigh)
    Layered = 1,    // idle, on-throttle and off-throttle loops blended by RPM and throttle
};

class VehicleAudioSettings final : public Component {
  public:
    EngineAudioType audioType = EngineAudioType::OneSource;
    AudioClipPtr engineClipHigh;     // high RPM, on throttle (the only clip in one-source mode)
    AudioClipPtr engineClipIdle;     // idle
    AudioClipPtr engineClipHighOff;  // high RPM, throttle released
    float minPitch = 0.6f;
    float maxPitch = 1.9f;
    float volume = 1.0f;
};

}  // namespace tv
