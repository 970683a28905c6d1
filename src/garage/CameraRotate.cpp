/*
 * Moves the garage camera around its target. GetTarget, run shortly after start or enable, finds
 * the target and seeds the distances; until then hasTarget is false and LateUpdate leaves the
 * camera alone. Each frame LateUpdate picks one mode (preset view, pinch, or drag, drift and
 * zoom), which yields a rotation and a wanted distance. A shared ending eases the distance and
 * smooths the position. In a preset view FramingShift also moves the camera, so that the target
 * sits in the part of the screen FreeScreenRect finds uncovered.
 */
#include "garage/CameraRotate.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "garage/ScreenManager.h"
#include "platform/input/InputService.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiSystem.h"
#include "platform/vehicle/VehicleRegistry.h"

namespace tv {
namespace {

float UnsignedAngleDeg(glm::vec3 a, glm::vec3 b) {
    float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-5f || lb < 1e-5f) return 0.0f;
    // Rounding can push the cosine of parallel vectors just past 1, where acos returns NaN; the
    // clamp prevents that.
    float c = std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f);
    return glm::degrees(std::acos(c));
}

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

bool Active(const Ref<GameObject>& g) {
    return g && g->activeInHierarchy();
}

}  // namespace

// Follows a critically damped spring, with e standing in for exp(-x). For a smoothTime of 0.12 and
// a 1/60 s frame, x is about 0.278 and e about 0.758. From rest, 1.278 × 0.758 = 0.968 of the gap
// remains after the first frame. The caller must keep the same velocity variable between calls.
glm::vec3 SmoothDamp(glm::vec3 current, glm::vec3 target, glm::vec3& velocity, float smoothTime,
                     float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    glm::vec3 change = current - target;
    glm::vec3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    glm::vec3 out = target + (change + temp) * e;
    // Never overshoot the target.
    if (glm::dot(target - current, out - target) > 0.0f) {
        out = target;
        velocity = deltaTime > 0.0f ? (out - target) / deltaTime : glm::vec3(0.0f);
    }
    return out;
}

// Takes off at most one turn, and only beyond 360 either way: 370 becomes 10, while 350 stays and
// is then clamped to the upper limit.
float CameraRotate::ClampAngle(float angle, float min, float max) {
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    return std::clamp(angle, min, max);
}

void CameraRotate::Start() {
    ScheduleGetTarget();
}
void CameraRotate::OnEnable() {
    ScheduleGetTarget();
}

void CameraRotate::ScheduleGetTarget() {
    // Start and OnEnable may both schedule a call; cancelling first leaves just one pending.
    CancelInvoke();
    Invoke([this] { GetTarget(); }, kGetTargetDelaySeconds);
}

void CameraRotate::GetTarget() {
    // A target that is already set is kept; the player's vehicle is only the fallback. If there is
    // none either, hasTarget stays false, because it checks the object as well as the flag.
    if (!targetObject) {
        if (VehicleController* car = VehicleRegistry::Get().playerVehicle().get()) {
            targetObject = Ref<GameObject>(car->gameObject());
        }
    }
    currentDistance = desiredDistance = averageDistance;
    Transform& t = transform();
    position = t.position();
    rotation = currentRotation = desiredRotation = t.rotation();
    xDeg = UnsignedAngleDeg({1, 0, 0}, t.right());
    yDeg = UnsignedAngleDeg({0, 1, 0}, t.up());
    targetReady_ = true;
}

// Only stores the preset. LateUpdate eases towards it while the ScreenManager's isCamSetPosition
// is set.
void CameraRotate::SetCameraRotation(int rotX, int rotY, float desired) {
    rotationX = static_cast<float>(rotX);
    rotationY = static_cast<float>(rotY);
    setDesiredDistance = desired;
}

float CameraRotate::CurrentYaw() const {
    float yaw = EulerFromQuat(transform().rotation()).y;
    yaw = std::fmod(yaw, 360.0f);
    // fmod keeps the sign, so -30 comes through as -30 and is lifted to 330 here.
    return yaw < 0.0f ? yaw + 360.0f : yaw;
}

