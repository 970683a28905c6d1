#pragma once
// A bot driver: writes its car's input every physics step. It follows a list of points at a target
// speed (slowing for sharp bends), or holds a drift circle at a body-slip angle once it has reached
// its entry speed. Add it next to a VehicleController.
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"

namespace tv {

class VehicleController;

class VehicleBot final : public Component {
  public:
    enum class Mode { FollowPoints, DriftCircle, Idle };
    Mode mode = Mode::FollowPoints;

    std::vector<glm::vec3> points;
    bool loop = true;
    float targetSpeedKmh = 60.0f;
    float arriveRadius = 6.0f;  // m: a point counts as reached within this distance
    int currentPoint = 0;

    // Drift circle: turn direction (-1 left, 1 right), entry speed, slip angle to hold.
    int driftDirection = -1;
    float driftEntryKmh = 60.0f;
    float driftAngleDeg = 30.0f;

    bool finished() const { return finished_; }
    void FixedUpdate() override;

  private:
    void Follow(VehicleController& c);
    void Drift(VehicleController& c);
    bool finished_ = false;
    int driftPhase_ = 0;  // 0 run-up, 1 flick, 2 hold
    float phaseTime_ = 0.0f;
    float prevSlip_ = 0.0f;
};

}  // namespace tv
