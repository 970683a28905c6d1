#pragma once
// The ears of the scene: 3-D sounds are heard from this component's object (position and facing; the
// active camera carries it). With several enabled, the last one enabled hears. Also holds the global
// master volume of the current engine.
#include "platform/engine/Component.h"

namespace tv {

class AudioListener : public Component {
  public:
    // Master volume 0..1 for every sound (the game sets 0 while paused); out-of-range values are clamped.
    static void SetVolume(float volume01);
    static float volume();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace tv
