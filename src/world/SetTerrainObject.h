#pragma once
// A trigger volume that shows or hides the "Terrain" and "TreeRock" layers for a camera when the player
// car (layer 21) enters it. The layers are looked up by name in the render table each time, so a map
// that registers them late (content::WorldLayer) still works; a name nobody registered changes nothing.
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/render/Camera.h"

namespace tv {

class SetTerrainObject final : public Component {
  public:
    Ref<Camera> cam;
    bool isOpenTerrainMask = true;

    static constexpr int kPlayerCarLayer = 21;
    static constexpr const char* kTerrainLayer = "Terrain";
    static constexpr const char* kTreeRockLayer = "TreeRock";

    void OnTriggerEnter(Collider& other) override;
    // Both layers visible again (the respawn calls it after moving the car back onto the map).
    void OpenTerrainRenderUpDown();
    // The same, on a hiding volume only.
    void OpenTerrainRender();

    // The culling-mask bits of the two layers (0 for one that has no layer yet).
    static std::uint32_t TerrainMask();
};

}  // namespace tv
