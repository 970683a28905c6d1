/*
 * Validates the choice of behaviour preset and resolves an index to a preset, falling back to the
 * first one in the list.
 */
#include "platform/vehicle/VehicleSettings.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace tv {

VehicleSettings::VehicleSettings() : behaviors(DefaultVehicleBehaviors()) {}

VehicleSettings& VehicleSettings::Get() {
    return Engine::Current().GetService<VehicleSettings>();
}

bool VehicleSettings::SetBehavior(int index) {
    if (index < 0 || index >= static_cast<int>(behaviors.size())) {
        Log::Error("SetBehavior({}): there are {} behaviour presets.", index, behaviors.size());
        return false;
    }
    selectedBehavior = index;
    return true;
}

const VehicleBehavior& VehicleSettings::Behavior(int index) const {
    // Gives the returned reference something to point at when the list is empty. Otherwise, with 3
    // presets, index 3 or -1 yields entry 0.
    static const VehicleBehavior fallback = DefaultVehicleBehaviors().front();
    if (index >= 0 && index < static_cast<int>(behaviors.size()))
        return behaviors[static_cast<std::size_t>(index)];
    return behaviors.empty() ? fallback : behaviors.front();
}

}  // namespace tv
