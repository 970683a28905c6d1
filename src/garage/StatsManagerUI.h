#pragma once
// The three score sliders of the garage's car stats panel (speed, handling, off-road, 0 to 1). They
// glide to the shown car's scores whenever the showroom changes car or an upgrade raises a score.
#include "core/SceneSingleton.h"
#include "platform/engine/Ref.h"

namespace tv {

namespace ui {
class Slider;
}

class CarStats;

class StatsManagerUI : public SceneSingleton<StatsManagerUI> {
  public:
    static constexpr double kInitDelaySeconds = 0.25;
    static constexpr float kSlideSeconds = 1.3f;

    Ref<ui::Slider> _speedSlider;
    Ref<ui::Slider> _handlingSlider;
    Ref<ui::Slider> _offroadSlider;

    void Start() override;
    void Init() { UpdateActiveCarStatsSlider(); }
    void UpdateActiveCarStatsSlider();
};

// The CarStats of the active player vehicle (the shown car in the garage), or none.
CarStats* ActiveCarStats();

}  // namespace tv
