#include "scenes/MapEdge.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "content/StaticBatch.h"
#include "content/WorldDressing.h"
#include "content/WorldPieces.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/physics/Physics.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"
#include "platform/render/Texture.h"
#include "platform/vehicle/VehicleController.h"

namespace tv::scenes {
namespace {

std::shared_ptr<Material> EdgeLit(const char* name, Color c) {
    auto m = Material::Create(ShaderKind::Lit, name);
    m->SetColor("_Color", c);
    m->SetFloat("_Glossiness", 0.15f);
    return m;
}

GameObject& Visual(Transform& parent, const char* name, std::shared_ptr<Mesh> mesh,
                   std::shared_ptr<Material> material, glm::vec3 position) {
    GameObject& g = GameObject::Create(name, &parent);
    g.transform().SetLocalPosition(position);
    g.AddComponent<MeshRenderer>(std::move(mesh), std::move(material));
    return g;
}

}  // namespace

// The edge on each side, from the map inwards: a fence on the wall line (its collider an invisible slab
// with little friction, so a car slides along it), red and white soft barrier blocks in front of it and a
// gravel bed before those. The hills rise behind the fence. Returns the edge as seen from afar, for the
// hills to draw.
std::shared_ptr<Mesh> BuildMapEdge(Transform& world, const content::WorldLayout& layout) {
    GameObject& edge = GameObject::Create("MapEdge", &world);
    MapEdge& soft = edge.AddComponent<MapEdge>();
    soft.fenceLineM = layout.wallLineM();
    soft.gravelDepthM = layout.runOffM - soft.cushionDepthM;
    const float line = soft.fenceLineM, length = line * 2.0f;

    auto gravel = EdgeLit("Gravel", colors::kWhite);
    gravel->SetTexture("_MainTex",
                       NoiseTexture(64, {0.62f, 0.56f, 0.45f, 1}, {0.80f, 0.74f, 0.62f, 1}, 12, 3, 11));
    gravel->SetTextureScale("_MainTex", {1.0f, 60.0f});
    auto painted = EdgeLit("EdgePaint", colors::kWhite);  // colours from the vertices

    // One side along +X at z = +line, built once and turned for the other three.
    MeshBuilder barrier("EdgeBarrier");
    const float block = 2.0f;
    int i = 0;
    for (float x = -line; x < line; x += block, ++i) {
        barrier.SetColor(i % 2 ? Color{0.92f, 0.92f, 0.9f, 1} : Color{0.85f, 0.12f, 0.1f, 1});
        barrier.AddBox({x + block * 0.5f, 0.55f, line - soft.cushionDepthM * 0.5f},
                       {block - 0.06f, 1.1f, soft.cushionDepthM - 0.1f});
    }
    barrier.SetColor({0.2f, 0.32f, 0.24f, 1});
    for (float x = -line; x <= line; x += 5.0f) barrier.AddBox({x, 1.3f, line + 0.3f}, {0.12f, 2.6f, 0.12f});
    for (float y : {1.5f, 2.5f}) barrier.AddBox({0, y, line + 0.3f}, {length, 0.08f, 0.06f});
    const std::vector<content::MeshPiece> barrierPieces =
        content::SplitByCell(*barrier.Build(), content::kAreaCellM);
    // From afar only the blocks' faces towards the map (posts, rails, tops and sides are under a pixel
    // there), drawn with the hills. Set a little inside the blocks: up close the blocks hide them.
    MeshBuilder farBarrier("EdgeBarrierFar");
    const float farZ = line - soft.cushionDepthM + 0.15f;
    std::shared_ptr<Mesh> gravelMesh = BuildPlane(length, soft.gravelDepthM + 0.5f, 8, 1, 1.0f);

    auto& lod = edge.AddComponent<content::StaticBatchLod>();
    lod.cullM = content::kBatchNearM;
    for (int side = 0; side < 4; ++side) {
        const float yaw = 90.0f * static_cast<float>(side);
        const glm::quat turn = glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0));
        GameObject& s = GameObject::Create("EdgeSide", &edge.transform());
        s.transform().SetLocalRotation(turn);
        GameObject& barrierRoot = GameObject::Create("Barrier", &s.transform());
        lod.AddCells(content::AddPieces(barrierRoot.transform(), "Near", barrierPieces, painted), {});
        farBarrier.SetTransform(glm::mat4_cast(turn));
        i = 0;
        for (float x = -line; x < line; x += block, ++i) {
            farBarrier.SetColor(i % 2 ? Color{0.92f, 0.92f, 0.9f, 1} : Color{0.85f, 0.12f, 0.1f, 1});
            const float x0 = x + 0.05f, x1 = x + block - 0.05f;
            farBarrier.AddFlatQuad({x0, 0, farZ}, {x0, 1.08f, farZ}, {x1, 1.08f, farZ}, {x1, 0, farZ});
        }
        Visual(s.transform(), "Gravel", gravelMesh, gravel,
               {0, 0.012f, soft.gravelLineM() + soft.gravelDepthM * 0.5f});
        GameObject& fence = GameObject::Create("Fence", &s.transform());
        fence.transform().SetLocalPosition({0, 2.0f, line + 0.5f});
        BoxCollider& box = fence.AddComponent<BoxCollider>();
        box.size = {length + 2.0f, 4.0f, 1.0f};
        box.material.friction = 0.1f;
    }
    return farBarrier.Build();
}

