#pragma once
// Base classes of every UI component. UiComponent lets the UI pass find its components on an object in
// one sweep; PointerTarget receives pointer events from UiSystem (the first one up the parent chain of
// the object under the pointer that handles an event gets it).
#include <glm/glm.hpp>

#include <cstdint>

#include "platform/engine/Component.h"

namespace tv::ui {

class UiComponent : public Component {
  public:
    enum class Kind : std::uint8_t {
        Other,
        RectTransform,
        Canvas,
        CanvasGroup,
        Graphic,
        Selectable,
        Layout,
        Mask
    };
    virtual Kind uiKind() const { return Kind::Other; }
};

struct PointerEventData {
    int pointerId = 0;
    glm::vec2 position{0.0f};       // screen pixels, y down
    glm::vec2 delta{0.0f};          // since the last event of this pointer
    glm::vec2 pressPosition{0.0f};  // where it went down
    float scroll = 0.0f;            // wheel steps, + away from the user
    bool dragging = false;
};

class PointerTarget : public UiComponent {
  public:
    enum Handles : std::uint8_t { kDown = 1, kUp = 2, kClick = 4, kDrag = 8, kScroll = 16 };
    virtual std::uint8_t handledEvents() const = 0;

    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}
    virtual void OnScroll(const PointerEventData&) {}
};

}  // namespace tv::ui
