#pragma once
// The traffic system's view of the road network: every road lane in each direction and every lane path
// through a crossing as one track (points with running lengths) with the tracks a car may take next.
// Built once from the network; cars keep a track index and a distance along it, so following a lane
// costs a lookup, not a search.
#include <glm/glm.hpp>

#include <vector>

#include "platform/roads/RoadNetwork.h"

namespace tv::traffic {

struct Track {
    std::vector<glm::vec3> points;
    std::vector<float> along;  // running length at each point
    float length = 0.0f;
    float speedLimitKmh = 50.0f;
    int crossing = -1;     // a lane path: the crossing it runs through; -1 for a road lane or a turn
    int endCrossing = -1;  // a road lane: the crossing at its end, if any
    bool roadLane = false;
    std::vector<int> next;  // where a car may go on from the end
    int from = -1;          // a lane path: the road lane it continues

    glm::vec3 PointAt(float s) const;
    glm::vec3 DirectionAt(float s) const;  // unit, horizontal
    // Distance along the track of the point nearest p, searched around `near` first.
    float Project(glm::vec3 p, float near) const;
};

class TrafficLanes {
  public:
    void Build(const roads::RoadNetwork& network);
    const std::vector<Track>& tracks() const { return tracks_; }
    const Track& track(int i) const { return tracks_[static_cast<std::size_t>(i)]; }
    int crossingCount() const { return static_cast<int>(crossingCentres_.size()); }
    glm::vec3 crossingCentre(int c) const { return crossingCentres_[static_cast<std::size_t>(c)]; }
    float crossingRadius(int c) const { return crossingRadii_[static_cast<std::size_t>(c)]; }
    // Two lane paths of one crossing whose cars could touch (merging or crossing); paths from the same
    // lane follow one another and are kept apart by the gap instead.
    bool Conflict(int pathA, int pathB) const;
    const std::vector<int>& roadLanes() const { return roadLanes_; }
    bool rightHand() const { return rightHand_; }
    // How far before its end a car waiting to enter the crossing there stops: lanes that end near the
    // crossing's middle (a road joining straight on) would leave it standing in the others' way.
    float StopBack(int track) const;

  private:
    std::vector<Track> tracks_;
    bool rightHand_ = true;
    std::vector<int> roadLanes_;
    std::vector<glm::vec3> crossingCentres_;
    std::vector<float> crossingRadii_;
    std::vector<int> pathSlot_;                    // per track: index among its crossing's paths, or -1
    std::vector<std::vector<int>> crossingPaths_;  // per crossing: its path tracks
    std::vector<std::vector<char>> conflicts_;     // per crossing: paths × paths
};

}  // namespace tv::traffic
