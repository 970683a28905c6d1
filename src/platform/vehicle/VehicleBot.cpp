#include "platform/vehicle/VehicleBot.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/vehicle/VehicleController.h"

namespace tv {

void VehicleBot::FixedUpdate() {
    VehicleController* c = GetComponent<VehicleController>();
    if (!c) return;
    switch (mode) {
        case Mode::FollowPoints:
            Follow(*c);
            break;
        case Mode::DriftCircle:
            Drift(*c);
            break;
        case Mode::Idle:
            c->input = {};
            break;
    }
}

void VehicleBot::Follow(VehicleController& c) {
    DriveControls in;
    if (points.empty() || finished_) {
        in.brake = c.speed > 1.0f ? 1.0f : 0.0f;
        in.handbrake = c.speed <= 1.0f ? 1.0f : 0.0f;
        c.input = in;
        return;
    }
    glm::vec3 pos = c.transform().position();
    currentPoint = std::clamp(currentPoint, 0, static_cast<int>(points.size()) - 1);
    glm::vec3 to = points[static_cast<std::size_t>(currentPoint)] - pos;
    to.y = 0.0f;
    if (glm::length(to) < arriveRadius) {
        ++currentPoint;
        if (currentPoint >= static_cast<int>(points.size())) {
            if (loop) {
                currentPoint = 0;
            } else {
                finished_ = true;
                currentPoint = static_cast<int>(points.size()) - 1;
                Follow(c);
                return;
            }
        }
        to = points[static_cast<std::size_t>(currentPoint)] - pos;
        to.y = 0.0f;
    }
    glm::vec3 fwd = c.transform().forward(), right = c.transform().right();
    float angle = std::atan2(glm::dot(to, right), glm::dot(to, fwd));  // rad, positive to the right
    in.steer = std::clamp(angle / glm::radians(25.0f), -1.0f, 1.0f);
    // Slow down for sharp bends.
    float bend = std::min(1.0f, std::fabs(angle) / glm::radians(60.0f));
    float target = targetSpeedKmh * (1.0f - 0.6f * bend);
    float err = target - c.speed;
    if (err > 0.0f) {
        in.throttle = std::clamp(err / 10.0f, 0.0f, 1.0f);
    } else {
        in.brake = std::clamp(-err / 15.0f, 0.0f, 1.0f);
    }
    c.input = in;
}

void VehicleBot::Drift(VehicleController& c) {
    const float dt = static_cast<float>(Time::kFixedDeltaTime);
    DriveControls in;
    float side = driftDirection < 0 ? -1.0f : 1.0f;
    // Slip measured in the slide's own sense: positive while sliding the chosen way.
    float slip = -side * c.driftAngle;
    float rate = (slip - prevSlip_) / dt;
    prevSlip_ = slip;
    phaseTime_ += dt;
    switch (driftPhase_) {
        case 0:
            in.throttle = 1.0f;
            if (c.speed >= driftEntryKmh) {
                driftPhase_ = 1;
                phaseTime_ = 0.0f;
            }
            break;
        case 1:
            in.steer = side;
            in.handbrake = 1.0f;
            in.throttle = 0.3f;
            if (phaseTime_ >= 0.5f) {
                driftPhase_ = 2;
                phaseTime_ = 0.0f;
            }
            break;
        default: {
            float err = slip - driftAngleDeg;
            in.steer = -side * std::clamp(0.04f * err + 0.02f * rate, -1.0f, 1.0f);
            in.throttle = std::clamp(
                0.5f - 0.02f * err - 0.01f * rate + 0.02f * (driftEntryKmh * 0.7f - c.speed), 0.0f, 1.0f);
            // The slide was lost: run up again.
            if (phaseTime_ > 1.0f && std::fabs(c.driftAngle) < 5.0f) {
                driftPhase_ = 0;
                phaseTime_ = 0.0f;
            }
            break;
        }
    }
    c.input = in;
}

}  // namespace tv
