#include "scenes/DriveMap.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "content/MapData.h"
#include "content/RoadNetworkData.h"
#include "content/StaticBatch.h"
#include "content/WorldDressing.h"
#include "content/WorldLayout.h"
#include "content/WorldPieces.h"
#include "content/WorldPlan.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/physics/Physics.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/roads/RoadNetwork.h"
#include "platform/vehicle/VehicleController.h"
#include "scenes/MapEdge.h"
#include "scenes/SkySetup.h"

namespace tv::scenes {
namespace {

constexpr Color kPavementColor{0.58f, 0.57f, 0.55f, 1};

struct MapMaterials {
    std::shared_ptr<Material> grass = Lit("Grass", {0.34f, 0.52f, 0.25f, 1});
    std::shared_ptr<Material> road = Lit("Road", colors::kWhite);  // colours come from the road mesh
    std::shared_ptr<Material> asphalt = Lit("Asphalt", {0.24f, 0.24f, 0.26f, 1});
    std::shared_ptr<Material> concrete = Lit("Concrete", {0.66f, 0.66f, 0.63f, 1});
    std::shared_ptr<Material> ramp = RampMaterial();

    static std::shared_ptr<Material> Lit(const char* name, Color c) {
        auto m = Material::Create(ShaderKind::Lit, name);
        m->SetColor("_Color", c);
        m->SetFloat("_Glossiness", 0.15f);
        return m;
    }
    // Chevrons up the slope, three per ramp whatever its length.
    static std::shared_ptr<Material> RampMaterial() {
        auto m = Lit("Ramp", colors::kWhite);
        m->SetTexture("_MainTex", content::ChevronTexture());
        m->SetTextureScale("_MainTex", {1.0f, 3.0f});
        return m;
    }
};

GameObject& Visual(Transform& parent, const char* name, std::shared_ptr<Mesh> mesh,
                   std::shared_ptr<Material> material, glm::vec3 position,
                   glm::quat rotation = {1, 0, 0, 0}) {
    GameObject& g = GameObject::Create(name, &parent);
    g.transform().SetLocalPosition(position);
    g.transform().SetLocalRotation(rotation);
    g.AddComponent<MeshRenderer>(std::move(mesh), std::move(material));
    return g;
}

// A static box that is both seen and collided with.
GameObject& SolidBox(Transform& parent, const char* name, glm::vec3 size, std::shared_ptr<Material> material,
                     glm::vec3 position, glm::quat rotation = {1, 0, 0, 0}) {
    GameObject& g = Visual(parent, name, BuildBox(size), std::move(material), position, rotation);
    g.AddComponent<BoxCollider>().size = size;
    return g;
}

// A static shape collided with as its own triangles.
void MeshSolid(GameObject& g, const Mesh& mesh) {
    auto& c = g.AddComponent<MeshCollider>();
    c.vertices = mesh.positions;
    c.indices = mesh.indices;
}

GameObject& Ramp(Transform& parent, const char* name, const RampDef& def, std::shared_ptr<Material> material,
                 glm::vec3 position, float yawDeg) {
    auto mesh = BuildRamp(def);
    GameObject& g = Visual(parent, name, mesh, std::move(material), position,
                           glm::angleAxis(glm::radians(yawDeg), glm::vec3(0, 1, 0)));
    MeshSolid(g, *mesh);
    return g;
}

std::vector<glm::vec3> Circle(float radius, int points) {
    std::vector<glm::vec3> line;
    for (int i = 0; i <= points; ++i) {
        float a = 2.0f * glm::pi<float>() * static_cast<float>(i) / static_cast<float>(points);
        line.push_back({std::cos(a) * radius, 0.03f, std::sin(a) * radius});
    }
    return line;
}

// A road's asphalt is one quad per stretch of its centre line; points on the line at most this far apart
// keep each quad inside a square of the ground, so the squares cull it.
constexpr float kRoadStepM = 25.0f;

// The same line with points added on its straight stretches: the drawn road does not change.
std::vector<glm::vec3> Subdivided(const std::vector<glm::vec3>& line, float stepM) {
    std::vector<glm::vec3> out;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (i > 0) {
            const glm::vec3 a = line[i - 1], b = line[i];
            const int n = static_cast<int>(std::ceil(glm::length(b - a) / stepM));
            for (int k = 1; k < n; ++k)
                out.push_back(glm::mix(a, b, static_cast<float>(k) / static_cast<float>(n)));
        }
        out.push_back(line[i]);
    }
    return out;
}

Pose At(glm::vec3 p, float yawDeg = 0.0f) {
    return {p, glm::angleAxis(glm::radians(yawDeg), glm::vec3(0, 1, 0))};
}

// A torus standing upright in the local XY plane (axis along Z), centred at the origin.
void AddRing(MeshBuilder& b, float radius, float tube, glm::mat4 place) {
    std::vector<glm::vec2> circle;
    for (int i = 0; i < 8; ++i) {
        float a = glm::two_pi<float>() * static_cast<float>(i) / 8.0f;
        circle.push_back({radius + tube * std::cos(a), tube * std::sin(a)});
    }
    // The lathe turns about X; a quarter turn about Y stands the ring across Z.
    b.SetTransform(place * glm::rotate(glm::mat4(1.0f), glm::half_pi<float>(), glm::vec3(0, 1, 0)));
    b.AddLathe(circle, 48, 70.0f);
    b.ResetTransform();
}

// A flat disc in the local XY plane, seen from both sides through a double-sided material.
void AddDisc(MeshBuilder& b, float radius, glm::mat4 place) {
    b.SetTransform(place);
    std::uint32_t centre = b.AddVertex({0, 0, 0}, {0, 0, -1}, {0.5f, 0.5f});
    const int n = 40;
    for (int i = 0; i <= n; ++i) {
        float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(n);
        b.AddVertex({std::cos(a) * radius, std::sin(a) * radius, 0}, {0, 0, -1}, {0.5f, 0.5f});
        if (i > 0)
            b.AddTriangle(centre, centre + static_cast<std::uint32_t>(i + 1),
                          centre + static_cast<std::uint32_t>(i));
    }
    b.ResetTransform();
}

std::shared_ptr<Material> Glow(const char* name, Color c, BlendMode blend) {
    auto m = Material::Create(ShaderKind::Unlit, name);
    m->SetColor("_Color", c);
    m->blend = blend;
    m->doubleSided = true;
    return m;
}

// The teleporter's gate: two crossed glowing arches over a dark plinth, a glowing veil in each, a ring
// of light on the ground and a beam above, so the volume reads as a portal from the chase camera and
// from far off. No colliders: cars drive through it into the volume.
void TeleportGate(Transform& parent, const Pose& volume, glm::vec3 volumeSize) {
    const Color violet{0.78f, 0.36f, 1.0f, 1};
    GameObject& gate = GameObject::Create("TeleportGate", &parent);
    glm::vec3 foot = volume.position;
    foot.y = 0.0f;
    gate.transform().SetLocalPosition(foot);
    gate.transform().SetLocalRotation(volume.rotation);

    const float span = std::max(volumeSize.x, volumeSize.z) * 0.5f + 1.2f;  // arch radius
    const float drop = 1.2f;                                                // how far the ring sinks
    MeshBuilder arches("TeleportArches");
    MeshBuilder veils("TeleportVeils");
    for (float yaw : {0.0f, 90.0f}) {
        glm::mat4 place = glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3(0, span - drop, 0)),
                                      glm::radians(yaw), glm::vec3(0, 1, 0));
        AddRing(arches, span, 0.28f, place);
        AddDisc(veils, span - 0.2f, place);
    }
    Visual(gate.transform(), "Arches", arches.Build(), Glow("TeleportArch", violet, BlendMode::Opaque), {});
    Visual(gate.transform(), "Veil", veils.Build(),
           Glow("TeleportVeil", {0.22f, 0.07f, 0.36f, 1}, BlendMode::Additive), {})
        .GetComponent<MeshRenderer>()
        ->castShadows = false;

    auto plinth = MapMaterials::Lit("TeleportPlinth", {0.16f, 0.15f, 0.2f, 1});
    Visual(gate.transform(), "Plinth", BuildCylinder(span + 0.8f, 0.14f, 48), plinth, {0, 0.07f, 0});
    RoadDef ring;
    ring.widthM = 0.5f;
    ring.lanes = 1;
    ring.kerbs = false;
    ring.edgeLines = false;
    ring.asphaltColor = violet;
    auto floorRing = BuildRoadStrip(Circle(span + 0.3f, 64), ring);
    Visual(gate.transform(), "FloorRing", floorRing, Glow("TeleportFloor", colors::kWhite, BlendMode::Opaque),
           {0, 0.13f, 0});
    // A beam of light that shows over the trees from across the map.
    Visual(gate.transform(), "Beam", BuildCylinder(0.9f, 60.0f, 16),
           Glow("TeleportBeam", {0.3f, 0.1f, 0.45f, 1}, BlendMode::Additive), {0, 2 * span - drop + 30.0f, 0})
        .GetComponent<MeshRenderer>()
        ->castShadows = false;

    GameObject& glow = GameObject::Create("Glow", &gate.transform());
    glow.transform().SetLocalPosition({0, 2.0f, 0});
    Light& light = glow.AddComponent<Light>();
    light.type = LightType::Point;
    light.color = violet;
    light.intensity = 2.0f;
    light.rangeM = 14.0f;
}

