#pragma once
// Camera controls on the screen. DragArea turns drags over its rect into the per-frame virtual axes
// "CameraX" / "CameraY" and two-finger pinches (and the mouse wheel) into "Zoom". Joystick holds
// "CameraX" / "CameraY" at the knob's offset (-1..1) while held. Axis names can be changed.
#include <string>
#include <vector>

#include "platform/ui/RectTransform.h"
#include "platform/ui/UiComponent.h"

namespace tv::ui {

class DragArea : public PointerTarget {
  public:
    std::string xAxis = "CameraX";
    std::string yAxis = "CameraY";
    std::string zoomAxis = "Zoom";
    float sensitivity = 0.1f;        // axis per canvas unit dragged
    float pinchSensitivity = 0.01f;  // axis per canvas unit the fingers spread
    float wheelSensitivity = 1.0f;   // axis per wheel step

    std::uint8_t handledEvents() const override { return kDown | kUp | kDrag | kScroll; }
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnScroll(const PointerEventData& e) override;
    void OnDisable() override;
    int pointerCount() const { return static_cast<int>(pointers_.size()); }

  private:
    struct Pointer {
        int id;
        glm::vec2 position;
    };
    float UnitsPerPixel() const;
    std::vector<Pointer> pointers_;
};

class Joystick : public PointerTarget {
  public:
    std::string xAxis = "CameraX";
    std::string yAxis = "CameraY";
    Ref<RectTransform> knob;  // moved with the finger
    float radius = 0.0f;      // canvas units; 0: half the rect's smaller side

    std::uint8_t handledEvents() const override { return kDown | kUp | kDrag; }
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnDisable() override;
    glm::vec2 axes() const { return value_; }

  private:
    void SetFromScreen(glm::vec2 screen);
    void Apply(glm::vec2 v);
    glm::vec2 value_{0.0f};
    static constexpr int kNoPointer = -1000;
    int pointer_ = kNoPointer;
};

}  // namespace tv::ui
