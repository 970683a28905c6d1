/*
 * Shows or hides the terrain and the trees and rocks for one camera by setting or clearing their
 * bits in its culling mask; the other bits stay as they are. Entering the trigger does either, as
 * isOpenTerrainMask says, while the two open methods can only set bits.
 */
#include "world/SetTerrainObject.h"

#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/render/RenderLayers.h"

namespace tv {

std::uint32_t SetTerrainObject::TerrainMask() {
    const RenderLayers& layers = RenderLayers::Get();
    std::uint32_t mask = 0;
    for (const char* name : {kTerrainLayer, kTreeRockLayer})
        mask |= RenderLayers::MaskOf(layers.NameToLayer(name));
    return mask;
}

void SetTerrainObject::OnTriggerEnter(Collider& other) {
    if (other.gameObject().layer() != kPlayerCarLayer) return;
    Camera* camera = cam.get();
    if (!camera) return;
    if (isOpenTerrainMask)
        camera->cullingMask |= TerrainMask();
    else
        camera->cullingMask &= ~TerrainMask();
}

void SetTerrainObject::OpenTerrainRenderUpDown() {
    if (Camera* camera = cam.get()) camera->cullingMask |= TerrainMask();
}

// A volume that opens the terrain has hidden nothing, so only the hiding kind restores the mask.
void SetTerrainObject::OpenTerrainRender() {
    if (!isOpenTerrainMask) OpenTerrainRenderUpDown();
}

}  // namespace tv
