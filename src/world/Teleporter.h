#pragma once
// A trigger volume that moves a car to the nearest of its target points once the car's "Roof" shape
// enters it (the rest of the car may already be inside), keeping the car's rotation.
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/vehicle/VehicleController.h"

namespace tv {

class Teleporter : public Component {
  public:
    static constexpr const char* kRoofTag = "Roof";

    Ref<VehicleController> carController;
    Ref<GameObject> tMin;
    float minDist = 0.0f;
    glm::vec3 currentPos{0.0f};
    std::vector<Ref<GameObject>> pointArray;

    void OnTriggerEnter(Collider& other) override;
    GameObject* GetClosestPointPosition();
};

}  // namespace tv
