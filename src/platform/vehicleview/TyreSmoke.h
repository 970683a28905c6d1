#pragma once
// Tyre smoke for one car: a smoke ParticleSystem at each rear wheel's contact patch (child objects
// "tyreSmokeRL" / "tyreSmokeRR" of the car) whose emission follows the wheel's slide — none while it
// grips, a wisp at the skid threshold, thick smoke in a hard drift or a burnout. Add it to the car's
// root, next to the VehicleController.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/render/ParticleSystem.h"

namespace tv {

class VehicleController;
class VehicleWheel;

// Emission multiplier (0..maxMultiplier) for a wheel's slips: 0 below the skid thresholds.
float SmokeAmount(float forwardSlip, float sidewaysSlipRad, bool grounded, float speedKmh);

class TyreSmoke final : public Component {
  public:
    ParticleSettings smoke = DefaultSettings();
    float maxMultiplier = 1.6f;
    float heightM = 0.12f;  // above the contact patch

    static ParticleSettings DefaultSettings();
    const std::vector<Ref<ParticleSystem>>& systems() const { return systems_; }

    void Start() override;
    void Update() override;

  private:
    struct Emitter {
        Ref<VehicleWheel> wheel;
        Ref<ParticleSystem> system;
    };
    std::vector<Emitter> emitters_;
    std::vector<Ref<ParticleSystem>> systems_;
};

}  // namespace tv
