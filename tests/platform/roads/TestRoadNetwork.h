#pragma once
// A small network for tests: road "North" runs north (+Z) into a crossing, "East" leaves it eastwards
// and ends in a dead end, "West" (a side object) leaves it westwards. One lane each way, a point every
// 10 m, 50 km/h; the crossing joins every lane to every other road's lane at 20 km/h. Right-hand
// traffic keeps to the right (+X going north), left-hand traffic to the left.
#include <glm/glm.hpp>

#include <algorithm>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/roads/RoadNetwork.h"

namespace tv::test {

inline std::vector<glm::vec3> Line(glm::vec3 from, glm::vec3 to, int points) {
    std::vector<glm::vec3> out;
    for (int i = 0; i < points; ++i)
        out.push_back(from + (to - from) * (static_cast<float>(i) / (points - 1)));
    return out;
}

inline roads::RoadNetworkData ThreeRoads(roads::TrafficDirection side = roads::TrafficDirection::RightHand) {
    using namespace roads;
    RoadNetworkData n;
    n.trafficDirection = side;
    // Right lanes run start to end on the right of that way (right-hand traffic).
    RoadData north{.name = "North", .speedLimit = 50.0f};
    north.rightLanes = {Line({2, 0, 0}, {2, 0, 100}, 11)};
    north.leftLanes = {Line({-2, 0, 100}, {-2, 0, 0}, 11)};
    north.endCrossing = 0;
    north.endConnection = 0;
    RoadData east{.name = "East", .speedLimit = 50.0f};
    east.rightLanes = {Line({5, 0, 103}, {105, 0, 103}, 11)};
    east.leftLanes = {Line({105, 0, 107}, {5, 0, 107}, 11)};
    east.startCrossing = 0;
    east.startConnection = 1;
    RoadData west{.name = "West", .sideObject = true, .speedLimit = 50.0f};
    west.rightLanes = {Line({-5, 0, 107}, {-105, 0, 107}, 11)};
    west.leftLanes = {Line({-105, 0, 103}, {-5, 0, 103}, 11)};
    west.startCrossing = 0;
    west.startConnection = 2;
    n.roads = {north, east, west};

    CrossingData x{.name = "Junction", .position = {0, 0, 105}};
    x.connections = {{0, RoadEnd::End}, {1, RoadEnd::Start}, {2, RoadEnd::Start}};
    for (int from = 0; from < 3; ++from) {
        for (int to = 0; to < 3; ++to) {
            if (from == to) continue;
            LanePathData p{.fromConnection = from, .fromLane = 0};
            p.connector = {.endLaneIndex = 0, .endConnectionIndex = to, .speedLimit = 20.0f};
            p.connector.points = Line(x.position + glm::vec3(0, 0, -2), x.position + glm::vec3(0, 0, 2), 3);
            x.lanePaths.push_back(p);
        }
    }
    n.crossings = {x};
    if (side == TrafficDirection::LeftHand) {
        // Same lanes, driven the other way round: the left lanes now run from start to end.
        for (RoadData& r : n.roads) {
            for (auto* lanes : {&r.leftLanes, &r.rightLanes})
                for (auto& points : *lanes) std::reverse(points.begin(), points.end());
        }
    }
    return n;
}

// The scene's "RoadNetwork" object, built from `data`.
inline roads::RoadNetwork& AddRoadNetwork(roads::RoadNetworkData data) {
    auto& net = GameObject::Create("RoadNetwork").AddComponent<roads::RoadNetwork>();
    net.Build(std::move(data));
    return net;
}

}  // namespace tv::test
