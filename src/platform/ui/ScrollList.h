#pragma once
// A scrolling view: `content` moves inside `viewport` (which should have a RectMask), by dragging with
// inertia and by the mouse wheel. Buttons inside still click when tapped; a drag scrolls instead of
// clicking. For a grid of choices put a GridLayoutGroup with fitContent on the content (the Widgets
// factory CreateScrollList builds the whole structure).
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiComponent.h"
#include "platform/ui/UiEvent.h"

namespace tv::ui {

class ScrollList : public PointerTarget {
  public:
    Ref<RectTransform> viewport;  // none: own rect
    Ref<RectTransform> content;
    bool horizontal = false;
    bool vertical = true;
    float scrollSensitivity = 80.0f;  // canvas units per wheel step
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second
    UiEvent<glm::vec2> onValueChanged;

    std::uint8_t handledEvents() const override { return kDown | kDrag | kScroll; }

    // 0..1 per axis; x 0 = left end, y 1 = top end (as the usual engine UI has it).
    glm::vec2 normalizedPosition() const;
    void SetNormalizedPosition(glm::vec2 p);
    // Offset of the content from its start (canvas units, + scrolled down/right).
    glm::vec2 scrollOffset() const { return offset_; }
    glm::vec2 maxScrollOffset() const;
    glm::vec2 velocity() const { return velocity_; }

    void OnPointerDown(const PointerEventData& e) override;
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;
    void OnScroll(const PointerEventData& e) override;
    void LateUpdate() override;

  private:
    void SetOffset(glm::vec2 offset);
    void ApplyToContent();
    glm::vec2 offset_{0.0f};
    glm::vec2 velocity_{0.0f};
    bool dragging_ = false;
};

}  // namespace tv::ui
