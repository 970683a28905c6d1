/*
 * Turns the driver's input into pedals, gear and steering angle for one car, and keeps its state
 * around the physics step. FixedUpdate sets the order: collect the wheels, read the input, then
 * nitro, gearbox and steering, then Simulate, and last the drift state. Update runs once a frame
 * and picks up one-frame presses, leaving shifts queued for the next step. Events are not sent
 * from where they arise: Raise stores them and DeliverPendingEvents sends them through
 * StepEventQueue. Respawn and the reset routines move the car through Transport, which also clears
 * its motion.
 */
#include "platform/vehicle/VehicleController.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/vehicle/StepEventQueue.h"
#include "platform/vehicle/VehicleSettings.h"
#include "platform/vehicle/VehicleStep.h"

namespace tv {

VehicleController::VehicleController() : scratch_(std::make_unique<StepScratch>()) {}
// Defined here because destroying the unique_ptr needs the complete StepScratch type.
VehicleController::~VehicleController() = default;

void VehicleController::Awake() {
    finalRatioTemp = finalRatio;
    tempNosRegenerateTime = NoSRegenerateTime;
    if (wheels_.empty()) {
        // Without an explicit list, take the child wheels sorted front-left, front-right, rear...
        auto found = GetComponentsInChildren<VehicleWheel>(true);
        std::stable_sort(found.begin(), found.end(), [](VehicleWheel* a, VehicleWheel* b) {
            float za = a->transform().localPosition().z, zb = b->transform().localPosition().z;
            // Wheels within 5 cm lengthwise count as one axle and are ordered left to right: z
            // 1.30 and 1.28 are sorted by x, where z alone could put the right wheel first.
            if (std::fabs(za - zb) > 0.05f) return za > zb;
            return a->transform().localPosition().x < b->transform().localPosition().x;
        });
        SetWheels(found);
    }
}

// The order carries meaning: the front setters and SteerTarget take entries 0 and 1 as the front
// axle, and the rear setters take all the rest.
void VehicleController::SetWheels(const std::vector<VehicleWheel*>& ordered) {
    wheels_.clear();
    for (VehicleWheel* w : ordered) wheels_.emplace_back(w);
}

// Leaves out wheels whose reference is gone, so a position in this list may differ from the index
// that wheel() takes.
std::vector<VehicleWheel*> VehicleController::wheels() const {
    std::vector<VehicleWheel*> out;
    out.reserve(wheels_.size());
    for (const auto& w : wheels_) {
        if (VehicleWheel* p = w.get()) out.push_back(p);
    }
    return out;
}

VehicleWheel* VehicleController::wheel(int index) const {
    if (index < 0 || index >= static_cast<int>(wheels_.size())) return nullptr;
    return wheels_[static_cast<std::size_t>(index)].get();
}

void VehicleController::SetFrontCamber(float d) {
    for (int i : {0, 1}) {
        if (VehicleWheel* w = wheel(i)) w->camber = d;
    }
}
void VehicleController::SetRearCamber(float d) {
    for (int i = 2; i < static_cast<int>(wheels_.size()); ++i) {
        if (VehicleWheel* w = wheel(i)) w->camber = d;
    }
}
void VehicleController::SetFrontSuspensionTarget(float t) {
    for (int i : {0, 1}) {
        if (VehicleWheel* w = wheel(i)) w->suspensionSpring.targetPosition = t;
    }
}
void VehicleController::SetRearSuspensionTarget(float t) {
    for (int i = 2; i < static_cast<int>(wheels_.size()); ++i) {
        if (VehicleWheel* w = wheel(i)) w->suspensionSpring.targetPosition = t;
    }
}

// With wheels at z 1.30 and -1.25 this gives 2.55 m. Without two different positions it gives 2.6,
// so the steering formula does not get a zero length.
float VehicleController::wheelbase() const {
    float front = -1e9f, rear = 1e9f;
    for (const auto& ref : wheels_) {
        VehicleWheel* w = ref.get();
        if (!w) continue;
        float z = w->transform().localPosition().z;
        front = std::max(front, z);
        rear = std::min(rear, z);
    }
    return front > rear ? front - rear : 2.6f;
}

// A negative index drops the car's own choice, and it follows the global selection again. An index
// past the end is logged and the old choice kept.
void VehicleController::SetBehavior(int index) {
    VehicleSettings& s = VehicleSettings::Get();
    if (index >= static_cast<int>(s.behaviors.size())) {
        Log::Error("SetBehavior({}) on '{}': there are {} presets.", index, gameObject().name(),
                   s.behaviors.size());
        return;
    }
    behaviorIndex_ = index < 0 ? -1 : index;
}

// Looked up on each call, so a change of the global selection reaches cars without their own
// preset at once.
int VehicleController::behaviorIndex() const {
    return behaviorIndex_ >= 0 ? behaviorIndex_ : VehicleSettings::Get().selectedBehavior;
}

const VehicleBehavior& VehicleController::behavior() const {
    return VehicleSettings::Get().Behavior(behaviorIndex());
}

// Moves the car and stops it dead. Gear, direction and steering angle are left as they were.
void VehicleController::Transport(glm::vec3 position, glm::quat rotation) {
    if (!rigid()) transform().SetPositionAndRotation(position, rotation);
    if (Rigidbody* rb = rigid()) {
        rb->Teleport(position, rotation);
        rb->SetVelocity(glm::vec3(0.0f));
        rb->SetAngularVelocity(glm::vec3(0.0f));
        rb->WakeUp();
    }
    // Clears what the wheels carry from step to step, so the car does not arrive with spinning
    // wheels or a skid begun at the old place.
    for (VehicleWheel* w : wheels()) {
        w->angularVelocity = 0.0f;
        w->rpm = 0.0f;
        w->hold.active = false;
        w->absFactor = 1.0f;
        w->hadSkid = false;
        w->isSkidding = false;
    }
    speed = 0.0f;
    forwardSpeed_ = 0.0f;
    driftingNow = false;
    driftAngle = 0.0f;
    prevBodySlip_ = 0.0f;
    driftOffTimer_ = 0.0f;
    engineRPM = minEngineRPM;
}

void VehicleController::Respawn(glm::vec3 position, glm::quat rotation) {
    Transport(position, rotation);
    ++respawnCount_;
    airborneAfterRespawn_ = true;
    settledSteps_ = 0;
    // Queued like the step's other events, so listeners are not called from inside the move;
    // without listeners nothing is stored.
    if (!onRespawned.empty()) Raise({PendingEvent::Kind::Respawned, {}, false, {}});
}

// ---------------------------------------------------------------- events after the step

void VehicleController::Raise(const PendingEvent& e) {
    pending_.push_back(e);
    StepEventQueue::AfterStep(
        *this, [](Component& c) { static_cast<VehicleController&>(c).DeliverPendingEvents(); });
}

// Sends events in the order they were raised. A skid or contact event whose wheel is gone by then
// is dropped.
void VehicleController::DeliverPendingEvents() {
    // Listeners may raise more (a respawn from a landing): those wait for the next delivery.
    std::swap(pending_, delivering_);
    for (PendingEvent& e : delivering_) {
        switch (e.kind) {
            case PendingEvent::Kind::Skid:
                if (VehicleWheel* w = e.wheel.get()) onSkidSegment.Invoke(*w, e.segment);
                break;
            case PendingEvent::Kind::WheelContact:
                if (VehicleWheel* w = e.wheel.get()) onWheelContact.Invoke(*w, e.flag);
                break;
            case PendingEvent::Kind::Airborne:
                onAirborne.Invoke(e.flag);
                break;
            case PendingEvent::Kind::Respawned:
                onRespawned.Invoke();
                break;
        }
    }
    // Must be empty before the next swap, or the old events would return to pending_ and be sent
    // again.
    delivering_.clear();
}

// Stores one request, not a count: a second call before the gearbox reads it replaces the first.
void VehicleController::ShiftUp() {
    queuedShift_ = 1;
}
void VehicleController::ShiftDown() {
    queuedShift_ = -1;
}

// ---------------------------------------------------------------- reset escalation

void VehicleController::UprightAndLift() {
    glm::vec3 fwd = transform().forward();
    float yaw = std::atan2(fwd.x, fwd.z);
    glm::vec3 p = transform().position() + glm::vec3(0, 3, 0);
    Respawn(p, glm::angleAxis(yaw, glm::vec3(0, 1, 0)));
    resetTime = 0.0f;
}

namespace {
// The car's rotation about its forward axis, 0..360 degrees.
float RollDegrees(const Transform& t) {
    glm::vec3 e = t.eulerAngles();
    // fmod keeps the sign, so -20 stays negative here and becomes 340 below.
    float z = std::fmod(e.z, 360.0f);
    return z < 0.0f ? z + 360.0f : z;
}
}  // namespace

// The automatic reset, tried each frame for a car that is standing. After three lifts it asks for
// a teleport to the spawn instead of lifting for ever in a bad spot.
void VehicleController::ResetCar() {
    Rigidbody* rb = rigid();
    if (speed > 0.5f || !rb || rb->isKinematic) return;
    if (resetCount >= 3) {
        onTeleportToSpawn.Invoke();
        resetCount = 0;
    }
    float roll = RollDegrees(transform());
    // Between 60 and 300 means tipped more than 60 degrees to either side: a lean of -70 reads as
    // 290 and counts, one of -20 reads as 340 and does not.
    if (resetTime > 3.0f && roll > 60.0f && roll < 300.0f) {
        UprightAndLift();
        ++resetCount;
    }
    if (timer >= 30.0f) {
        resetCount = 0;
        timer = 0.0f;
    }
}

// The reset the driver asks for, whatever the car's roll or speed. Presses within 2.25 s of the
// last lift do not lift again, and the fourth lift of a series also asks for the spawn.
void VehicleController::ResetCarFix() {
    if (resetTime > 2.25f) {
        if (resetCounter == 0) timer = 0.0f;
        ++resetCounter;
        UprightAndLift();
    }
    if (resetCounter >= 4) {
        onTeleportToSpawn.Invoke();
        resetCounter = 0;
    }
    if (timer >= 30.0f) {
        resetCounter = 0;
        timer = 0.0f;
    }
}

// ---------------------------------------------------------------- frame work

void VehicleController::Update() {
    float dt = static_cast<float>(GameTime().deltaTime());
    // Both clocks stop just beyond the largest limit they are compared with, so they do not grow
    // without end.
    if (resetTime < 5.0f) resetTime += dt;
    if (timer < 31.0f) timer += dt;
    ResetCar();
    // One-frame presses are read per frame: a frame may hold zero or several physics steps.
    if (canControl) {
        if (input.gearUp) queuedShift_ = 1;
        if (input.gearDown) queuedShift_ = -1;
        if (input.resetCar) queuedReset_ = true;
    }
    if (queuedReset_) {
        queuedReset_ = false;
        ResetCarFix();
    }
}

void VehicleController::LateUpdate() {
    for (const auto& ref : wheels_) {
        if (VehicleWheel* w = ref.get()) w->UpdateModel();
    }
}

void VehicleController::ReadInputs(float dt, StepInputs& in) {
    float throttle = std::clamp(input.throttle, 0.0f, 1.0f);
    float brake = std::clamp(input.brake, 0.0f, 1.0f);
    float steer = std::clamp(input.steer, -1.0f, 1.0f);
    float handbrake = std::clamp(input.handbrake, 0.0f, 1.0f);
    bool nitro = input.nitro;
    // A car without a driver has its pedals released and its handbrake on, so it stays put.
    if (!canControl) {
        throttle = brake = steer = 0.0f;
        handbrake = 1.0f;
        nitro = false;
    }
    // Brake held at (near) standstill engages reverse; throttle at standstill goes forward again.
    constexpr float kStandstill = 0.5f;  // m/s
    if (direction == 1 && brake > 0.1f && throttle < 0.1f && forwardSpeed_ < kStandstill &&
        !gameFinishBrakeInput) {
        direction = -1;
    } else if (direction == -1 && throttle > 0.1f && forwardSpeed_ > -kStandstill) {
        direction = 1;
    }
    // From here on throttle means push the way the car is set to go and brake means slow it. In
    // reverse, a brake pedal at 0.8 becomes drive 0.8.
    if (direction == -1) std::swap(throttle, brake);
    // Comes after the swap so that it wins over reverse and over canControl: full brake, no drive,
    // forward gear.
    if (gameFinishBrakeInput) {
        throttle = 0.0f;
        brake = 1.0f;
        nitro = false;
        direction = 1;
    }
    in.drive = throttle;
    in.brake = brake;
    in.steer = steer;
    in.handbrake = handbrake;
    in.nitro = nitro;
    // The public value is signed, negative in reverse, while in.drive stays between 0 and 1.
    throttleInput = direction == -1 ? -throttle : throttle;
    brakeInput = brake;
    steerInput = steer;
    handbrakeInput = handbrake;
    (void)dt;
}

void VehicleController::UpdateNitro(float dt, const StepInputs& in) {
    // Needs more than 5 in the tank, so an almost empty one has to refill past that before nitro
    // works again.
    usingNitro = useNOS && in.nitro && NoS > 5.0f && in.drive > 0.1f && engineRunning && !NGear;
    if (usingNitro) {
        NoS = std::max(0.0f, NoS - NoSConsumption * dt);
        nosRegenTimer_ = 0.0f;
    } else {
        // Refilling starts after NoSRegenerateTime without use, at the consumption divided by 1.5:
        // a consumption of 30 a second comes back at 20. The floor of 1 lets the tank refill even
        // when consumption is zero.
        nosRegenTimer_ += dt;
        if (nosRegenTimer_ >= NoSRegenerateTime)
            NoS = std::min(100.0f, NoS + std::max(NoSConsumption, 1.0f) / 1.5f * dt);
    }
}

float VehicleController::EngineTorqueAt(float rpm) const {
    // Half of the peak at idle, the peak at peakTorqueRPM, three quarters at the cut-off.
    float idle = minEngineRPM, peak = std::max(peakTorqueRPM, idle + 1.0f),
          top = std::max(maxEngineRPM, peak + 1.0f);
    float shape;
    if (rpm <= idle) {
        shape = 0.5f;
    } else if (rpm < peak) {
        // The limits above keep idle, peak and top at least 1 rpm apart, so neither division is by
        // zero.
        float u = (rpm - idle) / (peak - idle);
        // A quarter of a sine wave, steep at first and flat at the peak; halfway up it gives about
        // 0.85.
        shape = 0.5f + 0.5f * std::sin(u * 1.5707964f);
    } else {
        float u = std::min(1.0f, (rpm - peak) / (top - peak));
        // Falls slowly at first: halfway to the cut-off it is still 0.9375. Beyond the cut-off u
        // stays at 1 and the shape at 0.75.
        shape = 1.0f - 0.25f * u * u;
    }
    return maxEngineTorque * shape;
}

void VehicleController::UpdateGearbox(float dt, const StepInputs& in) {
    int gears = static_cast<int>(gearRatios.size());
    if (gears == 0) return;
    currentGear = std::clamp(currentGear, 0, gears - 1);
    // During a shift the old gear stays in currentGear until the delay is over. A request made
    // meanwhile stays queued, as this returns before reading it.
    if (changingGear) {
        shiftTimer_ -= dt;
        if (shiftTimer_ <= 0.0f) {
            changingGear = false;
            currentGear = std::clamp(pendingGear_, 0, gears - 1);
        }
        return;
    }
    auto startShift = [&](int to) {
        if (to == currentGear || to < 0 || to >= gears) return;
        changingGear = true;
        shiftTimer_ = gearShiftingDelay;
        pendingGear_ = to;
    };
    // Taken before the returns below, so a request made in reverse or with the automatic gearbox
    // is dropped and does not act later.
    int request = std::exchange(queuedShift_, 0);
    if (direction == -1) return;  // reverse is one gear
    if (!VehicleSettings::Get().automaticGearbox) {
        if (request != 0) startShift(currentGear + request);
        return;
    }
    // In the air the driven wheels spin free and the ground speed says nothing: hold the gear.
    if (in.handbrake > 0.1f || NGear || !isGrounded) return;
    constexpr float kRadToRpm = 60.0f / 6.2831853f;
    float driven = 0.0f, radius = 0.33f;
    int n = 0;
    for (VehicleWheel* w : scratch_->wheels) {
        if (!w->canPower) continue;
        driven += std::fabs(w->angularVelocity);
        radius = w->radius;
        ++n;
    }
    if (n == 0) return;
    driven /= static_cast<float>(n);
    float g = gearRatios[static_cast<std::size_t>(currentGear)] * finalRatio;
    float wheelSideRpm = driven * g * kRadToRpm;
    // The engine speed the car's pace alone would give. At 10 m/s, a 0.33 m wheel and a total
    // ratio of 8 make about 2315 rpm.
    float groundRpm = std::fabs(forwardSpeed_) / radius * g * kRadToRpm;
    // Shifts up by wheel speed, so spinning wheels can't hold the engine at its limit, and down by
    // ground speed. With a 7000 rpm maximum that is above 6601 and below 2800; the wide gap keeps
    // it from hunting between gears.
    if (wheelSideRpm > 0.943f * maxEngineRPM && currentGear < gears - 1 && in.drive > 0.05f) {
        startShift(currentGear + 1);
    } else if (groundRpm < 0.4f * maxEngineRPM && currentGear > 0) {
        // driftingNow is still the value from the previous step, since UpdateDriftState runs last.
        if (behavior().holdGearWhileDrifting && driftingNow) return;
        startShift(currentGear - 1);
    }
}

float VehicleController::SteerTarget(const StepInputs& in) const {
    const VehicleBehavior& b = behavior();
    float lock = glm::radians(b.steerLockDeg);
    Rigidbody* rb = scratch_->rb;
    if (!rb) return in.steer * lock;
    glm::vec3 fwd = transform().forward(), right = transform().right();
    float L = wheelbase();
    // Velocity of the front axle, in the body frame.
    glm::vec3 frontAxle = transform().position() + fwd * (L * 0.5f);
    for (int i : {0, 1}) {
        if (VehicleWheel* w = wheel(i))
            frontAxle = transform().TransformPoint(glm::vec3(0, 0, w->transform().localPosition().z));
    }
    glm::vec3 v = rb->GetPointVelocity(frontAxle);
    float vx = glm::dot(v, fwd), vy = glm::dot(v, right);
    // Counter-steer help fades in with forward speed so that parking is not steered for the driver.
    float fade = std::clamp((vx - 1.0f) / 2.0f, 0.0f, 1.0f);
    // The angle between the nose and the way the front axle travels, positive to the right.
    // Steering toward it turns the wheels into the slide.
    float betaFront = fade > 0.0f ? std::atan2(vy, std::max(vx, 0.1f)) : 0.0f;
    float sp = glm::length(v);
    float frontPeak = b.sidewaysFrontFriction.extremumSlip;
    // The angle for a 1 g turn at this speed plus the slip at which the front tyres grip best, so
    // full input does not push them far past it. For L = 2.6 m at 20 m/s the first part is 0.064
    // rad, about 3.7 degrees.
    float range = sp > 1.0f ? std::min(lock, L * 9.81f / (sp * sp) + frontPeak) : lock;
    float target = b.counterSteerGain * betaFront * fade + in.steer * range;
    // The full lock is the limit here, not range, so counter-steer may go beyond what the driver
    // gets at speed.
    return std::clamp(target, -lock, lock);
}

// Starts and stops at different limits so that the flag does not flicker: on above 15 degrees and
// 5 m/s, off after 0.3 s in a row below 10 degrees or 4 m/s. A slide that recovers in between
// restarts the wait.
void VehicleController::UpdateDriftState(float dt) {
    float slip = std::fabs(driftAngle);
    // Backing up straight is 180° of body slip, not a drift: measure it from the tail.
    if (direction < 0) slip = 180.0f - slip;
    float ms = speed / 3.6f;
    if (!driftingNow) {
        if (slip > 15.0f && ms > 5.0f && isGrounded) {
            driftingNow = true;
            driftOffTimer_ = 0.0f;
        }
    } else if (slip < 10.0f || ms < 4.0f) {
        driftOffTimer_ += dt;
        if (driftOffTimer_ >= 0.3f) driftingNow = false;
    } else {
        driftOffTimer_ = 0.0f;
    }
}

// Gathers the live wheels once per step, so the code that loops over this list needs no null
// checks. It has to run before UpdateGearbox, which reads it.
void VehicleController::CollectWheels() {
    std::vector<VehicleWheel*>& ws = scratch_->wheels;
    ws.clear();
    for (const auto& ref : wheels_) {
        if (VehicleWheel* w = ref.get()) ws.push_back(w);
    }
}

void VehicleController::FixedUpdate() {
    Rigidbody* rb = rigid();
    // Set before the early return, so the scratch data does not keep a pointer to an earlier body.
    scratch_->rb = rb;
    if (!rb || wheels_.empty()) return;
    CollectWheels();
    rb->SyncFromTransform();
    float dt = static_cast<float>(Time::kFixedDeltaTime);
    StepInputs in;
    ReadInputs(dt, in);
    if (in.drive > 0.0f || in.brake > 0.0f || std::fabs(in.steer) > 0.0f ||
        (rb->IsSleeping() && in.handbrake < 0.5f)) {
        // Drive, brake or steering wakes a sleeping body; the handbrake alone does not, so a
        // parked car may go on sleeping.
        if (rb->IsSleeping() && (in.drive > 0.0f || in.brake > 0.0f || std::fabs(in.steer) > 0.0f))
            rb->WakeUp();
    }
    UpdateNitro(dt, in);
    UpdateGearbox(dt, in);
    // Steering at most 4 rad/s.
    float target = SteerTarget(in);
    float maxStep = 4.0f * dt;
    // Limits the change per step: from straight ahead to 35 degrees, 0.61 rad, takes about 0.15 s.
    steerAngleRad_ += std::clamp(target - steerAngleRad_, -maxStep, maxStep);
    Simulate(dt, in);
    UpdateDriftState(dt);
}

}  // namespace tv
