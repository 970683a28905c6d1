/*
 * Turns a plan of placed buildings, trees, rocks, props and barriers into scene objects, and adds
 * the ring of hills. DressWorld first collects what is drawn per map square in Areas, which Emit
 * turns into a few merged meshes with a near and, where needed, a far version for StaticBatchLod.
 * Colliders are built separately from the same plan, and cones become single objects because they
 * can be knocked about. The squares must be filled before Emit, which builds their meshes. Both
 * entry points return counts of what they created and get their layers from WorldLayer.
 */
#include "content/WorldDressing.h"

#include "content/DetailTextures.h"
#include "content/StaticBatch.h"

#include <cmath>
#include <map>
#include <string>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "content/WorldPieces.h"
#include "content/WorldShapes.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderLayers.h"

namespace tv::content {
namespace {

// The colour stays white because the pieces bring their own colours through the mesh builders.
std::shared_ptr<Material> LitMaterial(const char* name, float glossiness) {
    auto m = Material::Create(ShaderKind::Lit, name);
    m->SetColor("_Color", colors::kWhite);
    m->SetFloat("_Glossiness", glossiness);
    return m;
}

glm::quat Yaw(float deg) {
    return glm::angleAxis(glm::radians(deg), glm::vec3(0, 1, 0));
}

// The static geometry of one square of the map. Near, by material: what is solid (buildings, props,
// trees, rocks and whatever else is passed in, such as the roads) in one mesh. Far, in one lit mesh, with
// the windows as plain panes on the walls and without lamps, barriers, signs and small stones.
struct Area {
    MeshBuilder solid{"worldSolid"};
    MeshBuilder glass{"worldGlass"};
    MeshBuilder glow{"worldGlow"};
    world_shapes::MeshAppender props{"worldProps"};
    // The sinks refer to this object's own builders, so an Area must not be copied or moved once
    // made; Areas keeps it behind a unique_ptr.
    WorldSink sink{solid, glass, glow};
    MeshBuilder farSolid{"worldFarSolid"};
    world_shapes::MeshAppender farProps{"worldFarProps"};
    // Naming one builder three times puts windows and lights into the solid mesh, and is also the
    // sign by which the building code draws window bands instead of single panes.
    WorldSink farSink{farSolid, farSolid, farSolid};
};

class Areas {
  public:
    // Floor, not truncation, keeps the squares equal around the origin: with 100 m squares x = -30
    // belongs to -1, while truncation would make square 0 twice as wide.
    Area& At(glm::vec3 p) {
        return AtCell(
            {static_cast<int>(std::floor(p.x / kAreaCellM)), static_cast<int>(std::floor(p.z / kAreaCellM))});
    }
    // Makes the square on first use, so empty parts of the map create no objects. References stay
    // valid while more squares are added. DressWorld also passes cell numbers from SplitByCell,
    // which therefore have to count squares the way At does.
    Area& AtCell(glm::ivec2 cell) {
        std::pair<int, int> key{cell.x, cell.y};
        auto it = areas_.find(key);
        if (it == areas_.end()) it = areas_.emplace(key, std::make_unique<Area>()).first;
        return *it->second;
    }

    void Emit(GameObject& parent, const WorldMaterials& m, WorldDressingStats& stats) {
        auto& lod = parent.AddComponent<StaticBatchLod>();
        // Past this the fog leaves about a quarter of a square's colour even at High (1500 m): a draw each
        // for a few pixels of haze.
        lod.cullM = kDressingCullM;
        // The map is ordered by cell, so the objects come out in the same order whatever the order
        // of the plan.
        for (auto& [key, area] : areas_) {
            std::string name = "Area_" + std::to_string(key.first) + "_" + std::to_string(key.second);
            GameObject& root = GameObject::Create(name, &parent.transform());
            GameObject& near = GameObject::Create("Near", &root.transform());
            // One material, so one draw for everything solid in the square.
            if (area->solid.vertexCount() > 0) area->props.Append(*area->solid.Build(), {}, 0.0f, 1.0f);
            // Needs the solid builder already merged into props, as this call builds the final
            // mesh. Of the near meshes only this one casts shadows.
            Add(near, "Props", area->props, m.solid, true, stats.triangles, stats);
            Add(near, "Windows", area->glass, m.glass, false, stats.triangles, stats);
            Add(near, "Lights", area->glow, m.glow, false, stats.triangles, stats);
            // Stays null for a square with nothing worth seeing from afar, such as one holding
            // only lamps or small stones; the cell is then registered without a far version.
            GameObject* far = nullptr;
            if (area->farSolid.vertexCount() > 0)
                area->farProps.Append(*area->farSolid.Build(), {}, 0.0f, 1.0f);
            if (area->farProps.vertexCount() > 0) {
                far = &GameObject::Create("Far", &root.transform());
                // Far cells lie beyond every quality's shadow distance.
                Add(*far, "Props", area->farProps, m.solid, false, stats.farTriangles, stats);
            }
            lod.AddCell(&near, far);
        }
    }

