#pragma once
// Parts the game adds to a spawned player car: the "Roof" shape that teleport volumes look for, and the
// engine-sound object (MobileEngineSound fed by EngineSoundRpmFeed).
#include "platform/vehicle/VehicleController.h"

namespace tv {

inline constexpr const char* kRoofObjectName = "Roof";
inline constexpr const char* kEngineSoundObjectName = "EngineSound";

// A thin box inside the top of the body collider, tagged "Roof"; it leaves the body's shape and mass as
// they were. Returns the roof object.
GameObject& AddRoofShape(VehicleController& car);
// The engine-sound object under the car; its feed silences any engine sources the car brought along.
GameObject& AddEngineSound(VehicleController& car);

}  // namespace tv
