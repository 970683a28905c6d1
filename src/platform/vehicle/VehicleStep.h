#pragma once
// Internal to the vehicle package: the inputs of one physics step after the driver rules were applied.
namespace tv {

struct VehicleController::StepInputs {
    float drive = 0.0f;      // throttle in the current direction, 0..1
    float brake = 0.0f;      // 0..1
    float steer = 0.0f;      // -1..1
    float handbrake = 0.0f;  // 0..1
    bool nitro = false;
};

}  // namespace tv
