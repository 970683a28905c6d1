#pragma once
// Assembles a drivable catalogue car: the vehicle physics from the description's tuning, the
// procedural model with its wheels handed to the vehicle's wheels, and the game's per-car components.
// The root is built inactive and activated at the end, so every Awake sees its fields already set (as
// when a prefab is instantiated).
#include <filesystem>
#include <string>
#include <string_view>

#include "content/CarCatalogue.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/vehicle/VehicleDef.h"

namespace tv {
class GameObject;
class VehicleController;
}  // namespace tv

namespace tv::scenes {

// The driver sits in a car only while it is the player's registered car (driven, not on show).
class DriverSeat final : public Component {
  public:
    Ref<GameObject> driver;
    Ref<VehicleController> car;
    void Update() override;
};
inline constexpr const char* kDriverName = "driver";
inline constexpr const char* kLeftHandTargetName = "leftHandTarget";
inline constexpr const char* kRightHandTargetName = "rightHandTarget";

// A seated driver under the car's root, hands on the wheel (targets made children of the wheel), hidden
// until DriverSeat shows it.
GameObject& AddDriver(const content::CarDescription& car, GameObject& root, GameObject& steeringWheel,
                      VehicleController& controller);

VehicleDef VehicleDefFor(const content::CarDescription& car);
VehicleController& BuildCar(const content::CarDescription& car, GameObject& root);

// Loads the car catalogue and fills VehicleCatalogue in showroom order. On a bad file: false, with the
// loader's message (path, line, what is wrong) in error; the catalogue is left empty.
bool InstallCarCatalogue(std::string_view logicalPath, std::string* error);

}  // namespace tv::scenes
