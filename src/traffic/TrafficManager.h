#pragma once
// The road-network traffic of a scene: at scene start one car from the `vehicle` template on every
// road that is not a side object, each with its own driving profile, lane and starting point.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/roads/RoadNetwork.h"

namespace tv::traffic {

class TrafficManager final : public Component {
  public:
    Ref<GameObject> vehicle;
    // The traffic side of the last network set up; the cars read it to choose lane directions.
    static inline roads::TrafficDirection trafficDirection = roads::TrafficDirection::RightHand;

    void Start() override;

    // A copy of `templ` named `name`: its children, mesh renderers (sharing meshes and materials), its
    // traffic car, colour and marker components; scripts and physics are not copied.
    static GameObject& CloneVehicle(const GameObject& templ, std::string name);
};

}  // namespace tv::traffic
