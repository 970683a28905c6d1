#pragma once
// Feeds the merged driving input (keyboard, gamepad, touch buttons, console, bots) into the car it sits
// on, every frame, while that car is the active player vehicle.
#include "platform/engine/Component.h"

namespace tv {

class PlayerVehicleInput : public Component {
  public:
    void Update() override;
};

}  // namespace tv
