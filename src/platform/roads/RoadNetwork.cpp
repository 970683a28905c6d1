/*
 * Turns plain road and crossing data into linked objects that can be followed from lane to lane.
 * Build checks each road, then each crossing against the roads, logs and leaves out whatever does
 * not fit, and finally links road ends to the crossings that survived. Links in the input are list
 * indices; afterwards they are pointers, null where the other side was left out. GetPosition
 * stands apart from this and moves a point along any polyline, such as a lane's points.
 */
#include "platform/roads/RoadNetwork.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace tv::roads {

namespace {

// The sign is tested before the cast, since -1 as size_t would be a huge number.
bool InRange(int index, std::size_t size) {
    return index >= 0 && static_cast<std::size_t>(index) < size;
}

// Why a road cannot be used, or empty when it can. Crossing references are checked against the
// crossing's own list so that both sides of a join agree.
std::string RoadFault(const RoadData& road, int index, const std::vector<CrossingData>& crossings) {
    if (road.leftLanes.size() != road.rightLanes.size())
        return fmt::format("{} left lanes but {} right lanes", road.leftLanes.size(), road.rightLanes.size());
    auto checkEnd = [&](int crossing, int connection, RoadEnd end, const char* which) -> std::string {
        // Both negative means an open end, which is allowed. Only one negative is a fault, caught
        // by the range checks below.
        if (crossing < 0 && connection < 0) return {};
        if (!InRange(crossing, crossings.size()))
            return fmt::format("its {} names crossing {}, which does not exist", which, crossing);
        const CrossingData& c = crossings[static_cast<std::size_t>(crossing)];
        if (!InRange(connection, c.connections.size()))
            return fmt::format("its {} names connection {} of crossing \"{}\", which has {}", which,
                               connection, c.name, c.connections.size());
        const CrossingConnectionData& con = c.connections[static_cast<std::size_t>(connection)];
        // The crossing must name this same road, by its index in the input, and the same end of
        // it. If road 2 starts at connection 1 of a crossing, that connection must hold road 2 and
        // Start.
        if (con.road != index || con.end != end)
            return fmt::format("its {} names connection {} of crossing \"{}\", which joins another road",
                               which, connection, c.name);
        return {};
    };
    std::string fault = checkEnd(road.startCrossing, road.startConnection, RoadEnd::Start, "start");
    if (fault.empty()) fault = checkEnd(road.endCrossing, road.endConnection, RoadEnd::End, "end");
    return fault;
}

// What a crossing needs to know of a road: its lanes (-1: left out) and where its ends are joined.
struct RoadEnds {
    // One count serves both directions, because RoadFault rejects a road whose left and right
    // counts differ.
    int lanes = 0;
    int startCrossing = -1, startConnection = -1, endCrossing = -1, endConnection = -1;
};

std::string CrossingFault(const CrossingData& crossing, int index, const std::vector<RoadEnds>& roads) {
    for (std::size_t k = 0; k < crossing.connections.size(); ++k) {
        const CrossingConnectionData& con = crossing.connections[k];
        // Tested even for roads that turn out to be left out, because laneOk below and Build use
        // con.road as an index without checking again.
        if (!InRange(con.road, roads.size()))
            return fmt::format("connection {} names road {}, which does not exist", k, con.road);
        if (con.end == RoadEnd::None) return fmt::format("connection {} joins no end of its road", k);
        // Both sides must agree, or a car would find a way in that the road does not know of.
        const RoadEnds& r = roads[static_cast<std::size_t>(con.road)];
        if (r.lanes < 0) continue;  // a road left out: this way leads to no road
        const bool start = con.end == RoadEnd::Start;
        if ((start ? r.startCrossing : r.endCrossing) != index ||
            (start ? r.startConnection : r.endConnection) != static_cast<int>(k))
            return fmt::format("connection {} joins the {} of road {}, which is joined elsewhere", k,
                               start ? "start" : "end", con.road);
    }
    // -1: a road left out; lane paths to it lead nowhere but do not break the crossing.
    auto laneOk = [&](int connection, int lane) {
        const auto road = crossing.connections[static_cast<std::size_t>(connection)].road;
        const int count = roads[static_cast<std::size_t>(road)].lanes;
        return count < 0 || (lane >= 0 && lane < count);
    };
    for (std::size_t i = 0; i < crossing.lanePaths.size(); ++i) {
        const LanePathData& p = crossing.lanePaths[i];
        const int from = p.fromConnection, to = p.connector.endConnectionIndex;
        // Must come before laneOk, which indexes connections directly. A fault in a single lane
        // path rejects the whole crossing.
        if (!InRange(from, crossing.connections.size()) || !InRange(to, crossing.connections.size()))
            return fmt::format("lane path {} joins connections {} and {} of {}", i, from, to,
                               crossing.connections.size());
        if (!laneOk(from, p.fromLane) || !laneOk(to, p.connector.endLaneIndex))
            return fmt::format("lane path {} joins lane {} to lane {}, which its roads do not have", i,
                               p.fromLane, p.connector.endLaneIndex);
    }
    return {};
}

}  // namespace

