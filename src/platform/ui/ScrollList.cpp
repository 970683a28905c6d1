/*
 * Turns drags, wheel steps and leftover speed into one clamped offset and moves the content by it.
 * Every change of the offset goes through SetOffset, which limits it, places the content and
 * reports the move. OnDrag also measures a velocity, which LateUpdate uses up once the drag has
 * ended.
 */
#include "platform/ui/ScrollList.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/ui/UiSystem.h"

namespace tv::ui {

namespace {
RectTransform* ViewportOf(const ScrollList& s) {
    if (RectTransform* v = s.viewport.get()) return v;
    return s.gameObject().GetComponent<RectTransform>();
}
}  // namespace

// How far the content outgrows the viewport: 1000 units in a view of 600 can scroll 400. Smaller
// content or a switched-off axis gives 0.
glm::vec2 ScrollList::maxScrollOffset() const {
    RectTransform* c = content.get();
    RectTransform* v = ViewportOf(*this);
    if (!c || !v) return {0.0f, 0.0f};
    glm::vec2 m = glm::max(c->size() - v->size(), glm::vec2(0.0f));
    if (!horizontal) m.x = 0.0f;
    if (!vertical) m.y = 0.0f;
    return m;
}

glm::vec2 ScrollList::normalizedPosition() const {
    glm::vec2 m = maxScrollOffset();
    // y is flipped, so offset 100 of 400 reads 0.75. An axis without room reads as its start: 0
    // for x, 1 for y.
    return {m.x > 0.0f ? offset_.x / m.x : 0.0f, m.y > 0.0f ? 1.0f - offset_.y / m.y : 1.0f};
}

void ScrollList::SetNormalizedPosition(glm::vec2 p) {
    RectTransform* c = content.get();
    // The range depends on the content's size, so a layout must have run before it is read.
    if (c && !c->laidOut()) UiSystem::Get().Layout();
    glm::vec2 m = maxScrollOffset();
    velocity_ = {0.0f, 0.0f};
    SetOffset({std::clamp(p.x, 0.0f, 1.0f) * m.x, (1.0f - std::clamp(p.y, 0.0f, 1.0f)) * m.y});
}

void ScrollList::SetOffset(glm::vec2 o) {
    glm::vec2 m = maxScrollOffset();
    glm::vec2 clamped = glm::clamp(o, glm::vec2(0.0f), m);
    // Hitting an end stops that axis only; the other keeps gliding.
    if (clamped.x != o.x) velocity_.x = 0.0f;
    if (clamped.y != o.y) velocity_.y = 0.0f;
    bool changed = clamped != offset_;
    offset_ = clamped;
    ApplyToContent();
    if (changed) onValueChanged.Invoke(normalizedPosition());
}

void ScrollList::ApplyToContent() {
    // Content hangs from the viewport's top left: scrolling down lifts it.
    if (RectTransform* c = content.get()) c->anchoredPosition = {-offset_.x, offset_.y};
}

void ScrollList::OnPointerDown(const PointerEventData&) {
    velocity_ = {0.0f, 0.0f};
}

void ScrollList::OnBeginDrag(const PointerEventData&) {
    dragging_ = true;
    velocity_ = {0.0f, 0.0f};
}

void ScrollList::OnDrag(const PointerEventData& e) {
    RectTransform* v = ViewportOf(*this);
    glm::vec2 ppu = v ? v->pixelsPerUnit() : glm::vec2(1.0f);
    // Pixels become canvas units; the tiny lower limit prevents a division by zero.
    glm::vec2 units = e.delta / glm::max(ppu, glm::vec2(1e-6f));
    glm::vec2 step{horizontal ? -units.x : 0.0f, vertical ? -units.y : 0.0f};
    SetOffset(offset_ + step);
    double dt = Engine::Current().time().unscaledDeltaTime;
    // Averages old and new speed to smooth jitter: from rest, 10 units in 0.02 s is 500 per
    // second, stored as 250.
    if (dt > 1e-6) velocity_ = glm::mix(velocity_, step / static_cast<float>(dt), 0.5f);
}

void ScrollList::OnEndDrag(const PointerEventData&) {
    dragging_ = false;
}

void ScrollList::OnScroll(const PointerEventData& e) {
    velocity_ = {0.0f, 0.0f};
    float d = -e.scroll * scrollSensitivity;
    // With both axes on, the wheel moves the vertical one.
    if (vertical) {
        SetOffset(offset_ + glm::vec2(0.0f, d));
    } else if (horizontal) {
        SetOffset(offset_ + glm::vec2(d, 0.0f));
    }
}

void ScrollList::LateUpdate() {
    float dt = static_cast<float>(Engine::Current().time().unscaledDeltaTime);
    if (!dragging_ && inertia && glm::length(velocity_) > 1.0f && dt > 0.0f) {
        // The power of dt makes the decay independent of frame rate: at 0.135, half a second
        // leaves about 37 % of the speed, however many frames it took.
        velocity_ *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
        SetOffset(offset_ + velocity_ * dt);
    } else if (!dragging_) {
        velocity_ = {0.0f, 0.0f};
    }
    // Content may have shrunk since the last frame.
    SetOffset(offset_);
}

}  // namespace tv::ui
