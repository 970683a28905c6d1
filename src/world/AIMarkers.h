#pragma once
// Markers read by an AI driver (they have no behaviour of their own) and the record of one frame's
// driver input.
#include <glm/glm.hpp>

#include "platform/engine/Component.h"

namespace tv {

class AIBrakeZone : public Component {
  public:
    float targetSpeed = 50.0f;
    float distance = 100.0f;
};

class AIWaypoint : public Component {
  public:
    float targetSpeed = 100.0f;
};

struct VehicleInputs {
    float throttleInput = 0.0f;
    float brakeInput = 0.0f;
    float steerInput = 0.0f;
    float clutchInput = 0.0f;
    float handbrakeInput = 0.0f;
    float boostInput = 0.0f;
    int gearInput = 0;
    float orbitX = 0.0f;
    float orbitY = 0.0f;
    glm::vec2 scroll{0.0f};
};

}  // namespace tv
