#pragma once
// One car of the road-network traffic: it glides along its lane's points towards the lane's speed
// limit (varied by its driving profile), takes a random way through the crossing at the lane's end and
// enters the next road on the side the traffic keeps to; at a dead end it turns round in its lane.
// It is placed directly every frame, never driven by physics.
#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/roads/RoadNetwork.h"

namespace tv::traffic {

enum class VehicleLocation { Road = 0, Crossing = 1 };

// The car rides this far above its lane points.
inline constexpr float kRideHeight = 1.0f;

class TrafficVehicle final : public Component {
  public:
    roads::NetworkRoad* road = nullptr;
    roads::RoadEnd connectedTo = roads::RoadEnd::None;
    int lane = 0;
    Ref<GameObject> go;
    int currentElement = 0;
    float t = 0.0f;
    float distance = 0.0f;
    glm::vec3 oldPosition{0.0f};
    float speed = 0.0f;  // m/s
    float targetSpeed = 10.0f;
    float accelerator = 1.0f;
    float decelerator = 1.0f;
    float profile = 5.0f;
    glm::vec3 pos{0.0f};
    const std::vector<glm::vec3>* points = nullptr;  // none, or lane points owned by the network
    roads::LaneDirection laneDirection = roads::LaneDirection::Left;
    VehicleLocation vehicleLocation = VehicleLocation::Road;

    // The network `road` and `points` belong to; a rebuilt or removed network leaves the car standing.
    void SetNetwork(roads::RoadNetwork* network);
    // Sets `profile` (1..9) and the approach rates it gives.
    void SetProfile(float p);
    // The speed the profile aims at on a limit of `limitKmh`, in km/h: the limit plus -10 %..+10 % of it
    // divided by 3.6.
    static float TargetSpeedKmh(float limitKmh, float profile);
    // The same as `targetSpeed` (m/s) for a road and for a crossing's lane path (at least 3 there).
    void SetRoadTarget(float limitKmh);
    void SetLanePathTarget(float limitKmh);

    void Start() override;
    void Update() override;
    // One frame of driving.
    void Step(float dt);
    // At the end of a road lane: a random lane path through the crossing there. False when there is
    // no way on (the caller turns the car round).
    bool TakeCrossing();

  private:
    bool NetworkGone();
    void EnterRoad();
    static void SetPoints(const std::vector<glm::vec3>*& to, const std::vector<glm::vec3>* from);

    Ref<roads::RoadNetwork> network_;
    std::uint64_t revision_ = 0;
};

}  // namespace tv::traffic
