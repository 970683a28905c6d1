#pragma once
// The car's saved tuning, on the car's root next to its VehicleController and CarStats: the six upgrade
// operations the upgrade rows call, and the restore that puts the saved tuning back every time the car
// is created (in the showroom and in the driving scenes). It lives on the game side because the vehicle
// package knows nothing of saved keys; it works on the controller's own fields, its wheels' springs and
// the global VehicleSettings. Add it after the controller and CarStats, with their fields set: the
// restore runs when it wakes.
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace tv {

class CarStats;
class VehicleController;

class CarTuning : public Component {
  public:
    static constexpr int kNosEngineLevel = 7;
    static constexpr int kNosTurboLevel = 5;
    static constexpr double kSetMaxEngineDelaySeconds = 0.25;

    Ref<VehicleController> controller;  // none: the one on this object
    // Set by whoever spawns the car as a showroom display copy: its exterior engine sound stays off.
    bool showroomCar = false;

    void Awake() override;

    void upGradeEngine();
    void upGradeTurbo();
    void upGradeNos();
    void upGradeSuspansiyon();
    void upGradeDiferansiyal();
    void UpGradeTires();
    // The upgrade operation of a row's property ("engine", "tires", ...); an unknown one does nothing.
    void TakeLevel(std::string_view property);
    // The restore: saved tuning back onto the controller, or the controller's values saved the first time.
    void InitGetStartCarProperty();
    void SetMaxEngine();
    // Marks the car as a showroom copy and silences its exterior engine sound (the restore ran at wake).
    void ShowInShowroom();

    // Whether the saved engine and turbo levels of a car unlock its nitro.
    static bool NitroUnlocked(const std::string& carName);

  private:
    VehicleController* Controller();
    void SaveEngine();
    void ApplyEngineAudio();
};

}  // namespace tv
