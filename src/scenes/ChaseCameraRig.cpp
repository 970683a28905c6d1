/*
 * After the frame's updates, eases the camera toward a point behind and above the player's car and
 * aims it at the car.
 */
#include "scenes/ChaseCameraRig.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/vehicle/VehicleRegistry.h"

namespace tv::scenes {

void ChaseCameraRig::LateUpdate() {
    VehicleController* car = VehicleRegistry::Get().playerVehicle().get();
    if (!car) return;
    Transform& target = car->transform();
    glm::vec3 flatForward = target.forward();
    flatForward.y = 0.0f;
    // A car pointing straight up or down has no ground heading, and normalizing a zero vector
    // would give NaN.
    if (glm::dot(flatForward, flatForward) < 1e-6f) flatForward = {0, 0, 1};
    flatForward = glm::normalize(flatForward);
    glm::vec3 wanted = target.position() - flatForward * distanceM + glm::vec3(0, heightM, 0);
    float dt = static_cast<float>(Engine::Current().time().unscaledDeltaTime);
    // The first placement snaps. Later the exponential keeps the pace independent of frame rate:
    // sharpness 6 at 1/60 s closes about 9.5% of the gap.
    float k = placed_ ? 1.0f - std::exp(-followSharpness * dt) : 1.0f;
    placed_ = true;
    transform().SetPosition(glm::mix(transform().position(), wanted, k));
    transform().LookAt(target.position() + glm::vec3(0, 1.0f, 0));
}

}  // namespace tv::scenes
