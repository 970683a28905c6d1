#pragma once
// The engine sound of a car, from the synthesised engine loops: each band (idle, low, mid, high) plays an
// on-throttle and an off-throttle loop pitched by rpm / the band's recorded rpm; the two bands nearest the
// rpm are cross-faded, and on against off by the gas pedal. A gear shift dips the volume, and reversing
// adds the reverse whine. EngineSoundRpmFeed writes the inputs every frame; the sources are children of
// this object, made when it wakes.
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace tv {

class MobileEngineSound : public Component {
  public:
    // ---- inputs (the feed writes them)
    float maxRPMLimit = 7000.0f;
    float carMaxSpeed = 230.0f;  // km/h
    float engineCurrentRPM = 0.0f;
    float carCurrentSpeed = 0.0f;  // km/h
    bool isShifting = false;
    bool enableReverseGear = true;
    bool isReversing = false;
    bool gasPedalPressing = false;

    // ---- tuning
    float masterVolume = 0.55f;
    float shiftVolumeDip = 0.45f;  // share of the volume lost while the clutch is open
    float throttleBlendPerSecond = 8.0f;
    float reverseWhineVolume = 0.35f;
    float minPitch = 0.5f, maxPitch = 2.2f;

    // What each band's on and off loop and the reverse whine play at, after the mix of this frame.
    struct Voice {
        Ref<AudioSource> source;
        float volume = 0.0f;
        float pitch = 1.0f;
    };
    const std::vector<Voice>& onVoices() const { return on_; }
    const std::vector<Voice>& offVoices() const { return off_; }
    const Voice& reverseVoice() const { return reverse_; }
    float throttleBlend() const { return throttle_; }

    // Band weights for an rpm (sum 1): triangular between neighbouring bands' recorded rpm.
    static std::vector<float> BandWeights(float rpm);

    void Awake() override;
    void Update() override;

  private:
    Voice MakeVoice(const char* name, const std::string& clip);
    std::vector<Voice> on_, off_;
    Voice reverse_;
    float throttle_ = 0.0f;
};

}  // namespace tv
