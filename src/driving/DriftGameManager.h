#pragma once
// The drift mission's side of the drive scoring: the drive manager adds each finished drift's metres to
// currentDriftValue of the drift mission that started last. The mission itself builds on this.
#include "platform/engine/Component.h"

namespace tv {

class DriftGameManager : public Component {
  public:
    int currentDriftValue = 0;
};

}  // namespace tv
