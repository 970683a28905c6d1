#include "scenes/DriveMap.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "content/DetailTextures.h"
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

    MapMaterials() {
        content::ApplyDetail(*grass, content::DetailKind::Grass, 1.0f, 6.0f);
        content::ApplyDetail(*road, content::DetailKind::Asphalt);
        content::ApplyDetail(*asphalt, content::DetailKind::Asphalt);
        content::ApplyDetail(*concrete, content::DetailKind::Concrete);
    }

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

constexpr Color kKerbStone{0.62f, 0.62f, 0.60f, 1};
constexpr Color kJunctionAsphalt{0.23f, 0.23f, 0.25f, 1};
constexpr Color kPaint{0.95f, 0.95f, 0.92f, 1};
constexpr float kTownPavementM = 3.0f;  // beyond the kerb
constexpr float kTownKerbM = 0.3f;
constexpr float kPavementTopM = 0.08f;  // above the road: raised, but not enough to catch a wheel
constexpr float kPaintLiftM = 0.012f;   // crossing paint over the asphalt
constexpr float kJunctionLiftM = 0.005f;

RoadDef RoadLook(const content::WorldRoad& r) {
    RoadDef d;
    d.widthM = r.widthM;
    d.lanes = 2 * r.lanesPerDirection;
    switch (r.kind) {
        case content::RoadKind::Town:
            // Grey kerb stones, the pavement beyond them.
            d.kerbColorA = d.kerbColorB = kKerbStone;
            d.kerbWidthM = kTownKerbM;
            d.kerbHeightM = 0.14f;
            d.kerbBlockM = 25.0f;
            break;
        case content::RoadKind::Ring:
        case content::RoadKind::Link:
            d.kerbs = false;  // open roads: edge lines and grass
            break;
        case content::RoadKind::Plain:
            break;
    }
    return d;
}

// A flat quad on the ground from four corners in (x, z), facing up.
void GroundQuad(MeshBuilder& b, glm::vec2 a, glm::vec2 c, glm::vec2 d, glm::vec2 e, float y, Color color) {
    const glm::vec3 p[4] = {{a.x, y, a.y}, {c.x, y, c.y}, {d.x, y, d.y}, {e.x, y, e.y}};
    std::uint32_t i[4];
    for (int k = 0; k < 4; ++k) i[k] = b.AddVertex(p[k], {0, 1, 0}, {p[k].x * 0.5f, p[k].z * 0.5f}, color);
    // Front where cross(b - a, c - a) points: up for corners clockwise in (x, z).
    if (glm::cross(p[1] - p[0], p[2] - p[0]).y >= 0.0f) {
        b.AddQuad(i[0], i[1], i[2], i[3]);
    } else {
        b.AddQuad(i[3], i[2], i[1], i[0]);
    }
}

// A rectangle along a direction: `along` from d0 to d1 from `origin`, across from o0 to o1 to its right.
void BandQuad(MeshBuilder& b, glm::vec2 origin, glm::vec2 along, float d0, float d1, float o0, float o1,
              float y, Color color) {
    const glm::vec2 right(along.y, -along.x);
    GroundQuad(b, origin + along * d0 + right * o0, origin + along * d1 + right * o0,
               origin + along * d1 + right * o1, origin + along * d0 + right * o1, y, color);
}

// Pavements on both sides of a straight town street, behind its kerbs.
void TownPavements(MeshBuilder& b, const content::WorldRoad& r) {
    const glm::vec3 s = r.centreLine.front(), e = r.centreLine.back();
    const glm::vec2 from(s.x, s.z), dir = glm::normalize(glm::vec2(e.x, e.z) - from);
    const float length = glm::distance(glm::vec2(e.x, e.z), from);
    const float inner = r.widthM * 0.5f + kTownKerbM, y = s.y + kPavementTopM;
    BandQuad(b, from, dir, 0.0f, length, inner, inner + kTownPavementM, y, kPavementColor);
    BandQuad(b, from, dir, 0.0f, length, -inner - kTownPavementM, -inner, y, kPavementColor);
}

// Where a road meets a crossing, and the way from the crossing into the road.
struct RoadEndAt {
    glm::vec2 point{0.0f}, out{0.0f, 1.0f};
    float y = 0.0f;
};
RoadEndAt EndOf(const content::WorldRoad& r, content::RoadEnd end) {
    const bool atStart = end == content::RoadEnd::Start;
    const glm::vec3 p = atStart ? r.centreLine.front() : r.centreLine.back();
    const glm::vec3 q = atStart ? r.centreLine[1] : r.centreLine[r.centreLine.size() - 2];
    return {{p.x, p.z}, glm::normalize(glm::vec2(q.x - p.x, q.z - p.z)), p.y};
}