const std::vector<glm::vec3>* NetworkRoad::GetLanePoints(int laneIndex, LaneDirection direction) const {
    const auto& lanes = direction == LaneDirection::Right ? data_.rightLanes : data_.leftLanes;
    if (!InRange(laneIndex, lanes.size())) return nullptr;
    return &lanes[static_cast<std::size_t>(laneIndex)];
}

RoadConnection* NetworkRoad::GetConnectionAtStart(int& connectionIndex) const {
    // The data may still name a crossing that was left out, so the index is given only when the
    // pointer is set; otherwise it is -1.
    connectionIndex = start_ ? data_.startConnection : -1;
    return start_;
}

RoadConnection* NetworkRoad::GetConnectionAtEnd(int& connectionIndex) const {
    connectionIndex = end_ ? data_.endConnection : -1;
    return end_;
}

const std::vector<const LaneConnector*>* RoadConnection::GetLaneData(int connectionIndex, int lane) const {
    if (!InRange(connectionIndex, byLane_.size())) return nullptr;
    const auto& lanes = byLane_[static_cast<std::size_t>(connectionIndex)];
    if (!InRange(lane, lanes.size())) return nullptr;
    const auto& paths = lanes[static_cast<std::size_t>(lane)];
    // A lane with no way onward gives null, the same answer as a bad index, so a returned list has
    // at least one entry.
    return paths.empty() ? nullptr : &paths;
}

NetworkRoad* RoadConnection::GetConnectedRoad(int endConnectionIndex, RoadEnd& connectedTo) const {
    connectedTo = RoadEnd::None;
    // Null covers both a bad index and a connection whose road was left out, and connectedTo stays
    // None for both. Lane paths towards a missing road remain in GetLaneData, so callers must
    // expect null here.
    if (!InRange(endConnectionIndex, roads_.size())) return nullptr;
    NetworkRoad* road = roads_[static_cast<std::size_t>(endConnectionIndex)];
    if (road) connectedTo = data_.connections[static_cast<std::size_t>(endConnectionIndex)].end;
    return road;
}

RoadNetwork* RoadNetwork::Instance() {
    // Without a running engine there are no objects to search, so the answer is null.
    if (!Engine::TryCurrent()) return nullptr;
    return FindObjectOfType<RoadNetwork>();
}

