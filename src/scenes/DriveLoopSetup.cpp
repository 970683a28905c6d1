/*
 * Builds what a driving scene needs around the car, then hooks the car in once it exists. The
 * scene part creates the canvases, managers, camera and the volumes at the map's anchors, and
 * registers the per-car part with the spawners. When a spawner reports its car, the per-car part
 * adds the aids and listeners to it. Those listeners look up the manager at the moment they fire,
 * so they do not depend on it outliving the car.
 */
#include "scenes/DriveLoopSetup.h"

#include "core/CarStats.h"
#include "driving/CarGameManager.h"
#include "driving/DriveHud.h"
#include "driving/DriveScreens.h"
#include "driving/PauseMenu.h"
#include "platform/audio/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/physics/Physics.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"
#include "platform/ui/Ui.h"
#include "platform/vehicle/VehicleRegistry.h"
#include "platform/vehicleview/SkidMarks.h"
#include "platform/vehicleview/VehicleCamera.h"
#include "scenes/VehicleSpawner.h"
#include "world/World.h"

namespace tv::scenes {
namespace {

GameObject& Marker(Transform& parent, const std::string& name, const Pose& pose) {
    GameObject& g = GameObject::Create(name, &parent);
    g.transform().SetPositionAndRotation(pose.position, pose.rotation);
    return g;
}

void AddRespawn(const DriveSceneAnchors& a) {
    GameObject& points = GameObject::Create("RespawnPoints");
    GameObject& host = GameObject::Create("CarReSpawn");
    CarReSpawn& respawn = host.AddComponent<CarReSpawn>();
    // The cast drops the fraction toward zero, so a height of -10.7 becomes -10.
    respawn.spawnYPosition = static_cast<int>(a.respawnHeight);
    for (std::size_t i = 0; i < a.respawnPoints.size(); ++i) {
        respawn.pointArray.emplace_back(
            Marker(points.transform(), "RespawnPoint" + std::to_string(i), a.respawnPoints[i]));
    }
}

void AddTeleporter(const DriveSceneAnchors& a) {
    // Without a destination there is nowhere to send a car, so no trigger is made either.
    if (a.teleportTargets.empty()) return;
    GameObject& volume = GameObject::Create("Teleporter");
    volume.transform().SetPositionAndRotation(a.teleportVolume.position, a.teleportVolume.rotation);
    BoxCollider& box = volume.AddComponent<BoxCollider>();
    box.size = a.teleportVolumeSize;
    box.isTrigger = true;
    Teleporter& t = volume.AddComponent<Teleporter>();
    GameObject& targets = GameObject::Create("TeleportTargets");
    for (std::size_t i = 0; i < a.teleportTargets.size(); ++i) {
        t.pointArray.emplace_back(
            Marker(targets.transform(), "TeleportTarget" + std::to_string(i), a.teleportTargets[i]));
    }
}

void AddBoostPads(const DriveSceneAnchors& a) {
    if (a.boostPads.empty()) return;
    GameObject& pads = GameObject::Create("BoostPads");
    auto glow = Material::Create(ShaderKind::Unlit, "BoostPadGlow");
    glow->SetColor("_Color", {0.0f, 1.0f, 1.0f, 1.0f});
    auto arrow = Material::Create(ShaderKind::Unlit, "BoostPadArrow");
    arrow->SetColor("_Color", {0.02f, 0.1f, 0.14f, 1.0f});
    const glm::vec3 padSize{4.0f, 0.04f, 7.0f};
    for (std::size_t i = 0; i < a.boostPads.size(); ++i) {
        GameObject& pad = Marker(pads.transform(), "BoostPad" + std::to_string(i), a.boostPads[i]);
        // The volume reaches up over the body's underside so that every car on the pad is inside it.
        BoxCollider& box = pad.AddComponent<BoxCollider>();
        // With its centre at 0.8 m, the 1.6 m box reaches from the pad's origin up to 1.6 m, with
        // nothing below the ground.
        box.size = {padSize.x, 1.6f, padSize.z};
        box.center = {0.0f, 0.8f, 0.0f};
        box.isTrigger = true;
        pad.AddComponent<BoostPad>();
        GameObject& face = GameObject::Create("Face", &pad.transform());
        // Raised by half its thickness, so the slab's underside lies at the pad's origin.
        face.transform().SetLocalPosition({0.0f, padSize.y * 0.5f, 0.0f});
        face.AddComponent<MeshRenderer>(BuildBox(padSize), glow);
        // Three chevron bars pointing along the boost.
        for (int c = 0; c < 3; ++c) {
            for (float side : {-1.0f, 1.0f}) {
                GameObject& bar = GameObject::Create("Chevron", &pad.transform());
                // The bars sit at z = -1.8, 0 and 1.8. Their centre is 0.045 m up and they are
                // 0.01 m thick, so they rest on the 0.04 m face instead of sharing its surface and
                // flickering.
                bar.transform().SetLocalPosition({side * 0.75f, padSize.y + 0.005f, -1.8f + 1.8f * c});
                // Opposite yaws lean the front ends of each pair toward the middle, which forms
                // the tip of the chevron.
                bar.transform().SetLocalEulerAngles({0.0f, side * -40.0f, 0.0f});
                bar.AddComponent<MeshRenderer>(BuildBox({0.35f, 0.01f, 2.0f}), arrow);
            }
        }
    }
}

void AddCarGameManager(ui::RectTransform& hudSafe) {
    GameObject& host = GameObject::Create("CarGameManager");
    AudioSource& audio = host.AddComponent<AudioSource>();
    audio.playOnAwake = false;
    audio.SetOutputGroup("Sound");
    CarGameManager& manager = host.AddComponent<CarGameManager>();
    manager.audioSource = Ref<AudioSource>(audio);
    manager.CashClip = SoundLibrary::Get().Clip("cash");
    manager.BestClip = SoundLibrary::Get().Clip("best");
    BuildCarGameScreens(hudSafe, manager);
}

// The driving camera on the scene's main camera.
void AddDrivingCamera() {
    GameObject* camera = FindWithTag("MainCamera");
    if (!camera) {
        Log::Info("Drive loop: the scene has no main camera yet; no driving camera added.");
        return;
    }
    // A camera that already has the component is left alone, which also avoids a second
    // interior-view listener.
    if (camera->GetComponent<VehicleCamera>()) return;
    VehicleCamera& driving = camera->AddComponent<VehicleCamera>();
    // The car is looked up on each switch of view, so the listener follows whichever car is the
    // player's at that time. With no car, or one without CarStats, it does nothing.
    driving.onInteriorView.AddListener([](bool inside) {
        VehicleController* car = VehicleRegistry::Get().playerVehicle().get();
        if (CarStats* stats = car ? car->GetComponent<CarStats>() : nullptr)
            stats->OpenInteriorCarAudio(inside);
    });
}

void ConnectSpawners() {
    for (VehicleSpawner* spawner : FindObjectsOfType<VehicleSpawner>(true)) {
        // A spawner that already has a listener keeps it and gets nothing added. Only spawners
        // present when this runs are connected, so they must be created before AddDriveLoop.
        if (spawner->onSpawned.empty()) spawner->onSpawned.AddListener(AttachPlayerCarAids);
    }
}

}  // namespace

ui::RectTransform& AddDriveLoop(const DriveSceneAnchors& anchors) {
    // The sort orders 10, 20 and 30 stack the pause screen over the HUD and the cover over both.
    ui::Canvas& hud = ui::CreateCanvas("DriveCanvas", 10);
    ui::RectTransform& hudSafe = ui::CreateSafeArea(hud);
    GameObject& pauseHost = GameObject::Create("PauseMenu");
    PauseMenu& menu = pauseHost.AddComponent<PauseMenu>();
    PauseMenu::Refs refs;
    BuildDriveHud(hudSafe, refs);
    AddCarGameManager(hudSafe);
    BuildPauseButton(hudSafe, menu);

    ui::Canvas& pauseCanvas = ui::CreateCanvas("PauseCanvas", 20);
    BuildPauseScreen(ui::CreateSafeArea(pauseCanvas), menu, refs);
    ui::Canvas& coverCanvas = ui::CreateCanvas("CoverCanvas", 30);
    BuildCover(coverCanvas, refs);
    // The HUD, pause screen and cover builders each receive the same refs to fill, so the menu is
    // wired only after all three have run.
    menu.Wire(refs);

    AddDrivingCamera();
    GameObject::Create("SkidMarks").AddComponent<SkidMarks>();
    AddRespawn(anchors);
    AddTeleporter(anchors);
    AddBoostPads(anchors);
    ConnectSpawners();
    return hudSafe;
}

void AttachPlayerCarAids(VehicleController& car) {
    GameObject& root = car.gameObject();
    // TotalDistance doubles as the mark of a car already fitted. Without this check a repeated
    // call would add the listeners again and pay the same skid or jump twice.
    if (root.GetComponent<TotalDistance>()) return;
    root.AddComponent<TotalDistance>();

    VehicleStabilizer& stabilizer = root.AddComponent<VehicleStabilizer>();
    stabilizer.addJumpCash.AddListener([](float amount) {
        if (CarGameManager* m = CarGameManager::TryInstance()) m->CarJumpAddCash(amount);
    });

    Rigidbody* rb = car.rigid();
    GameObject& massMarker = GameObject::Create("CenterOfMassPosition", &root.transform());
    // The marker starts at the centre of mass the body already has, or at the root's origin if the
    // car has no rigid body.
    massMarker.transform().SetLocalPosition(rb ? rb->centerOfMass() : glm::vec3(0.0f));
    CenterOfMass& com = root.AddComponent<CenterOfMass>();
    com.rb = Ref<Rigidbody>(rb);
    com.massPosition = Ref<GameObject>(massMarker);

    AddRoofShape(car);
    AddEngineSound(car);

    // Drift cash: 0.225 per wheel per physics step of skidding, beside any other listener.
    car.onSkidSegment.AddListener([](VehicleWheel&, const SkidSegment&) {
        // Four wheels skidding through one physics step earn 4 * 0.225 = 0.9. Without a manager in
        // the scene nothing is paid.
        if (CarGameManager* m = CarGameManager::TryInstance())
            m->CarSkidAddCash(CarGameManager::kSkidCashPerWheelStep);
    });

    // Relies on the respawn object being in the scene by now; AddDriveLoop creates it before it
    // connects the spawners. If there is none, the hook is left out.
    if (CarReSpawn* respawn = FindObjectOfType<CarReSpawn>()) respawn->ConnectResetEscalation(car);
}

}  // namespace tv::scenes
