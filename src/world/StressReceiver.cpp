#include "world/StressReceiver.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/PerlinNoise.h"
#include "platform/engine/Transform.h"

namespace tv {

void StressReceiver::InduceStress(float Stress) {
    if (std::isnan(Stress)) return;
    _trauma = std::clamp(_trauma + Stress, 0.0f, 1.0f);
}

float StressReceiver::Shake() const {
    if (!(_trauma > 0.0f)) return 0.0f;
    const float s = std::pow(_trauma, TraumaExponent);
    return std::isfinite(s) ? std::clamp(s, 0.0f, 1.0f) : 1.0f;
}

void StressReceiver::CaptureBase() {
    const Transform& t = transform();
    const bool placedAnew =
        !applied_ || t.localPosition() != leftPosition_ || t.localRotation() != leftRotation_;
    if (!placedAnew) return;
    // Whatever placed the camera dropped the last offsets with the old pose.
    basePosition_ = t.localPosition();
    baseRotation_ = t.localRotation();
    baseEuler_ = t.localEulerAngles();
}

void StressReceiver::PutBase() {
    if (!applied_) return;
    Transform& t = transform();
    if (t.localPosition() == leftPosition_ && t.localRotation() == leftRotation_) {
        t.SetLocalPosition(basePosition_);
        t.SetLocalRotation(baseRotation_);
    }
    applied_ = false;
}

void StressReceiver::LateUpdate() {
    const float shake = Shake();
    if (shake > 0.0f) {
        // Wrapped in double before it becomes a float, so a long session reads the noise as finely as
        // the first minute (the noise repeats every 256 units anyway).
        const auto t = static_cast<float>(std::fmod(GameTime().time * kNoiseSpeed, 256.0));
        const auto n = [t](int k) { return 2.0f * PerlinNoise(static_cast<float>(k), t) - 1.0f; };
        const glm::vec3 position = MaximumTranslationShake * glm::vec3(n(0), n(1), n(2)) * shake;
        const glm::vec3 rotation = MaximumAngularShake * glm::vec3(n(3), n(4), n(5)) * shake;
        CaptureBase();
        Transform& tr = transform();
        tr.SetLocalPosition(basePosition_ + position);
        tr.SetLocalEulerAngles(baseEuler_ + rotation);
        leftPosition_ = tr.localPosition();
        leftRotation_ = tr.localRotation();
        applied_ = true;
        _lastPosition = position;
        _lastRotation = rotation;
        _trauma = std::max(0.0f, _trauma - static_cast<float>(GameTime().deltaTime()));
        return;
    }
    if (!applied_ && _lastPosition == glm::vec3(0.0f) && _lastRotation == glm::vec3(0.0f)) return;
    // The stored pose, not one worked back from the offsets, so the camera ends exactly where it was.
    PutBase();
    _lastPosition = glm::vec3(0.0f);
    _lastRotation = glm::vec3(0.0f);
}

}  // namespace tv
