/*
 * Sets the map's landmarks into the world from their own placement file. AddLandmarks loads the
 * placements and BuildLandmarks calls one builder for each group that is present, all under one
 * root. The builders ask Land for the ground height, merge the fixed pieces into one
 * vertex-coloured mesh per group, and add simple colliders as separate child objects. Parts with a
 * component or material of their own, such as rotors, aircraft and the lighthouse beam, get their
 * own objects and cached meshes.
 */
#include "scenes/LandmarksSetup.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "content/ContentCache.h"
#include "content/LandmarkMeshes.h"
#include "content/StaticBatch.h"
#include "content/WorldHills.h"
#include "platform/engine/Log.h"
#include "platform/physics/Physics.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "world/Decorations.h"

namespace tv::scenes {
namespace {

using content::ContentCache;
using content::LandmarkPose;

constexpr float kRotorShownWithinM = 750.0f;  // beyond, a rotor is a few pixels of white

struct Materials {
    std::shared_ptr<Material> lit, glow, beam;
};

// The fixed cache keys let all the groups share the same three materials, so a change to one shows
// on every landmark that uses it.
Materials SharedMaterials() {
    ContentCache& cache = ContentCache::Get();
    Materials m;
    m.lit = cache.GetMaterial("Landmarks/Lit", [] {
        auto lit = Material::Create(ShaderKind::Lit, "Landmarks");
        lit->SetColor("_Color", colors::kWhite);  // colours from the vertices
        lit->SetFloat("_Glossiness", 0.2f);
        return lit;
    });
    m.glow = cache.GetMaterial("Landmarks/Glow", [] {
        auto glow = Material::Create(ShaderKind::Unlit, "LandmarkGlow");
        glow->SetColor("_Color", colors::kWhite);
        return glow;
    });
    m.beam = cache.GetMaterial("Landmarks/Beam", [] {
        auto beam = Material::Create(ShaderKind::Unlit, "LighthouseBeam");
        beam->SetColor("_Color", colors::kWhite);
        // Additive blending only brightens what lies behind, so the beam never hides the scenery;
        // both sides are drawn so that it shows from within as well.
        beam->blend = BlendMode::Additive;
        beam->doubleSided = true;
        return beam;
    });
    return m;
}

// The key must tell apart everything the build function depends on, as the aircraft do by adding
// their index; otherwise two different meshes would share one entry.
std::shared_ptr<Mesh> Cached(const std::string& key, const std::function<std::shared_ptr<Mesh>()>& build) {
    return ContentCache::Get().GetMesh("Landmarks/" + key, build);
}

// The turn applies first and the move second, so a piece turns about its own foot. With a yaw of
// 90, local (0, 0, 1) lands at the foot plus (1, 0, 0).
glm::mat4 Place(glm::vec3 at, float yawDeg) {
    return glm::rotate(glm::translate(glm::mat4(1.0f), at), glm::radians(yawDeg), glm::vec3(0, 1, 0));
}

// Must keep the same axis and sign as Place: the meshes are turned by that matrix and the
// colliders by this quaternion, and they would come apart otherwise.
glm::quat Yaw(float yawDeg) {
    return glm::angleAxis(glm::radians(yawDeg), glm::vec3(0, 1, 0));
}

MeshRenderer& Draw(GameObject& g, std::shared_ptr<Mesh> mesh, const std::shared_ptr<Material>& material,
                   bool shadows = true) {
    MeshRenderer& r = g.AddComponent<MeshRenderer>(std::move(mesh), material);
    r.castShadows = shadows;
    return r;
}

// A box a car hits, turned with its piece.
void Solid(Transform& parent, const char* name, glm::vec3 centre, glm::vec3 size, float yawDeg) {
    // The centre is the middle of the box in the parent's space, so callers lift the foot by half
    // the height.
    GameObject& g = GameObject::Create(name, &parent);
    g.transform().SetLocalPosition(centre);
    g.transform().SetLocalRotation(Yaw(yawDeg));
    g.AddComponent<BoxCollider>().size = size;
}

// Gives the height to stand things on, with the quay taking precedence over the natural ground. It
// keeps a reference to the placements, so they must outlive it.
class Land {
  public:
    Land(const content::LandmarkPlacements& p, const content::WorldLayout& layout)
        : p_(p), half_(layout.halfSizeM), seed_(layout.dressing.seed) {}