// A paved pad with painted guide circles; its low west barrier is added with the map's edge.
Transform& Pad(Transform& w, const content::WorldPad& p, const MapMaterials& m) {
    GameObject& pad = GameObject::Create(p.name.c_str(), &w);
    pad.transform().SetLocalPosition(p.centre);
    Visual(pad.transform(), "Pad", BuildPlane(p.sizeM, p.sizeM, 4, 4, 10.0f), m.asphalt, {0, 0.015f, 0});
    for (const content::GuideRing& g : p.guideRings) {
        RoadDef ring;
        ring.widthM = 0.4f;
        ring.lanes = 1;
        ring.kerbs = false;
        ring.edgeLines = false;
        ring.asphaltColor = {0.92f, 0.92f, 0.88f, 1};
        Visual(pad.transform(), g.name.c_str(), BuildRoadStrip(Circle(g.radiusM, 64), ring), m.road,
               {0, 0, 0});
    }
    return pad.transform();
}

// A slope up to a plateau and down again.
void Slope(Transform& w, const content::WorldSlope& s, const MapMaterials& m) {
    GameObject& slope = GameObject::Create(s.name.c_str(), &w);
    slope.transform().SetLocalPosition(s.origin);
    const float rise = s.runM * std::tan(glm::radians(s.angleDeg));
    const RampDef shape{s.widthM, s.runM, rise};
    Ramp(slope.transform(), "SlopeUp", shape, m.concrete, {0, 0, 0}, 0.0f);
    SolidBox(slope.transform(), "Plateau", {s.widthM, rise, s.plateauLengthM}, m.concrete,
             {0, rise * 0.5f, s.runM + s.plateauLengthM * 0.5f});
    Ramp(slope.transform(), "SlopeDown", shape, m.concrete, {0, 0, s.runM * 2.0f + s.plateauLengthM}, 180.0f);
}

