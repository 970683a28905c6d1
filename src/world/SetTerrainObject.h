#pragma once
// A trigger volume that shows or hides the "Terrain" and "TreeRock" layers for a camera when the player
// car (layer 21) enters it.
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/render/Camera.h"

namespace tv {

class SetTerrainObject final : public Component {
  public:
    Ref<Camera> cam;
    bool isOpenTerrainMask = true;

    static constexpr int kPlayerCarLayer = 21;

    void OnTriggerEnter(Collider& other) override;
    // Both layers visible again (the respawn calls it after moving the car back onto the map).
    void OpenTerrainRenderUpDown();
    // The same, on a hiding volume only.
    void OpenTerrainRender();
};

}  // namespace tv