    // The second coordinate is the world's z, and the quay's edges count as on it.
    bool OnQuay(glm::vec2 q) const {
        return p_.hasHarbour() && q.x >= p_.quay.min.x && q.x <= p_.quay.max.x && q.y >= p_.quay.min.y &&
               q.y <= p_.quay.max.y;
    }
    // Where a thing standing at the point has its foot.
    float Height(glm::vec2 q) const {
        return OnQuay(q) ? p_.quayHeightM : content::LandHeightM(q, half_, seed_);
    }
    glm::vec3 Foot(const LandmarkPose& pose) const {
        return {pose.positionXZ.x, Height(pose.positionXZ), pose.positionXZ.y};
    }

  private:
    const content::LandmarkPlacements& p_;
    float half_;
    std::uint32_t seed_;
};

void BuildHarbour(Transform& root, const content::LandmarkPlacements& p, const Land& land,
                  const Materials& m) {
    GameObject& harbour = GameObject::Create("Harbour", &root);
    MeshBuilder b("harbour");
    content::AddQuaySlab(b, p.quay, p.quayHeightM);
    // The slab is built alone first so that the collider takes just its triangles. It then goes
    // back into the builder for the drawn mesh, and the edge added after it is not part of that
    // collider.
    std::shared_ptr<Mesh> slab = b.Build();
    MeshCollider& quay = GameObject::Create("Quay", &harbour.transform()).AddComponent<MeshCollider>();
    quay.vertices = slab->positions;
    quay.indices = slab->indices;
    b.AddMesh(*slab);
    content::AddQuayEdge(b, p.quay, p.quayHeightM);

    int variant = 0;
    for (const LandmarkPose& c : p.cranes) {
        const glm::vec3 foot = land.Foot(c);
        content::AddCrane(b, Place(foot, c.yawDeg), variant++);
        // The four legs, wherever the crane is turned.
        for (float x : {-0.5f, 0.5f})
            for (float z : {-0.5f, 0.5f}) {
                // The corner offset turns with the crane: at a yaw of 90 the corner (+x, +z) moves
                // to half the z span along x and minus half the x span along z.
                const glm::vec3 leg = foot + Yaw(c.yawDeg) * glm::vec3(x * content::kCraneLegSpanXM, 0,
                                                                       z * content::kCraneLegSpanZM);
                // Nine tenths of the crane's height, centred at 0.45 of it, makes the box start
                // exactly at the foot.
                Solid(harbour.transform(), "CraneLeg", leg + glm::vec3(0, content::kCraneHeightM * 0.45f, 0),
                      {content::kCraneLegM, content::kCraneHeightM * 0.9f, content::kCraneLegM}, c.yawDeg);
            }
    }
    // Counted up in file order, so each stack gets a different seed and the same file gives the
    // same seeds on every run.
    std::uint32_t seed = 1;
    for (const content::ContainerStack& s : p.containerStacks) {
        const glm::vec3 foot = land.Foot(s.pose);
        content::AddContainerStack(b, Place(foot, s.pose.yawDeg), s, seed++);
        const glm::vec3 size = content::ContainerStackSizeM(s);
        Solid(harbour.transform(), "Containers", foot + glm::vec3(0, size.y * 0.5f, 0), size, s.pose.yawDeg);
    }
    for (const content::Warehouse& w : p.warehouses) {
        const glm::vec3 foot = land.Foot(w.pose);
        content::AddWarehouse(b, Place(foot, w.pose.yawDeg), w.sizeM);
        Solid(harbour.transform(), "Warehouse", foot + glm::vec3(0, w.sizeM.y * 0.5f, 0), w.sizeM,
              w.pose.yawDeg);
    }
    // Bollards along the sea edge, leaving room for the cranes' bogies.
    if (p.hasHarbour()) {
        // Starts half a spacing in: on a quay from z 0 to 100 with a spacing of 20, the bollards
        // stand at 10, 30, 50, 70 and 90. The spacing must be above zero for the loop to advance.
        for (float z = p.quay.min.y + p.bollardSpacingM * 0.5f; z < p.quay.max.y; z += p.bollardSpacingM) {
            bool underCrane = false;
            // Only the distance along z counts. With a leg span of 10 m, a bollard less than 8 m
            // from a crane's middle is left out.
            for (const LandmarkPose& c : p.cranes)
                underCrane |= std::abs(c.positionXZ.y - z) < content::kCraneLegSpanZM * 0.5f + 3.0f;
            if (underCrane) continue;
            const glm::vec3 at{p.quay.max.x - 1.3f, p.quayHeightM, z};
            content::AddBollard(b, Place(at, 0.0f));
            Solid(harbour.transform(), "Bollard", at + glm::vec3(0, 0.35f, 0), {0.5f, 0.7f, 0.5f}, 0.0f);
        }
    }
    // The merged pieces are already placed by their feet, so the harbour object itself stays
    // unmoved.
    Draw(harbour, b.Build(), m.lit);
}

void BuildAirfield(Transform& root, const content::LandmarkPlacements& p, const Land& land,
                   const Materials& m) {
    GameObject& airfield = GameObject::Create("Airfield", &root);
    MeshBuilder b("airfield");
    for (const content::LandmarkRect& a : p.pavedAreas) content::AddPavedArea(b, a);
    if (p.hasRunway()) content::AddRunway(b, p.runwayFrom, p.runwayTo, p.runwayWidthM);
    for (const LandmarkPose& h : p.hangars) {
        const glm::vec3 foot = land.Foot(h);
        content::AddHangar(b, Place(foot, h.yawDeg));
        Solid(airfield.transform(), "Hangar", foot + glm::vec3(0, content::kHangarSizeM.y * 0.5f, 0),
              content::kHangarSizeM, h.yawDeg);
    }
    if (p.windsock) {
        const glm::vec3 foot = land.Foot(*p.windsock);
        content::AddWindsock(b, Place(foot, p.windsock->yawDeg));
        Solid(airfield.transform(), "Windsock", foot + glm::vec3(0, 4, 0), {0.3f, 8.0f, 0.3f}, 0.0f);
    }
    Draw(airfield, b.Build(), m.lit);

    // The controller has exactly two plane slots, so any other number leaves the airfield without
    // aircraft. The ground pieces are already drawn by then.
    if (p.planes.size() != 2) return;
    GameObject& aircraft = GameObject::Create("Aircraft", &airfield.transform());
    PlaneController& planes = aircraft.AddComponent<PlaneController>();
    for (int i = 0; i < 2; ++i) {
        const LandmarkPose& pose = p.planes[static_cast<std::size_t>(i)];
        GameObject& plane = GameObject::Create(i == 0 ? "plane1" : "plane2", &aircraft.transform());
        plane.transform().SetLocalPosition(land.Foot(pose));
        plane.transform().SetLocalRotation(Yaw(pose.yawDeg));
        Draw(plane, Cached("Aircraft" + std::to_string(i), [i] { return content::BuildAircraft(i); }), m.lit);
        BoxCollider& box = plane.AddComponent<BoxCollider>();
        // With its centre at 1.5 m, the box spans 0.3 to 2.7 m above the plane's foot.
        box.size = {3.0f, 2.4f, 8.4f};
        box.center = {0, 1.5f, 0.4f};
        (i == 0 ? planes.plane1 : planes.plane2) = Ref<GameObject>(&plane);
    }
    // Called last, once both slots are filled.
    planes.SetPlane();
}

// The caller must have checked that there is a lighthouse, since the optional is read here without
// a test.
void BuildLighthouse(Transform& root, const content::LandmarkPlacements& p, const Land& land,
                     const Materials& m) {
    GameObject& tower = GameObject::Create("Lighthouse", &root);
    // Sunk 0.3 m so that the base reaches into the ground.
    const glm::vec3 foot = land.Foot(*p.lighthouse) - glm::vec3(0, 0.3f, 0);
    tower.transform().SetLocalPosition(foot);
    tower.transform().SetLocalRotation(Yaw(p.lighthouse->yawDeg));
    MeshBuilder b("lighthouse");
    // Built around the origin, unlike the harbour pieces, because the tower's own transform places
    // and turns it, along with the house, lamp and beam below it.
    content::AddLighthouse(b, glm::mat4(1.0f), p.lampHeightM);
    Draw(tower, b.Build(), m.lit);
    CapsuleCollider& body = tower.AddComponent<CapsuleCollider>();
    // The rounded ends go below the ground and into the lamp room: straight sides where a car meets it.
    body.radius = content::kLighthouseBaseRadiusM;
    // With a lamp height of 20 and a radius of 3, the capsule is 26 long and centred at 10: it
    // runs from -3 to 23, with straight sides from 0 to 20.
    body.height = p.lampHeightM + 2.0f * body.radius;
    body.center = {0, p.lampHeightM * 0.5f, 0};
    Solid(tower.transform(), "KeepersHouse", {0, 1.8f, -8.5f}, {7.0f, 3.6f, 6.0f}, 0.0f);

    GameObject& lamp = GameObject::Create("LampRoom", &tower.transform());
    lamp.transform().SetLocalPosition({0, p.lampHeightM, 0});
    Draw(lamp, Cached("LighthouseLamp", content::BuildLighthouseLamp), m.glow, false);
    GameObject& beam = GameObject::Create("Beam", &lamp.transform());
    beam.AddComponent<Lighthouse>();
    Draw(beam, Cached("LighthouseBeam", [] { return content::BuildLighthouseBeam(); }), m.beam, false)
        .receiveShadows = false;
}

// The towers merge into one mesh, while each rotor stays an object of its own so that it can turn.
// All rotors share one mesh.
void BuildTurbines(Transform& root, const content::LandmarkPlacements& p, const Land& land,
                   const Materials& m) {
    GameObject& farm = GameObject::Create("WindTurbines", &root);
    auto& lod = farm.AddComponent<content::StaticBatchLod>();
    lod.cullM = kRotorShownWithinM;
    MeshBuilder towers("turbineTowers");
    const std::shared_ptr<Mesh> rotor = Cached("TurbineRotor", content::BuildTurbineRotor);
    for (const LandmarkPose& t : p.turbines) {
        // The foot where the slope is lowest round the base, so no side floats.
        float y = land.Height(t.positionXZ);
        // Samples four points 3 m from the middle: heights of 12 at the centre and 11.4, 12.5,
        // 12.1 and 11.9 around it give a foot at 11.4.
        for (glm::vec2 d : {glm::vec2(3, 0), glm::vec2(-3, 0), glm::vec2(0, 3), glm::vec2(0, -3)})
            y = std::min(y, land.Height(t.positionXZ + d));
        const glm::vec3 foot{t.positionXZ.x, y, t.positionXZ.y};
        content::AddTurbineTower(towers, Place(foot, t.yawDeg), p.hubHeightM);
        GameObject& post = GameObject::Create("Turbine", &farm.transform());
        post.transform().SetLocalPosition(foot);
        post.transform().SetLocalRotation(Yaw(t.yawDeg));
        CapsuleCollider& c = post.AddComponent<CapsuleCollider>();
        c.radius = content::kTurbineBaseRadiusM;
        c.height = p.hubHeightM + 2.0f * c.radius;
        c.center = {0, p.hubHeightM * 0.5f, 0};
        GameObject& blades = GameObject::Create("Rotor", &post.transform());
        // The rotor hangs under the turned post, so its forward offset and its z axis of rotation
        // follow the turbine's yaw.
        blades.transform().SetLocalPosition({0, p.hubHeightM, content::kTurbineHubForwardM});
        Draw(blades, rotor, m.lit);
        WindTurbine& turn = blades.AddComponent<WindTurbine>();
        turn.axis = {0, 0, 1};
        turn.minSpeed = p.turbineMinSpeedDeg;
        turn.maxSpeed = p.turbineMaxSpeedDeg;
        // Only the rotors are registered for hiding at a distance; the merged towers are not.
        lod.AddCell(&blades, nullptr);
    }
    if (!p.turbines.empty()) Draw(farm, towers.Build(), m.lit);
}

// Needs at least one spawn position, as the ship starts at the first. These are full positions in
// the air, so Land is not asked for a height.
void BuildZeppelin(Transform& root, const content::LandmarkPlacements& p, const Materials& m) {
    GameObject& ship = GameObject::Create("Zeppelin", &root);
    ship.transform().SetLocalPosition(p.zeppelinSpawns.front());
    Draw(ship, Cached("Zeppelin", content::BuildZeppelin), m.lit, false);
    ship.AddComponent<Zeeplin>().spawnPositions = p.zeppelinSpawns;
}

}  // namespace

// The tests here uphold what the builders rely on, such as a lighthouse being set and the
// zeppelin's list not being empty. The root is returned even when no group is present.
GameObject& BuildLandmarks(const content::LandmarkPlacements& p, const content::WorldLayout& layout) {
    GameObject& root = GameObject::Create("Landmarks");
    const Materials m = SharedMaterials();
    const Land land(p, layout);
    if (p.hasHarbour() || !p.cranes.empty() || !p.containerStacks.empty() || !p.warehouses.empty())
        BuildHarbour(root.transform(), p, land, m);
    if (p.hasRunway() || !p.hangars.empty() || !p.planes.empty()) BuildAirfield(root.transform(), p, land, m);
    if (p.lighthouse) BuildLighthouse(root.transform(), p, land, m);
    if (!p.turbines.empty()) BuildTurbines(root.transform(), p, land, m);
    if (!p.zeppelinSpawns.empty()) BuildZeppelin(root.transform(), p, m);
    return root;
}

// When loading fails, the error is logged and no landmark is built, but the rest of the scene can
// still go on.
void AddLandmarks(const content::MapData& map, const DriveSceneAnchors&) {
    const content::LandmarkLoadResult loaded = content::LoadLandmarksAsset(map.layout.halfSizeM);
    if (!loaded.ok()) {
        Log::Error("The landmarks cannot be built: {}", loaded.error);
        return;
    }
    BuildLandmarks(*loaded.placements, map.layout);
}

}  // namespace tv::scenes
