#pragma once
// Turns a planned dressing (WorldPlan.h) into objects: static geometry merged per square of the map and
// material (buildings, props, trees and rocks in one), with a cheaper far version of each square
// (StaticBatch.h); box and capsule colliders for buildings, big rocks, lamp posts, near-road trees and
// barriers; light dynamic traffic cones; and the hill ring beyond the walls. The trees' and rocks'
// colliders are on the "TreeRock" layer, the hills on "Terrain" (registered when missing). Called by map
// builders while a scene is being built.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "content/WorldLayout.h"
#include "content/WorldPlan.h"
#include "platform/engine/Transform.h"
#include "platform/render/Material.h"

namespace tv::content {

inline constexpr std::string_view kTerrainLayerName = "Terrain";
inline constexpr std::string_view kTreeRockLayerName = "TreeRock";
inline constexpr float kAreaCellM = 200.0f;       // static geometry is merged per square of this size
inline constexpr float kDressingCullM = 1000.0f;  // the dressing's squares show nothing farther away
inline constexpr float kFarRockMinM = 1.0f;       // smaller stones are left out of the far cells
inline constexpr float kConeMassKg = 3.0f;
inline constexpr float kHillBandM = 400.0f;   // how far the hills reach beyond the ground's edge
inline constexpr float kHillChunkM = 400.0f;  // the hills are drawn in squares of this size

struct WorldMaterials {
    std::shared_ptr<Material> solid;  // lit, colours from the vertices
    std::shared_ptr<Material> glass;  // dark window glass that catches the sky
    std::shared_ptr<Material> glow;   // self-lit: lit windows, lamp heads
    std::shared_ptr<Material> hills;  // terrain colours from the vertices, no gloss
    static WorldMaterials Create();
};

struct WorldDressingStats {
    int renderers = 0;
    int staticColliders = 0;
    int cones = 0;
    std::size_t triangles = 0;     // what is drawn up close (and the cones and hills)
    std::size_t farTriangles = 0;  // the far versions of the same cells
};

// The layer of that name, given a free number (8 for "Terrain", 9 for "TreeRock" when free) in the
// physics and render tables if it has none yet. −1 when every layer is taken.
int WorldLayer(std::string_view name);

// Other static geometry drawn with the dressing's solid material (colours in the vertices, in the
// parent's space), merged into the same squares and draws: the roads, in full and as seen from afar.
struct DressingExtras {
    const Mesh* near = nullptr;
    const Mesh* far = nullptr;
};

WorldDressingStats DressWorld(Transform& parent, const WorldDressing& plan, const WorldMaterials& materials,
                              const DressingExtras& extras = {});

// The hill ring around a layout's ground (no colliders: it is beyond the walls). `alongside` (in the
// parent's space, vertex colours) is drawn in the same squares and draws: the map's edge as seen from afar.
WorldDressingStats AddHillRing(Transform& parent, const WorldLayout& layout, std::uint32_t seed,
                               const WorldMaterials& materials, const Mesh* alongside = nullptr);

}  // namespace tv::content
