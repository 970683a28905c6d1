#pragma once
// A diamond pickup lying about the world: the player car touching it (through its trigger volume or by
// collision) pays its diamonds into the wallet, bursts the pickup effect above the car, counts on the
// drive manager's diamond pop-up and switches the pickup off for the rest of the scene. Touched several
// ways in one step, it pays once.
#include "driving/SmashItem.h"
#include "platform/engine/Component.h"

namespace tv {

class DiamondItem final : public Component {
  public:
    static constexpr float kEffectRaiseM = 1.0f;

    int diamondAmount = 1;
    ObjectTemplate fxImpact;  // may be empty
    bool isDestroy = false;

    // The pickup itself; toucher is the object of the body that touched it.
    void Collect(GameObject& toucher);
    void OnTriggerEnter(Collider& other) override;
    void OnCollisionEnter(const Collision& collision) override;
};

}  // namespace tv
