#pragma once
// A breakable prop (barrels in the smash arena): a light dynamic body that bursts when a shape of the
// player car hits it harder than `strength`, pushing itself away, showing its effect and sound, and then
// removes itself a little later. Each further hard hit before that bursts it again.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/physics/Rigidbody.h"

namespace tv {

class ForceObjectDestroy final : public Component {
  public:
    int Health = 100;
    float ExplosionForce = 200.0f;  // N along each of the body's own axes, for one physics step
    float ChunksRotation = 20.0f;
    float strength = 5.0f;  // m/s: a hit must be faster than this to break it
    bool DestroyAftertime = true;
    float time = 0.5f;   // the object goes between time and time + 0.6 s after bursting
    Ref<GameObject> FX;  // may be unset
    Ref<Rigidbody> Rb;

    static constexpr float kDestroyJitterSeconds = 0.6f;

    int burstCount() const { return bursts_; }
    // The delay drawn at the first burst, -1 before.
    double destroyDelay() const { return destroyDelay_; }

    void Start() override;
    void OnCollisionEnter(const Collision& collision) override;
    void Burst();

  private:
    int bursts_ = 0;
    double destroyDelay_ = -1.0;
};

}  // namespace tv
