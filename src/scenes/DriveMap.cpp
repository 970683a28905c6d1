#include "scenes/DriveMap.h"

#include <cmath>
#include <memory>

#include "platform/engine/GameObject.h"
#include "platform/physics/Physics.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"
#include "platform/render/Renderer.h"

namespace tv::scenes {
namespace {

constexpr float kPi = 3.14159265f;

struct MapMaterials {
    std::shared_ptr<Material> grass = Lit("Grass", {0.30f, 0.48f, 0.24f, 1});
    std::shared_ptr<Material> road = Lit("Road", colors::kWhite);  // colours come from the road mesh
    std::shared_ptr<Material> asphalt = Lit("Asphalt", {0.20f, 0.20f, 0.22f, 1});
    std::shared_ptr<Material> concrete = Lit("Concrete", {0.62f, 0.62f, 0.60f, 1});
    std::shared_ptr<Material> ramp = Lit("Ramp", {0.95f, 0.62f, 0.10f, 1});
    std::shared_ptr<Material> paint = Lit("LinePaint", {0.92f, 0.92f, 0.88f, 1});

    static std::shared_ptr<Material> Lit(const char* name, Color c) {
        auto m = Material::Create(ShaderKind::Lit, name);
        m->SetColor("_Color", c);
        m->SetFloat("_Glossiness", 0.15f);
        return m;
    }
};

GameObject& Visual(Transform& parent, const char* name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                   glm::vec3 position, glm::quat rotation = {1, 0, 0, 0}) {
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

std::vector<glm::vec3> Oval(glm::vec3 centre, float radiusX, float radiusZ, int points) {
    std::vector<glm::vec3> line;
    for (int i = 0; i <= points; ++i) {
        float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(points);
        line.push_back(centre + glm::vec3(std::cos(a) * radiusX, 0.0f, std::sin(a) * radiusZ));
    }
    return line;
}

Pose At(glm::vec3 p, float yawDeg = 0.0f) { return {p, glm::angleAxis(glm::radians(yawDeg), glm::vec3(0, 1, 0))}; }

}  // namespace

DriveSceneAnchors BuildDriveMap() {
    MapMaterials m;
    GameObject& world = GameObject::Create("World");
    Transform& w = world.transform();

    // Sun high in the south-west; soft sky and distance fog from the renderer's environment.
    GameObject& sun = GameObject::Create("Sun");
    sun.transform().SetEulerAngles({50.0f, 35.0f, 0.0f});
    sun.AddComponent<Light>().intensity = 1.1f;
    Environment& env = Renderer::Get().environment();
    env.fogDensity = 0.0022f;

    // Ground: one big box, so wheels and falling cars always meet something.
    float size = kMapHalfSizeM * 2.0f;
    GameObject& ground = Visual(w, "Ground", BuildPlane(size, size, 8, 8, 8.0f), m.grass, {0, 0, 0});
    auto& groundShape = ground.AddComponent<BoxCollider>();
    groundShape.size = {size, 4.0f, size};
    groundShape.center = {0.0f, -2.0f, 0.0f};
    ground.SetLayer(LayerMask::NameToLayer("Terrain") >= 0 ? LayerMask::NameToLayer("Terrain") : 0);

    GameObject& roads = GameObject::Create("Roads", &w);
    RoadDef road;
    road.widthM = 10.0f;
    // The straight: a kilometre north from the spawn area.
    Visual(roads.transform(), "Straight", BuildRoadStrip({{0, 0.02f, -60}, {0, 0.02f, 1000}}, road), m.road, {0, 0, 0});
    // The loop west of the straight, joined to it at both ends.
    Visual(roads.transform(), "Loop", BuildRoadStrip(Oval({-260, 0.02f, 420}, 240, 420, 96), road), m.road, {0, 0, 0});
    Visual(roads.transform(), "LinkSouth", BuildRoadStrip({{-20, 0.021f, 0}, {-500, 0.021f, 420}}, road), m.road, {0, 0, 0});

    // The drift area: a wide paved pad east of the straight, with painted guide circles.
    GameObject& drift = GameObject::Create("DriftArea", &w);
    drift.transform().SetLocalPosition({260, 0, 220});
    Visual(drift.transform(), "Pad", BuildPlane(200, 200, 4, 4, 10.0f), m.asphalt, {0, 0.015f, 0});
    for (float r : {25.0f, 45.0f}) {
        RoadDef ring;
        ring.widthM = 0.4f;
        ring.lanes = 1;
        ring.kerbs = false;
        ring.edgeLines = false;
        ring.asphaltColor = {0.92f, 0.92f, 0.88f, 1};
        Visual(drift.transform(), r < 30 ? "RingInner" : "RingOuter", BuildRoadStrip(Oval({0, 0.03f, 0}, r, r, 64), ring),
               m.road, {0, 0, 0});
    }

    // Jumps beside the straight: a small kicker and a big launch ramp, each with a clear landing.
    GameObject& ramps = GameObject::Create("Ramps", &w);
    Ramp(ramps.transform(), "RampSmall", {6.0f, 10.0f, 1.6f}, m.ramp, {30, 0, 120}, 0.0f);
    Ramp(ramps.transform(), "RampBig", {9.0f, 16.0f, 3.6f}, m.ramp, {30, 0, 420}, 0.0f);

    // A 10° slope up to a plateau and down again.
    GameObject& slope = GameObject::Create("Slope", &w);
    slope.transform().SetLocalPosition({-60, 0, 150});
    const float rise = 40.0f * std::tan(glm::radians(10.0f));
    Ramp(slope.transform(), "SlopeUp", {14.0f, 40.0f, rise}, m.concrete, {0, 0, 0}, 0.0f);
    SolidBox(slope.transform(), "Plateau", {14.0f, rise, 20.0f}, m.concrete, {0, rise * 0.5f, 50});
    Ramp(slope.transform(), "SlopeDown", {14.0f, 40.0f, rise}, m.concrete, {0, 0, 100}, 180.0f);

    // Perimeter walls keep cars on the map.
    GameObject& walls = GameObject::Create("Walls", &w);
    const float half = kMapHalfSizeM - 5.0f;
    SolidBox(walls.transform(), "WallNorth", {size, 3.0f, 1.0f}, m.concrete, {0, 1.5f, half});
    SolidBox(walls.transform(), "WallSouth", {size, 3.0f, 1.0f}, m.concrete, {0, 1.5f, -half});
    SolidBox(walls.transform(), "WallEast", {1.0f, 3.0f, size}, m.concrete, {half, 1.5f, 0});
    SolidBox(walls.transform(), "WallWest", {1.0f, 3.0f, size}, m.concrete, {-half, 1.5f, 0});
    // Low barriers along the drift pad's west side, to slide along.
    SolidBox(drift.transform(), "Barrier", {1.0f, 1.0f, 120.0f}, m.concrete, {-100, 0.5f, 0});

    DriveSceneAnchors a;
    a.spawnPoints = {At({2.5f, 0.5f, 0}), At({-2.5f, 0.5f, 0}), At({2.5f, 0.5f, -20})};
    a.respawnPoints = {At({0, 0.5f, 0}), At({0, 0.5f, 500}), At({260, 0.5f, 220}), At({-500, 0.5f, 420}),
                       At({-260, 0.5f, 840}, 90.0f), At({-260, 0.5f, 0}, -90.0f)};
    a.boostPads = {At({0, 0.03f, 250}), At({0, 0.03f, 700}), At({-20, 0.03f, 420}, 180.0f)};
    a.teleportVolume = At({120, 2.0f, 600});
    a.teleportTargets = {At({0, 0.5f, 10}), At({260, 0.5f, 180})};
    a.respawnHeight = -20.0f;
    return a;
}

}  // namespace tv::scenes
