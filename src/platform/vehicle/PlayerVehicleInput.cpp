/*
 * Passes the merged controls to the player's car and zeroes the input of a car that is not it.
 */
#include "platform/vehicle/PlayerVehicleInput.h"

#include "platform/input/InputService.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleRegistry.h"

namespace tv {

void PlayerVehicleInput::Update() {
    VehicleController* car = GetComponent<VehicleController>();
    if (!car) return;
    if (VehicleRegistry::Get().playerVehicle().get() != car) {
        car->input = {};
        return;
    }
    InputService& input = InputService::Get();
    // Speed goes in first, before driveControls() is read.
    input.SetSteeredSpeed(car->speed);
    car->input = input.driveControls();
}

}  // namespace tv
