#pragma once
// The two touch controls of the driving HUD that are more than a held button: a gradual pedal whose
// value grows with how long and how high on it the finger is held, and an on-screen steering wheel
// turned by dragging round its centre. Both work with several fingers at once (one each) and with the
// mouse.
#include "platform/engine/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace tv {

class GradualPedal final : public ui::Selectable {
  public:
    float rampSeconds = 0.8f;  // from 0 to full while held at full depth
    float minDepth = 0.2f;     // the ceiling at the pedal's bottom edge; full from its middle up
    Ref<ui::Image> levelBar;   // optional: shows the value as a fill

    float value() const { return value_; }
    float depth() const { return depth_; }  // the ceiling the finger's height gives

    std::uint8_t handledEvents() const override { return kDown | kUp | kClick | kDrag; }
    void OnPointerDown(const ui::PointerEventData& e) override;
    void OnPointerUp(const ui::PointerEventData& e) override;
    void OnDrag(const ui::PointerEventData& e) override;
    void OnDisable() override;
    void Update() override;

  private:
    void SetDepthFrom(glm::vec2 screen);
    float value_ = 0.0f;
    float depth_ = 1.0f;
    static constexpr int kNoPointer = -1000;
    int pointer_ = kNoPointer;
};

class SteeringWheelControl final : public ui::PointerTarget {
  public:
    float maxAngleDeg = 135.0f;             // full lock either way
    float returnDegreesPerSecond = 540.0f;  // self-centring once let go
    float deadZoneFraction = 0.15f;         // of the radius: moves this close to the centre are ignored
    Ref<ui::RectTransform> wheelGraphic;    // turned with the angle (the control itself stays put)

    float angleDeg() const { return angleDeg_; }  // positive clockwise (steering right)
    float steer() const { return maxAngleDeg > 0.0f ? angleDeg_ / maxAngleDeg : 0.0f; }
    void SetAngle(float degrees);
    bool isHeld() const { return pointer_ != kNoPointer; }

    std::uint8_t handledEvents() const override { return kDown | kUp | kDrag; }
    void OnPointerDown(const ui::PointerEventData& e) override;
    void OnPointerUp(const ui::PointerEventData& e) override;
    void OnDrag(const ui::PointerEventData& e) override;
    void OnDisable() override;
    void Update() override;

  private:
    bool PointerAngle(glm::vec2 screen, float& degrees) const;
    float angleDeg_ = 0.0f;
    float lastPointerDeg_ = 0.0f;
    static constexpr int kNoPointer = -1000;
    int pointer_ = kNoPointer;
};

}  // namespace tv
