#pragma once
// The car: engine, gearbox, brakes, assists and tyre model over four (or more) ray-cast VehicleWheels,
// acting on the Rigidbody of the same object. Whoever drives writes `input` (player input, bot,
// console); the controller reads it and its tuning fields at every physics step, so upgrades and
// missions may change them at any time. Reach the player's car through VehicleRegistry.
//
// Speeds are km/h unless a name says otherwise; torques N·m; angles degrees.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/input/DriveControls.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleBehavior.h"
#include "platform/vehicle/VehicleWheel.h"

namespace tv {

class VehicleController final : public Component {
  public:
    DriveControls input;
    bool canControl = true;     // false: inputs are ignored and the handbrake is held
    bool engineRunning = true;  // false: no drive torque
    std::string carName;        // the car's name; game code copies it from the car's stats

    // ---- engine
    float maxEngineTorque = 300.0f;  // peak torque
    float minEngineRPM = 1000.0f;    // idle
    float maxEngineRPM = 7000.0f;    // cut-off
    float peakTorqueRPM = 4500.0f;
    float engineInertia = 0.15f;  // kg·m², seen by the wheels through the gear ratio squared
    float engineRPM = 0.0f;

    // ---- gearbox (automatic or manual from VehicleSettings)
    std::vector<float> gearRatios{3.30f, 2.10f, 1.50f, 1.15f, 0.92f};
    float reverseRatio = 3.30f;
    float finalRatio = 3.70f;
    float finalRatioTemp = 3.70f;  // copy taken when the controller starts; base of transmission upgrades
    float drivetrainEfficiency = 0.9f;
    float gearShiftingDelay = 0.2f;  // s with the clutch open
    int currentGear = 0;             // index into gearRatios
    bool NGear = false;              // neutral: the engine does not drive the wheels
    bool changingGear = false;
    int direction = 1;  // -1 while reversing

    // ---- speed, brakes, assists
    float maxspeed = 230.0f;  // km/h
    float speed = 0.0f;       // km/h, always positive
    bool ABS = true, TCS = true, ESP = true;
    bool ABSAct = false, TCSAct = false, ESPAct = false;  // acting this step
    bool gameFinishBrakeInput = false;                    // full brake whatever the driver does

    // ---- nitro
    bool useNOS = false;
    float NoS = 100.0f;               // tank, 0..100
    float NoSConsumption = 25.0f;     // per second while boosting
    float NoSRegenerateTime = 10.0f;  // s without boosting before the tank refills
    float tempNosRegenerateTime = 10.0f;
    float nitroTorqueFactor = 1.35f;
    bool usingNitro = false;

    // ---- body
    float dragArea = 0.70f;  // m², drag coefficient × frontal area
    float rollingResistance = 0.012f;
    // Layers the wheels stand on.
    std::uint32_t wheelLayerMask = 0xffffffffu;

    // ---- what the driving produced this step
    bool isGrounded = false;  // at least one wheel on the ground
    bool driftingNow = false;
    float driftAngle = 0.0f;  // body slip, degrees, signed (positive: moving to the right of the nose)
    float throttleInput = 0.0f, brakeInput = 0.0f, steerInput = 0.0f, handbrakeInput = 0.0f;
    float clutchInput = 0.0f;  // 1 open, 0 locked

    // Called once per wheel per physics step in which that wheel lays a skid-mark segment.
    std::function<void(VehicleWheel&, const SkidSegment&)> onSkidSegment;

    // ---- the reset escalation (player aids): counters and the respawn hook
    float resetTime = 0.0f;                   // s since the last reset, counted up to 5
    float timer = 0.0f;                       // s, counted up to 31
    int resetCount = 0;                       // automatic resets in the current window
    int resetCounter = 0;                     // button resets in the current window
    Ref<Component> carSpawn;                  // the scene's respawn component, opaque here
    std::function<void()> onTeleportToSpawn;  // moves the car to the nearest respawn point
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

  private:
    struct StepInputs;
    void ReadInputs(float dt, StepInputs& in);
    void UpdateGearbox(float dt, const StepInputs& in);
    float SteerTarget(const StepInputs& in) const;
    void Simulate(float dt, StepInputs& in);
    void UpdateNitro(float dt, const StepInputs& in);
    float EngineTorqueAt(float rpm) const;
    void UpdateDriftState(float dt);
    void UprightAndLift();

    std::vector<Ref<VehicleWheel>> wheels_;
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
    std::vector<float> axleOmega_;  // spin of each wheel group, scratch
};

}  // namespace tv
