#pragma once
// A scripted vehicle that only rolls: every frame its wheel meshes follow the wheels' poses and every
// wheel gets the same motor torque (no steering, no braking). The ray-cast wheels have no motor of their
// own, so the torque acts as the matching push at each grounded wheel's contact patch.
#include <array>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/vehicle/VehicleWheel.h"

namespace tv {

class AICarController : public Component {
  public:
    std::array<Ref<VehicleWheel>, 4> wheels;
    std::array<Ref<GameObject>, 4> m_WheelMeshes;
    float TorqueSpeed = 0.0f;  // N·m on every wheel
    // Scene data no behaviour reads.
    float maxSteeringAngle = 30.0f;
    float topSpeed = 100.0f;
    Ref<GameObject> vehicleBody;
    Ref<GameObject> centerOfMass;

    std::array<float, 4> motorTorque{};  // as last set

    void Update() override;
    void FixedUpdate() override;
};

}  // namespace tv
