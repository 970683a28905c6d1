#pragma once
// An event (an explosion, a burst crate) that shakes the main camera once, less the farther it is.
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "world/StressReceiver.h"

namespace tv {

class TraumaInducer final : public Component {
  public:
    float MaximumStress = 0.2f;
    float Range = 45.0f;
    Ref<StressReceiver> camShake;

    void Start() override;
};

}  // namespace tv
