#pragma once
// A value between min and max, dragged along the slider's rect. onValueChanged fires whenever a set
// changes the value (from code, as from a drag) and never when it stays the same; SetValueWithoutNotify
// sets silently. Changing the range or wholeNumbers re-clamps the value (and notifies if it moved).
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace tv::ui {

enum class SliderDirection : std::uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable {
  public:
    UiEvent<float> onValueChanged;
    Ref<RectTransform> fillRect;    // its anchors follow the value
    Ref<RectTransform> handleRect;  // its anchors sit at the value
    SliderDirection direction = SliderDirection::LeftToRight;

    std::uint8_t handledEvents() const override { return kDown | kUp | kClick | kDrag; }

    float value() const { return value_; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    void SetMinValue(float v) { SetRange(v, max_); }
    void SetMaxValue(float v) { SetRange(min_, v); }
    void SetRange(float minValue, float maxValue);
    bool wholeNumbers() const { return whole_; }
    void SetWholeNumbers(bool whole);

    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void LateUpdate() override;  // places fill and handle

  private:
    float Clamp(float v) const;
    void Set(float v, bool notify);
    void SetFromScreen(glm::vec2 screen);
    void UpdateVisuals();

    float min_ = 0.0f;
    float max_ = 1.0f;
    float value_ = 0.0f;
    bool whole_ = false;
};

}  // namespace tv::ui
