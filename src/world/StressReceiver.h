#pragma once
// The main camera's shake: trauma rises with each nearby event and decays while the camera shakes;
// the offsets come from 2-D Perlin noise, added to the camera's local pose and taken off again.
#include <glm/glm.hpp>

#include "platform/engine/Component.h"

namespace tv {

class StressReceiver final : public Component {
  public:
    float _trauma = 0.0f;
    glm::vec3 _lastPosition{0.0f};
    glm::vec3 _lastRotation{0.0f};  // Euler degrees
    float TraumaExponent = 1.0f;
    glm::vec3 MaximumAngularShake{5.0f, 5.0f, 5.0f};
    glm::vec3 MaximumTranslationShake{0.75f, 0.75f, 0.75f};

    void InduceStress(float Stress);
    void LateUpdate() override;
};

}  // namespace tv
