/*
 * Turns pointer events into two analogue values, a pedal's press and a steering wheel's angle.
 * Each control follows one pointer at a time and matches later events by its id. Pedal presses and
 * drags set only a ceiling, and Update ramps the value up to it; wheel drags change the angle
 * directly, and Update brings it back to centre after release. Both run on unscaled time.
 */
#include "platform/vehicleview/TouchControls.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace tv {
namespace {

float UnscaledDt() {
    return static_cast<float>(Engine::Current().time().unscaledDeltaTime);
}

// Angles from atan2 jump at 180 degrees: a small move from 179 to -179 gives -358, which wraps to
// +2.
float WrapDegrees(float a) {
    while (a > 180.0f) a -= 360.0f;
    while (a < -180.0f) a += 360.0f;
    return a;
}

}  // namespace

// ---- GradualPedal

void GradualPedal::OnPointerDown(const ui::PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (pointer_ == kNoPointer) pointer_ = e.pointerId;
    if (e.pointerId == pointer_) SetDepthFrom(e.position);
}

void GradualPedal::OnPointerUp(const ui::PointerEventData& e) {
    Selectable::OnPointerUp(e);
    if (e.pointerId == pointer_) pointer_ = kNoPointer;
    if (!isPressed()) value_ = 0.0f;
}

void GradualPedal::OnDrag(const ui::PointerEventData& e) {
    if (e.pointerId == pointer_) SetDepthFrom(e.position);
}

void GradualPedal::OnDisable() {
    Selectable::OnDisable();
    pointer_ = kNoPointer;
    value_ = 0.0f;
}

void GradualPedal::SetDepthFrom(glm::vec2 screen) {
    auto* rt = GetComponent<ui::RectTransform>();
    glm::vec2 local;
    if (!rt || !rt->ScreenToLocal(screen, local) || rt->rect().size.y <= 0.0f) {
        depth_ = 1.0f;
        return;
    }
    // With minDepth 0.2 the bottom edge gives 0.2, a quarter of the way up 0.6, and the middle or
    // higher 1.
    float height = (local.y - rt->rect().min.y) / rt->rect().size.y;  // 0 bottom .. 1 top
    float lo = std::clamp(minDepth, 0.0f, 1.0f);
    depth_ = std::clamp(lo + height * 2.0f * (1.0f - lo), lo, 1.0f);
}

void GradualPedal::Update() {
    if (isPressed() && IsInteractable()) {
        float rate = rampSeconds > 0.0f ? UnscaledDt() / rampSeconds : 1.0f;
        // Up at the ramp's pace; down at once when the finger slides lower on the pedal.
        value_ = std::min(depth_, value_ + rate);
    } else {
        value_ = 0.0f;
    }
    if (ui::Image* bar = levelBar.get()) {
        bar->filled = true;
        bar->fillAmount = value_;
    }
}

// ---- SteeringWheelControl

bool SteeringWheelControl::PointerAngle(glm::vec2 screen, float& degrees) const {
    auto* rt = GetComponent<ui::RectTransform>();
    if (!rt) return false;
    glm::vec2 v = screen - rt->screenCenter();
    ui::Rect b = rt->screenBounds();
    float radius = 0.5f * std::min(b.size.x, b.size.y);
    // Near the centre a tiny move swings the angle widely, so no angle is given there; a radius of
    // 180 with the default fraction ignores the inner 27.
    if (glm::length(v) < std::max(1.0f, radius * deadZoneFraction)) return false;
    // Screen y points down, so this angle grows clockwise: a clockwise turn steers right.
    degrees = glm::degrees(std::atan2(v.y, v.x));
    return true;
}

void SteeringWheelControl::SetAngle(float degrees) {
    angleDeg_ = std::clamp(degrees, -maxAngleDeg, maxAngleDeg);
    if (ui::RectTransform* g = wheelGraphic.get())
        g->transform().SetLocalEulerAngles({0.0f, 0.0f, -angleDeg_});
}

void SteeringWheelControl::OnPointerDown(const ui::PointerEventData& e) {
    if (pointer_ != kNoPointer) return;
    pointer_ = e.pointerId;
    // A press in the dead zone has no angle to measure from; NaN makes the first drag outside it
    // only set the reference, so the wheel does not jump.
    if (!PointerAngle(e.position, lastPointerDeg_)) lastPointerDeg_ = std::nanf("");
}

void SteeringWheelControl::OnDrag(const ui::PointerEventData& e) {
    if (e.pointerId != pointer_) return;
    float a;
    if (!PointerAngle(e.position, a)) return;
    // Only differences are added, so the wheel can be grabbed anywhere. Past full lock the
    // reference still advances, so dragging back turns the wheel at once.
    if (!std::isnan(lastPointerDeg_)) SetAngle(angleDeg_ + WrapDegrees(a - lastPointerDeg_));
    lastPointerDeg_ = a;
}

void SteeringWheelControl::OnPointerUp(const ui::PointerEventData& e) {
    if (e.pointerId == pointer_) pointer_ = kNoPointer;
}

void SteeringWheelControl::OnDisable() {
    pointer_ = kNoPointer;
    SetAngle(0.0f);
}

void SteeringWheelControl::Update() {
    if (isHeld() || angleDeg_ == 0.0f) return;
    float step = returnDegreesPerSecond * UnscaledDt();
    // At 540 degrees per second a 1/60 s frame takes off 9; a remainder within one step becomes 0
    // instead of swinging past it.
    SetAngle(std::fabs(angleDeg_) <= step ? 0.0f : angleDeg_ - std::copysign(step, angleDeg_));
}

}  // namespace tv
