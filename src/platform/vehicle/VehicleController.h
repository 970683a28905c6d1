#pragma once
// The car: engine, gearbox, brakes, assists and tyre model over four (or more) ray-cast VehicleWheels,
// acting on the Rigidbody of the same object. Whoever drives writes `input` (player input, bot,
// console); the controller reads it and its tuning fields at every physics step, so upgrades and
// missions may change them at any time. Reach the player's car through VehicleRegistry.
//
// Speeds are km/h unless a name says otherwise; torques N·m; angles degrees.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/input/DriveControls.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleBehavior.h"
#include "platform/vehicle/VehicleWheel.h"

namespace tv {

// What the car is built and tuned with: upgrades, settings and missions write these at any time.
struct VehicleTuning {
    // ---- engine
    float maxEngineTorque = 300.0f;  // peak torque
    float minEngineRPM = 1000.0f;    // idle
    float maxEngineRPM = 7000.0f;    // cut-off
    float peakTorqueRPM = 4500.0f;
    float engineInertia = 0.15f;  // kg·m², seen by the wheels through the gear ratio squared

    // ---- gearbox (automatic or manual from VehicleSettings)
    std::vector<float> gearRatios{3.30f, 2.10f, 1.50f, 1.15f, 0.92f};
    float reverseRatio = 3.30f;
    float finalRatio = 3.70f;
    float finalRatioTemp = 3.70f;  // copy taken when the controller starts; base of transmission upgrades
    float drivetrainEfficiency = 0.9f;
    float gearShiftingDelay = 0.2f;  // s with the clutch open

    // ---- speed, brakes, assists
    float maxspeed = 230.0f;  // km/h
    bool ABS = true, TCS = true, ESP = true;

    // ---- nitro
    bool useNOS = false;
    float NoSConsumption = 25.0f;     // per second while boosting
    float NoSRegenerateTime = 10.0f;  // s without boosting before the tank refills
    float tempNosRegenerateTime = 10.0f;
    float nitroTorqueFactor = 1.35f;

