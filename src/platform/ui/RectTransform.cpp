/*
 * Works in two halves. The setters edit anchors, pivot, position and size delta, and PlaceIn turns
 * those into a pivot position and size within a parent rect. The screen queries read only the rect
 * and matrix last stored by SetComputed, so an edit does not show in them until that is called
 * again.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace tv::ui {

RectTransform& RectTransform::SetAnchorPreset(AnchorPreset preset) {
    struct P {
        glm::vec2 min, max, pivot;
        bool stretchX, stretchY;
    };
    // Indexed by the enum value, so the rows must stay in AnchorPreset order.
    static constexpr P kPresets[] = {
        {{0, 1}, {0, 1}, {0, 1}, false, false},
        {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, false, false},
        {{1, 1}, {1, 1}, {1, 1}, false, false},
        {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, false, false},
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, false, false},
        {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, false, false},
        {{0, 0}, {0, 0}, {0, 0}, false, false},
        {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, false, false},
        {{1, 0}, {1, 0}, {1, 0}, false, false},
        {{0, 1}, {1, 1}, {0.5f, 1}, true, false},
        {{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, true, false},
        {{0, 0}, {1, 0}, {0.5f, 0}, true, false},
        {{0, 0}, {0, 1}, {0, 0.5f}, false, true},
        {{0.5f, 0}, {0.5f, 1}, {0.5f, 0.5f}, false, true},
        {{1, 0}, {1, 1}, {1, 0.5f}, false, true},
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, true, true},
    };
    const P& p = kPresets[static_cast<int>(preset)];
    anchorMin = p.min;
    anchorMax = p.max;
    pivot = p.pivot;
    if (p.stretchX) sizeDelta.x = 0.0f;
    if (p.stretchY) sizeDelta.y = 0.0f;
    return *this;
}

RectTransform& RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    anchorMin = min;
    anchorMax = max;
    return *this;
}
RectTransform& RectTransform::SetPivot(glm::vec2 p) {
    pivot = p;
    return *this;
}
RectTransform& RectTransform::SetPosition(glm::vec2 anchored) {
    anchoredPosition = anchored;
    return *this;
}
RectTransform& RectTransform::SetSize(glm::vec2 size) {
    sizeDelta = size;
    return *this;
}

RectTransform& RectTransform::Stretch(float left, float bottom, float right, float top) {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    pivot = {0.5f, 0.5f};
    // Insets of 10 left and 30 right in a parent 200 wide give a size delta of -40 and a position
    // of -10: width 160 centered at 90, so from 10 to 170.
    sizeDelta = {-(left + right), -(bottom + top)};
    anchoredPosition = {(left - right) * 0.5f, (bottom - top) * 0.5f};
    return *this;
}

RectTransform::Placement RectTransform::PlaceIn(const Rect& parent) const {
    glm::vec2 a0 = parent.min + parent.size * anchorMin;
    glm::vec2 a1 = parent.min + parent.size * anchorMax;
    // Insets larger than the parent would otherwise give a negative size.
    glm::vec2 size = glm::max(a1 - a0 + sizeDelta, glm::vec2(0.0f));
    // The pivot picks the point between the anchors; where they coincide it makes no difference
    // here.
    glm::vec2 pivotPosition = a0 + (a1 - a0) * pivot + anchoredPosition;
    return {pivotPosition, size};
}

void RectTransform::SetComputed(const Rect& rect, const glm::mat4& m, float canvasScale, std::uint64_t pass) {
    rect_ = rect;
    localToScreen_ = m;
    canvasScale_ = canvasScale;
    layoutPass_ = pass;
}

std::array<glm::vec2, 4> RectTransform::screenCorners() const {
    auto map = [&](glm::vec2 p) { return glm::vec2(localToScreen_ * glm::vec4(p, 0.0f, 1.0f)); };
    glm::vec2 a = rect_.min, b = rect_.max();
    return {map(a), map({a.x, b.y}), map(b), map({b.x, a.y})};
}

Rect RectTransform::screenBounds() const {
    auto c = screenCorners();
    glm::vec2 lo = c[0], hi = c[0];
    // Rotation or a flipped axis can put any corner at an extreme, so all four are compared.
    for (const auto& p : c) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo, hi - lo};
}

glm::vec2 RectTransform::screenCenter() const {
    return glm::vec2(localToScreen_ * glm::vec4(rect_.center(), 0.0f, 1.0f));
}

bool RectTransform::ScreenToLocal(glm::vec2 s, glm::vec2& local) const {
    // The UI is flat: invert the 2-D part of the matrix.
    const glm::mat4& m = localToScreen_;
    float a = m[0][0], b = m[1][0], c = m[0][1], d = m[1][1];
    float det = a * d - b * c;
    // A zero scale on either axis cannot be inverted; local is then left unwritten.
    if (std::fabs(det) < 1e-12f) return false;
    glm::vec2 r = s - glm::vec2(m[3][0], m[3][1]);
    local = {(d * r.x - b * r.y) / det, (-c * r.x + a * r.y) / det};
    return true;
}

bool RectTransform::ContainsScreenPoint(glm::vec2 s) const {
    glm::vec2 local;
    // Testing in local space respects rotation, where screenBounds would also take in the empty
    // corners.
    return ScreenToLocal(s, local) && rect_.Contains(local);
}

glm::vec2 RectTransform::pixelsPerUnit() const {
    // Each column is one local unit step on screen, so its length is the scale whatever the
    // rotation.
    return {glm::length(glm::vec2(localToScreen_[0])), glm::length(glm::vec2(localToScreen_[1]))};
}

}  // namespace tv::ui
