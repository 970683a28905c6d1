#pragma once
// Global vehicle settings, one per engine: speed unit, automatic or manual gearbox, the on-screen
// control type and the behaviour presets with the selected one. The settings screen writes them; every
// VehicleController reads them at each physics step. Reach it with VehicleSettings::Get().
#include <vector>

#include "platform/engine/EngineService.h"
#include "platform/vehicle/VehicleBehavior.h"

namespace tv {

enum class SpeedUnit { Kmh = 0, Mph = 1 };

class VehicleSettings final : public EngineService {
  public:
    VehicleSettings();
    static VehicleSettings& Get();

    SpeedUnit speedUnit = SpeedUnit::Kmh;
    bool automaticGearbox = true;
    int mobileControlType = 0;  // 0 touch buttons, 1 tilt, 2 on-screen steering wheel
    std::vector<VehicleBehavior> behaviors;
    int selectedBehavior = kBehaviorNormal;

    // Selects the preset every car without its own choice drives with. Out of range: logged, ignored.
    bool SetBehavior(int index);
    // The preset at index, or the normal one when out of range.
    const VehicleBehavior& Behavior(int index) const;
    // Speed in the chosen unit.
    float DisplaySpeed(float speedKmh) const {
        return speedUnit == SpeedUnit::Mph ? speedKmh * 0.621371f : speedKmh;
    }
};

}  // namespace tv
