#pragma once
// The rim catalogue: rim designs built in code, each a shared mesh of unit radius turning about the X
// axis with its face towards -X (the outside of a left-hand wheel; right-hand wheels are turned half
// a revolution about Y). The lip's outer radius is 1 and the barrel runs from x = -0.42 to x = 0.38, so
// a rim scaled by the rim radius sits in a tyre from TyreMesh(). One material slot: the rim material,
// whose "_Color" the game tints (dark details are vertex colours and stay dark).
//
// Meshes are cached per engine (ContentCache), so every car and every wheel shares them; the Build*
// functions make a fresh copy each call.
#include <memory>
#include <string_view>

#include "platform/render/Color.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace tv::content {

struct RimDesign {
    std::string_view id;           // stable, for saved data and tools
    std::string_view displayName;  // for the rims editor
    bool offRoad = false;          // made for off-road tyres
    std::shared_ptr<Mesh> (*build)();
};

int RimDesignCount();
// Index clamped into the catalogue, so a stale saved index still mounts a rim.
const RimDesign& RimDesignAt(int index);
// The shared mesh of design `index` (clamped), built once per engine.
std::shared_ptr<Mesh> RimMesh(int index);
// A rim material: Lit, metallic, tinted by `color`.
std::shared_ptr<Material> CreateRimMaterial(const std::string& name, Color color);

std::shared_ptr<Mesh> BuildRimClassicFive();
std::shared_ptr<Mesh> BuildRimMultiSpoke();
std::shared_ptr<Mesh> BuildRimMesh();
std::shared_ptr<Mesh> BuildRimSplitFive();
std::shared_ptr<Mesh> BuildRimSteelie();
std::shared_ptr<Mesh> BuildRimTurbine();
std::shared_ptr<Mesh> BuildRimTriSpoke();
std::shared_ptr<Mesh> BuildRimDeepDish();
std::shared_ptr<Mesh> BuildRimYSpoke();
std::shared_ptr<Mesh> BuildRimAeroDisc();
std::shared_ptr<Mesh> BuildRimBeadlock();
std::shared_ptr<Mesh> BuildRimStar();

}  // namespace tv::content