  private:
    // A template because it serves both MeshBuilder and MeshAppender. An empty builder yields no
    // object and no draw. The caller picks the triangle counter, so near and far are counted apart
    // while renderers share one count.
    template <class Builder>
    static void Add(GameObject& root, const char* name, Builder& b, const std::shared_ptr<Material>& material,
                    bool shadows, std::size_t& triangles, WorldDressingStats& stats) {
        if (b.vertexCount() == 0) return;
        auto mesh = b.Build();
        GameObject& g = GameObject::Create(name, &root.transform());
        auto& r = g.AddComponent<MeshRenderer>(mesh, material);
        r.castShadows = shadows;
        ++stats.renderers;
        triangles += mesh->triangleCount();
    }

    std::map<std::pair<int, int>, std::unique_ptr<Area>> areas_;
};

// Cones share one mesh but stay separate objects with a body of their own, so they cannot be
// merged into the squares. ProjectedSizeCull gets each renderer with the cone's height.
void AddCones(Transform& parent, const std::vector<PlacedProp>& cones, const WorldMaterials& m,
              WorldDressingStats& stats) {
    if (cones.empty()) return;
    auto mesh = BuildTrafficCone();
    GameObject& group = GameObject::Create("Cones", &parent);
    auto& cull = group.AddComponent<ProjectedSizeCull>();
    for (const PlacedProp& c : cones) {
        GameObject& g = GameObject::Create("Cone", &group.transform());
        g.transform().SetLocalPosition(c.position);
        g.transform().SetLocalRotation(Yaw(c.yawDeg));
        cull.Add(g.AddComponent<MeshRenderer>(mesh, m.solid), kConeHeightM);
        auto& box = g.AddComponent<BoxCollider>();
        // The box is narrower than the base, 0.8 of its width, and is raised by half its height so
        // that it stands on the cone's origin.
        box.size = {kConeBaseM * 0.8f, kConeHeightM, kConeBaseM * 0.8f};
        box.center = {0, kConeHeightM * 0.5f, 0};
        auto& body = g.AddComponent<Rigidbody>();
        body.mass = kConeMassKg;
        body.drag = 0.2f;
        body.angularDrag = 0.5f;
        ++stats.renderers;
        ++stats.cones;
        stats.triangles += mesh->triangleCount();
    }
}

}  // namespace

WorldMaterials WorldMaterials::Create() {
    WorldMaterials m;
    m.solid = LitMaterial("WorldSolid", 0.12f);
    // Roads, pavements, walls and trees share it: each vertex picks its kind of detail.
    ApplyDetail(*m.solid, DetailKind::Auto);
    m.glass = LitMaterial("WorldGlass", 0.85f);
    m.glass->SetFloat("_Metallic", 0.3f);
    // Unlit, so lamps and lit windows keep their colour whatever light falls on them.
    m.glow = Material::Create(ShaderKind::Unlit, "WorldGlow");
    m.glow->SetColor("_Color", colors::kWhite);
    m.hills = LitMaterial("WorldHills", 0.0f);
    ApplyDetail(*m.hills, DetailKind::Grass, 1.0f, 6.0f);
    return m;
}

// Finds the layer of that name or claims a free one, so repeated calls give the same number.
// Returns -1 when none can be had, which callers must check before setting a layer.
int WorldLayer(std::string_view name) {
    int layer = LayerMask::NameToLayer(name);
    if (layer < 0) {
        const int preferred = name == kTerrainLayerName ? 8 : name == kTreeRockLayerName ? 9 : 10;
        // Searches upwards from the preferred number for a layer unnamed in both the physics and
        // the render tables, so one number can serve both. If 8 is taken, terrain gets 9 when
        // free, and trees and rocks then move on to 10. Layers below the preferred one are not
        // tried.
        for (int l = preferred; l < LayerNames::kCount && layer < 0; ++l) {
            if (LayerMask::LayerToName(l).empty() && RenderLayers::Get().LayerToName(l).empty()) layer = l;
        }
        if (layer < 0 || !LayerMask::SetLayerName(layer, name)) {
            Log::Error("No free layer for '{}'; it stays on the default layer.", name);
            return -1;
        }
    }
    if (RenderLayers::Get().NameToLayer(name) < 0) RenderLayers::Get().SetLayerName(layer, name);
    return layer;
}

// Positions in the plan are taken relative to parent, as the objects in between keep their default
// placement.
WorldDressingStats DressWorld(Transform& parent, const WorldDressing& plan, const WorldMaterials& m,
                              const DressingExtras& extras) {
    WorldDressingStats stats;
    const int treeRock = WorldLayer(kTreeRockLayerName);
    GameObject& root = GameObject::Create("Dressing", &parent);
    Transform& top = root.transform();

    Areas areas;
    for (const PlacedBuilding& b : plan.buildings) {
        // The position alone picks the square, so a building that crosses a border still belongs
        // wholly to one mesh.
        Area& a = areas.At(b.position);
        AddBuilding(a.sink, b);
        AddBuilding(a.farSink, b);
    }
    // Trees and rocks: a few shapes of each, scaled and turned, so hundreds cost little to build.
    constexpr std::uint32_t kVariants = 4;
    std::vector<std::shared_ptr<Mesh>> conifers[2], rounds[2], rocks[2];
    // Index 0 holds the near shapes and 1 the far ones. Both use the same seeds, so entry i is the
    // same tree or rock in two levels of detail.
    for (int far = 0; far < 2; ++far) {
        for (std::uint32_t i = 0; i < kVariants; ++i) {
            conifers[far].push_back(BuildTreeVariant(TreeKind::Conifer, 11 + i, far));
            rounds[far].push_back(BuildTreeVariant(TreeKind::Round, 23 + i, far));
            rocks[far].push_back(BuildRockVariant(37 + i, far));
        }
    }
    for (std::size_t i = 0; i < plan.trees.size(); ++i) {
        const PlacedTree& t = plan.trees[i];
        Area& a = areas.At(t.position);
        // Near and far take the same variant, place and height, so the tree does not change into
        // another when the square switches.
        for (int far = 0; far < 2; ++far) {
            const auto& kind = t.kind == TreeKind::Conifer ? conifers[far] : rounds[far];
            (far ? a.farProps : a.props).Append(*kind[i % kVariants], t.position, t.yawDeg, t.heightM);
        }
    }
    for (const PlacedRock& r : plan.rocks) {
        Area& a = areas.At(r.position);
        // The variant comes from the rock's seed, not its place in the list, so inserting a rock
        // leaves the others' shapes alone.
        a.props.Append(*rocks[0][r.seed % kVariants], r.position, r.yawDeg, r.sizeM);
        if (r.sizeM >= kFarRockMinM)
            a.farProps.Append(*rocks[1][r.seed % kVariants], r.position, r.yawDeg, r.sizeM);
    }
    // From here on props go only into the near builders. Lamps need the whole sink for their
    // light; barriers and signs need just the solid one.
    for (const PlacedProp& l : plan.lamps) AddStreetLamp(areas.At(l.position).sink, l);
    // A barrier belongs to the square of its starting end, even if it runs into the next.
    for (const PlacedBarrier& b : plan.barriers) AddCrashBarrier(areas.At(b.from).solid, b);
    for (const PlacedProp& s : plan.rampSigns) AddChevronSign(areas.At(s.position).solid, s, true);
    for (const PlacedProp& s : plan.curveSigns) AddChevronSign(areas.At(s.position).solid, s, false);
    // Whatever else is passed in goes to the squares its triangles lie in.
    for (int far = 0; far < 2; ++far) {
        const Mesh* extra = far ? extras.far : extras.near;
        if (!extra) continue;
        for (const MeshPiece& piece : SplitByCell(*extra, kAreaCellM)) {
            Area& a = areas.AtCell(piece.cell);
            (far ? a.farProps : a.props).Append(*piece.mesh, {}, 0.0f, 1.0f);
        }
    }
    // Comes after the last append, since geometry added to a square later would not reach its
    // mesh.
    areas.Emit(root, m, stats);

    // Colliders: one object per building and barrier, shared objects for the many thin ones.
    GameObject& solids = GameObject::Create("Colliders", &top);
    for (const PlacedBuilding& b : plan.buildings) {
        GameObject& g = GameObject::Create("Building", &solids.transform());
        g.transform().SetLocalPosition(b.position);
        g.transform().SetLocalRotation(Yaw(b.yawDeg));
        auto& box = g.AddComponent<BoxCollider>();
        box.size = b.sizeM;
        // The building's position is at its foot, so the box is raised by half its height. It
        // covers the body only, not the roof or canopy.
        box.center = {0, b.sizeM.y * 0.5f, 0};
        ++stats.staticColliders;
    }
    for (const PlacedBarrier& b : plan.barriers) {
        glm::vec3 d = b.to - b.from;
        float length = glm::length(glm::vec2(d.x, d.z));
        // Such a short piece has no reliable direction to turn the box to, so it gets no collider.
        if (length < 0.1f) continue;
        GameObject& g = GameObject::Create("Barrier", &solids.transform());
        g.transform().SetLocalPosition(b.from);
        // Turns the box's +Z along the barrier. For d = (3, 0, 4) the length is 5 and the yaw
        // atan2(3, 4), about 36.9 degrees, which takes +Z to (0.6, 0, 0.8). The box then runs from
        // 0 to 5 along it, level even if the ends differ in height.
        g.transform().SetLocalRotation(Yaw(glm::degrees(std::atan2(d.x, d.z))));
        auto& box = g.AddComponent<BoxCollider>();
        box.size = {0.4f, kBarrierHeightM + 0.1f, length};
        box.center = {0, box.size.y * 0.5f, length * 0.5f};
        ++stats.staticColliders;
    }
    GameObject& lamps = GameObject::Create("LampPosts", &solids.transform());
    for (const PlacedProp& l : plan.lamps) {
        auto& box = lamps.AddComponent<BoxCollider>();
        box.size = {0.3f, kLampHeightM, 0.3f};
        // The colliders share one object, so the lamp's place goes into the centre. That object
        // must stay at its default placement, or the posts shift away from the drawn lamps.
        box.center = l.position + glm::vec3(0, kLampHeightM * 0.5f, 0);
        ++stats.staticColliders;
    }
    GameObject& natural = GameObject::Create("TreeRockColliders", &solids.transform());
    if (treeRock >= 0) natural.SetLayer(treeRock);
    for (const PlacedTree& t : plan.trees) {
        if (!t.solid) continue;
        auto& trunk = natural.AddComponent<CapsuleCollider>();
        // A 10 m tree gets a radius of 0.35; below about 7.1 m the 0.25 minimum takes over. The
        // capsule covers the lowest 4 m whatever the tree's height.
        trunk.radius = std::max(0.25f, t.heightM * 0.035f);
        trunk.height = 4.0f;
        trunk.center = t.position + glm::vec3(0, 2.0f, 0);
        ++stats.staticColliders;
    }
    for (const PlacedRock& r : plan.rocks) {
        if (r.sizeM < 1.5f) continue;  // small stones are driven over
        auto& sphere = natural.AddComponent<SphereCollider>();
        // Smaller than the rock's nominal size: a 2 m rock gets a sphere of radius 0.76 centred
        // 0.1 m up, whose top is 0.86 m above its position.
        sphere.radius = r.sizeM * 0.38f;
        sphere.center = r.position + glm::vec3(0, r.sizeM * 0.05f, 0);
        ++stats.staticColliders;
    }

    AddCones(top, plan.cones, m, stats);
    return stats;
}

WorldDressingStats AddHillRing(Transform& parent, const WorldLayout& layout, std::uint32_t seed,
                               const WorldMaterials& m, const Mesh* alongside) {
    WorldDressingStats stats;
    const int terrain = WorldLayer(kTerrainLayerName);
    GameObject& root = GameObject::Create("Hills", &parent);
    // The strips as one surface in squares, so the part behind the camera or past the draw distance
    // costs nothing; larger squares than the dressing's, as the hills are only ever seen from afar.
    MeshBuilder ring("hills");
    for (HillPiece& strip : BuildHillRing(layout.halfSizeM, kHillBandM, seed)) {
        // Strips are modelled around their own positions, so each is moved into the ring's common
        // space before merging.
        ring.SetTransform(glm::translate(glm::mat4(1.0f), strip.position));
        ring.AddMesh(*strip.mesh);
    }
    std::vector<MeshPiece> chunks = SplitByCell(*ring.Build(), kHillChunkM);
    if (alongside) {
        // Each part goes with the hills just outside it.
        chunks = JoinByCell(chunks, SplitBy(*alongside, [](glm::vec3 c) {
                                // Scaling by 1.03 pushes the point outwards from the origin before
                                // the square is picked. With 500 m squares, x = 980 gives 1009 and
                                // so square 2 instead of 1, joining the hills beyond the edge.
                                // This relies on the map being centred on the origin.
                                return glm::ivec2(glm::floor(glm::vec2(c.x, c.z) * 1.03f / kHillChunkM));
                            }));
    }
    for (const PlacedPiece& p : AddPieces(root.transform(), "HillChunk", chunks, m.hills, false)) {
        // Without a free layer the chunk stays on its default one and is still drawn.
        if (terrain >= 0) p.object->SetLayer(terrain);
        ++stats.renderers;
        stats.triangles += p.object->GetComponent<MeshRenderer>()->mesh()->triangleCount();
    }
    return stats;
}

}  // namespace tv::content
