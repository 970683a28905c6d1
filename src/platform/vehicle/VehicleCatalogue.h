#pragma once
// The ordered list of drivable car templates: the showroom shows them in this order and a car's
// position here is its catalogue index (the value the drive launch saves). Filled once at start by the
// game from its car catalogue; one per engine.
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/vehicle/VehicleRegistry.h"

namespace tv {

struct VehicleTemplate {
    std::string name;                         // the car's name (prefix of its saved keys)
    VehicleRegistry::VehicleFactory factory;  // builds the whole car on a fresh root object
};

class VehicleCatalogue final : public EngineService {
  public:
    static VehicleCatalogue& Get() { return Engine::Current().GetService<VehicleCatalogue>(); }

    std::vector<VehicleTemplate> vehicles;

    int count() const { return static_cast<int>(vehicles.size()); }
    // None when index is out of range.
    const VehicleTemplate* at(int index) const {
        return index >= 0 && index < count() ? &vehicles[static_cast<std::size_t>(index)] : nullptr;
    }
    // Spawns template `index` through the registry; none when the index is out of range.
    VehicleController* Spawn(int index, glm::vec3 position, glm::quat rotation, bool registerAsPlayer,
                             bool controllable, bool engineRunning) const {
        const VehicleTemplate* t = at(index);
        if (!t || !t->factory) return nullptr;
        return &VehicleRegistry::Get().Spawn(t->factory, t->name, position, rotation, registerAsPlayer,
                                             controllable, engineRunning);
    }
};

}  // namespace tv
