/*
 * Derives a wheel's visible pose from its suspension, steer, camber and spin values, and applies
 * it to the model.
 */
#include "platform/vehicle/VehicleWheel.h"

#include "platform/engine/Transform.h"

namespace tv {

void VehicleWheel::GetWorldPose(glm::vec3& position, glm::quat& rotation) const {
    const Transform& t = transform();
    glm::vec3 up = t.up();
    float travel = glm::clamp(suspensionDistance - compression, 0.0f, suspensionDistance);
    position = t.position() - up * travel;
    float side = isLeft() ? -1.0f : 1.0f;
    glm::quat steer = glm::angleAxis(glm::radians(steerAngle), glm::vec3(0, 1, 0));
    // Positive camber leans the top of the wheel away from the car.
    glm::quat tilt = glm::angleAxis(glm::radians(-camber * side), glm::vec3(0, 0, 1));
    glm::quat spin = glm::angleAxis(glm::radians(spinAngle), glm::vec3(1, 0, 0));
    // Rightmost applies first, so spin turns about the axle before camber and steer tilt it.
    rotation = t.rotation() * steer * tilt * spin;
}

void VehicleWheel::UpdateModel() {
    GameObject* model = wheelModel.get();
    // Posing the wheel's own object would move the mount GetWorldPose reads, so an extended wheel
    // would sink further each call.
    if (!model || model == &gameObject()) return;
    glm::vec3 p;
    glm::quat q;
    GetWorldPose(p, q);
    model->transform().SetPositionAndRotation(p, q);
}

}  // namespace tv