// Replaces the whole network. Road and crossing pointers from an earlier build dangle after this,
// and the raised revision lets holders notice it.
void RoadNetwork::Build(RoadNetworkData data) {
    direction_ = data.trafficDirection;
    ++revision_;
    roads_.clear();
    crossings_.clear();
    roadPtrs_.clear();
    crossingPtrs_.clear();

    // Indexed by position in the input, unlike roads_, which has no gaps. If road 1 of three is
    // left out, roadAt holds a null in the middle while roads_ holds two entries, so the indices
    // in the data must be looked up here.
    std::vector<NetworkRoad*> roadAt(data.roads.size(), nullptr);
    // Taken before the roads move out.
    std::vector<RoadEnds> ends;
    for (std::size_t i = 0; i < data.roads.size(); ++i) {
        // This needs the crossings intact, so all roads are checked before the second loop starts
        // moving crossings out.
        const std::string fault = RoadFault(data.roads[i], static_cast<int>(i), data.crossings);
        const RoadData& r = data.roads[i];
        ends.push_back({fault.empty() ? static_cast<int>(r.leftLanes.size()) : -1, r.startCrossing,
                        r.startConnection, r.endCrossing, r.endConnection});
        if (!fault.empty()) {
            Log::Error("Road network: road \"{}\" (#{}) left out: {}", data.roads[i].name, i, fault);
            continue;
        }
        auto road = std::make_unique<NetworkRoad>();
        road->data_ = std::move(data.roads[i]);
        roadAt[i] = road.get();
        roadPtrs_.push_back(road.get());
        roads_.push_back(std::move(road));
    }

    std::vector<RoadConnection*> crossingAt(data.crossings.size(), nullptr);
    for (std::size_t c = 0; c < data.crossings.size(); ++c) {
        const std::string fault = CrossingFault(data.crossings[c], static_cast<int>(c), ends);
        if (!fault.empty()) {
            Log::Error("Road network: crossing \"{}\" (#{}) left out: {}", data.crossings[c].name, c, fault);
            continue;
        }
        auto crossing = std::make_unique<RoadConnection>();
        crossing->data_ = std::move(data.crossings[c]);
        // Refers to the data in its final place after the move. The connector pointers stored in
        // byLane_ point into its lanePaths, so that list must not change while the crossing lives.
        const CrossingData& d = crossing->data_;
        crossing->roads_.resize(d.connections.size(), nullptr);
        crossing->byLane_.resize(d.connections.size());
        for (std::size_t k = 0; k < d.connections.size(); ++k) {
            NetworkRoad* road = roadAt[static_cast<std::size_t>(d.connections[k].road)];
            crossing->roads_[k] = road;
            // A missing road gets no lanes, so GetLaneData answers null for it and its paths are
            // skipped below.
            crossing->byLane_[k].resize(road ? static_cast<std::size_t>(road->GetLeftLaneCount()) : 0);
        }
        for (const LanePathData& p : d.lanePaths) {
            auto& lanes = crossing->byLane_[static_cast<std::size_t>(p.fromConnection)];
            if (!InRange(p.fromLane, lanes.size())) continue;  // from a road left out
            // Filed under the lane a car arrives on, so a lane with several ways onward collects
            // several connectors, in input order.
            lanes[static_cast<std::size_t>(p.fromLane)].push_back(&p.connector);
        }
        crossingAt[c] = crossing.get();
        crossingPtrs_.push_back(crossing.get());
        crossings_.push_back(std::move(crossing));
    }

    // Done last because crossings are only known to be usable now. The indices need no range
    // check, as RoadFault has passed these roads, but the entry may be null, which leaves that end
    // open.
    for (const auto& road : roads_) {
        RoadData& d = road->data_;
        if (d.startCrossing >= 0) road->start_ = crossingAt[static_cast<std::size_t>(d.startCrossing)];
        if (d.endCrossing >= 0) road->end_ = crossingAt[static_cast<std::size_t>(d.endCrossing)];
    }
}

// Moves forward by distance from the place given by currentElement and t, the fraction of that
// segment already covered, and updates all three for the next call. With points at x = 0, 10 and
// 20, element 0, t 0.5 and distance 8, the first segment uses up 5, the other 3 give element 1, t
// 0.3 and x = 13.
glm::vec3 GetPosition(const std::vector<glm::vec3>& points, glm::vec3 position, float& distance,
                      int& currentElement, float& t) {
    const int segments = static_cast<int>(points.size()) - 1;
    // Fewer than two points make no segment; the position and all the arguments come back
    // unchanged.
    if (segments < 1) return position;
    currentElement = std::max(currentElement, 0);
    if (!(t >= 0.0f)) t = 0.0f;  // NaN too
    t = std::min(t, 1.0f);
    // A negative distance counts as zero, so there is no moving backwards.
    distance = std::max(distance, 0.0f);
    while (currentElement < segments) {
        const glm::vec3 a = points[static_cast<std::size_t>(currentElement)];
        const glm::vec3 b = points[static_cast<std::size_t>(currentElement) + 1];
        const float length = glm::length(b - a);
        const float left = length * (1.0f - t);
        // Segments of almost no length, such as repeated points, are stepped over, as dividing by
        // their length would spoil t. Landing exactly on a segment's end stays in it with t = 1,
        // and the next move goes on from there.
        if (length > 1e-6f && distance <= left) {
            t += distance / length;
            distance = 0.0f;
            return a + (b - a) * t;
        }
        distance -= left;
        ++currentElement;
        t = 0.0f;
    }
    // Past the last point the caller's own position is returned, not the end of the line.
    // currentElement equal to the segment count marks this case, and distance keeps what was left
    // over, ready to be spent on the next lane.
    currentElement = segments;
    t = 1.0f;
    return position;
}

}  // namespace tv::roads
