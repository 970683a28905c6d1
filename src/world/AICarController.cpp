/*
 * Update poses the wheel meshes and stores the torque per wheel; FixedUpdate turns the stored
 * torque into forces on the parent rigid body.
 */
#include "world/AICarController.h"

#include "platform/physics/Rigidbody.h"

namespace tv {

void AICarController::Update() {
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        VehicleWheel* w = wheels[i].get();
        if (!w) continue;
        if (GameObject* mesh = m_WheelMeshes[i].get()) {
            glm::vec3 p;
            glm::quat q;
            w->GetWorldPose(p, q);
            mesh->transform().SetPositionAndRotation(p, q);
        }
        // Set even when the wheel has no mesh.
        motorTorque[i] = TorqueSpeed;
    }
}

void AICarController::FixedUpdate() {
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        VehicleWheel* w = wheels[i].get();
        // The radius is a divisor below, so zero must stop here.
        if (!w || !w->isGrounded || w->radius <= 0.0f) continue;
        Rigidbody* rb = w->gameObject().GetComponentInParent<Rigidbody>();
        if (!rb) continue;
        glm::vec3 forward = w->transform().forward();
        // Force is torque over radius: 100 N·m at 0.5 m pushes with 200 N.
        rb->AddForceAtPosition(forward * (motorTorque[i] / w->radius), w->contactPoint);
    }
}

}  // namespace tv
