#pragma once
// Internal to the vehicle package: the inputs of one physics step after the driver rules were applied,
// the scratch the step's stages work in (kept by the controller and reused, so a step allocates
// nothing once the car has run one), and the events a step leaves for after it.
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Ref.h"
#include "platform/physics/Collider.h"
#include "platform/vehicle/GroundSurface.h"

namespace tv {

class PhysicsWorld;
struct VehicleBehavior;

struct VehicleController::StepInputs {
    float drive = 0.0f;      // throttle in the current direction, 0..1
    float brake = 0.0f;      // 0..1
    float steer = 0.0f;      // -1..1
    float handbrake = 0.0f;  // 0..1
    bool nitro = false;
};

// One wheel through one step; cleared at the start of every step.
struct VehicleController::WheelWork {
    VehicleWheel* w = nullptr;
    bool grounded = false;
    bool front = false;
    glm::vec3 hardpoint{0.0f}, contact{0.0f}, normal{0, 1, 0};
    float compression = 0.0f, spring = 0.0f, load = 0.0f;
    glm::vec3 fwd{0, 0, 1}, side{1, 0, 0};
    float vx = 0.0f, vy = 0.0f;
    float mEffX = 0.0f, mEffY = 0.0f;
    Rigidbody* ground = nullptr;
    float grip = 1.0f, skidS = 0.25f, skidA = 0.20f;
    float pedalBrake = 0.0f, fixedBrake = 0.0f;  // N·m: pedal part (ABS acts on it), handbrake + ESP
    int group = 0;
    float sumFx = 0.0f, sumFy = 0.0f;
    float slip = 0.0f, slipAngle = 0.0f;
    // The body is frozen over the sub-steps, so the contact's slip angle is one value per step.
    float denom = 1.0f, contactSlipAngle = 0.0f;
};

// The ground object a wheel stood on and its surface, so that the surface is looked up only when the
// wheel moves onto another collider or that object's components change.
struct SurfaceCache {
    Ref<Collider> collider;
    Ref<GroundSurface> surface;
    std::size_t componentCount = 0;
};

struct VehicleController::StepScratch {
    std::vector<VehicleWheel*> wheels;  // live wheels in order, gathered once per step
    std::vector<WheelWork> work;
    std::vector<SurfaceCache> surfaces;
    std::vector<float> espBrake;
    std::vector<float> omega;    // spin of each wheel group
    std::vector<float> inertia;  // of each wheel group

    // The step's frame: read once at its start.
    Rigidbody* rb = nullptr;
    const VehicleBehavior* beh = nullptr;
    PhysicsWorld* world = nullptr;
    glm::vec3 up{0, 1, 0}, bodyFwd{0, 0, 1}, bodyRight{1, 0, 0};
    glm::vec3 v{0.0f}, omegaBody{0.0f};
    float ms = 0.0f, g = 9.81f, mass = 1.0f;
    float zFront = 0.0f, zRear = 0.0f, L = 0.1f, zMid = 0.0f, zCom = 0.0f;
    int frontCount = 0, rearCount = 0;
    int grounded = 0;
    float yawRate = 0.0f, bodySlip = 0.0f, espThrottle = 1.0f;
    float limit = 1.0f, nitro = 1.0f;
    bool tcsOn = false;
    int drivenGroup = -1;
    int gears = 0;
    float G = 1.0f, launchRpm = 0.0f, dirSign = 1.0f;
    int clutchState = 0;  // 0 open, 1 slipping, 2 locked
    float drivenWheelRpm = 0.0f;
};

struct VehicleController::PendingEvent {
    enum class Kind { Skid, WheelContact, Airborne, Respawned } kind = Kind::Skid;
    Ref<VehicleWheel> wheel;
    bool flag = false;
    SkidSegment segment;
};

}  // namespace tv