void MapEdge::FixedUpdate() {
    if (--stepsToRescan_ <= 0) {
        cars_.clear();
        for (VehicleController* c : FindObjectsOfType<VehicleController>()) cars_.emplace_back(c);
        stepsToRescan_ = 25;
    }
    const float dt = static_cast<float>(Time::kFixedDeltaTime);
    for (const Ref<VehicleController>& ref : cars_) {
        VehicleController* car = ref.get();
        Rigidbody* body = car ? car->rigid() : nullptr;
        if (!body || body->isKinematic) continue;
        const Transform& t = car->transform();
        const glm::vec3 p = t.position();
        glm::vec3 v = body->velocity();
        if (std::max(std::abs(p.x), std::abs(p.z)) > gravelLineM() && p.y < 1.5f) {
            v -= glm::vec3(v.x, 0.0f, v.z) * std::min(1.0f, gravelDrag * dt);
            body->SetVelocity(v);
        }
        for (int side = 0; side < 4; ++side) {
            const glm::vec3 n = side == 0   ? glm::vec3(1, 0, 0)
                                : side == 1 ? glm::vec3(-1, 0, 0)
                                : side == 2 ? glm::vec3(0, 0, 1)
                                            : glm::vec3(0, 0, -1);
            // How far the car's nose or flank reaches past the barrier's face (a car is about 4.5 × 2 m).
            const float fn = glm::dot(t.forward(), n), rn = glm::dot(t.right(), n);
            const float reach = 2.25f * std::abs(fn) + 1.0f * std::abs(rn);
            const float pressed = glm::dot(p, n) + reach - cushionLineM();
            auto found = std::find_if(contacts_.begin(), contacts_.end(),
                                      [&](const Contact& c) { return c.car == car && c.side == side; });
            if (pressed <= 0.0f) {
                if (found != contacts_.end()) contacts_.erase(found);
                continue;
            }
            const float into = glm::dot(v, n);
            if (found == contacts_.end()) {
                if (into <= 0.0f) continue;  // already on its way out
                contacts_.push_back({car, side, into, false});
                found = contacts_.end() - 1;
            }
            // The push acts where the car meets the barrier, so a corner hit turns the car along it.
            const glm::vec3 corner = p + t.forward() * std::copysign(2.25f, fn) +
                                     t.right() * std::copysign(1.0f, rn) + glm::vec3(0, 0.5f, 0);
            float change = 0.0f;
            if (into > 0.0f) {
                // Pressed in: the barrier gives, taking the speed over a few steps, never reversing it.
                const float decel =
                    cushionStiffness * std::min(pressed, cushionDepthM) + cushionDamping * into;
                change = std::min(decel * dt, into);
            }
            if (change >= into && !found->rebounded) {
                change += rebound * found->entrySpeed;
                found->rebounded = true;
            }
            if (change > 0.0f) {
                body->AddForceAtPosition(-n * (change * body->mass), corner, ForceMode::Impulse);
                v = body->velocity();
            }
        }
    }
}

}  // namespace tv::scenes
