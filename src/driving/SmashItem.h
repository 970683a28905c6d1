#pragma once
// A smash item of the arena: the car (or a barrel it shoves, layer 7) running into it scores its points
// on the running smash mission, or takes points away for a minus item, spawns the item's effect and
// switches the item off until the next level start shows it again.
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace tv {

class SmashGameManager;

// A fresh copy of a prepared object under parent (nullptr: the scene's root), as the scene builds it.
using ObjectTemplate = std::function<GameObject&(Transform* parent)>;

class SmashItem final : public Component {
  public:
    static constexpr float kEffectRaiseM = 0.3f;

    Ref<SmashGameManager> smashManager;
    bool isPlusPoint = true;
    ObjectTemplate smashEffect;  // may be empty
    int SmashPoint = 250;

    // True for what may smash an item: the player car's shapes and the arena's loose props.
    static bool Smashes(const GameObject& other);

    void Hit();
    void OnTriggerEnter(Collider& other) override;
    void OnCollisionEnter(const Collision& collision) override;
};

}  // namespace tv
