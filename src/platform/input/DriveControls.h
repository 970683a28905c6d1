#pragma once
// The one controls struct that every source of driving input writes (keyboard, gamepad, touch
// buttons, tilt, the automation console, bots) and that a vehicle reads.
namespace tv {

struct DriveControls {
    float throttle = 0.0f;   // 0..1
    float brake = 0.0f;      // 0..1
    float steer = 0.0f;      // -1 (left) .. 1 (right)
    float handbrake = 0.0f;  // 0..1
    bool nitro = false;
    // One-frame presses.
    bool gearUp = false;
    bool gearDown = false;
    bool changeCamera = false;
    bool resetCar = false;
    bool pause = false;
};

}  // namespace tv
