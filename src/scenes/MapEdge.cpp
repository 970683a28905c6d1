#include "scenes/MapEdge.h"

#include <algorithm>
#include <cmath>

#include "content/WorldDressing.h"
#include "content/WorldHills.h"
#include "content/WorldPieces.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/physics/Physics.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/VehicleController.h"
#include "world/CarReSpawn.h"

namespace tv::scenes {
namespace {

void AddGroundCollider(Transform& parent, const char* name, const Mesh& mesh, glm::vec3 offset, int layer) {
    GameObject& g = GameObject::Create(name, &parent);
    if (layer >= 0) g.SetLayer(layer);
    MeshCollider& c = g.AddComponent<MeshCollider>();
    c.vertices.reserve(mesh.positions.size());
    for (glm::vec3 p : mesh.positions) c.vertices.push_back(p + offset);
    c.indices = mesh.indices;
    c.material.friction = 0.9f;
}

}  // namespace

std::shared_ptr<Mesh> BuildMapEdge(Transform& world, const content::WorldLayout& layout) {
    const float h = layout.halfSizeM;
    const std::uint32_t seed = layout.dressing.seed;
    GameObject& edge = GameObject::Create("MapEdge", &world);
    MapEdge& limit = edge.AddComponent<MapEdge>();
    limit.halfSizeM = h;
    limit.seed = seed;
    limit.westLimitX = content::RidgeCrestX(h) - 60.0f;
    limit.northLimitZ = h + 40.0f;
    limit.southLimitZ = -h - 40.0f;
    limit.eastLimitX = h - 20.0f;

    const int terrain = content::WorldLayer(content::kTerrainLayerName);
    const std::shared_ptr<Mesh> ridge = content::BuildRidge(h, seed);
    const std::shared_ptr<Mesh> coast = content::BuildCoast(h);
    AddGroundCollider(edge.transform(), "Ridge", *ridge, {}, terrain);
    AddGroundCollider(edge.transform(), "Coast", *coast, {}, terrain);
    // The hills are drawn with the dressing; a car reaches their first slopes before the soft limit.
    const std::vector<content::HillPiece> hills = content::BuildHillRing(h, content::kHillBandM, seed);
    for (std::size_t i : {0u, 1u, 3u})  // north, south, west: the east strip lies under the sea
        if (i < hills.size())
            AddGroundCollider(edge.transform(), "Hills", *hills[i].mesh, hills[i].position, terrain);

    auto sea = Material::Create(ShaderKind::Lit, "Sea");
    sea->SetColor("_Color", colors::kWhite);  // colours from the vertices
    sea->SetFloat("_Glossiness", 0.85f);
    GameObject& water = GameObject::Create("Sea", &edge.transform());
    MeshRenderer& r = water.AddComponent<MeshRenderer>(content::BuildSea(h), sea);
    r.castShadows = false;

    MeshBuilder land("EdgeLand");
    land.AddMesh(*ridge);
    land.AddMesh(*coast);
    return land.Build();
}

bool MapEdge::InWater(glm::vec3 p) const {
    return p.y < content::kSeaLevelM + 1.2f && content::InSea({p.x, p.z}, halfSizeM, seed);
}

void MapEdge::FixedUpdate() {
    if (--stepsToRescan_ <= 0) {
        cars_.clear();
        for (VehicleController* c : FindObjectsOfType<VehicleController>()) cars_.emplace_back(c);
        stepsToRescan_ = 25;
        // A car taken away must not hand its time in the water to a new one made in its place.
        std::erase_if(wet_, [&](const Wet& w) {
            return std::none_of(cars_.begin(), cars_.end(),
                                [&](const Ref<VehicleController>& c) { return c.get() == w.car; });
        });
    }
    const float dt = static_cast<float>(Time::kFixedDeltaTime);
    for (const Ref<VehicleController>& ref : cars_) {
        VehicleController* car = ref.get();
        Rigidbody* body = car ? car->rigid() : nullptr;
        if (!body || body->isKinematic) continue;
        const glm::vec3 p = car->transform().position();
        glm::vec3 v = body->velocity();
        const glm::vec3 before = v;

        auto wet = std::find_if(wet_.begin(), wet_.end(), [&](const Wet& w) { return w.car == car; });
        if (InWater(p)) {
            const float keep = std::max(0.0f, 1.0f - waterDrag * dt);
            v.x *= keep;
            v.z *= keep;
            if (wet == wet_.end()) {
                wet_.push_back({car, 0.0f});
                wet = wet_.end() - 1;
            }
            wet->seconds += dt;
            if (wet->seconds >= putBackAfterS) {
                wet_.erase(wet);
                for (CarReSpawn* respawn : FindObjectsOfType<CarReSpawn>())
                    if (respawn->PlayerCar.get() == car) {
                        respawn->CarTeleport();
                        body->SetVelocity(glm::vec3(0.0f));
                        return;  // the car list may be stale after a move; the next step goes on
                    }
            }
        } else if (wet != wet_.end()) {
            wet_.erase(wet);
        }

        const struct {
            glm::vec3 n;
            float line;
        } sides[] = {{{-1, 0, 0}, -westLimitX},
                     {{1, 0, 0}, eastLimitX},
                     {{0, 0, 1}, northLimitZ},
                     {{0, 0, -1}, -southLimitZ}};
        for (const auto& s : sides) {
            const float past = glm::dot(p, s.n) - s.line, out = glm::dot(v, s.n);
            if (past <= 0.0f || out <= 0.0f) continue;
            // Like running up ever steeper ground: the further past the line and the faster, the more
            // it takes, but never more than the speed outwards, so the car stops and rolls back.
            const float change =
                past >= limitDepthM ? out : std::min(out, (limitStiffness * past + limitDamping * out) * dt);
            v -= s.n * change;
        }
        if (v != before) body->SetVelocity(v);
    }
}

}  // namespace tv::scenes
