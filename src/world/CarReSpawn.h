#pragma once
// Puts the player car back at the nearest respawn point when it has fallen below spawnYPosition (tested
// every tenth frame), and on request (CarTeleport, the end of the controller's reset escalation).
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/vehicle/VehicleController.h"

namespace tv {

class CarReSpawn : public Component {
  public:
    static constexpr double kTakeCarDelaySeconds = 0.3;
    // Terrain visibility is only restored for points east of this line (the far west is its own area).
    static constexpr float kTerrainLineX = -900.0f;

    Ref<VehicleController> PlayerCar;
    int spawnYPosition = -20;
    std::vector<Ref<GameObject>> pointArray;
    Ref<GameObject> tMin;
    float minDist = 0.0f;
    glm::vec3 currentPos{0.0f};
    // After a move east of kTerrainLineX the scene's terrain volumes show terrain, trees and rocks again;
    // this is raised as well, for anything else that hid them.
    Event<> openTerrainRenderUpDown;

    void Start() override;
    void Update() override;

    // Moves the player car to the nearest respawn point now, keeping its rotation.
    void CarTeleport();
    GameObject* GetClosestPointPosition();
    // Takes the registry's player car and connects its reset escalation to CarTeleport.
    void TakePlayerCar();
    // Points the controller's reset escalation at this component; connecting again (the spawn hook and
    // the delayed take both do) replaces the earlier connection, so a reset teleports once.
    void ConnectResetEscalation(VehicleController& car);

  private:
    Subscription teleportToSpawn_;
};

}  // namespace tv
