#pragma once
// Optional tyre properties of a ground object (grass, sand, ice...). A wheel standing on a collider
// whose object has this component uses its grip and skid thresholds; elsewhere the defaults apply.
#include "platform/engine/Component.h"

namespace tv {

class GroundSurface final : public Component {
  public:
    float grip = 1.0f;                    // multiplies tyre forces
    float forwardSkidThreshold = 0.25f;   // |forward slip| above which the wheel lays a skid mark
    float sidewaysSkidThreshold = 0.20f;  // |side slip| in rad
};

}  // namespace tv
