#include "traffic/TrafficVehicle.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "traffic/TrafficManager.h"

namespace tv::traffic {

namespace {

const std::vector<glm::vec3> kNoPoints;

bool RightHand() {
    return TrafficManager::trafficDirection == roads::TrafficDirection::RightHand;
}

}  // namespace

void TrafficVehicle::SetNetwork(roads::RoadNetwork* network) {
    network_ = network;
    revision_ = network ? network->revision() : 0;
}

void TrafficVehicle::SetProfile(float p) {
    profile = p;
    const float f = std::clamp(p / 10.0f, 0.0f, 1.0f);
    accelerator = 0.5f + 4.5f * f;
    decelerator = 1.0f + 29.0f * f;
}

float TrafficVehicle::TargetSpeedKmh(float limitKmh, float p) {
    const float f = std::clamp(p / 10.0f, 0.0f, 1.0f);
    return limitKmh + (-0.1f * limitKmh + 0.2f * limitKmh * f) / 3.6f;
}

// The limits are km/h and the car's speeds m/s, so the profile's target is brought over to m/s.
void TrafficVehicle::SetRoadTarget(float limitKmh) {
    targetSpeed = TargetSpeedKmh(limitKmh, profile) / 3.6f;
}

void TrafficVehicle::SetLanePathTarget(float limitKmh) {
    targetSpeed = std::max(TargetSpeedKmh(limitKmh, profile) / 3.6f, 3.0f);
}

void TrafficVehicle::SetPoints(const std::vector<glm::vec3>*& to, const std::vector<glm::vec3>* from) {
    to = from && !from->empty() ? from : nullptr;
}

void TrafficVehicle::Start() {
    go = &gameObject();
    oldPosition = transform().position();
}

void TrafficVehicle::Update() {
    Step(static_cast<float>(GameTime().deltaTime()));
}

bool TrafficVehicle::NetworkGone() {
    if (!network_.id()) return false;  // not given one: whatever it holds is the caller's
    const roads::RoadNetwork* network = network_.get();
    if (network && network->revision() == revision_) return false;
    // Whatever the car held belonged to the network that is gone.
    road = nullptr;
    points = nullptr;
    return true;
}

void TrafficVehicle::Step(float dt) {
    if (NetworkGone()) return;
    if (speed != targetSpeed) {
        const float rate = speed < targetSpeed ? accelerator : decelerator;
        speed += (targetSpeed - speed) * std::clamp(dt * rate, 0.0f, 1.0f);
    }
    distance = dt * speed;
    // The path is followed in the lane's own height; the ride height goes on at the end.
    const glm::vec3 here = transform().position() - glm::vec3(0.0f, kRideHeight, 0.0f);
    pos = roads::GetPosition(points ? *points : kNoPoints, here, distance, currentElement, t);
    const glm::vec3 moved = pos - here;
    // A car standing still on its lane (no time passed, or no speed) is not at its end.
    const bool usedUp = !points || currentElement >= static_cast<int>(points->size()) - 1;
    if (glm::dot(moved, moved) < 1e-10f && usedUp) {
        if (vehicleLocation == VehicleLocation::Crossing) {
            if (!road) {
                Log::Error("no road connected to the start of this lane");
                return;
            }
            EnterRoad();
        } else if (!TakeCrossing()) {
            if (!road) return;  // nothing to turn round on: it stays where it is
            laneDirection = laneDirection == roads::LaneDirection::Left ? roads::LaneDirection::Right
                                                                        : roads::LaneDirection::Left;
            SetPoints(points, road->GetLanePoints(lane, laneDirection));
        }
        currentElement = 0;
        t = 0.0f;
        pos = roads::GetPosition(points ? *points : kNoPoints, here, distance, currentElement, t);
    }
    pos.y += kRideHeight;
    if (!points) return;
    transform().SetPosition(pos);
    const glm::vec3 heading = pos - oldPosition;
    if (glm::length(heading) > 1e-5f) transform().LookAt(pos + glm::normalize(heading));
    oldPosition = pos;
}

void TrafficVehicle::EnterRoad() {
    // Entering at the start: the right lanes under right-hand traffic, the left ones under left-hand;
    // entering at the end, the other way.
    const bool atEnd = connectedTo != roads::RoadEnd::Start;
    laneDirection = atEnd != RightHand() ? roads::LaneDirection::Right : roads::LaneDirection::Left;
    SetPoints(points, road->GetLanePoints(lane, laneDirection));
    SetRoadTarget(road->GetSpeedLimit());
    vehicleLocation = VehicleLocation::Road;
}

bool TrafficVehicle::TakeCrossing() {
    if (!road) {
        Log::Error("{}: no road", gameObject().name());
        speed = 0.0f;
        return false;
    }
    const bool right = laneDirection == roads::LaneDirection::Right;
    const bool towardsEnd = right == RightHand();
    int connection = -1;
    roads::RoadConnection* crossing =
        towardsEnd ? road->GetConnectionAtEnd(connection) : road->GetConnectionAtStart(connection);
    if (!crossing) return false;
    const std::vector<const roads::LaneConnector*>* paths = crossing->GetLaneData(connection, lane);
    if (!paths || paths->empty()) {
        Log::Error("0 connections:{}", crossing->name());
        return false;
    }
    const int pick = Engine::Current().random().Range(0, static_cast<int>(paths->size()));
    const roads::LaneConnector& path = *(*paths)[static_cast<std::size_t>(pick)];
    lane = path.endLaneIndex;
    SetPoints(points, &path.points);
    SetLanePathTarget(path.speedLimit);
    road = crossing->GetConnectedRoad(path.endConnectionIndex, connectedTo);
    vehicleLocation = VehicleLocation::Crossing;
    return true;
}

}  // namespace tv::traffic
