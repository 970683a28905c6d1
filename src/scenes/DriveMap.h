#pragma once
// The first open map, built from its map file (content/MapData.h): a large flat ground with a road loop,
// a kilometre straight ending in a turning circle, a paved drift area, two jump ramps, a 10° slope, and
// at the edge a gravel bed, soft barriers and a fence before the hills. Returns where spawns, respawns,
// pads and the teleport volume go.
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "scenes/DriveSceneAnchors.h"

namespace tv {
class VehicleController;
}
namespace tv::content {
struct MapData;
}

namespace tv::scenes {

// Builds the map, or nothing when its file is broken: then the error (file and field) is logged and
// returned, and the scene stays empty rather than half built. mapOut, if given, receives the map's data
// for the rest of the scene (its missions).
std::optional<DriveSceneAnchors> BuildDriveMap(std::string* error = nullptr,
                                               content::MapData* mapOut = nullptr);
// Where the drive loop's pieces go on a map.
DriveSceneAnchors AnchorsOf(const content::MapData& map);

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

}  // namespace tv::scenes
