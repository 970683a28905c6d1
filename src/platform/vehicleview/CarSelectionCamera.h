#pragma once
// The garage's selection camera: a slow orbit around the car on show, which the player can also swing
// with a drag (the "CameraX" axis of a DragArea). The showroom enables it while cars are browsed and
// disables it when one is selected (Component::SetEnabled); when enabled again it carries on from
// wherever the camera is, without a jump.
#include <string>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace tv {

class CarSelectionCamera final : public Component {
  public:
    Ref<GameObject> target;             // the car or turntable; none: `pivot`
    glm::vec3 pivot{0.0f, 0.0f, 0.0f};  // world point orbited without a target
    float distanceM = 6.5f;
    float heightM = 1.6f;
    float lookHeightM = 0.55f;
    float orbitDegreesPerSecond = 6.0f;  // positive: clockwise seen from above
    std::string dragAxis = "CameraX";
    float dragDegreesPerUnit = 3.0f;
    float approachSharpness = 3.0f;  // 1/s: distance and height settle towards the fields

    // The showroom's switch: enables or disables the selection camera on the object of `camera` (the
    // garage camera), when it carries one. False when there is none, so the caller need not look.
    static bool SwitchOn(Component* camera, bool enabled);

    float yawDeg() const { return yawDeg_; }
    glm::vec3 OrbitCentre() const;

    void OnEnable() override;
    void LateUpdate() override;

  private:
    float yawDeg_ = 0.0f;
    float currentDistance_ = 0.0f;
    float currentHeight_ = 0.0f;
};

}  // namespace tv
