/*
 * Adds up how far the car moves from frame to frame. Update compares the position with
 * lastPosition, drops the step if it was a respawn or teleport, and otherwise adds it to the
 * meters that apply. Without a car, only the overall travel is counted.
 */
#include "driving/TotalDistance.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace tv {

void TotalDistance::Awake() {
    carController = Ref<VehicleController>(GetComponent<VehicleController>());
}

void TotalDistance::OnEnable() {
    // Starting from the current position keeps movement made while disabled out of the meters.
    lastPosition = transform().position();
    if (VehicleController* car = carController.get()) seenRespawns_ = car->respawnCount();
}

bool TotalDistance::IsTeleport(float metres) const {
    // A respawn or teleport moves the car further in one frame than its speed could; that is not driving.
    const Rigidbody* rb = carController ? carController->rigid() : nullptr;
    if (!rb) return false;
    float reach = glm::length(rb->velocity()) * static_cast<float>(GameTime().deltaTime());
    // At 30 m/s and a 0.02 s frame the reach is 0.6 m, so a step over 2 + 1.2 = 3.2 m is a
    // teleport.
    return metres > kTeleportSlackMetres + 2.0f * reach;
}

void TotalDistance::Update() {
    glm::vec3 now = transform().position();
    float d = glm::distance(now, lastPosition);
    float dy = std::fabs(now.y - lastPosition.y);
    VehicleController* car = carController.get();
    int respawns = car ? car->respawnCount() : 0;
    bool respawned = respawns != seenRespawns_;
    seenRespawns_ = respawns;
    if (respawned || IsTeleport(d)) {
        // The baseline still moves, or the next frame would count the jump.
        lastPosition = now;
        return;
    }
    distanceY = dy;
    totalDistance += d;
    if (car && car->driftingNow) {
        totalDriftDistance += d;
        bonusDriftDistance += d;
    }
    lastPosition = now;
    if (car && !car->isGrounded && !car->airborneAfterRespawn()) {
        // dy is absolute: 3 m up and 3 m down add 6.
        totalJumpDistance += dy;
        bonusJumpDistance += dy;
    }
}

}  // namespace tv