    // ---- body
    float dragArea = 0.70f;  // m², drag coefficient × frontal area
    float rollingResistance = 0.012f;
    // Layers the wheels stand on.
    std::uint32_t wheelLayerMask = 0xffffffffu;
};

// What the car carries from one step to the next and the game may set: engine, gearbox, tank.
struct VehicleState {
    bool canControl = true;     // false: inputs are ignored and the handbrake is held
    bool engineRunning = true;  // false: no drive torque
    float engineRPM = 0.0f;
    int currentGear = 0;  // index into gearRatios
    bool NGear = false;   // neutral: the engine does not drive the wheels
    bool changingGear = false;
    int direction = 1;                  // -1 while reversing
    bool gameFinishBrakeInput = false;  // full brake whatever the driver does
    float NoS = 100.0f;                 // tank, 0..100
    bool usingNitro = false;
};

// What the driving produced in the last step, for the HUD, sound, scoring and the console.
struct VehicleOutputs {
    float speed = 0.0f;       // km/h, always positive
    bool isGrounded = false;  // at least one wheel on the ground
    bool driftingNow = false;
    float driftAngle = 0.0f;  // body slip, degrees, signed (positive: moving to the right of the nose)
    bool ABSAct = false, TCSAct = false, ESPAct = false;  // acting this step
    float throttleInput = 0.0f, brakeInput = 0.0f, steerInput = 0.0f, handbrakeInput = 0.0f;
    float clutchInput = 0.0f;  // 1 open, 0 locked
};

class VehicleController final : public Component,
                                public VehicleTuning,
                                public VehicleState,
                                public VehicleOutputs {
  public:
    DriveControls input;
    std::string carName;  // the car's name; game code copies it from the car's stats

    // ---- events, delivered once after the physics step that raised them (after its contacts)
    // A wheel laid a skid-mark segment: once per wheel per physics step that lays one.
    Event<VehicleWheel&, const SkidSegment&> onSkidSegment;
    // A wheel touched the ground (true) or left it (false).
    Event<VehicleWheel&, bool> onWheelContact;
    // The last wheel left the ground (true), or the first touched it again (false).
    Event<bool> onAirborne;
    // Respawn() moved the car (resets, respawns and teleports of the game).
    Event<> onRespawned;

    // ---- the reset escalation (player aids): counters and the respawn hook
    float resetTime = 0.0f;   // s since the last reset, counted up to 5
    float timer = 0.0f;       // s, counted up to 31
    int resetCount = 0;       // automatic resets in the current window
    int resetCounter = 0;     // button resets in the current window
    Ref<Component> carSpawn;  // the scene's respawn component, opaque here
    // Raised at once by the escalation: the scene moves the car to the nearest respawn point.
    Event<> onTeleportToSpawn;
    // The automatic flip reset, run every frame before the inputs are read.
    void ResetCar();
    // The dashboard's reset button (also input.resetCar).
    void ResetCarFix();

    // ---- operations
    // Behaviour preset of this car; -1 follows VehicleSettings::selectedBehavior.
    void SetBehavior(int index);
    int behaviorIndex() const;
    const VehicleBehavior& behavior() const;
    // Moves the car to a pose and clears its motion (body, wheel spin, anchors, slides).
    void Transport(glm::vec3 position, glm::quat rotation);
    // Transport for the game's own resets, respawns and teleports: the fall that may follow is not a
    // jump, so airborneAfterRespawn() holds until the car has stood on its wheels for half a second
    // (the landing bounce is part of the drop), and respawnCount counts up.
    void Respawn(glm::vec3 position, glm::quat rotation);
    int respawnCount() const { return respawnCount_; }
    bool airborneAfterRespawn() const { return airborneAfterRespawn_; }
    void KillOrStartEngine() { engineRunning = !engineRunning; }
    void SetEngine(bool running) { engineRunning = running; }
    void SetCanControl(bool control) { canControl = control; }
    void ShiftUp();
    void ShiftDown();

    // Wheels in the saved-key order: front-left, front-right, rear-left, rear-right (then any more).
    std::vector<VehicleWheel*> wheels() const;
    VehicleWheel* wheel(int index) const;
    void SetWheels(const std::vector<VehicleWheel*>& ordered);
    void SetFrontCamber(float degrees);
    void SetRearCamber(float degrees);
    void SetFrontSuspensionTarget(float targetPosition);
    void SetRearSuspensionTarget(float targetPosition);

    Rigidbody* rigid() const { return GetComponent<Rigidbody>(); }
    float wheelbase() const;
    float forwardSpeedMs() const { return forwardSpeed_; }

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;

    VehicleController();
    ~VehicleController() override;

  private:
    struct StepInputs;
    struct StepScratch;
    struct WheelWork;
    struct PendingEvent;
    void CollectWheels();
    void ReadInputs(float dt, StepInputs& in);
    void UpdateGearbox(float dt, const StepInputs& in);
    float SteerTarget(const StepInputs& in) const;
    void UpdateNitro(float dt, const StepInputs& in);
    float EngineTorqueAt(float rpm) const;
    void UpdateDriftState(float dt);
    void UprightAndLift();

    // The physics step, stage by stage over the scratch (VehicleDynamics.cpp).
    void Simulate(float dt, StepInputs& in);
    void BeginStep();                                            // 0. body frame, axles, weight shares
    void CastSuspensionRays();                                   // 1.
    void SpringForces();                                         // 2. spring, damper, preload, anti-roll
    void ContactFrames(float dt);                                // 3. wheel frames, contact velocities
    void StabilityControl();                                     // 4. ESP brake and throttle trim
    void BrakesAndDriveRequest(float dt, const StepInputs& in);  // 5.
    void GroupWheels();                                          // 6. the driven wheels share one spin
    void SpinWheels(float dt, const StepInputs& in);             // 7. sub-steps with the body frozen
    void EngineState(float dt, const StepInputs& in);            // 8. rpm and clutch for gauges and sound
    void ApplyTyreForces(float dt, const StepInputs& in);        // 9. averaged forces, caps, parking hold
    void DragAndSlideGuard();                                    // 10.

    // Events raised in a step wait in pending_ until StepEventQueue hands them out.
    void Raise(const PendingEvent& e);
    void DeliverPendingEvents();

    std::vector<Ref<VehicleWheel>> wheels_;
    std::unique_ptr<StepScratch> scratch_;
    std::vector<PendingEvent> pending_, delivering_;
    int behaviorIndex_ = -1;
    float steerAngleRad_ = 0.0f;
    float shiftTimer_ = 0.0f;
    int pendingGear_ = 0;
    float tcsFactor_ = 1.0f;
    float rearGripFactor_ = 1.0f;
    float nosRegenTimer_ = 0.0f;
    float driftOffTimer_ = 0.0f;
    float prevBodySlip_ = 0.0f;
    float forwardSpeed_ = 0.0f;
    int queuedShift_ = 0;
    bool queuedReset_ = false;
    int respawnCount_ = 0;
    bool airborneAfterRespawn_ = false;
    int settledSteps_ = 0;
};

}  // namespace tv