ui::Rect CameraRotate::FreeScreenRect() const {
    const glm::vec2 screen = ui::UiSystem::Get().screenSize();
    const ui::Rect whole{{0.0f, 0.0f}, {1.0f, 1.0f}};
    if (screen.x <= 0.0f || screen.y <= 0.0f) return whole;
    auto shown = [](const ui::RectTransform* r) {
        return r && r->gameObject().activeInHierarchy() && r->laidOut();
    };
    // The card alone is the home screen's, where the orbit frames the car as it is.
    if (!shown(coveringPanel.get())) return whole;
    std::vector<ui::Rect> covers;
    for (const Ref<ui::RectTransform>& ref : {coveringPanel, coveringCard}) {
        if (!shown(ref.get())) continue;
        const ui::Rect r = ref->screenBounds();
        // Divided by the screen size, so that panels and result share the 0..1 range.
        covers.push_back({r.min / screen, r.size / screen});
    }
    // Each panel is passed on one of its four sides; of the rectangles those choices leave, the one the
    // framed car is largest in wins.
    const float aspect = screen.x / screen.y;
    ui::Rect best{{0.0f, 0.0f}, {0.0f, 0.0f}};
    float bestScale = -1.0f;
    // Each panel takes two bits of combo for its side, giving 4 choices for one panel and 4 × 4 =
    // 16 for two. There is at least one, since the covering panel was shown to get here.
    const int combos = covers.size() == 1 ? 4 : 16;
    for (int combo = 0; combo < combos; ++combo) {
        glm::vec2 lo{0.0f}, hi{1.0f};
        for (std::size_t i = 0; i < covers.size(); ++i) {
            const ui::Rect& c = covers[i];
            // Combo 6 is binary 0110: the low bits give 2, above the first panel, and the next two
            // give 1, right of the second.
            switch ((combo >> (2 * i)) & 3) {
                case 0:
                    hi.x = std::min(hi.x, c.min.x);
                    break;  // left of it
                case 1:
                    lo.x = std::max(lo.x, c.max().x);
                    break;  // right of it
                case 2:
                    hi.y = std::min(hi.y, c.min.y);
                    break;  // above it
                default:
                    lo.y = std::max(lo.y, c.max().y);
                    break;  // below it
            }
        }
        if (hi.x <= lo.x || hi.y <= lo.y) continue;
        // Screen heights available per metre of car, taking the tighter direction. At 16:9 with
        // half the width free, across gives 0.5 × 1.78 / 6.5 = 0.137 and up gives 1 / 2.6 = 0.385,
        // so the width decides.
        const float scale = std::min((hi.x - lo.x) * aspect / frameSpanM, (hi.y - lo.y) / frameHeightM);
        if (scale > bestScale) bestScale = scale, best = {lo, hi - lo};
    }
    // If the panels leave no room on any side, the whole screen is used.
    return bestScale > 0.0f ? best : whole;
}

glm::vec2 CameraRotate::FreeScreenSpan() const {
    const ui::Rect r = FreeScreenRect();
    return {r.min.x, r.max().x};
}

glm::vec3 CameraRotate::FramingShift(float& distance) const {
    const ui::Rect free = FreeScreenRect();
    const auto* cam = GetComponent<Camera>();
    const glm::vec2 screen = ui::UiSystem::Get().screenSize();
    if (!cam || screen.y <= 0.0f || free.size.x * free.size.y >= 0.999f) return glm::vec3(0.0f);
    // The distance is divided by these sizes, so a sliver of free space would send the camera very
    // far back.
    if (free.size.x <= 0.05f || free.size.y <= 0.05f) return glm::vec3(0.0f);
    // At distance D the view is 2 × D × tanUp high and 2 × D × tanAcross wide. With a 60 degree
    // field of view, an aspect of 2 and half the width free, 6.5 m across needs 6.5 / (2 × 0.5 ×
    // 1.155), about 5.6 m.
    const float tanUp = std::tan(glm::radians(cam->fieldOfViewDeg) * 0.5f);
    const float tanAcross = tanUp * screen.x / screen.y;
    // Far enough back that the car fits in the free part, never closer than the preset asks.
    distance = std::max({distance, frameSpanM / (2.0f * free.size.x * tanAcross),
                         frameHeightM / (2.0f * free.size.y * tanUp)});
    // The free part's middle in -1..1, x to the right and y up.
    const float cx = 2.0f * free.center().x - 1.0f;
    const float cy = 1.0f - 2.0f * free.center().y;
    // The camera moves opposite to where the car should appear. If the left half is free, cx is
    // -0.5, so the camera shifts right and the car lands left of centre.
    return transform().right() * (-cx * distance * tanAcross) + transform().up() * (-cy * distance * tanUp);
}

