/*
 * Each LateUpdate handles the change-camera input, finds the car to follow, and then places the
 * camera either on a smoothed chase rig or rigidly in the car's own space. The snapped_ flag links
 * the paths: while it is false, the next chase placement takes the car's heading and height
 * outright, and after that it eases towards them. A mode change, a new car, disabling and the
 * fixed views clear it, so a chase view never resumes from old smoothing values.
 */
#include "platform/vehicleview/VehicleCamera.h"
#include "platform/engine/Event.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/input/InputService.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleRegistry.h"

namespace tv {
namespace {

constexpr float kPi = 3.14159265f;

// Brings an angle into -pi..pi by whole turns, so 3.5 becomes about -2.78.
float WrapAngle(float a) {
    while (a > kPi) a -= 2.0f * kPi;
    while (a < -kPi) a += 2.0f * kPi;
    return a;
}

// Frame-rate independent share of the way to a target for a given sharpness (1/s).
float Follow(float sharpness, float dt) {
    // Sharpness 4 over 0.016 s gives 1 - e^-0.064, about 0.062 of the way; a zero or negative
    // input gives 0 and nothing moves.
    return 1.0f - std::exp(-std::max(0.0f, sharpness) * std::max(0.0f, dt));
}

}  // namespace

VehicleController* VehicleCamera::ResolveTarget() const {
    if (VehicleController* t = target.get()) return t;
    return VehicleRegistry::Get().playerVehicle().get();
}

// Keeps the camera's own near plane, because the interior view overwrites it and the other views
// put it back.
void VehicleCamera::Awake() {
    if (Camera* cam = GetComponent<Camera>()) defaultNearClip_ = cam->nearClipM;
}

void VehicleCamera::ChangeCamera() {
    SetMode(static_cast<VehicleCameraMode>((static_cast<int>(mode) + 1) % kVehicleCameraModeCount));
}

void VehicleCamera::SetMode(VehicleCameraMode newMode) {
    if (static_cast<int>(newMode) < 0 || static_cast<int>(newMode) >= kVehicleCameraModeCount)
        newMode = VehicleCameraMode::Chase;
    if (newMode != mode) snapped_ = false;  // a cut, not a slide through the car
    mode = newMode;
    bool interior = mode == VehicleCameraMode::Interior;
    // Fires only when the interior state changes, so LateUpdate can call SetMode each frame
    // without repeating the event.
    if (interior != interiorShown_) {
        interiorShown_ = interior;
        onInteriorView.Invoke(interior);
    }
}

void VehicleCamera::OnDisable() {
    // Tells listeners the interior view has ended but leaves mode alone, so the first LateUpdate
    // after enabling reports it again.
    if (interiorShown_) {
        interiorShown_ = false;
        onInteriorView.Invoke(false);
    }
    snapped_ = false;
}

void VehicleCamera::LateUpdate() {
    if (InputService::Get().driveControls().changeCamera) ChangeCamera();
    SetMode(mode);  // the field may have been written directly: keep the hook in step

    VehicleController* car = ResolveTarget();
    if (!car) return;
    if (Ref<VehicleController>(car) != lastCar_) {
        lastCar_ = car;
        snapped_ = false;
    }
    float dt = static_cast<float>(Engine::Current().time().frameDeltaTime);
    switch (mode) {
        case VehicleCameraMode::Chase:
            PlaceChase(*car, chase, dt);
            break;
        case VehicleCameraMode::FarChase:
            PlaceChase(*car, farChase, dt);
            break;
        case VehicleCameraMode::Hood:
            PlaceFixed(*car, hoodOffset);
            ApplyLens(baseFovDeg, defaultNearClip_);
            break;
        case VehicleCameraMode::Interior:
            // A car model that knows where its driver's eyes are says so with a child object.
            if (const Transform* eye = car->transform().Find(kInteriorAnchorName))
                PlaceFixed(*car, eye->localPosition());
            else
                PlaceFixed(*car, interiorOffset);
            ApplyLens(interiorFovDeg, interiorNearClipM);
            break;
    }
}

void VehicleCamera::PlaceChase(const VehicleController& car, const ChaseRig& rig, float dt) {
    const Transform& t = car.transform();
    glm::vec3 pos = t.position();
    glm::vec3 fwd = t.forward();
    glm::vec2 flat(fwd.x, fwd.z);
    // Nose straight up or down (a flip): keep the last heading.
    float carHeading = glm::dot(flat, flat) > 1e-4f ? std::atan2(flat.x, flat.y) : headingRad_;
    if (!snapped_) {
        headingRad_ = carHeading;
        smoothY_ = pos.y;
    } else {
        // The inner wrap picks the shorter way round: from 170 to -170 degrees the view turns by
        // +20, not by -340.
        headingRad_ =
            WrapAngle(headingRad_ + WrapAngle(carHeading - headingRad_) * Follow(headingSharpness, dt));
        smoothY_ += (pos.y - smoothY_) * Follow(heightSharpness, dt);
    }
    snapped_ = true;

    // With the default chase rig, 90 km/h gives 0.5: the camera sits 6.6 m back and the field of
    // view is 64.5 degrees.
    float speedFrac = std::clamp(car.speed / std::max(1.0f, fovFullSpeedKmh), 0.0f, 1.0f);
    glm::vec3 dir(std::sin(headingRad_), 0.0f, std::cos(headingRad_));
    glm::vec3 base(pos.x, smoothY_, pos.z);
    float distance = rig.distanceM + rig.extraDistanceAtSpeedM * speedFrac;
    glm::vec3 wanted = base - dir * distance + glm::vec3(0.0f, rig.heightM, 0.0f);
    // Uses the car's real height, not smoothY_, so that the sweep starts at the car even while the
    // smoothed height lags.
    glm::vec3 pivot = pos + glm::vec3(0.0f, rig.lookHeightM, 0.0f);
    ClampToWorld(car, pivot, wanted);

    // Look where the car is going, which in a slide is not where its nose points.
    glm::vec3 travel(0.0f);
    if (Rigidbody* rb = car.rigid()) travel = rb->velocity();
    travel.y = 0.0f;
    float ahead = std::min(maxLookAheadM, car.speed * lookAheadPerKmh);
    // Below 1 m/s the velocity is too small to give a steady direction, so the camera's heading
    // stands in for it.
    glm::vec3 lookDir = glm::dot(travel, travel) > 1.0f ? glm::normalize(travel) : dir;
    glm::vec3 look = base + glm::vec3(0.0f, rig.lookHeightM, 0.0f) + lookDir * ahead;

    transform().SetPosition(wanted);
    if (glm::length(look - wanted) > 1e-3f) transform().LookAt(look);
    ApplyLens(baseFovDeg + maxFovWidenDeg * speedFrac, defaultNearClip_);
}

// Moves wanted in place: first in along the line from pivot, then up off the ground. The returned
// distance does not include the lift.
float VehicleCamera::ClampToWorld(const VehicleController& car, glm::vec3 pivot, glm::vec3& wanted) const {
    PhysicsWorld* world = Engine::Current().FindService<PhysicsWorld>();
    if (!world) return glm::length(wanted - pivot);
    const Rigidbody* body = car.rigid();
    glm::vec3 d = wanted - pivot;
    float length = glm::length(d);
    if (length > 1e-3f) {
        glm::vec3 n = d / length;
        RaycastHit hit;
        if (world->SphereCast(pivot, collisionRadiusM, n, length, hit, collisionMask, false, body)) {
            // A hit at 0.8 m on a 6 m sweep gives 1.5 m, the minimum; a sweep shorter than the
            // minimum keeps its own length.
            length = std::max(std::min(hit.distance, length), std::min(minDistanceM, length));
            wanted = pivot + n * length;
        }
    }
    RaycastHit ground;
    const float probe = 2.0f;
    // Starts 2 m above the camera, so ground is still found when the camera has sunk up to that
    // far below it.
    if (world->Raycast(wanted + glm::vec3(0.0f, probe, 0.0f), {0.0f, -1.0f, 0.0f}, probe + groundClearanceM,
                       ground, collisionMask, false, body)) {
        wanted.y = std::max(wanted.y, ground.point.y + groundClearanceM);
    }
    return length;
}

void VehicleCamera::PlaceFixed(const VehicleController& car, glm::vec3 offset) {
    const Transform& t = car.transform();
    transform().SetPositionAndRotation(t.TransformPoint(offset), t.rotation());
    snapped_ = false;  // leaving this view cuts straight to the chase pose
}

void VehicleCamera::ApplyLens(float fovDeg, float nearClipM) {
    if (Camera* cam = GetComponent<Camera>()) {
        cam->fieldOfViewDeg = fovDeg;
        cam->nearClipM = nearClipM;
    }
}

}  // namespace tv
