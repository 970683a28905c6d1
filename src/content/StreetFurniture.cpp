/*
 * Plans where pieces stand along the streets, builds them as physics objects, and runs the
 * components that keep them still, switch them by distance and show a crate bursting.
 * PlanStreetFurniture only returns kinds, foot positions and yaws, the same values BuildFurniture
 * takes, so planning touches no scene. BuildFurniture lifts the foot by half the piece's height,
 * because mesh and collider are centred on the object. Switching a piece on restarts RestingProp,
 * which then needs two physics steps to bring it to rest.
 */
#include "content/StreetFurniture.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "content/ContentCache.h"
#include "content/WorldShapes.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

namespace tv::content {
namespace {

using world_shapes::AddFrustum;
using world_shapes::Hash01;

constexpr float kRoadAboveGroundM = 0.02f;  // road strips lie this far above the ground they cover

const Color kWood{0.56f, 0.37f, 0.21f, 1}, kWoodDark{0.44f, 0.28f, 0.15f, 1};
const Color kCrateWood{0.74f, 0.56f, 0.33f, 1}, kCrateFrame{0.52f, 0.36f, 0.19f, 1};
const Color kConcrete{0.55f, 0.55f, 0.53f, 1}, kIron{0.16f, 0.17f, 0.18f, 1};
const Color kBinGreen{0.17f, 0.40f, 0.24f, 1}, kBinLid{0.12f, 0.28f, 0.17f, 1};

// Each piece's box shape, centred on its object so that the body's centre of mass is the object's own
// origin: a resting piece then reads back from the physics exactly where it was put.
glm::vec3 ShapeSize(FurnitureKind kind) {
    // The collider, the lowering of the meshes and the lift in BuildFurniture all read these
    // sizes. The bench and bin meshes have their own typed numbers, so a change here must be
    // matched there.
    switch (kind) {
        case FurnitureKind::Bench:
            return {1.8f, 0.86f, 0.56f};
        case FurnitureKind::Bin:
            return {0.52f, 0.96f, 0.52f};
        case FurnitureKind::Crate:
            return glm::vec3(kCrateSizeM);
    }
    return glm::vec3(1.0f);
}

float Mass(FurnitureKind kind) {
    switch (kind) {
        case FurnitureKind::Bench:
            return kBenchMassKg;
        case FurnitureKind::Bin:
            return kBinMassKg;
        case FurnitureKind::Crate:
            return kCrateMassKg;
    }
    return 10.0f;
}

// Meshes are built with their foot at y = 0 and then lowered by half the shape's height.
std::shared_ptr<Mesh> BuildBenchMesh() {
    MeshBuilder b("streetBench");
    b.SetTransform(
        glm::translate(glm::mat4(1.0f), glm::vec3(0, -ShapeSize(FurnitureKind::Bench).y * 0.5f, 0)));
    b.SetColor(kConcrete);
    // The legs end at 0.22 + 0.22 = 0.44 m, just where the seat slats begin (0.465 - 0.025), and
    // the iron uprights start at 0.43 m, a little inside the concrete.
    for (float x : {-0.74f, 0.74f}) b.AddBox({x, 0.22f, 0.0f}, {0.14f, 0.44f, 0.52f});
    b.SetColor(kIron);
    for (float x : {-0.74f, 0.74f}) b.AddBox({x, 0.64f, -0.22f}, {0.07f, 0.42f, 0.06f});
    const float seatZ[3] = {0.17f, 0.03f, -0.11f};
    for (int i = 0; i < 3; ++i) {
        b.SetColor(i % 2 ? kWoodDark : kWood);
        b.AddBox({0, 0.465f, seatZ[i]}, {1.8f, 0.05f, 0.12f});
    }
    for (int i = 0; i < 2; ++i) {
        b.SetColor(i % 2 ? kWood : kWoodDark);
        b.AddBox({0, 0.63f + 0.16f * static_cast<float>(i), -0.255f}, {1.8f, 0.1f, 0.04f});
    }
    return b.Build();
}

std::shared_ptr<Mesh> BuildBinMesh() {
    MeshBuilder b("streetBin");
    b.SetTransform(glm::translate(glm::mat4(1.0f), glm::vec3(0, -ShapeSize(FurnitureKind::Bin).y * 0.5f, 0)));
    b.SetColor(kBinGreen);
    AddFrustum(b, {0, 0, 0}, 0.22f, 0.25f, 0.84f, 10);
    b.SetColor(kIron);
    AddFrustum(b, {0, 0.84f, 0}, 0.26f, 0.26f, 0.05f, 10);
    b.SetColor(kBinLid);
    AddFrustum(b, {0, 0.89f, 0}, 0.24f, 0.1f, 0.07f, 10);
    return b.Build();
}

// Builds with the foot at y = 0 and relies on the caller's transform to centre it. The inner box
// is 0.04 m smaller than the crate, so its faces lie 0.02 m behind the frame's and do not flicker
// against them. Bars are inset by half their thickness: a post centred at 0.45 - 0.04 = 0.41 m
// ends flush with the crate's side.
void AddCrateBody(MeshBuilder& b) {
    const float s = kCrateSizeM, h = s * 0.5f, bar = 0.08f;
    b.SetColor(kCrateWood);
    b.AddBox({0, h, 0}, glm::vec3(s - 0.04f));
    b.SetColor(kCrateFrame);
    for (float x : {-h + bar * 0.5f, h - bar * 0.5f}) {
        for (float z : {-h + bar * 0.5f, h - bar * 0.5f}) b.AddBox({x, h, z}, {bar, s, bar});
    }
    for (float y : {bar * 0.5f, s - bar * 0.5f}) {
        for (float z : {-h + bar * 0.5f, h - bar * 0.5f}) b.AddBox({0, y, z}, {s, bar, bar});
        for (float x : {-h + bar * 0.5f, h - bar * 0.5f}) b.AddBox({x, y, 0}, {bar, bar, s});
    }
}

std::shared_ptr<Mesh> BuildCrateMesh() {
    MeshBuilder b("streetCrate");
    b.SetTransform(glm::translate(glm::mat4(1.0f), glm::vec3(0, -kCrateSizeM * 0.5f, 0)));
    AddCrateBody(b);
    return b.Build();
}

std::shared_ptr<Mesh> BuildSplintersMesh() {
    MeshBuilder b("crateSplinters");
    // The hash gets only the piece's index and a channel number, so the scatter does not vary from
    // burst to burst. Nothing is lowered here: the pieces lie around the origin, which is the
    // crate's centre.
    for (std::uint32_t i = 0; i < 10; ++i) {
        const glm::vec3 at{Hash01(i, 1) - 0.5f, Hash01(i, 2) - 0.5f, Hash01(i, 3) - 0.5f};
        const float yaw = Hash01(i, 4) * 360.0f, tilt = Hash01(i, 5) * 70.0f;
        glm::mat4 m = world_shapes::Placement(at * 0.8f, yaw);
        m = glm::rotate(m, glm::radians(tilt), glm::vec3(1, 0, 0));
        b.SetTransform(m);
        b.SetColor(i % 3 ? kCrateWood : kCrateFrame);
        b.AddBox({0, 0, 0}, {0.34f * (0.6f + Hash01(i, 6)), 0.05f, 0.1f});
    }
    return b.Build();
}

std::shared_ptr<Mesh> FurnitureMesh(FurnitureKind kind) {
    switch (kind) {
        case FurnitureKind::Bench:
            return ContentCache::Get().GetMesh("furniture.bench", BuildBenchMesh);
        case FurnitureKind::Bin:
            return ContentCache::Get().GetMesh("furniture.bin", BuildBinMesh);
        case FurnitureKind::Crate:
            return ContentCache::Get().GetMesh("furniture.crate", BuildCrateMesh);
    }
    return nullptr;
}

std::shared_ptr<Material> FurnitureMaterial() {
    return ContentCache::Get().GetMaterial("furniture.solid", [] {
        auto m = Material::Create(ShaderKind::Lit, "StreetFurniture");
        m->SetColor("_Color", colors::kWhite);
        m->SetFloat("_Glossiness", 0.12f);
        return m;
    });
}

const char* Name(FurnitureKind kind) {
    switch (kind) {
        case FurnitureKind::Bench:
            return "Bench";
        case FurnitureKind::Bin:
            return "Bin";
        case FurnitureKind::Crate:
            return "Crate";
    }
    return "Furniture";
}

// The splinters, inactive under the crate until the breakable shows them.
void AddBurstEffect(GameObject& crate) {
    GameObject& fx = GameObject::Create("BurstFX", &crate.transform());
    // Switched off before BurstFx is added, because its OnEnable detaches the object from the
    // crate and starts its clock, which must wait for the burst.
    fx.SetActive(false);
    auto mesh = ContentCache::Get().GetMesh("furniture.splinters", BuildSplintersMesh);
    fx.AddComponent<MeshRenderer>(mesh, FurnitureMaterial()).castShadows = false;
    fx.AddComponent<BurstFx>();
}

// A point and the direction of travel at a distance along a polyline.
struct Along {
    glm::vec3 point{0.0f};
    glm::vec3 tangent{0.0f, 0.0f, 1.0f};
};

float Length(const std::vector<glm::vec3>& line) {
    float total = 0.0f;
    for (std::size_t i = 1; i < line.size(); ++i) total += glm::distance(line[i - 1], line[i]);
    return total;
}

// Walks the line, taking the length of each passed segment off s. With segments of 30 and 50 m, s
// = 40 leaves 10 on the second, a fifth of the way along it. On the last segment the clamp holds a
// too large s at the end point.
Along At(const std::vector<glm::vec3>& line, float s) {
    for (std::size_t i = 1; i < line.size(); ++i) {
        const float seg = glm::distance(line[i - 1], line[i]);
        if (seg <= 1e-4f) continue;
        if (s <= seg || i + 1 == line.size()) {
            const float f = std::clamp(s / seg, 0.0f, 1.0f);
            return {glm::mix(line[i - 1], line[i], f), (line[i] - line[i - 1]) / seg};
        }
        s -= seg;
    }
    return {line.empty() ? glm::vec3(0.0f) : line.front(), {0, 0, 1}};
}

bool Inside(const FurnitureArea& area, glm::vec3 p) {
    return p.x >= area.min.x && p.x <= area.max.x && p.z >= area.min.y && p.z <= area.max.y;
}

// Yaw (degrees about +Y) that turns local +Z to face along dir.
float YawFacing(glm::vec3 dir) {
    // A turn by t about +Y takes (0, 0, 1) to (sin t, 0, cos t), so x is the first argument: +X
    // gives 90 degrees.
    return glm::degrees(std::atan2(dir.x, dir.z));
}

class Planner {
  public:
    explicit Planner(const MapData& map) : layout_(map.layout) {
        for (const WorldRoad& r : layout_.roads) widestRoadM_ = std::max(widestRoadM_, r.widthM);
    }

