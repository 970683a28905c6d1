#pragma once
// Feeds the player car's engine state into the MobileEngineSound on the same object. 0.25 s after start it
// finds the car (the root of its hierarchy) and its controller, and silences any engine sources the car
// brought along under "All Audio Sources/..." by giving them noneClip; then every frame it copies rpm,
// speed, shifting, reversing and the gas pedal.
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/vehicle/VehicleController.h"
#include "world/MobileEngineSound.h"

namespace tv {

class EngineSoundRpmFeed : public Component {
  public:
    static constexpr double kInitDelaySeconds = 0.25;
    static constexpr const char* kHighSourcePath = "All Audio Sources/Engine Sound High AudioSource";
    static constexpr const char* kHighOffSourcePath = "All Audio Sources/Engine Sound High Off AudioSource";
    static constexpr const char* kIdleSourcePath = "All Audio Sources/Engine Sound Idle AudioSource";
    static constexpr const char* kReverseSourcePath = "All Audio Sources/Reverse Sound AudioSource";

    Ref<VehicleController> controller;
    Ref<MobileEngineSound> engineSound;
    AudioClipPtr noneClip;  // a silent clip; none leaves the sources without a clip
    Ref<GameObject> car;
    Ref<AudioSource> engineHighSource, engineHighOffSource, engineIdleSource, reverseSource;

    void Start() override;
    void Update() override;
    void Init();
    bool initialised() const { return initialised_; }

  private:
    bool initialised_ = false;
};

}  // namespace tv