std::vector<Pose> Poses(const std::vector<content::MapPose>& from) {
    std::vector<Pose> out;
    for (const content::MapPose& p : from) out.push_back(At(p.position, p.yawDeg));
    return out;
}

Transform& BuildMap(const content::MapData& map) {
    const content::WorldLayout& layout = map.layout;
    MapMaterials m;
    GameObject& world = GameObject::Create("World");
    Transform& w = world.transform();
    SetUpSky();
    // Traffic follows what is drawn: the network is made from the same layout as the road meshes.
    GameObject::Create("RoadNetwork", &w)
        .AddComponent<roads::RoadNetwork>()
        .Build(content::MakeRoadNetworkData(layout));

    // Ground: one big box, so wheels and falling cars always meet something.
    float size = layout.halfSizeM * 2.0f;
    GameObject& ground = Visual(w, "Ground", BuildPlane(size, size, 8, 8, 8.0f), m.grass, {0, 0, 0});
    auto& groundShape = ground.AddComponent<BoxCollider>();
    groundShape.size = {size, 4.0f, size};
    groundShape.center = {0.0f, -2.0f, 0.0f};
    int terrain = content::WorldLayer(content::kTerrainLayerName);
    ground.SetLayer(terrain >= 0 ? terrain : 0);

    // Every road of the network is drawn along the centre line its lanes follow, in the dressing's squares
    // and draws (one material, colours in the vertices), so that what is behind the camera or past the
    // draw distance is dropped; far squares leave out the kerb blocks, most of a road's triangles and
    // under a pixel across there.
    MeshBuilder nearRoads("roads"), farRoads("roadsFar");
    RoadDef road;
    for (const content::WorldRoad& r : layout.roads) {
        road.widthM = r.widthM;
        road.lanes = 2 * r.lanesPerDirection;
        RoadDef plain = road;
        plain.kerbs = false;
        const std::vector<glm::vec3> line = Subdivided(r.centreLine, kRoadStepM);
        nearRoads.AddMesh(*BuildRoadStrip(line, road));
        farRoads.AddMesh(*BuildRoadStrip(line, plain));
    }
    // Pavements in front of the houses and the town block, their colour in the vertices.
    for (const content::MapPavement& p : map.pavements) {
        const std::shared_ptr<Mesh> slab = BuildPlane(p.widthM, p.lengthM, 1, 1, 2.0f);
        slab->colors.clear();  // the builder's colour instead
        for (MeshBuilder* b : {&nearRoads, &farRoads}) {
            b->SetColor(kPavementColor);
            b->SetTransform(glm::translate(glm::mat4(1.0f), p.position));
            b->AddMesh(*slab);
            b->ResetTransform();
        }
    }
    const std::shared_ptr<Mesh> nearRoadMesh = nearRoads.Build(), farRoadMesh = farRoads.Build();

    std::vector<Transform*> pads;
    for (const content::WorldPad& p : layout.pads) pads.push_back(&Pad(w, p, m));

    // Jumps beside the straight, each with a clear landing.
    GameObject& ramps = GameObject::Create("Ramps", &w);
    for (const content::WorldRamp& r : layout.ramps)
        Ramp(ramps.transform(), r.name.c_str(), r.shape, m.ramp, r.position, r.yawDeg);

    for (const content::WorldSlope& s : layout.slopes) Slope(w, s, m);

    const std::shared_ptr<Mesh> farEdge = BuildMapEdge(w, layout);
    // Low barriers along each pad's west side, to slide along.
    for (std::size_t i = 0; i < layout.pads.size(); ++i) {
        const content::WorldPad& p = layout.pads[i];
        if (p.westBarrierLengthM <= 0.0f) continue;
        SolidBox(*pads[i], "Barrier", {1.0f, 1.0f, p.westBarrierLengthM}, m.concrete,
                 {-p.sizeM * 0.5f, 0.5f, 0});
    }

    // Buildings, trees, rocks, lamps, barriers, cones and signs, then the hills beyond the walls.
    const content::WorldMaterials worldMaterials = content::WorldMaterials::Create();
    content::DressWorld(w, content::PlanWorldDressing(layout, layout.dressing.seed), worldMaterials,
                        {nearRoadMesh.get(), farRoadMesh.get()});
    content::AddHillRing(w, layout, layout.dressing.seed, worldMaterials, farEdge.get());
    return w;
}

}  // namespace

DriveSceneAnchors AnchorsOf(const content::MapData& map) {
    DriveSceneAnchors a;
    a.spawnPoints = Poses(map.spawnPoints);
    a.respawnPoints = Poses(map.respawnPoints);
    a.boostPads = Poses(map.boostPads);
    a.teleportVolume = At(map.teleporter.volume.position, map.teleporter.volume.yawDeg);
    a.teleportVolumeSize = map.teleporter.sizeM;
    a.teleportTargets = Poses(map.teleporter.targets);
    a.respawnHeight = map.respawnHeightM;
    return a;
}

std::optional<DriveSceneAnchors> BuildDriveMap(std::string* error, content::MapData* mapOut) {
    content::MapDataResult loaded = content::LoadMapAsset(content::kDriveMapAsset);
    if (!loaded.ok()) {
        Log::Error("The map cannot be built: {}", loaded.error);
        if (error) *error = loaded.error;
        return std::nullopt;
    }
    Transform& world = BuildMap(loaded.map);
    DriveSceneAnchors a = AnchorsOf(loaded.map);
    TeleportGate(world, a.teleportVolume, a.teleportVolumeSize);
    if (mapOut) *mapOut = std::move(loaded.map);
    return a;
}

}  // namespace tv::scenes
