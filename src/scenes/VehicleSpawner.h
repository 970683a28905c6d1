#pragma once
// Places the car the garage chose: before the first frame it reads the saved catalogue index, picks one
// of its spawn points at random and spawns that car there, with the spawner's own rotation, as the
// controllable player vehicle with its engine running.
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace tv {

class VehicleController;

class VehicleSpawner : public Component {
  public:
    std::vector<glm::vec3> CarSpawnPos;
    // Called with the spawned car, before its first frame (the drive loop adds its aids here).
    Event<VehicleController&> onSpawned;

    void Start() override;
    VehicleController* spawned() const;

  private:
    Ref<VehicleController> spawned_;
};

}  // namespace tv
