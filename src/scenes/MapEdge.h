#pragma once
// The map's edge: land and sea, never a wall. East of the coast lies the sea; north, south and west
// the land rises (the ridge, the hills beyond the ground). What keeps a car on the map is the land and
// an invisible soft limit behind it, and the water, which drags a car to a stop and hands it to the
// respawn.
#include <cstdint>
#include <memory>
#include <vector>

#include "content/WorldLayout.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "platform/render/Mesh.h"

namespace tv {
class VehicleController;
}

namespace tv::scenes {

class MapEdge final : public Component {
  public:
    float halfSizeM = 1400.0f;
    std::uint32_t seed = 0;
    // Past these lines (behind the ridge's crest, up the hills) a car's speed outwards is taken away
    // over limitDepthM; it never bounces back, and past the depth it goes no further out.
    float westLimitX = -1310.0f, northLimitZ = 1440.0f, southLimitZ = -1440.0f, eastLimitX = 1380.0f;
    float limitDepthM = 30.0f;
    float limitStiffness = 1.5f;  // 1/s² per metre past the line
    float limitDamping = 1.2f;    // 1/s of the speed outwards
    // In the sea: drag on the horizontal speed, and how long before the car is put back on the map.
    float waterDrag = 2.5f;  // 1/s
    float putBackAfterS = 2.0f;

    void FixedUpdate() override;

    // Whether the car at this point is in the water (for tests and the HUD's hints).
    bool InWater(glm::vec3 position) const;

  private:
    struct Wet {
        const void* car;
        float seconds;
    };
    std::vector<Ref<VehicleController>> cars_;
    int stepsToRescan_ = 0;
    std::vector<Wet> wet_;
};

// Builds the edge: the sea, and colliders for the ridge, the hills and the coast. Returns the ridge and
// the coast's land, for the hills to draw in their squares.
std::shared_ptr<Mesh> BuildMapEdge(Transform& world, const content::WorldLayout& layout);

}  // namespace tv::scenes
