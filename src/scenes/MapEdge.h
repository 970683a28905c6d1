#pragma once
// The map's edge: what a player sees at the end of the world and what stops a car there.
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

// The map's edge on all four sides, for cars: the gravel bed drags a car that runs off the map, and
// the soft barrier in front of the fence takes its speed into the fence over a few physics steps and
// throws it back a little. A glancing hit keeps its speed along the fence, so it slides off rather than
// stopping dead against an immovable wall.
class MapEdge final : public Component {
  public:
    float fenceLineM = 795.0f;        // |x| or |z| of the fence's inner face
    float cushionDepthM = 2.5f;       // the soft barrier in front of it
    float gravelDepthM = 7.5f;        // the gravel bed in front of that
    float gravelDrag = 0.25f;         // 1/s, on the horizontal speed
    float cushionStiffness = 256.0f;  // 1/s² per metre pressed in
    float cushionDamping = 12.8f;     // 1/s
    float rebound = 0.15f;            // of the speed the car came in with

    float cushionLineM() const { return fenceLineM - cushionDepthM; }
    float gravelLineM() const { return cushionLineM() - gravelDepthM; }

    void FixedUpdate() override;

  private:
    struct Contact {
        const void* car;
        int side;  // 0..3: +x, -x, +z, -z
        float entrySpeed;
        bool rebounded;
    };
    std::vector<Ref<VehicleController>> cars_;
    int stepsToRescan_ = 0;
    std::vector<Contact> contacts_;
};

// Builds the edge round the map; returns the edge as seen from afar, for the hills to draw.
std::shared_ptr<Mesh> BuildMapEdge(Transform& world, const content::WorldLayout& layout);

}  // namespace tv::scenes
