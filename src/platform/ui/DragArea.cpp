/*
 * Feeds pointer movement into the virtual axes of InputService. A drag area remembers the last
 * position of each pointer and adds differences, so its axes get a push per event. A joystick
 * follows a single pointer and sets its axes to an absolute offset, which stands until the pointer
 * moves, lifts or the component is disabled.
 */
#include "platform/ui/DragArea.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/input/InputService.h"

namespace tv::ui {

// Makes drags independent of resolution: at 2 pixels per unit, 20 pixels count as 10 units.
float DragArea::UnitsPerPixel() const {
    auto* rt = gameObject().GetComponent<RectTransform>();
    float ppu = rt ? rt->pixelsPerUnit().x : 1.0f;
    return ppu > 1e-6f ? 1.0f / ppu : 1.0f;
}

void DragArea::OnPointerDown(const PointerEventData& e) {
    for (const Pointer& p : pointers_) {
        if (p.id == e.pointerId) return;
    }
    pointers_.push_back({e.pointerId, e.position});
}

void DragArea::OnPointerUp(const PointerEventData& e) {
    std::erase_if(pointers_, [&](const Pointer& p) { return p.id == e.pointerId; });
}

void DragArea::OnDrag(const PointerEventData& e) {
    auto it = std::find_if(pointers_.begin(), pointers_.end(),
                           [&](const Pointer& p) { return p.id == e.pointerId; });
    if (it == pointers_.end()) return;
    InputService& input = InputService::Get();
    float k = UnitsPerPixel();
    if (pointers_.size() == 1) {
        glm::vec2 d = (e.position - it->position) * k;
        input.AddVirtualAxisDelta(xAxis, d.x * sensitivity);
        input.AddVirtualAxisDelta(yAxis, -d.y * sensitivity);  // screen y runs down; the axis up
    } else {
        // Two fingers: the change of their distance zooms; spreading them apart is positive.
        Pointer& other = pointers_[it == pointers_.begin() ? 1 : 0];
        float before = glm::distance(it->position, other.position);
        float after = glm::distance(e.position, other.position);
        input.AddVirtualAxisDelta(zoomAxis, (after - before) * k * pinchSensitivity);
    }
    // The next event measures from here. When two fingers move, each event adds its own share of
    // the distance change.
    it->position = e.position;
}

void DragArea::OnScroll(const PointerEventData& e) {
    InputService::Get().AddVirtualAxisDelta(zoomAxis, e.scroll * wheelSensitivity);
}

void DragArea::OnDisable() {
    pointers_.clear();
}

void Joystick::OnPointerDown(const PointerEventData& e) {
    // The first pointer owns the stick until it lifts; others are ignored.
    if (pointer_ != kNoPointer) return;
    pointer_ = e.pointerId;
    SetFromScreen(e.position);
}

void Joystick::OnDrag(const PointerEventData& e) {
    if (e.pointerId == pointer_) SetFromScreen(e.position);
}

void Joystick::OnPointerUp(const PointerEventData& e) {
    if (e.pointerId != pointer_) return;
    pointer_ = kNoPointer;
    Apply({0.0f, 0.0f});
}

void Joystick::OnDisable() {
    // Without this the axes would keep their last values after the stick vanishes.
    if (pointer_ != kNoPointer) Apply({0.0f, 0.0f});
    pointer_ = kNoPointer;
}

void Joystick::SetFromScreen(glm::vec2 screen) {
    auto* rt = gameObject().GetComponent<RectTransform>();
    glm::vec2 local;
    if (!rt || !rt->ScreenToLocal(screen, local)) return;
    Rect r = rt->rect();
    float reach = radius > 0.0f ? radius : 0.5f * std::min(r.size.x, r.size.y);
    if (reach <= 0.0f) return;
    glm::vec2 v = (local - r.center()) / reach;
    float len = glm::length(v);
    // Limits the length, not each component, so a far diagonal gives about (0.71, 0.71). With a
    // reach of 100, an offset of 150 to the right gives (1, 0).
    if (len > 1.0f) v /= len;
    Apply(v);
}

void Joystick::Apply(glm::vec2 v) {
    value_ = v;
    InputService& input = InputService::Get();
    input.SetVirtualAxis(xAxis, v.x);
    input.SetVirtualAxis(yAxis, v.y);
    if (RectTransform* k = knob.get()) {
        auto* rt = gameObject().GetComponent<RectTransform>();
        Rect r = rt ? rt->rect() : Rect{};
        float reach = radius > 0.0f ? radius : 0.5f * std::min(r.size.x, r.size.y);
        k->anchorMin = k->anchorMax = {0.5f, 0.5f};
        k->anchoredPosition = v * reach;
    }
}

}  // namespace tv::ui
