#pragma once
// One ray-cast wheel of a VehicleController, a component on its own child object of the car. The
// object's position is the top of the suspension travel; the wheel hangs up to suspensionDistance
// below it. The fields are read at every physics step, so upgrades and the garage can change them
// live. Everything below "state" is written by the controller for visuals, sound and game code.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace tv {

class Collider;

// The suspension spring: force per metre, damping per metre per second, and the rest point as a
// fraction of the travel (0 fully extended, 1 fully compressed) held under the car's own weight.
struct SuspensionSpring {
    float spring = 35000.0f;
    float damper = 4500.0f;
    float targetPosition = 0.5f;
};

// A skid-mark piece laid under a wheel during one physics step.
struct SkidSegment {
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    float width = 0.2f;
    float intensity = 0.0f;  // 0..1, how hard the tyre slides
};

class VehicleWheel final : public Component {
  public:
    // ---- set up (fields upgrades and the garage change)
    float radius = 0.33f;             // m
    float suspensionDistance = 0.2f;  // m of travel
    SuspensionSpring suspensionSpring;
    float camber = 0.0f;   // degrees, visual; positive tilts the top outwards
    float width = 0.22f;   // m, for skid marks
    float inertia = 1.2f;  // kg·m²
    bool canSteer = false;
    bool canPower = false;
    float brakeTorque = 2600.0f;     // N·m at full brake
    float handbrakeTorque = 0.0f;    // N·m at full handbrake
    float antiRollStiffness = 0.0f;  // N/m between this wheel and its axle partner
    Ref<GameObject> wheelModel;      // the visible node; the controller poses it every frame

    // ---- state
    bool isGrounded = false;
    float compression = 0.0f;      // m, 0 = fully extended
    float load = 0.0f;             // N, tyre normal load
    float angularVelocity = 0.0f;  // rad/s, positive rolling forward
    float rpm = 0.0f;
    float steerAngle = 0.0f;  // degrees, positive to the right
    float spinAngle = 0.0f;   // degrees, visual
    float forwardSlip = 0.0f;
    float sidewaysSlip = 0.0f;  // rad
    bool isSkidding = false;
    glm::vec3 contactPoint{0.0f};
    glm::vec3 contactNormal{0.0f, 1.0f, 0.0f};
    glm::vec3 forwardForce{0.0f};  // last tyre force, world
    Ref<Collider> groundCollider;

    bool isLeft() const { return transform().localPosition().x < 0.0f; }
    // World pose of the wheel's centre with steer, spin and camber, as the visuals show it.
    void GetWorldPose(glm::vec3& position, glm::quat& rotation) const;
    // Places wheelModel at the world pose (the controller calls it every frame).
    void UpdateModel();

    // ---- used by the controller
    struct Hold {
        bool active = false;
        glm::vec3 anchor{0.0f};
    } hold;
    float absFactor = 1.0f;
    glm::vec3 lastSkidPoint{0.0f};
    bool hadSkid = false;
};

}  // namespace tv
