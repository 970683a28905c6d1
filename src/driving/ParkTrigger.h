#pragma once
// One corner sensor of the carrier's finish bay: while a body tagged "Trailer" overlaps its trigger
// volume, its corner counts as covered on the mission.
#include "platform/engine/Component.h"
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

}  // namespace tv
