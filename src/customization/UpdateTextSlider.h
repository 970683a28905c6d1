#pragma once
// A slider's percentage label: every frame "%" followed by the whole part of t × carpan, with t the
// slider's place between min and max (0..1; 0 when min equals max). Truncated, never rounded.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace tv {

namespace ui {
class Label;
class Slider;
}  // namespace ui

class UpdateTextSlider : public Component {
  public:
    Ref<ui::Label> sliderValueTXT;
    Ref<ui::Slider> slider;
    float min = 0.0f;
    float max = 1.0f;
    float carpan = 100.0f;

    void Update() override;
    static std::string Text(float value, float min, float max, float carpan);
};

}  // namespace tv
