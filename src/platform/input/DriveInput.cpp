// Keyboard, gamepad and tilt mapped to DriveControls, and the merge of every source.
#include <algorithm>
#include <cmath>

#include "platform/input/InputService.h"

namespace tv {

namespace {

// Returns the target itself once it is within one step, so the value neither overshoots nor
// jitters around it.
float MoveTowards(float from, float to, float maxStep) {
    if (std::fabs(to - from) <= maxStep) return to;
    return from + (to > from ? maxStep : -maxStep);
}

// Rescales past the dead zone so that the stick still reaches 1 at its rim.
float ApplyDeadZone(float v, float deadZone) {
    float a = std::fabs(v);
    if (a <= deadZone) return 0.0f;
    // With a dead zone of 0.2, a stick at 0.6 gives 0.4 / 0.8 = 0.5. The output starts from 0 at
    // the edge of the zone, without a jump.
    float scaled = std::min(1.0f, (a - deadZone) / (1.0f - deadZone));
    return v < 0.0f ? -scaled : scaled;
}

}  // namespace

// Combines two sources field by field: the stronger pedal wins and a button counts if either holds
// it. Neutral controls therefore change nothing, which lets idle sources stay in the merge.
DriveControls MergeDriveControls(const DriveControls& a, const DriveControls& b) {
    DriveControls m;
    m.throttle = std::max(a.throttle, b.throttle);
    m.brake = std::max(a.brake, b.brake);
    m.handbrake = std::max(a.handbrake, b.handbrake);
    // The larger deflection wins whole rather than being summed; on a tie, a keeps the steering.
    m.steer = std::fabs(b.steer) > std::fabs(a.steer) ? b.steer : a.steer;
    m.nitro = a.nitro || b.nitro;
    m.gearUp = a.gearUp || b.gearUp;
    m.gearDown = a.gearDown || b.gearDown;
    m.changeCamera = a.changeCamera || b.changeCamera;
    m.resetCar = a.resetCar || b.resetCar;
    m.pause = a.pause || b.pause;
    return m;
}

// Refreshes the keyboard, gamepad and tilt controls from the current device state. Keyboard
// steering carries over from call to call and eases by dt seconds, while the other values are
// computed afresh.
void InputService::UpdateDriveControls(double dt) {
    auto held = [&](SDL_Scancode a, SDL_Scancode b) { return held_[a] || held_[b]; };
    auto down = [&](SDL_Scancode a) { return GetKeyDown(a); };

    DriveControls& k = keyboard_;
    k.throttle = held(SDL_SCANCODE_UP, SDL_SCANCODE_W) ? 1.0f : 0.0f;
    k.brake = held(SDL_SCANCODE_DOWN, SDL_SCANCODE_S) ? 1.0f : 0.0f;
    k.handbrake = held_[SDL_SCANCODE_SPACE] ? 1.0f : 0.0f;
    k.nitro = held(SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT);
    k.gearUp = down(SDL_SCANCODE_E);
    k.gearDown = down(SDL_SCANCODE_Q);
    k.changeCamera = down(SDL_SCANCODE_C);
    k.resetCar = down(SDL_SCANCODE_R);
    k.pause = down(SDL_SCANCODE_ESCAPE) || down(SDL_SCANCODE_P);

    // Keys are all-or-nothing: ease the steer value so a tap does not jerk the car, and ask for less
    // lock (and turn in more slowly) the faster the car goes.
    float lock = keyboardSteer.LockAt(steeredSpeedKmh_);
    // Left and right held together cancel to 0, which then counts as released.
    float target = ((held(SDL_SCANCODE_RIGHT, SDL_SCANCODE_D) ? 1.0f : 0.0f) -
                    (held(SDL_SCANCODE_LEFT, SDL_SCANCODE_A) ? 1.0f : 0.0f)) *
                   lock;
    float step = static_cast<float>(dt);
    if (target != 0.0f) {
        // A negative product means the wheel is still turned the other way: from -0.4 with a
        // target of 1 it drops to 0 first, then eases right.
        if (keyboardSteer.snapOnReverse && k.steer * target < 0.0f) k.steer = 0.0f;
        // Step and target both scale with lock, so at a steady speed going from centre to the
        // target takes 1 / pressRatePerSecond seconds whatever the lock.
        k.steer = MoveTowards(k.steer, target, keyboardSteer.pressRatePerSecond * lock * step);
    } else {
        k.steer = MoveTowards(k.steer, 0.0f, keyboardSteer.releaseRatePerSecond * step);
    }

    DriveControls& g = gamepad_;
    g.throttle = std::clamp(padAxes_[SDL_CONTROLLER_AXIS_TRIGGERRIGHT], 0.0f, 1.0f);
    g.brake = std::clamp(padAxes_[SDL_CONTROLLER_AXIS_TRIGGERLEFT], 0.0f, 1.0f);
    g.steer = ApplyDeadZone(padAxes_[SDL_CONTROLLER_AXIS_LEFTX], gamepadDeadZone);
    g.handbrake = padHeld_[SDL_CONTROLLER_BUTTON_A] ? 1.0f : 0.0f;
    g.nitro = padHeld_[SDL_CONTROLLER_BUTTON_B];
    g.gearDown = padPressed_[SDL_CONTROLLER_BUTTON_LEFTSHOULDER];
    g.gearUp = padPressed_[SDL_CONTROLLER_BUTTON_RIGHTSHOULDER];
    g.changeCamera = padPressed_[SDL_CONTROLLER_BUTTON_Y];
    g.resetCar = padPressed_[SDL_CONTROLLER_BUTTON_BACK];
    g.pause = padPressed_[SDL_CONTROLLER_BUTTON_START];

    // Reset on each update, so switching tilt off leaves no old steering behind.
    tiltSteer_ = 0.0f;
    if (tiltSteering && hasAccelerometer()) {
        // Gravity along the axis at the full-steer angle: 30 degrees gives 9.81 * 0.5 = 4.905, so
        // a reading of 2.45 steers about half. The lower limit of 1 degree keeps the divisor above
        // zero.
        float full = 9.81f * std::sin(glm::radians(std::clamp(tiltFullSteerDegrees, 1.0f, 90.0f)));
        float v = accel_[std::clamp(tiltAxis, 0, 2)] / full;
        tiltSteer_ = std::clamp(tiltInvert ? -v : v, -1.0f, 1.0f);
    }
    MarkDriveDirty();
}

// Merges on the first read after a change and returns the cached result until something marks it
// dirty. The reference points at that cache, so its contents change with a later merge.
const DriveControls& InputService::driveControls() const {
    if (!driveDirty_) return merged_;
    driveDirty_ = false;
    // Injected controls replace every source instead of being merged with them.
    if (injected_) {
        merged_ = *injected_;
        return merged_;
    }
    DriveControls m = MergeDriveControls(keyboard_, gamepad_);
    DriveControls tilt;
    // The other fields stay neutral, so tilt can affect steering only.
    tilt.steer = tiltSteer_;
    m = MergeDriveControls(m, tilt);
    for (const SourceEntry& s : sources_) m = MergeDriveControls(m, s.controls);
    merged_ = m;
    return merged_;
}

void InputService::SetInjected(const DriveControls& controls) {
    injected_ = controls;
    MarkDriveDirty();
}

void InputService::ClearInjected() {
    injected_.reset();
    MarkDriveDirty();
}

int InputService::AddDriveSource() {
    // Ids come from a rising counter rather than from positions, so removing one source does not
    // change the id of another.
    int id = nextSourceId_++;
    sources_.push_back({id, {}});
    MarkDriveDirty();
    return id;
}

// Replaces the source's controls as a whole, and they stay in the merge until set again or
// removed. An unknown id is ignored.
void InputService::SetDriveSource(int id, const DriveControls& controls) {
    for (SourceEntry& s : sources_) {
        if (s.id == id) {
            s.controls = controls;
            MarkDriveDirty();
            return;
        }
    }
}

void InputService::RemoveDriveSource(int id) {
    std::erase_if(sources_, [&](const SourceEntry& s) { return s.id == id; });
    // Without this, the cached merge would still contain the removed source's input.
    MarkDriveDirty();
}

}  // namespace tv
