#pragma once
// A gate in a fence: its leaf swings open (2 s, to 60° about the vertical) when the player car enters the
// gate's trigger volume, and swings shut once the car has left (or stopped touching the posts) after it
// finished opening. Leaving while it still opens leaves it open until the car comes and goes again.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace tv {

class Gate final : public Component {
  public:
    static constexpr float kSwingSeconds = 2.0f;
    static constexpr float kOpenYawDeg = 60.0f;

    bool isGateOpen = false;
    Ref<GameObject> GateTrns;    // the leaf, turned about its local vertical
    Ref<GameObject> mirrorLeaf;  // optional: the second leaf of a double gate, swung the other way

    void Update() override;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void OnCollisionExit(const Collision& collision) override;

  private:
    void Swing(float yawDeg, bool openWhenDone);
    void Close();
};

}  // namespace tv
