#include "content/MapData.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "scenes/BystanderSetup.h"
#include "scenes/DriveLoopSetup.h"
#include "scenes/DriveMap.h"
#include "scenes/GameScenes.h"
#include "scenes/LandmarksSetup.h"
#include "scenes/MissionSetup.h"
#include "scenes/RoadsideSetup.h"
#include "scenes/TestDriveSetup.h"
#include "scenes/TrafficSetup.h"
#include "scenes/VehicleSpawner.h"
#include "scenes/WorldObjectsSetup.h"

namespace tv::scenes {

void BuildFreeDriveScene(SceneBuild&) {
    content::MapData map;
    std::optional<DriveSceneAnchors> built = BuildDriveMap(nullptr, &map);
    if (!built) return;  // the map file is broken: the error is logged, nothing half-built is driven
    const DriveSceneAnchors& anchors = *built;
    AddLandmarks(map, anchors);

    GameObject& spawnerObject = GameObject::Create("VehicleSpawner");
    spawnerObject.transform().SetRotation(anchors.spawnPoints.front().rotation);
    auto& spawner = spawnerObject.AddComponent<VehicleSpawner>();
    for (const Pose& p : anchors.spawnPoints) spawner.CarSpawnPos.push_back(p.position);

    GameObject& camera = GameObject::Create("MainCamera");
    camera.SetTag("MainCamera");
    camera.transform().SetPosition({0, 3, -8});
    auto& cam = camera.AddComponent<Camera>();
    cam.fieldOfViewDeg = 62.0f;
    cam.farClipM = 1500.0f;

    // Scoring, pause menu, HUD, driving camera and the aids on and around the player car.
    spawner.onSpawned = AttachPlayerCarAids;
    ui::RectTransform& hudSafe = AddDriveLoop(anchors);
    // A broken level file leaves the map drivable without missions; the error is logged.
    AddMissions(map, hudSafe);
    AddRoadside(map, hudSafe);
    AddTestDrive();
    AddWorldObjects(map, anchors);
    AddBystanders(map, anchors);
    AddTraffic(map, anchors);
}

}  // namespace tv::scenes
