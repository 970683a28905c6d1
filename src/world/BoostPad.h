#pragma once
// A trigger volume that pushes every car on it along `direction`'s forward axis: force / 100 m/s of
// velocity change per physics step (1 m/s at the default force).
#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace tv {

class BoostPad : public Component {
  public:
    Ref<GameObject> direction;
    float force = 100.0f;

    // Without a direction marker the pad makes its own child "Boost Direction" (its own forward).
    void Awake() override;
    void OnTriggerStay(Collider& other) override;

  private:
    // A car touches the pad with each of its shapes; it is pushed once per physics step all the same.
    double boostedStepTime_ = -1.0;
    std::vector<ObjectId> boostedThisStep_;
};

}  // namespace tv
