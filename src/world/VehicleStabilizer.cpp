#include "world/VehicleStabilizer.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/vehicle/StepEventQueue.h"

namespace tv {

void VehicleStabilizer::Awake() {
    if (!carController) carController = Ref<VehicleController>(GetComponent<VehicleController>());
    if (!rigid) rigid = Ref<Rigidbody>(GetComponent<Rigidbody>());
}

glm::vec3 VehicleStabilizer::StabilizingTorque(glm::vec3 up, glm::vec3 angularVelocity, float stability,
                                               float reflection) {
    glm::vec3 predictedUp = up;
    // With no spin there is no axis to look ahead along; the plain up axis is the prediction.
    float spin = glm::length(angularVelocity);
    if (spin > 1e-6f && reflection != 0.0f) {
        float angle = glm::radians(stability * kLookAheadDegreesFactor / reflection);
        predictedUp = glm::angleAxis(angle, angularVelocity / spin) * up;
    }
    return glm::cross(predictedUp, glm::vec3(0.0f, 1.0f, 0.0f)) * reflection * reflection;
}

void VehicleStabilizer::FixedUpdate() {
    VehicleController* car = carController.get();
    Rigidbody* rb = rigid.get();
    if (!car || !rb || car->isGrounded) return;
    // The drop after a reset or respawn is not airtime.
    if (car->speed > kJumpCashMinSpeedKmh && !addJumpCash.empty() && !car->airborneAfterRespawn()) {
        StepEventQueue::AfterStep(*this, [](Component& c) {
            auto& s = static_cast<VehicleStabilizer&>(c);
            s.addJumpCash.Invoke(s.amountValue);
        });
    }
    rb->AddTorque(StabilizingTorque(rb->transform().up(), rb->angularVelocity(), stability, reflection));
}

}  // namespace tv
