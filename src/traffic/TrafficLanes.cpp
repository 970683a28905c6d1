/*
 * Turns a road network into a graph of tracks that a car follows by index and distance, and works
 * out which paths through a crossing get in each other's way. Build first makes a track for each
 * usable lane, then links the end of each lane to further lanes through crossing paths or a turn,
 * and last fills the conflict tables, which need the finished list of paths. Lane tracks therefore
 * come first in the list. The queries only read what Build stored, and a second Build replaces all
 * of it.
 */
#include "traffic/TrafficLanes.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace tv::traffic {

namespace {

// Closer than this two paths' cars would touch: a car's width and a little room.
constexpr float kConflictDistanceM = 2.6f;

// Has to run once the points are final, because the lookups expect one entry in along for each
// point. Gaps of 3 m and 4 m give 0, 3, 7 and a length of 7. Height differences count here, unlike
// in the crossing distances.
void Measure(Track& t) {
    t.along.assign(t.points.size(), 0.0f);
    for (std::size_t i = 1; i < t.points.size(); ++i)
        t.along[i] = t.along[i - 1] + glm::length(t.points[i] - t.points[i - 1]);
    t.length = t.along.empty() ? 0.0f : t.along.back();
}

// Binary search for the segment holding s, limited to the first and last one. With along at 0, 3,
// 7, an s of 3 gives segment 1, and so does an s of 9. The track needs two points or more, or size
// - 2 would wrap round.
std::size_t SegmentAt(const Track& t, float s) {
    auto it = std::upper_bound(t.along.begin(), t.along.end(), s);
    std::size_t i = static_cast<std::size_t>(it - t.along.begin());
    if (i == 0) return 0;
    return std::min(i - 1, t.points.size() - 2);
}

// Measures on the ground plane only, so height does not keep two paths apart. u receives how far
// along the segment the nearest point lies, from 0 to 1; a segment of almost no length gives 0
// instead of a division by zero.
float SegmentDistance(glm::vec3 p, glm::vec3 a, glm::vec3 b, float& u) {
    glm::vec2 pa(p.x - a.x, p.z - a.z), ab(b.x - a.x, b.z - a.z);
    float len2 = glm::dot(ab, ab);
    u = len2 > 1e-8f ? std::clamp(glm::dot(pa, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(pa - ab * u);
}

}  // namespace

// An s before the start or past the end gives the end point, as u is clamped. Without points the
// result is the origin.
glm::vec3 Track::PointAt(float s) const {
    if (points.size() < 2) return points.empty() ? glm::vec3(0.0f) : points.front();
    std::size_t i = SegmentAt(*this, s);
    float seg = along[i + 1] - along[i];
    float u = seg > 1e-6f ? std::clamp((s - along[i]) / seg, 0.0f, 1.0f) : 0.0f;
    return glm::mix(points[i], points[i + 1], u);
}

// The direction is constant along a segment and changes abruptly at each point. A segment with no
// horizontal length falls back to +Z, so the result is a unit vector in every case.
glm::vec3 Track::DirectionAt(float s) const {
    if (points.size() < 2) return {0, 0, 1};
    std::size_t i = SegmentAt(*this, s);
    glm::vec3 d = points[i + 1] - points[i];
    d.y = 0.0f;
    float len = glm::length(d);
    return len > 1e-6f ? d / len : glm::vec3(0, 0, 1);
}

// Checks every segment and scores it by its distance plus a hundredth of how far it lies from near
// along the track. With near at 10, a spot 0.5 m away at 12 scores 0.52 and beats one 0.2 m away
// at 60, which scores 0.7. Without segments the answer is 0.
float Track::Project(glm::vec3 p, float near) const {
    if (points.size() < 2) return 0.0f;
    float best = 1e30f, bestS = near;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        float u = 0.0f;
        float d = SegmentDistance(p, points[i], points[i + 1], u);
        float s = along[i] + u * (along[i + 1] - along[i]);
        // Prefer the stretch near the car's last place where a lane folds back on itself.
        d += std::fabs(s - near) * 0.01f;
        if (d < best) {
            best = d;
            bestS = s;
        }
    }
    return bestS;
}

void TrafficLanes::Build(const roads::RoadNetwork& network) {
    tracks_.clear();
    roadLanes_.clear();
    const bool rightHand = network.GetTrafficDirection() == roads::TrafficDirection::RightHand;
    rightHand_ = rightHand;
    const auto& roads = network.GetRoadObjects();
    const auto& crossings = network.GetCrossings();
    std::map<const roads::RoadConnection*, int> crossingIndex;
    crossingCentres_.clear();
    crossingRadii_.assign(crossings.size(), 6.0f);
    for (std::size_t c = 0; c < crossings.size(); ++c) {
        crossingIndex[crossings[c]] = static_cast<int>(c);
        crossingCentres_.push_back(crossings[c]->position());
    }

    // Finds a track by road, lane and direction, 0 for left and 1 for right. Lanes left out below,
    // for having too few points or under half a metre of length, get no entry, so each find also
    // tells whether a lane can be driven at all.
    std::map<std::tuple<const roads::NetworkRoad*, int, int>, int> laneTrack;
    for (const roads::NetworkRoad* road : roads) {
        if (road->IsSideObject()) continue;
        for (int dir = 0; dir < 2; ++dir) {
            int count = dir == 0 ? road->GetLeftLaneCount() : road->GetRightLaneCount();
            for (int lane = 0; lane < count; ++lane) {
                const auto* pts = road->GetLanePoints(lane, static_cast<roads::LaneDirection>(dir));
                if (!pts || pts->size() < 2) continue;
                Track t;
                t.points = *pts;
                t.roadLane = true;
                t.speedLimitKmh = road->GetSpeedLimit();
                Measure(t);
                if (t.length < 0.5f) continue;
                laneTrack[{road, lane, dir}] = static_cast<int>(tracks_.size());
                roadLanes_.push_back(static_cast<int>(tracks_.size()));
                tracks_.push_back(std::move(t));
            }
        }
    }

    crossingPaths_.assign(crossings.size(), {});
    for (const auto& [key, id] : laneTrack) {
        const auto& [road, lane, dir] = key;
        // The lane ends at the road's end when it is driven start to end.
        bool toEnd = (dir == 1) == rightHand;
        int connection = -1;
        roads::RoadConnection* crossing =
            toEnd ? road->GetConnectionAtEnd(connection) : road->GetConnectionAtStart(connection);
        if (crossing) {
            // A crossing that is not in the network's list gets -1. Its paths are still linked,
            // but Conflict then answers false for them.
            int c = crossingIndex.count(crossing) ? crossingIndex[crossing] : -1;
            tracks_[static_cast<std::size_t>(id)].endCrossing = c;
            if (const auto* paths = crossing->GetLaneData(connection, lane)) {
                for (const roads::LaneConnector* path : *paths) {
                    if (!path || path->points.size() < 2) continue;
                    roads::RoadEnd joins = roads::RoadEnd::None;
                    const roads::NetworkRoad* to =
                        crossing->GetConnectedRoad(path->endConnectionIndex, joins);
                    if (!to || joins == roads::RoadEnd::None) continue;
                    // The reverse of the toEnd test: a road joined at its start is driven start to
                    // end. In right-hand traffic a join at Start gives 1, the right lanes, and a
                    // join at End gives 0; left-hand traffic swaps the two.
                    int toDir = (joins != roads::RoadEnd::Start) != rightHand ? 1 : 0;
                    auto found = laneTrack.find({to, path->endLaneIndex, toDir});
                    if (found == laneTrack.end()) continue;
                    Track t;
                    t.points = path->points;
                    // Join the lane ends exactly, so a car never jumps between them.
                    t.points.insert(t.points.begin(), tracks_[static_cast<std::size_t>(id)].points.back());
                    t.points.push_back(tracks_[static_cast<std::size_t>(found->second)].points.front());
                    t.speedLimitKmh = std::max(path->speedLimit, 10.0f);
                    t.crossing = c;
                    t.from = id;
                    t.next = {found->second};
                    Measure(t);
                    // The index is taken before the push, and lanes are reached by index
                    // afterwards, since push_back may move the whole vector.
                    int pathId = static_cast<int>(tracks_.size());
                    tracks_.push_back(std::move(t));
                    tracks_[static_cast<std::size_t>(id)].next.push_back(pathId);
                    if (c >= 0) crossingPaths_[static_cast<std::size_t>(c)].push_back(pathId);
                }
            }
        }
        if (!tracks_[static_cast<std::size_t>(id)].next.empty()) continue;
        // A dead end (or a crossing that leads nowhere for this lane): turn round into the other way.
        auto back = laneTrack.find({road, lane, 1 - dir});
        // Where the other side has fewer lanes, its lane 0 takes the turn. A road with no lanes
        // the other way leaves next empty, so the track simply ends.
        if (back == laneTrack.end()) back = laneTrack.find({road, 0, 1 - dir});
        if (back == laneTrack.end()) continue;
        const Track& here = tracks_[static_cast<std::size_t>(id)];
        const Track& there = tracks_[static_cast<std::size_t>(back->second)];
        glm::vec3 a = here.points.back(), b = there.points.front();
        glm::vec3 out = here.DirectionAt(here.length);
        float across = glm::length(b - a);
        Track turn;
        // Round within the road's own end, not out past it.
        const float bulge = std::min(across * 0.25f, 1.5f);
        // Goes forward by bulge, across, and back to the opposite lane. Lane ends 4 m apart give a
        // bulge of 1 m; from 6 m apart it stays at 1.5 m.
        turn.points = {a, a + out * bulge, b + out * bulge, b};
        turn.speedLimitKmh = 15.0f;
        turn.next = {back->second};
        turn.from = id;
        // Turning round inside a crossing sweeps across its other ways: it takes turns like them.
        turn.crossing = here.endCrossing;
        if (turn.crossing < 0) {
            // A dead end right by a crossing: the turn sweeps into it all the same.
            float nearest = 25.0f;
            // Takes the nearest centre on the ground plane closer than 25 m. With none in reach
            // the turn keeps -1 and conflicts with nothing.
            for (std::size_t c = 0; c < crossingCentres_.size(); ++c) {
                float d = glm::length(glm::vec2(a.x - crossingCentres_[c].x, a.z - crossingCentres_[c].z));
                if (d < nearest) {
                    nearest = d;
                    turn.crossing = static_cast<int>(c);
                }
            }
        }
        Measure(turn);
        // here and there point into tracks_ and may dangle after the push, and turn is moved from,
        // so the index and the crossing are saved first.
        int turnId = static_cast<int>(tracks_.size());
        const int c = turn.crossing;
        tracks_.push_back(std::move(turn));
        tracks_[static_cast<std::size_t>(id)].next.push_back(turnId);
        if (c >= 0) crossingPaths_[static_cast<std::size_t>(c)].push_back(turnId);
    }

    // Sized by the final track count, so no track may be added after this. Road lanes, and turns
    // without a crossing, keep -1.
    pathSlot_.assign(tracks_.size(), -1);
    conflicts_.assign(crossings.size(), {});
    for (std::size_t c = 0; c < crossings.size(); ++c) {
        const auto& paths = crossingPaths_[c];
        float radius = 6.0f;
        for (int p : paths) {
            pathSlot_[static_cast<std::size_t>(p)] = -1;
            for (const glm::vec3& q : track(p).points)
                radius = std::max(
                    radius, glm::length(glm::vec2(q.x - crossingCentres_[c].x, q.z - crossingCentres_[c].z)));
        }
        crossingRadii_[c] = radius;
        const std::size_t n = paths.size();
        // A flat square table with the pair i, j at i * n + j. With three paths, the pair 0 and 2
        // fills entries 2 and 6. The diagonal stays 0.
        conflicts_[c].assign(n * n, 0);
        for (std::size_t i = 0; i < n; ++i) {
            pathSlot_[static_cast<std::size_t>(paths[i])] = static_cast<int>(i);
            const Track& a = track(paths[i]);
            for (std::size_t j = i + 1; j < n; ++j) {
                const Track& b = track(paths[j]);
                bool touch = false;
                if (a.from != b.from) {
                    // Tests path a at every whole metre against each segment of b and stops at the
                    // first spot that is too close. This is slow for many paths but is done once,
                    // so that Conflict is a plain table lookup.
                    for (float s = 0.0f; s <= a.length && !touch; s += 1.0f) {
                        glm::vec3 p = a.PointAt(s);
                        for (std::size_t k = 0; k + 1 < b.points.size() && !touch; ++k) {
                            float u = 0.0f;
                            touch = SegmentDistance(p, b.points[k], b.points[k + 1], u) < kConflictDistanceM;
                        }
                    }
                }
                conflicts_[c][i * n + j] = conflicts_[c][j * n + i] = touch ? 1 : 0;
            }
        }
    }
}

// Keeps a waiting car 7 m from the centre: a lane ending 3 m from it stops 4 m back, one ending 9
// m away stops at its very end. At least 6 m of lane stay usable, so an 8 m lane gives up 2 m at
// most. The inner max keeps the upper bound from falling below 0, which clamp does not allow.
float TrafficLanes::StopBack(int t) const {
    constexpr float kClearOfMiddleM = 7.0f;
    const Track& lane = track(t);
    if (lane.endCrossing < 0 || lane.points.empty()) return 0.0f;
    glm::vec3 end = lane.points.back(), centre = crossingCentre(lane.endCrossing);
    float d = glm::length(glm::vec2(end.x - centre.x, end.z - centre.z));
    return std::clamp(kClearOfMiddleM - d, 0.0f, std::max(lane.length - 6.0f, 0.0f));
}

// The order of the two paths does not matter. Road lanes, paths of different crossings and a path
// paired with itself give false. Turns count as paths here when Build has given them a crossing.
bool TrafficLanes::Conflict(int pathA, int pathB) const {
    const Track& a = track(pathA);
    const Track& b = track(pathB);
    if (a.crossing < 0 || a.crossing != b.crossing || pathA == pathB) return false;
    const auto& paths = crossingPaths_[static_cast<std::size_t>(a.crossing)];
    std::size_t n = paths.size();
    int i = pathSlot_[static_cast<std::size_t>(pathA)], j = pathSlot_[static_cast<std::size_t>(pathB)];
    if (i < 0 || j < 0) return false;
    return conflicts_[static_cast<std::size_t>(a.crossing)]
                     [static_cast<std::size_t>(i) * n + static_cast<std::size_t>(j)] != 0;
}

}  // namespace tv::traffic
