/*
 * Converts the map layout into the road-network package's structures in two passes. Roads are
 * copied first, in layout order, so that the road indexes held by crossings also index the output.
 * The crossing pass then copies connections and lane paths, and writes back into the linked roads
 * which crossing and connection their ends meet.
 */
#include "content/RoadNetworkData.h"

namespace tv::content {

roads::RoadNetworkData MakeRoadNetworkData(const WorldLayout& layout) {
    roads::RoadNetworkData out;
    out.trafficDirection = layout.trafficSide == TrafficSide::Right ? roads::TrafficDirection::RightHand
                                                                    : roads::TrafficDirection::LeftHand;
    for (const WorldRoad& r : layout.roads) {
        roads::RoadData d;
        d.name = r.name;
        d.sideObject = r.sideObject;
        d.speedLimit = r.speedLimitKmh;
        d.widthM = r.widthM;
        d.centreLine = r.centreLine;
        for (const RoadLane& lane : r.lanes) {
            if (lane.index < 0) continue;  // the loader refuses these; a hand-made layout may not
            auto& list = lane.side == LaneSide::Right ? d.rightLanes : d.leftLanes;
            // Lanes may arrive in any order: if index 2 comes first, the list grows to three, with
            // 0 and 1 empty until their own lanes fill them. A repeated index overwrites the
            // earlier points.
            if (static_cast<int>(list.size()) <= lane.index)
                list.resize(static_cast<std::size_t>(lane.index) + 1);
            list[static_cast<std::size_t>(lane.index)] = lane.points;
        }
        out.roads.push_back(std::move(d));
    }
    for (std::size_t c = 0; c < layout.crossings.size(); ++c) {
        const WorldCrossing& x = layout.crossings[c];
        roads::CrossingData d;
        d.name = x.name;
        d.position = x.position;
        for (std::size_t k = 0; k < x.connections.size(); ++k) {
            const CrossingConnection& con = x.connections[k];
            // Added before the range check, so a connection to an unknown road still takes its
            // slot and the connection indexes in the lane paths keep matching.
            d.connections.push_back(
                {con.road, con.end == RoadEnd::Start ? roads::RoadEnd::Start : roads::RoadEnd::End});
            if (con.road < 0 || con.road >= static_cast<int>(out.roads.size())) continue;
            roads::RoadData& road = out.roads[static_cast<std::size_t>(con.road)];
            if (con.end == RoadEnd::Start) {
                // If two connections name the same road end, the later one wins.
                road.startCrossing = static_cast<int>(c);
                road.startConnection = static_cast<int>(k);
            } else {
                road.endCrossing = static_cast<int>(c);
                road.endConnection = static_cast<int>(k);
            }
        }
        for (const LanePath& p : x.lanePaths) {
            roads::LanePathData lp;
            lp.fromConnection = p.fromConnection;
            lp.fromLane = p.fromLane;
            lp.connector.endConnectionIndex = p.toConnection;
            lp.connector.endLaneIndex = p.toLane;
            lp.connector.points = p.points;
            lp.connector.speedLimit = p.speedLimitKmh;
            d.lanePaths.push_back(std::move(lp));
        }
        out.crossings.push_back(std::move(d));
    }
    return out;
}

}  // namespace tv::content
