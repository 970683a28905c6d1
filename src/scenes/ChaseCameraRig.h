#pragma once
// A plain follow camera behind the active player vehicle, for scenes that have no driving camera of
// their own.
#include "platform/engine/Component.h"

#include <glm/glm.hpp>

namespace tv::scenes {

class ChaseCameraRig : public Component {
  public:
    float distanceM = 6.5f;
    float heightM = 2.3f;
    float followSharpness = 6.0f;

    void LateUpdate() override;

  private:
    bool placed_ = false;
};

}  // namespace tv::scenes
