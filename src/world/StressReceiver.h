#pragma once
// The main camera's shake: trauma rises with each nearby event and decays while the camera shakes;
// the offsets come from 2-D Perlin noise, added to the camera's local pose and taken off again.
//
// Composes with a camera rig that places the camera every frame (the driving camera): when the pose is
// not the one the shake left, the rig has placed it anew, so the old offsets are gone with it and the new
// ones go on top of the rig's pose. Put this after the rig on the same object so it runs later in
// LateUpdate. A camera nobody moves gets exactly its own pose back once the shake ends.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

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

    static constexpr double kNoiseSpeed = 25.0;  // noise units per second of game time

    // Adds to the trauma, kept within 0..1; a value that is not a number is ignored.
    void InduceStress(float Stress);
    void LateUpdate() override;
    // The shake strength for the current trauma, 0..1 (no trauma never shakes, whatever the exponent).
    float Shake() const;

  private:
    void CaptureBase();
    void PutBase();

    bool applied_ = false;  // offsets are on the camera
    glm::vec3 basePosition_{0.0f};
    glm::quat baseRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 baseEuler_{0.0f};
    glm::vec3 leftPosition_{0.0f};
    glm::quat leftRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace tv
