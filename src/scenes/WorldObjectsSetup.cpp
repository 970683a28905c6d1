#include "scenes/WorldObjectsSetup.h"

#include <algorithm>
#include <string>

#include "content/StaticBatch.h"
#include "content/StreetFurniture.h"
#include "content/WorldDressing.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "world/ForceObjectDestroy.h"
#include "world/ObjectManager.h"
#include "world/SetTerrainObject.h"
#include "world/StressReceiver.h"
#include "world/TraumaInducer.h"

namespace tv::scenes {
namespace {

// Furniture shows from this many pixels tall: a bench goes at about 70 m, well inside the put-back range.
constexpr float kFurnitureMinPixels = 10.0f;
// A moved piece is put back only this far from the player car (squared for the manager's rule): beyond
// the town's next block and past where furniture is drawn at all.
constexpr float kPutBackDistanceM = 160.0f;
// A burst crate nudges the camera a little; a car beside it hardly feels one across the street.
constexpr float kCrateShakeStress = 0.12f;
constexpr float kCrateShakeRangeM = 25.0f;
// Nothing drivable lies this far below the ground (the sea's floor is the ground itself).
constexpr float kBelowMapTopM = -6.0f;
constexpr glm::vec3 kRespawnVolumeM{14.0f, 8.0f, 14.0f};

void Cull(content::ProjectedSizeCull* cull, content::FurnitureStreamer* streamer, GameObject& piece,
          content::FurnitureKind kind) {
    MeshRenderer* r = piece.GetComponent<MeshRenderer>();
    if (cull && r) cull->Add(*r, content::FurnitureHeightM(kind));
    if (streamer) streamer->Add(piece);
}

void MakeBreakable(GameObject& crate) {
    auto& breakable = crate.AddComponent<ForceObjectDestroy>();
    breakable.Rb = Ref<Rigidbody>(crate.GetComponent<Rigidbody>());
    if (Transform* fx = crate.transform().Find("BurstFX")) {
        breakable.FX = Ref<GameObject>(fx->gameObject());
        // Starts, and so shakes, when the burst shows it.
        auto& shake = fx->gameObject().AddComponent<TraumaInducer>();
        shake.MaximumStress = kCrateShakeStress;
        shake.Range = kCrateShakeRangeM;
    }
}

void AddFurniture(Transform& root, const content::MapData& map) {
    GameObject& group = GameObject::Create("StreetFurniture", &root);
    auto& cull = group.AddComponent<content::ProjectedSizeCull>();
    cull.minPixels = kFurnitureMinPixels;
    auto& streamer = group.AddComponent<content::FurnitureStreamer>();
    int crates = 0, tracked = 0;
    for (const content::PlacedFurniture& p : content::PlanStreetFurniture(map)) {
        GameObject& g = content::BuildFurniture(p.kind, &group.transform(), p.position, p.yawDeg);
        Cull(&cull, &streamer, g, p.kind);
        if (p.kind == content::FurnitureKind::Crate) {
            MakeBreakable(g);
            ++crates;
        } else {
            ++tracked;
        }
    }

    GameObject& managerObject = GameObject::Create("ObjectManager", &root);
    auto& manager = managerObject.AddComponent<ObjectManager>();
    manager.distancePlayer = kPutBackDistanceM * kPutBackDistanceM;
    Ref<content::ProjectedSizeCull> cullRef(cull);
    Ref<content::FurnitureStreamer> streamerRef(streamer);
    auto make = [cullRef, streamerRef](content::FurnitureKind kind) -> GameObject& {
        GameObject& g = content::BuildFurniture(kind, nullptr, {}, 0.0f);
        Cull(cullRef.get(), streamerRef.get(), g, kind);
        return g;
    };
    manager.Bench = [make]() -> GameObject& { return make(content::FurnitureKind::Bench); };
    manager.Remake = [make](const std::string& name) -> GameObject& {
        return make(name == "Bin" ? content::FurnitureKind::Bin : content::FurnitureKind::Bench);
    };
    Log::Info("World objects: {} benches and bins tracked, {} crates.", tracked, crates);
}

void AddCameraShake() {
    GameObject* camera = FindWithTag("MainCamera");
    if (!camera) {
        Log::Info("World objects: the scene has no main camera; no camera shake added.");
        return;
    }
    // After the driving camera on the same object, so the shake goes on top of where it put the camera.
    if (!camera->GetComponent<StressReceiver>()) camera->AddComponent<StressReceiver>();
}

SetTerrainObject& TerrainVolume(Transform& parent, const char* name, glm::vec3 centre, glm::vec3 size,
                                bool shows, Camera* camera) {
    GameObject& g = GameObject::Create(name, &parent);
    g.transform().SetPosition(centre);
    auto& box = g.AddComponent<BoxCollider>();
    box.isTrigger = true;
    box.size = size;
    auto& volume = g.AddComponent<SetTerrainObject>();
    volume.cam = Ref<Camera>(camera);
    volume.isOpenTerrainMask = shows;
    return volume;
}

// The map has no tunnel or hall where the ground could go undrawn without leaving a hole in view, so the
// only place that hides the terrain is under the map, where a car that slipped through the ground falls
// towards the respawn (the camera below the ground would see its hills' undersides). Every respawn point
// shows it again, also those west of the respawn's own line.
void AddTerrainVolumes(Transform& root, const content::MapData& map, const DriveSceneAnchors& anchors) {
    GameObject* cameraObject = FindWithTag("MainCamera");
    Camera* camera = cameraObject ? cameraObject->GetComponent<Camera>() : nullptr;
    if (!camera) return;
    content::WorldLayer(SetTerrainObject::kTerrainLayer);
    content::WorldLayer(SetTerrainObject::kTreeRockLayer);
    GameObject& group = GameObject::Create("TerrainVolumes", &root);
    const float across = map.layout.halfSizeM * 2.0f + 400.0f;
    const float top = kBelowMapTopM, bottom = std::min(anchors.respawnHeight, top) - 30.0f;
    TerrainVolume(group.transform(), "BelowTheMap", {0, (top + bottom) * 0.5f, 0},
                  {across, top - bottom, across}, false, camera);
    for (const Pose& p : anchors.respawnPoints)
        TerrainVolume(group.transform(), "AtRespawn", p.position + glm::vec3(0, 2.0f, 0), kRespawnVolumeM,
                      true, camera);
}

}  // namespace

void AddWorldObjects(const content::MapData& map, const DriveSceneAnchors& anchors) {
    GameObject& root = GameObject::Create("WorldObjects");
    AddFurniture(root.transform(), map);
    AddCameraShake();
    AddTerrainVolumes(root.transform(), map, anchors);
}

}  // namespace tv::scenes
