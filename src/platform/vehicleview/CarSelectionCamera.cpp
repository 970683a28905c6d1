/*
 * Keeps a camera circling a target object, or a fixed point when there is none. Enabling turns the
 * camera's present offset into yaw, flat distance and height; each late update then advances the
 * yaw, eases the other two towards the public fields and rebuilds the position from all three.
 */
#include "platform/vehicleview/CarSelectionCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/input/InputService.h"

namespace tv {

bool CarSelectionCamera::SwitchOn(Component* camera, bool enabled) {
    CarSelectionCamera* orbit = camera ? camera->gameObject().GetComponent<CarSelectionCamera>() : nullptr;
    if (!orbit) return false;
    orbit->SetEnabled(enabled);
    return true;
}

glm::vec3 CarSelectionCamera::OrbitCentre() const {
    if (GameObject* t = target.get()) return t->transform().position();
    return pivot;
}

void CarSelectionCamera::OnEnable() {
    // Pick up the orbit from the camera's present place.
    glm::vec3 centre = OrbitCentre();
    glm::vec3 offset = transform().position() - centre;
    float flat = std::sqrt(offset.x * offset.x + offset.z * offset.z);
    // Almost straight above the centre the offset gives no usable direction, so the previous yaw
    // stays and the configured distance and height apply at once.
    if (flat > 0.1f) {
        // The argument order (x, z) matches the sin and cos in LateUpdate: yaw 0 lies on +z.
        yawDeg_ = glm::degrees(std::atan2(offset.x, offset.z));
        currentDistance_ = flat;
        currentHeight_ = offset.y;
    } else {
        currentDistance_ = distanceM;
        currentHeight_ = heightM;
    }
}

void CarSelectionCamera::LateUpdate() {
    float dt = static_cast<float>(Engine::Current().time().frameDeltaTime);
    float drag = dragAxis.empty() ? 0.0f : InputService::Get().GetAxis(dragAxis);
    yawDeg_ = std::fmod(yawDeg_ + orbitDegreesPerSecond * dt + drag * dragDegreesPerUnit, 360.0f);
    // Exponential easing behaves alike at all frame rates: sharpness 3 at 1/60 s gives k of about
    // 0.049.
    float k = 1.0f - std::exp(-std::max(0.0f, approachSharpness) * dt);
    currentDistance_ += (distanceM - currentDistance_) * k;
    currentHeight_ += (heightM - currentHeight_) * k;

    glm::vec3 centre = OrbitCentre();
    float yaw = glm::radians(yawDeg_);
    glm::vec3 pos = centre + glm::vec3(std::sin(yaw) * currentDistance_, currentHeight_,
                                       std::cos(yaw) * currentDistance_);
    transform().SetPosition(pos);
    transform().LookAt(centre + glm::vec3(0.0f, lookHeightM, 0.0f));
}

}  // namespace tv
