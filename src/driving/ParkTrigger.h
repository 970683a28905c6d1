#pragma once
// One corner sensor of the carrier's finish bay: while a body tagged "Trailer" overlaps its trigger
// volume, its corner counts as covered on the mission.
#include <string>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace tv {

class CarrierGameManager;

class ParkTrigger final : public Component {
  public:
    Ref<CarrierGameManager> carrierGameManager;
    bool isFrontLeftTrigger = false;
    bool isFrontRightTrigger = false;
    bool isRearLeftTrigger = false;
    bool isRearRightTrigger = false;

    // Trailer shapes inside now; a trailer's several shapes leaving one by one keep the corner until
    // the last has gone.
    int overlapCount() const { return overlaps_; }

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void OnDisable() override;

  private:
    void Report(bool covered);
    int overlaps_ = 0;
};

// A corner sensor under the bay: a trigger box sizeM across standing on the bay at localPosition,
// reporting its corner (0 front left, 1 front right, 2 rear left, 3 rear right) to the mission.
ParkTrigger& AddParkSensor(GameObject& bay, const std::string& name, glm::vec3 localPosition, glm::vec3 sizeM,
                           CarrierGameManager& mission, int corner);

}  // namespace tv
