#pragma once
// Low-poly meshes of the world's dressing: buildings with window grids, trees, rocks, street lamps,
// crash barriers, chevron signs, traffic cones, the chevron texture of ramps and the hill ring beyond
// the map's walls. Colours live in the vertices, so pieces of many kinds merge into one mesh per
// material (see WorldDressing.h). Each Add* function appends one piece, placed in world space, to the
// builders it is given, and leaves their transform reset and their colour changed.
#include <cstdint>
#include <memory>
#include <vector>

#include "content/WorldPlan.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/Texture.h"

namespace tv::content {

// Where a piece's triangles go, by material: lit vertex colours, window glass, self-lit parts.
struct WorldSink {
    MeshBuilder& solid;
    MeshBuilder& glass;
    MeshBuilder& glow;
};

void AddBuilding(WorldSink& sink, const PlacedBuilding& building);
void AddTree(MeshBuilder& out, const PlacedTree& tree);
void AddRock(MeshBuilder& out, const PlacedRock& rock);
// A tree 1 m tall, or a rock 1 m across, at the origin: the map scales a few of these to every size.
// The far version has fewer facets, for the distant cells of the map.
std::shared_ptr<Mesh> BuildTreeVariant(TreeKind kind, std::uint32_t seed, bool far = false);
std::shared_ptr<Mesh> BuildRockVariant(std::uint32_t seed, bool far = false);
void AddStreetLamp(WorldSink& sink, const PlacedProp& lamp);
// Posts and a double rail from one end to the other, on the ground.
void AddCrashBarrier(MeshBuilder& out, const PlacedBarrier& barrier);
// A board on two legs; its face (local −Z) shows chevrons pointing up, or towards local +X.
void AddChevronSign(MeshBuilder& out, const PlacedProp& sign, bool pointingUp);

inline constexpr float kLampHeightM = 8.0f;
inline constexpr float kBarrierHeightM = 0.8f;
inline constexpr float kConeHeightM = 0.7f;
inline constexpr float kConeBaseM = 0.42f;

// A traffic cone standing on y = 0, shared by every cone.
std::shared_ptr<Mesh> BuildTrafficCone();
// Yellow and black chevrons pointing to +v, white edges at u = 0 and 1; tiles along v.
std::shared_ptr<Texture> ChevronTexture(int sizePx = 128);

// One piece of the hill ring: a terrain mesh and where its centre goes.
struct HillPiece {
    std::shared_ptr<Mesh> mesh;
    glm::vec3 position{0.0f};
};
// Four strips of hills around the square map (north, south, east, west), rising from the ground's
// edge at ±halfSizeM to bandM beyond it. Neighbouring strips share their edge heights.
std::vector<HillPiece> BuildHillRing(float halfSizeM, float bandM, std::uint32_t seed, float cellM = 25.0f);
// The ring's height at a world point (0 inside the map).
float HillHeightM(glm::vec2 pointXZ, float halfSizeM, float bandM, std::uint32_t seed);

}  // namespace tv::content
