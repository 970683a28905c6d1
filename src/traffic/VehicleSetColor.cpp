/*
 * Draws one index per call and gives that colour to each live body renderer, on enable and again
 * on Start, so the later draw replaces the earlier.
 */
#include "traffic/VehicleSetColor.h"

#include "platform/engine/Engine.h"
#include "platform/render/MeshRenderer.h"

namespace tv::traffic {

void VehicleSetColor::SetColor() {
    if (colors.empty()) return;
    const int pick = Engine::Current().random().Range(0, static_cast<int>(colors.size()));
    for (const Ref<MeshRenderer>& ref : bodyRenderer) {
        MeshRenderer* renderer = ref.get();
        if (!renderer) continue;
        // Starting from the renderer's current block keeps its other overrides.
        block_ = renderer->propertyBlock();
        block_.SetColor("_Color", colors[static_cast<std::size_t>(pick)]);
        renderer->SetPropertyBlock(block_);
    }
}

}  // namespace tv::traffic