// The paved junction, then its paint: a stop line across the lanes that arrive from each town street and
// link (the ring has right of way), a zebra crossing over each town street; at a town crossing the
// pavements go round its corners and along a side without a street.
void CrossingSurface(MeshBuilder& b, const content::WorldLayout& layout, const content::WorldCrossing& c) {
    const std::vector<glm::vec2> outline = content::CrossingOutline(layout, c);
    if (outline.size() < 3) return;
    const float y = c.position.y + kJunctionLiftM;
    for (std::size_t i = 1; i + 1 < outline.size(); ++i) {
        const glm::vec3 a{outline[0].x, y, outline[0].y}, p{outline[i].x, y, outline[i].y},
            q{outline[i + 1].x, y, outline[i + 1].y};
        const std::uint32_t ia = b.AddVertex(a, {0, 1, 0}, {a.x * 0.1f, a.z * 0.1f}, kJunctionAsphalt);
        const std::uint32_t ip = b.AddVertex(p, {0, 1, 0}, {p.x * 0.1f, p.z * 0.1f}, kJunctionAsphalt);
        const std::uint32_t iq = b.AddVertex(q, {0, 1, 0}, {q.x * 0.1f, q.z * 0.1f}, kJunctionAsphalt);
        b.AddTriangle(ia, iq, ip);  // the outline runs anticlockwise in (x, z): reversed faces up
    }
    bool town = false;
    const glm::vec2 centre(c.position.x, c.position.z);
    std::vector<glm::vec2> arms;
    for (const content::CrossingConnection& con : c.connections) {
        if (con.road < 0 || con.road >= static_cast<int>(layout.roads.size())) continue;
        const content::WorldRoad& r = layout.roads[static_cast<std::size_t>(con.road)];
        const RoadEndAt end = EndOf(r, con.end);
        arms.push_back(end.out);
        const float half = r.widthM * 0.5f, paintY = end.y + kPaintLiftM;
        const bool street = r.kind == content::RoadKind::Town;
        town = town || street;
        if (street) {
            for (float off = -half + 0.8f; off + 0.5f <= half - 0.6f; off += 1.0f)
                BandQuad(b, end.point, end.out, 0.5f, 3.5f, off, off + 0.5f, paintY, kPaint);
        }
        if (street || r.kind == content::RoadKind::Link) {
            // Arriving lanes lie right of the way in, that is left of `out`.
            const float at = street ? 4.0f : 0.8f;
            BandQuad(b, end.point, end.out, at, at + 0.5f, -half + 0.4f, -0.15f, paintY, kPaint);
        }
    }
    if (!town) return;
    // Pavement corners and the closed sides of a town crossing's square.
    float h = 0.0f;
    for (glm::vec2 p : outline) h = std::max({h, std::abs(p.x - centre.x), std::abs(p.y - centre.y)});
    const float in = h, out = h + kTownKerbM + kTownPavementM, y2 = c.position.y + kPavementTopM;
    for (glm::vec2 axis : {glm::vec2(1, 0), glm::vec2(0, 1), glm::vec2(-1, 0), glm::vec2(0, -1)}) {
        BandQuad(b, centre, axis, in, out, in, out, y2, kPavementColor);  // the corner to its right
        const bool open =
            std::any_of(arms.begin(), arms.end(), [&](glm::vec2 a) { return glm::dot(a, axis) > 0.9f; });
        if (!open) BandQuad(b, centre, axis, in, out, -in, in, y2, kPavementColor);
    }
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
    for (const content::WorldRoad& r : layout.roads) {
        const RoadDef road = RoadLook(r);
        RoadDef plain = road;
        plain.kerbs = false;
        const std::vector<glm::vec3> line = Subdivided(r.centreLine, kRoadStepM);
        nearRoads.AddMesh(*BuildRoadStrip(line, road));
        farRoads.AddMesh(*BuildRoadStrip(line, plain));
        if (r.kind == content::RoadKind::Town) {
            for (MeshBuilder* b : {&nearRoads, &farRoads}) TownPavements(*b, r);
        }
    }
    for (const content::WorldCrossing& c : layout.crossings) {
        for (MeshBuilder* b : {&nearRoads, &farRoads}) CrossingSurface(*b, layout, c);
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
