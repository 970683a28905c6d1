#include "scenes/DriveMap.h"

#include <cmath>
#include <memory>

#include <glm/gtc/constants.hpp>

#include "content/WorldDressing.h"
#include "content/WorldLayout.h"
#include "content/WorldPieces.h"
#include "content/WorldPlan.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Physics.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"
#include "platform/render/Renderer.h"

namespace tv::scenes {
namespace {

// Fixed, so every run and every test sees the same trees in the same places.
constexpr std::uint32_t kDressingSeed = 0x7a11u;

struct MapMaterials {
    std::shared_ptr<Material> grass = Lit("Grass", {0.34f, 0.52f, 0.25f, 1});
    std::shared_ptr<Material> road = Lit("Road", colors::kWhite);  // colours come from the road mesh
    std::shared_ptr<Material> asphalt = Lit("Asphalt", {0.24f, 0.24f, 0.26f, 1});
    std::shared_ptr<Material> concrete = Lit("Concrete", {0.66f, 0.66f, 0.63f, 1});
    std::shared_ptr<Material> pavement = Lit("Pavement", {0.58f, 0.57f, 0.55f, 1});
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

Pose At(glm::vec3 p, float yawDeg = 0.0f) {
    return {p, glm::angleAxis(glm::radians(yawDeg), glm::vec3(0, 1, 0))};
}

void SetUpSky() {
    // Sun high in the south-west, low enough for long soft shadows; haze that lets the hills show.
    GameObject& sun = GameObject::Create("Sun");
    sun.transform().SetEulerAngles({42.0f, 35.0f, 0.0f});
    sun.AddComponent<Light>().intensity = 1.15f;
    Environment& env = Renderer::Get().environment();
    env.fogDensity = 0.0014f;
    env.fogStartM = 60.0f;
    env.fogColor = {0.74f, 0.82f, 0.91f, 1};
    env.skyHorizonColor = {0.72f, 0.83f, 0.95f, 1};
}

}  // namespace

DriveSceneAnchors BuildDriveMap() {
    using namespace content::drive_map;
    const content::WorldLayout layout = content::DriveMapLayout();
    MapMaterials m;
    GameObject& world = GameObject::Create("World");
    Transform& w = world.transform();
    SetUpSky();

    // Ground: one big box, so wheels and falling cars always meet something.
    float size = layout.halfSizeM * 2.0f;
    GameObject& ground = Visual(w, "Ground", BuildPlane(size, size, 8, 8, 8.0f), m.grass, {0, 0, 0});
    auto& groundShape = ground.AddComponent<BoxCollider>();
    groundShape.size = {size, 4.0f, size};
    groundShape.center = {0.0f, -2.0f, 0.0f};
    int terrain = content::WorldLayer(content::kTerrainLayerName);
    ground.SetLayer(terrain >= 0 ? terrain : 0);

    GameObject& roads = GameObject::Create("Roads", &w);
    RoadDef road;
    for (const content::WorldRoad& r : layout.roads) {
        road.widthM = r.widthM;
        Visual(roads.transform(), r.name.c_str(), BuildRoadStrip(r.centreLine, road), m.road, {0, 0, 0});
    }
    // Pavements in front of the houses and the town block.
    for (float side : {-1.0f, 1.0f}) {
        for (glm::vec2 span : {glm::vec2(-195.0f, 100.0f), glm::vec2(525.0f, kStraightEndZ)}) {
            float length = span.y - span.x;
            Visual(roads.transform(), "Pavement", BuildPlane(7.0f, length, 1, 1, 2.0f), m.pavement,
                   {side * 9.0f, 0.016f, (span.x + span.y) * 0.5f});
        }
    }

    // The drift area: a wide paved pad east of the straight, with painted guide circles.
    GameObject& drift = GameObject::Create("DriftArea", &w);
    drift.transform().SetLocalPosition(kDriftPadCentre);
    Visual(drift.transform(), "Pad", BuildPlane(kDriftPadSizeM, kDriftPadSizeM, 4, 4, 10.0f), m.asphalt,
           {0, 0.015f, 0});
    for (float r : {25.0f, 45.0f}) {
        RoadDef ring;
        ring.widthM = 0.4f;
        ring.lanes = 1;
        ring.kerbs = false;
        ring.edgeLines = false;
        ring.asphaltColor = {0.92f, 0.92f, 0.88f, 1};
        Visual(drift.transform(), r < 30 ? "RingInner" : "RingOuter", BuildRoadStrip(Circle(r, 64), ring),
               m.road, {0, 0, 0});
    }

    // Jumps beside the straight: a small kicker and a big launch ramp, each with a clear landing.
    GameObject& ramps = GameObject::Create("Ramps", &w);
    for (const content::WorldRamp& r : layout.ramps)
        Ramp(ramps.transform(), r.name.c_str(), r.shape, m.ramp, r.position, r.yawDeg);

    // A 10° slope up to a plateau and down again.
    GameObject& slope = GameObject::Create("Slope", &w);
    slope.transform().SetLocalPosition(kSlopeOrigin);
    const float rise = kSlopeRunM * std::tan(glm::radians(10.0f));
    const RampDef slopeShape{kSlopeWidthM, kSlopeRunM, rise};
    Ramp(slope.transform(), "SlopeUp", slopeShape, m.concrete, {0, 0, 0}, 0.0f);
    SolidBox(slope.transform(), "Plateau", {kSlopeWidthM, rise, kPlateauLengthM}, m.concrete,
             {0, rise * 0.5f, kSlopeRunM + kPlateauLengthM * 0.5f});
    Ramp(slope.transform(), "SlopeDown", slopeShape, m.concrete, {0, 0, kSlopeRunM * 2.0f + kPlateauLengthM},
         180.0f);

    // Perimeter walls keep cars on the map.
    GameObject& walls = GameObject::Create("Walls", &w);
    const float half = layout.wallLineM();
    SolidBox(walls.transform(), "WallNorth", {size, 3.0f, 1.0f}, m.concrete, {0, 1.5f, half});
    SolidBox(walls.transform(), "WallSouth", {size, 3.0f, 1.0f}, m.concrete, {0, 1.5f, -half});
    SolidBox(walls.transform(), "WallEast", {1.0f, 3.0f, size}, m.concrete, {half, 1.5f, 0});
    SolidBox(walls.transform(), "WallWest", {1.0f, 3.0f, size}, m.concrete, {-half, 1.5f, 0});
    // Low barriers along the drift pad's west side, to slide along.
    SolidBox(drift.transform(), "Barrier", {1.0f, 1.0f, 120.0f}, m.concrete,
             {-kDriftPadSizeM * 0.5f, 0.5f, 0});

    // Buildings, trees, rocks, lamps, barriers, cones and signs, then the hills beyond the walls.
    const content::WorldMaterials worldMaterials = content::WorldMaterials::Create();
    content::DressWorld(w, content::PlanWorldDressing(layout, kDressingSeed), worldMaterials);
    content::AddHillRing(w, layout, kDressingSeed, worldMaterials);

    const float loopTop = kLoopCentre.z + kLoopRadiiM.y, loopBottom = kLoopCentre.z - kLoopRadiiM.y;
    const float loopEast = kLoopCentre.x + kLoopRadiiM.x, loopWest = kLoopCentre.x - kLoopRadiiM.x;
    DriveSceneAnchors a;
    a.spawnPoints = {At({2.5f, 0.5f, 0}), At({-2.5f, 0.5f, 0}), At({2.5f, 0.5f, -20})};
    a.respawnPoints = {At({0, 0.5f, 0}),
                       At({0, 0.5f, 500}),
                       At(kDriftPadCentre + glm::vec3(0, 0.5f, 0)),
                       At({loopWest, 0.5f, kLoopCentre.z}),
                       At({kLoopCentre.x, 0.5f, loopTop}, 90.0f),
                       At({kLoopCentre.x, 0.5f, loopBottom}, -90.0f)};
    a.boostPads = {At({0, 0.03f, 250}), At({0, 0.03f, 700}), At({loopEast, 0.03f, kLoopCentre.z}, 180.0f)};
    a.teleportVolume = At({120, 2.0f, 600});
    a.teleportTargets = {At({0, 0.5f, 10}), At(kDriftPadCentre + glm::vec3(0, 0.5f, -40))};
    a.respawnHeight = -20.0f;
    return a;
}

}  // namespace tv::scenes
