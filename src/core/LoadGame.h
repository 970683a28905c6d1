#pragma once
// The boot step of the first scene: hands over to the garage shortly after start.
#include "platform/engine/Component.h"

namespace tv {

class LoadGame : public Component {
  public:
    static constexpr double kStartDelaySeconds = 0.05;

    void Start() override;
    void StartGame();
};

}  // namespace tv