void CameraRotate::LateUpdate() {
    Transform& t = transform();
    const float d = zoomDampening;
    ScreenManager* screens = ScreenManager::TryInstance();
    const bool presetView = screens && screens->isCamSetPosition;
    const bool screenOpen = screens && (Active(screens->settingsScreen) || Active(screens->bankScreen));
    GameObject* target = hasTarget() ? targetObject.get() : nullptr;
    InputService& input = InputService::Get();

    float targetDistance = desiredDistance;
    float distanceFactor = 0.0f;
    // A preset view wins over both an open screen and isRotating being off. In the other cases the
    // camera holds still, and without a target nothing moves at all.
    if (!isRotating || screenOpen || !target || presetView) {
        if (!presetView || !target) return;
        desiredRotation = QuatFromEuler({rotationX, rotationY, 0.0f});
        // With zoomDampening at 5 this covers 5 × 0.002 × 2 = 2 % of the remaining turn per frame.
        // The share is per frame, not per second.
        rotation = glm::slerp(t.rotation(), desiredRotation, Clamp01(d * 0.002f * 2.0f));
        t.SetRotation(rotation);
        targetDistance = setDesiredDistance;
        distanceFactor = 0.002f;
    } else if (input.touchCount() == 2) {
        const Touch& a = input.touches()[0];
        const Touch& b = input.touches()[1];
        float now = glm::length(a.position - b.position);
        // Subtracting each finger's movement gives the previous spread. Going from 200 to 250
        // changes the distance by 50 × -0.004 = -0.2, so spreading the fingers moves closer.
        float before = glm::length((a.position - a.deltaPosition) - (b.position - b.deltaPosition));
        targetDistance = std::clamp(desiredDistance + (now - before) * -0.004f, minDistance, maxDistance);
        distanceFactor = 0.01f;
    } else if (input.touchCount() >= 3) {
        return;
    } else {
        if (input.touchCount() == 1) {
            xDeg += input.GetAxis("CameraX") * xSpeed * 0.02f;
            yDeg -= input.GetAxis("CameraY") * ySpeed * 0.02f;
            yDeg = ClampAngle(yDeg, static_cast<float>(yMinLimit), static_cast<float>(yMaxLimit));
            desiredRotation = QuatFromEuler({yDeg, xDeg, 0.0f});
            rotation = glm::slerp(t.rotation(), desiredRotation, Clamp01(d * 0.01f));
            t.SetRotation(rotation);
            // Any single touch restarts both the wait and the build-up of the drift.
            idleTimer = 0.0f;
            idleSmooth = 0.0f;
        } else {
            // A fixed amount per frame, as the drift was tuned.
            idleTimer += 0.02f;
            // At 0.02 per frame the default wait of 1 takes about 50 frames. A rotateOnOff of zero
            // or less turns the drift off.
            if (idleTimer > rotateOnOff && rotateOnOff > 0.0f) {
                // The gain grows with idleSmooth itself, so the drift starts barely visible, at
                // 0.00014, and speeds up to the cap of 1, where an xSpeed of 200 turns 0.2 degrees
                // per frame.
                idleSmooth = Clamp01(idleSmooth + (idleSmooth + 0.02f) * 0.007f);
                xDeg += xSpeed * 0.001f * idleSmooth;
            }
            yDeg = ClampAngle(yDeg, static_cast<float>(yMinLimit), static_cast<float>(yMaxLimit));
            desiredRotation = QuatFromEuler({yDeg, xDeg, 0.0f});
            rotation = glm::slerp(t.rotation(), desiredRotation, Clamp01(d * 0.01f * 2.0f));
            t.SetRotation(rotation);
        }
        float wheel = input.GetAxis("Mouse ScrollWheel");
        float zoom = input.GetAxis("Zoom");
        float distance = desiredDistance;
        // The wheel takes precedence over the "Zoom" axis. Steps scale with distance: 0.1 of wheel
        // at 5 m and zoomSpeed 40 gives 0.1 × -0.02 × 40 × 5 = -0.4 m.
        if (wheel != 0.0f) {
            distance =
                desiredDistance + wheel * -0.02f * static_cast<float>(zoomSpeed) * std::fabs(desiredDistance);
        } else if (zoom != 0.0f) {
            distance =
                desiredDistance + zoom * -0.02f * static_cast<float>(zoomSpeed) * std::fabs(desiredDistance);
        }
        targetDistance = std::clamp(distance, minDistance, maxDistance);
        distanceFactor = 0.006f;
    }

    glm::vec3 shift(0.0f);
    // Must follow the SetRotation above, because the shift is built from the transform's own axes,
    // and precede the easing below, because it may raise targetDistance.
    if (presetView) shift = FramingShift(targetDistance);
    currentDistance += (targetDistance - currentDistance) * Clamp01(d * distanceFactor);
    // The next frame's zoom starts from this value, so leaving a preset view keeps its distance,
    // including any increase made for the framing.
    desiredDistance = targetDistance;
    // Stepping back from the target along the view direction keeps it centred, apart from the
    // shift.
    position = target->transform().position() - (rotation * glm::vec3(0, 0, 1)) * currentDistance + shift;
    t.SetPosition(SmoothDamp(t.position(), position, refPos, movementTime,
                             static_cast<float>(GameTime().frameDeltaTime)));
}

}  // namespace tv
