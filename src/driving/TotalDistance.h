#pragma once
// The player car's distance meters, in metres: all travel, travel while drifting, and vertical travel
// (up and down) while airborne. The bonus meters are the drive scoring's: it resets and overwrites them.
// A respawn, reset or teleport is not counted as travel, nor the fall after it as airtime.
#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/vehicle/VehicleController.h"

namespace tv {

class TotalDistance : public Component {
  public:
    // A frame's move beyond this plus twice the body's reach is a teleport, not travel.
    static constexpr float kTeleportSlackMetres = 2.0f;

    Ref<VehicleController> carController;
    glm::vec3 lastPosition{0.0f};
    float totalDistance = 0.0f;
    float totalDriftDistance = 0.0f;
    float totalJumpDistance = 0.0f;
    float distanceY = 0.0f;
    float bonusDriftDistance = 0.0f;
    float bonusJumpDistance = 0.0f;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

  private:
    bool IsTeleport(float metres) const;
    int seenRespawns_ = 0;
};

}  // namespace tv