    // A piece with its footprint's reach; kept only where it stands clear of every road, zone and crossing.
    void Add(FurnitureKind kind, glm::vec3 foot, float yawDeg, float reachM) {
        const glm::vec2 xz{foot.x, foot.z};
        if (RoadDistance(layout_, xz) < reachM + 0.3f || KeepOutDistance(layout_, xz) < reachM + 0.3f) return;
        // With a widest road of 12 m, a bench needs 6 + 10 + 0.9 = 16.9 m from each crossing.
        // Using the widest road everywhere errs towards leaving pieces out where narrower roads
        // meet.
        for (const WorldCrossing& c : layout_.crossings) {
            if (glm::distance(xz, glm::vec2(c.position.x, c.position.z)) <
                widestRoadM_ * 0.5f + kFurnitureCrossingClearM + reachM)
                return;
        }
        out.push_back({kind, foot, yawDeg});
    }

    std::vector<PlacedFurniture> out;

  private:
    const WorldLayout& layout_;
    float widestRoadM_ = 0.0f;
};

}  // namespace

float FurnitureHeightM(FurnitureKind kind) {
    return ShapeSize(kind).y;
}

std::vector<PlacedFurniture> PlanStreetFurniture(const MapData& map, const FurnitureArea& area) {
    Planner plan(map);
    // Counts groups across all the streets used, not per street, and advances even where Add
    // refuses a piece, so the sides and the crate stacks depend on the order of the roads.
    int segment = 0;
    for (const WorldRoad& road : map.layout.roads) {
        if (road.sideObject || road.centreLine.size() < 2) continue;
        if (!std::all_of(road.centreLine.begin(), road.centreLine.end(),
                         [&](glm::vec3 p) { return Inside(area, p); }))
            continue;
        const float length = Length(road.centreLine);
        // A 400 m street gives round(2.67) = 3 groups at 66.7, 200 and 333.3 m, the middle of each
        // equal share. A street too short for one spacing still gets a group at its middle.
        const int groups = std::max(1, static_cast<int>(std::lround(length / kFurnitureGroupSpacingM)));
        for (int g = 0; g < groups; ++g, ++segment) {
            Along a =
                At(road.centreLine, (static_cast<float>(g) + 0.5f) * length / static_cast<float>(groups));
            a.point.y = std::max(0.0f, a.point.y - kRoadAboveGroundM);  // the ground, not the road's top
            const glm::vec3 right{a.tangent.z, 0.0f, -a.tangent.x};
            const float side = segment % 2 == 0 ? 1.0f : -1.0f;
            const float out = road.widthM * 0.5f + kFurnitureFromKerbM;
            const glm::vec3 bench = a.point + right * (side * out);
            // The seat looks at the street; the bin stands a step along.
            plan.Add(FurnitureKind::Bench, bench, YawFacing(-right * side), 0.9f);
            plan.Add(FurnitureKind::Bin, bench + a.tangent * 1.6f, 0.0f, 0.3f);
            if (segment % 3 != 0) continue;
            // The crates go on the side opposite the bench, 6 m back. The lower two are 1.05 m
            // apart for sides of 0.9 m, which leaves room for the second one's 6 degree turn.
            // Their reach of 0.65 m covers half a crate's diagonal, 0.636 m.
            const glm::vec3 crates = a.point - right * (side * (out + 0.1f)) - a.tangent * 6.0f;
            const float yaw = YawFacing(a.tangent);
            plan.Add(FurnitureKind::Crate, crates, yaw, 0.65f);
            plan.Add(FurnitureKind::Crate, crates + a.tangent * 1.05f, yaw + 6.0f, 0.65f);
            // The top crate only where both below it stand.
            const std::size_t n = plan.out.size();
            if (n >= 2 && plan.out[n - 1].kind == FurnitureKind::Crate &&
                plan.out[n - 2].kind == FurnitureKind::Crate)
                plan.out.push_back({FurnitureKind::Crate,
                                    crates + a.tangent * 0.52f + glm::vec3(0, kCrateSizeM, 0), yaw - 5.0f});
        }
    }
    return plan.out;
}

GameObject& BuildFurniture(FurnitureKind kind, Transform* parent, glm::vec3 position, float yawDeg) {
    GameObject& g = GameObject::Create(Name(kind), parent);
    const glm::vec3 size = ShapeSize(kind);
    g.transform().SetLocalPosition(position + glm::vec3(0, size.y * 0.5f, 0));
    g.transform().SetLocalRotation(glm::angleAxis(glm::radians(yawDeg), glm::vec3(0, 1, 0)));
    if (kind != FurnitureKind::Crate) g.SetTag(std::string(kMovingObjectTag));
    g.AddComponent<MeshRenderer>(FurnitureMesh(kind), FurnitureMaterial());
    g.AddComponent<BoxCollider>().size = size;
    auto& body = g.AddComponent<Rigidbody>();
    body.mass = Mass(kind);
    body.drag = 0.15f;
    body.angularDrag = 0.4f;
    g.AddComponent<RestingProp>();
    if (kind == FurnitureKind::Crate) AddBurstEffect(g);
    return g;
}

void RestingProp::FixedUpdate() {
    Rigidbody* body = GetComponent<Rigidbody>();
    if (!body) {
        SetEnabled(false);
        return;
    }
    if (steps_ >= 2) return;
    // The first step records the pose and the second restores it. After that the method does
    // nothing until OnEnable clears the count, so a piece knocked over later stays where it falls.
    if (steps_++ == 0) {
        position_ = transform().position();
        rotation_ = transform().rotation();
        return;
    }
    // The first step woke the new body and let it settle a hair; put it back and let it sleep.
    body->SetVelocity(glm::vec3(0.0f));
    body->SetAngularVelocity(glm::vec3(0.0f));
    body->Teleport(position_, rotation_);
    body->Sleep();
}

void RestingProp::OnDisable() {
    // Only at 1 is the recorded pose both fresh and not yet restored. At 0 it is unset or left
    // from an earlier time on, and at 2 the piece may have been moved since.
    if (steps_ == 1) transform().SetPositionAndRotation(position_, rotation_);
}

void FurnitureStreamer::Add(GameObject& piece) {
    pieces_.emplace_back(piece);
}

void FurnitureStreamer::LateUpdate() {
    // Not on the first frames: the scene's tidy-up takes the pieces it finds switched on at its start.
    if (++frame_ < 3 || frame_ % std::max(1, everyFrames) != 0) return;
    if (const Camera* cam = Camera::Main()) ShowFrom(cam->transform().position());
}

void FurnitureStreamer::ShowFrom(glm::vec3 viewpoint) {
    // Squared, so that no root is needed: 110 and 125 m become 12100 and 15625. A piece at 120 m
    // (14400) keeps whichever state it has.
    const float on = activeM * activeM, off = (activeM + slackM) * (activeM + slackM);
    std::erase_if(pieces_, [](const Ref<GameObject>& p) { return !p; });
    for (const Ref<GameObject>& ref : pieces_) {
        GameObject& g = *ref;
        const glm::vec3 d = g.transform().position() - viewpoint;
        // Height is left out, so a viewpoint high above the street does not switch off the pieces
        // below it.
        const float flat = d.x * d.x + d.z * d.z;
        if (g.activeSelf() ? flat > off : flat < on) g.SetActive(!g.activeSelf());
    }
}

int FurnitureStreamer::activeCount() const {
    return static_cast<int>(std::count_if(pieces_.begin(), pieces_.end(),
                                          [](const Ref<GameObject>& p) { return p && p->activeSelf(); }));
}

void BurstFx::OnEnable() {
    age_ = 0.0f;
    // Stay where the crate burst while the crate itself is thrown away.
    transform().SetParent(nullptr, true);
    transform().SetLocalScale(glm::vec3(0.5f));
}

void BurstFx::Update() {
    const float dt = static_cast<float>(GameTime().deltaTime());
    age_ += dt;
    // f runs from 0 to 1 over 0.6 s. The scale grows and then shrinks: 0.5 at the start, 1.3 *
    // 0.85 = 1.1 halfway, 2.1 * 0.4 = 0.84 at the end. The rise slows to nothing, about 0.36 m in
    // all.
    const float f = std::min(age_ / kLifetimeSeconds, 1.0f);
    transform().SetLocalScale(glm::vec3(0.5f + 1.6f * f) * (1.0f - 0.6f * f * f));
    transform().SetLocalPosition(transform().localPosition() + glm::vec3(0, 1.2f * (1.0f - f) * dt, 0));
    if (age_ >= kLifetimeSeconds && !gameObject().isDestroyQueued()) Destroy(gameObject());
}

}  // namespace tv::content
