/*
 * Holds a number within a range and shows it through the anchors of a fill and a handle. Values
 * from code and from the pointer meet in Set, which clamps, stores, redraws and then notifies.
 * Pointer positions are first turned into a fraction of the travel area, and UpdateVisuals turns
 * the value back into such a fraction.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"

namespace tv::ui {

float Slider::Clamp(float v) const {
    // NaN or infinity becomes min_, as std::clamp would let NaN through.
    if (!std::isfinite(v)) v = min_;
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = std::clamp(v, lo, hi);
    if (whole_) {
        // Rounds to whole numbers inside the range: in 0.5 to 3.5, the value 3.5 rounds to 4 and
        // is pulled back to 3. A range holding none, such as 0.2 to 0.8, gives its lower end.
        float a = std::ceil(lo), b = std::floor(hi);
        v = a <= b ? std::clamp(std::round(v), a, b) : lo;
    }
    return v;
}

void Slider::Set(float v, bool notify) {
    float c = Clamp(v);
    // Compared after clamping, so pushing past an end that is already reached neither redraws nor
    // notifies.
    if (c == value_) return;
    value_ = c;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

float Slider::normalizedValue() const {
    if (max_ == min_) return 0.0f;
    // Also works for a reversed range: 8 between min 10 and max 0 gives 0.2.
    return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) {
    SetValue(min_ + (max_ - min_) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::SetRange(float minValue, float maxValue) {
    if (!std::isfinite(minValue) || !std::isfinite(maxValue)) return;
    min_ = minValue;
    max_ = maxValue;
    Set(value_, true);
    // Needed even when the value stays: 5 moves from half to a quarter when 0 to 10 becomes 0 to
    // 20.
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
    whole_ = whole;
    Set(value_, true);
}

void Slider::SetFromScreen(glm::vec2 screen) {
    auto* rt = gameObject().GetComponent<RectTransform>();
    // Drag across the handle's travel (its parent) when there is one, else across the slider.
    if (RectTransform* h = handleRect.get()) {
        if (auto* area = h->transform().parent()
                             ? h->transform().parent()->gameObject().GetComponent<RectTransform>()
                             : nullptr)
            rt = area;
    } else if (RectTransform* f = fillRect.get()) {
        if (auto* area = f->transform().parent()
                             ? f->transform().parent()->gameObject().GetComponent<RectTransform>()
                             : nullptr)
            rt = area;
    }
    glm::vec2 local;
    if (!rt || !rt->ScreenToLocal(screen, local)) return;
    Rect r = rt->rect();
    bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    float t = vertical ? (r.size.y > 0 ? (local.y - r.min.y) / r.size.y : 0.0f)
                       : (r.size.x > 0 ? (local.x - r.min.x) / r.size.x : 0.0f);
    // The fraction so far runs from the left or bottom edge; a press a quarter of the way from the
    // left becomes 0.75 for RightToLeft.
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) t = 1.0f - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    // The base counts the press first; the value then jumps to the pointer without waiting for a
    // drag.
    Selectable::OnPointerDown(e);
    if (IsInteractable()) SetFromScreen(e.position);
}

void Slider::OnDrag(const PointerEventData& e) {
    if (IsInteractable()) SetFromScreen(e.position);
}

void Slider::UpdateVisuals() {
    float t = normalizedValue();
    bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    int axis = vertical ? 1 : 0;
    if (RectTransform* f = fillRect.get()) {
        glm::vec2 mn(0.0f), mx(1.0f);
        // The fill grows from the starting edge: at t 0.25 a reversed slider spans 0.75 to 1, a
        // normal one 0 to 0.25.
        if (reversed) {
            mn[axis] = 1.0f - t;
        } else {
            mx[axis] = t;
        }
        f->anchorMin = mn;
        f->anchorMax = mx;
    }
    if (RectTransform* h = handleRect.get()) {
        glm::vec2 mn(0.0f), mx(1.0f);
        float at = reversed ? 1.0f - t : t;
        // Both anchors share one point on the axis, so the handle moves without stretching.
        mn[axis] = mx[axis] = at;
        h->anchorMin = mn;
        h->anchorMax = mx;
    }
}

void Slider::LateUpdate() {
    // Repeated each frame because direction, fillRect and handleRect are public and can change
    // without a setter.
    UpdateVisuals();
}

}  // namespace tv::ui
