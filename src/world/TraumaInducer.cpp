#include "world/TraumaInducer.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/engine/Engine.h"

namespace tv {

void TraumaInducer::Start() {
    GameObject* camera = FindWithTag("MainCamera");
    camShake = Ref<StressReceiver>(camera ? camera->GetComponent<StressReceiver>() : nullptr);
    StressReceiver* receiver = camShake.get();
    if (!receiver) return;
    const float d = glm::distance(transform().position(), receiver->transform().position());
    // Strictly inside the range: a source at exactly Range (or a range of 0) shakes nothing.
    if (!(d < Range)) return;
    const float s = std::clamp(d / Range, 0.0f, 1.0f);
    receiver->InduceStress((1.0f - s * s) * MaximumStress);
}

}  // namespace tv
