#pragma once
// Keeps the player car upright in the air and pays jump cash for the airtime: every physics step with no
// wheel on the ground, above 14 km/h it raises addJumpCash(amountValue) after that step (not while falling
// after a reset or respawn), and it turns the body towards world up with a torque that looks ahead along
// its spin.

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"

namespace tv {

class VehicleStabilizer : public Component {
  public:
    static constexpr float kJumpCashMinSpeedKmh = 14.0f;
    // The look-ahead angle is stability × this / reflection degrees (about 23.6° by default).
    static constexpr float kLookAheadDegreesFactor = 2864.789f;

    Ref<VehicleController> carController;
    Ref<Rigidbody> rigid;
    float stability = 0.33f;
    float reflection = 40.0f;
    float amountValue = 2.0f;  // jump cash per physics step in the air
    // Jump cash of one step in the air; the scene set-up connects the drive scoring's CarJumpAddCash.
    Event<float> addJumpCash;

    void Awake() override;
    void FixedUpdate() override;

    // The torque for a body with this up axis and spin (pure; tests use it).
    static glm::vec3 StabilizingTorque(glm::vec3 up, glm::vec3 angularVelocity, float stability,
                                       float reflection);
};

}  // namespace tv
