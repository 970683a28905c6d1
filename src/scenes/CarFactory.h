#pragma once
// Assembles a drivable catalogue car: the vehicle physics from the description's tuning, the
// procedural model with its wheels handed to the vehicle's wheels, and the game's per-car components.
// The root is built inactive and activated at the end, so every Awake sees its fields already set (as
// when a prefab is instantiated).
#include <filesystem>
#include <string>
#include <string_view>

#include "content/CarCatalogue.h"
#include "platform/vehicle/VehicleDef.h"

namespace tv {
class GameObject;
class VehicleController;
}  // namespace tv

namespace tv::scenes {

VehicleDef VehicleDefFor(const content::CarDescription& car);
VehicleController& BuildCar(const content::CarDescription& car, GameObject& root);

// Loads the car catalogue and fills VehicleCatalogue in showroom order. On a bad file: false, with the
// loader's message (path, line, what is wrong) in error; the catalogue is left empty.
bool InstallCarCatalogue(std::string_view logicalPath, std::string* error);

}  // namespace tv::scenes
