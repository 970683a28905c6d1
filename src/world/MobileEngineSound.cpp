/*
 * Mixes a set of looping sources into one engine sound. Awake creates the voices, silent, in the
 * order of the library's bands. Update smooths the throttle, maps the rpm onto the bands' range,
 * weighs the bands, works out volume and pitch in the Voice records and copies them to the sources
 * last. It starts and stops no loop; what is heard depends on volume alone.
 */
#include "world/MobileEngineSound.h"

#include <algorithm>
#include <string>

#include "platform/audio/SoundLibrary.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace tv {

// Needs the bands sorted by rising rpm. Below the first or above the last, that band gets the full
// weight. Between bands at 1000 and 3000, an rpm of 1500 gives t = 0.25 and so weights of 0.75 and
// 0.25.
std::vector<float> MobileEngineSound::BandWeights(float rpm) {
    auto bands = SoundLibrary::EngineBands();
    std::vector<float> w(bands.size(), 0.0f);
    if (bands.empty()) return w;
    if (rpm <= bands.front().nominalRpm) {
        w.front() = 1.0f;
        return w;
    }
    for (std::size_t i = 0; i + 1 < bands.size(); ++i) {
        float a = bands[i].nominalRpm, b = bands[i + 1].nominalRpm;
        if (rpm <= b) {
            float t = (rpm - a) / (b - a);
            w[i] = 1.0f - t;
            w[i + 1] = t;
            return w;
        }
    }
    w.back() = 1.0f;
    return w;
}

MobileEngineSound::Voice MobileEngineSound::MakeVoice(const char* name, const std::string& clip) {
    GameObject& g = GameObject::Create(name, &transform());
    AudioSource& s = g.AddComponent<AudioSource>();
    s.clip = SoundLibrary::Get().Clip(clip);
    s.loop = true;
    s.playOnAwake = true;
    // Nothing should be heard before the first Update has worked out the mix.
    s.volume = 0.0f;
    s.SetOutputGroup("Sound");
    Voice v;
    v.source = Ref<AudioSource>(s);
    return v;
}

void MobileEngineSound::Awake() {
    // Waking again with voices already made must not create a second set.
    if (!on_.empty()) return;
    for (const EngineSoundBand& band : SoundLibrary::EngineBands()) {
        std::string onName(band.onThrottleClip), offName(band.offThrottleClip);
        on_.push_back(MakeVoice(("Engine " + onName).c_str(), onName));
        // Idle has one loop for both; it needs only one source.
        if (offName == onName) {
            // The empty voice keeps off_ on the same index as on_; Update knows a shared loop by
            // its missing source.
            off_.push_back({});
        } else {
            off_.push_back(MakeVoice(("Engine " + offName).c_str(), offName));
        }
    }
    reverse_ = MakeVoice("Reverse Whine", "reverseWhine");
}

void MobileEngineSound::Update() {
    float dt = static_cast<float>(GameTime().deltaTime());
    float target = gasPedalPressing ? 1.0f : 0.0f;
    float step = std::clamp(throttleBlendPerSecond * dt, 0.0f, 1.0f);
    throttle_ += (target - throttle_) * step;

    // The bands are recorded for a four-cylinder's range; other engines are mapped onto it.
    auto bands = SoundLibrary::EngineBands();
    float rpm = std::max(0.0f, engineCurrentRPM);
    float limit = maxRPMLimit > 0.0f ? maxRPMLimit : 7000.0f;
    // With a limit of 8000, an rpm of 4000 becomes 3500: half of one range lands on half of the
    // other. A limit of zero or less was replaced by 7000 above, so the division holds.
    float bandRpm = rpm * (7000.0f / limit);
    std::vector<float> weights = BandWeights(bandRpm);
    float volume = masterVolume * (isShifting ? 1.0f - shiftVolumeDip : 1.0f);

    for (std::size_t i = 0; i < bands.size() && i < on_.size(); ++i) {
        float pitch = std::clamp(bandRpm / bands[i].nominalRpm, minPitch, maxPitch);
        bool shared = !off_[i].source;
        on_[i].pitch = pitch;
        // The on loop keeps 35% of its volume with the pedal up, while the off loop goes from 80%
        // down to silence as the throttle rises. A shared loop ignores the throttle, having no
        // partner to fade against.
        on_[i].volume = volume * weights[i] * (shared ? 1.0f : 0.35f + 0.65f * throttle_);
        off_[i].pitch = pitch;
        off_[i].volume = shared ? 0.0f : volume * weights[i] * 0.8f * (1.0f - throttle_);
    }
    // The share is full from a quarter of top speed: 57.5 km/h for a car that does 230. A top
    // speed of zero gives no whine instead of a division by zero.
    float speedShare =
        carMaxSpeed > 0.0f ? std::clamp(carCurrentSpeed / (carMaxSpeed * 0.25f), 0.0f, 1.0f) : 0.0f;
    bool reversing = enableReverseGear && isReversing;
    reverse_.volume = reversing ? reverseWhineVolume * masterVolume * speedShare : 0.0f;
    reverse_.pitch = std::clamp(0.8f + 0.8f * speedShare, minPitch, maxPitch);

    auto apply = [](Voice& v) {
        if (AudioSource* s = v.source.get()) {
            s->volume = v.volume;
            s->pitch = v.pitch;
        }
    };
    for (Voice& v : on_) apply(v);
    for (Voice& v : off_) apply(v);
    apply(reverse_);
}

}  // namespace tv
