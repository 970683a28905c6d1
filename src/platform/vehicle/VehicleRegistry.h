#pragma once
// The active player vehicle of the running scenes, one per engine, and the spawning of cars. Missions,
// cameras and the garage read playerVehicle(); the showroom assigns it directly, the drive launch
// registers it. A registered player car's shapes move to layer 21 (PlayerCar); deregistering puts
// back the layer it had.
#include <functional>
#include <string>

#include "platform/engine/EngineService.h"
#include "platform/engine/Ref.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleDef.h"

namespace tv {

class VehicleRegistry final : public EngineService {
  public:
    static VehicleRegistry& Get();

    // Builds a car on a fresh root object and returns its controller.
    using VehicleFactory = std::function<VehicleController&(GameObject& root)>;

    VehicleController& Spawn(const VehicleDef& def, glm::vec3 position, glm::quat rotation,
                             bool registerAsPlayer, bool controllable, bool engineRunning);
    VehicleController& Spawn(const VehicleFactory& factory, const std::string& name, glm::vec3 position,
                             glm::quat rotation, bool registerAsPlayer, bool controllable,
                             bool engineRunning);

    Ref<VehicleController> playerVehicle() const { return player_; }
    // Field assignment only: no layer change, no control change (the showroom's display copy).
    void SetActivePlayerVehicle(VehicleController* vehicle) { player_ = Ref<VehicleController>(vehicle); }
    void RegisterPlayerVehicle(VehicleController& vehicle);
    void RegisterPlayerVehicle(VehicleController& vehicle, bool controllable, bool engineRunning);
    void DeRegisterPlayerVehicle();

    // Moves the player car to a pose and clears its motion. False without a car. A plain move (the
    // console's teleport): a car dropped in the air this way flies as after any jump.
    bool TransportPlayer(glm::vec3 position, glm::quat rotation);
    // The game's warp (respawn points, teleport volumes): moves a car and clears its motion as a respawn,
    // so the fall after it is no jump (VehicleController::Respawn).
    static void Transport(VehicleController& vehicle, glm::vec3 position, glm::quat rotation) {
        vehicle.Respawn(position, rotation);
    }

    void OnSceneUnloaded() override;

  private:
    Ref<VehicleController> player_;
    Ref<VehicleController> registered_;
    int previousLayer_ = 0;
};

}  // namespace tv
