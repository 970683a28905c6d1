#pragma once
// The road network of a driving scene: roads with lanes in both directions, crossings with a lane path
// between every pair of lanes they join, speed limits and the traffic side. It is a component on the
// map's "RoadNetwork" object, made by the map builder from the same data that draws the roads, so what
// a traffic car follows is what the player sees. Roads and crossings are kept by value inside the
// component; the pointers handed out stay valid while it lives.
#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace tv::roads {

enum class TrafficDirection { LeftHand, RightHand };
// The two ways a road lane is driven. With right-hand traffic the right direction runs from the road's
// start to its end; with left-hand traffic the left direction does.
enum class LaneDirection { Left = 0, Right = 1 };
// Where a car coming out of a crossing joins a road.
enum class RoadEnd { Start, End, None };

class RoadConnection;

// A way through a crossing that continues one lane: where it leaves and the points to follow.
struct LaneConnector {
    int endLaneIndex = 0;
    int endConnectionIndex = 0;
    std::vector<glm::vec3> points;
    float speedLimit = 30.0f;  // km/h, as the map gives it
};

// Plain data a network is built from (content fills it from the map file).
struct RoadData {
    std::string name;
    bool sideObject = false;   // drawn, but no traffic
    float speedLimit = 50.0f;  // km/h
    float widthM = 10.0f;
    std::vector<glm::vec3> centreLine;
    // [lane] in each direction, every list in the direction it is driven; both have the same count.
    std::vector<std::vector<glm::vec3>> leftLanes, rightLanes;
    int startCrossing = -1, startConnection = -1;  // -1: a dead end
    int endCrossing = -1, endConnection = -1;
};
struct CrossingConnectionData {
    int road = 0;
    RoadEnd end = RoadEnd::Start;
};
struct LanePathData {
    int fromConnection = 0, fromLane = 0;
    LaneConnector connector;  // endConnectionIndex / endLaneIndex: where it leaves
};
struct CrossingData {
    std::string name;
    glm::vec3 position{0.0f};
    std::vector<CrossingConnectionData> connections;
    std::vector<LanePathData> lanePaths;
};
struct RoadNetworkData {
    TrafficDirection trafficDirection = TrafficDirection::RightHand;
    std::vector<RoadData> roads;
    std::vector<CrossingData> crossings;
};

class NetworkRoad {
  public:
    const std::string& name() const { return data_.name; }
    bool IsSideObject() const { return data_.sideObject; }
    int GetLeftLaneCount() const { return static_cast<int>(data_.leftLanes.size()); }
    int GetRightLaneCount() const { return static_cast<int>(data_.rightLanes.size()); }
    // The lane's points in that direction, or nullptr when there is no such lane.
    const std::vector<glm::vec3>* GetLanePoints(int laneIndex, LaneDirection direction) const;
    float GetSpeedLimit() const { return data_.speedLimit; }
    // The crossing at that end and this road's connection index in it, or nullptr at a dead end.
    RoadConnection* GetConnectionAtStart(int& connectionIndex) const;
    RoadConnection* GetConnectionAtEnd(int& connectionIndex) const;
    const RoadData& data() const { return data_; }

  private:
    friend class RoadNetwork;
    RoadData data_;
    RoadConnection* start_ = nullptr;
    RoadConnection* end_ = nullptr;
};

class RoadConnection {
  public:
    const std::string& name() const { return data_.name; }
    glm::vec3 position() const { return data_.position; }
    // The lane paths that continue `lane` arriving at `connectionIndex`; nullptr when there are none.
    const std::vector<const LaneConnector*>* GetLaneData(int connectionIndex, int lane) const;
    // The road at the far side of a lane path and the end at which it joins it (None: no road).
    NetworkRoad* GetConnectedRoad(int endConnectionIndex, RoadEnd& connectedTo) const;
    const CrossingData& data() const { return data_; }

  private:
    friend class RoadNetwork;
    CrossingData data_;
    std::vector<NetworkRoad*> roads_;  // per connection
    // [connection][lane] -> lane paths
    std::vector<std::vector<std::vector<const LaneConnector*>>> byLane_;
};

class RoadNetwork final : public Component {
  public:
    // The active scene's network, or nullptr when it has none.
    static RoadNetwork* Instance();

    // Replaces the network; references in the data are checked and a broken one is logged and dropped.
    void Build(RoadNetworkData data);

    const std::vector<NetworkRoad*>& GetRoadObjects() const { return roadPtrs_; }
    const std::vector<RoadConnection*>& GetCrossings() const { return crossingPtrs_; }
    TrafficDirection GetTrafficDirection() const { return direction_; }
    // Moves on with every Build: roads, crossings and lane points taken before then are gone.
    std::uint64_t revision() const { return revision_; }

  private:
    TrafficDirection direction_ = TrafficDirection::RightHand;
    std::uint64_t revision_ = 0;
    std::vector<std::unique_ptr<NetworkRoad>> roads_;
    std::vector<std::unique_ptr<RoadConnection>> crossings_;
    std::vector<NetworkRoad*> roadPtrs_;
    std::vector<RoadConnection*> crossingPtrs_;
};

// The path step: advances along `points` from (currentElement, t) by `distance` and returns the new
// position. At the end of the points it returns `position` unchanged (the caller's end test), leaving
// the remaining distance in `distance`.
glm::vec3 GetPosition(const std::vector<glm::vec3>& points, glm::vec3 position, float& distance,
                      int& currentElement, float& t);

}  // namespace tv::roads
