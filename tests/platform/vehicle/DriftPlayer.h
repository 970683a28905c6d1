#pragma once
// A scripted drifter: enters straight at a speed, flicks left with the handbrake, then holds the slide
// at a target angle with counter-steer and throttle until it lets go.
#include <algorithm>
#include <cmath>

#include "VehicleFixture.h"

namespace tv::test {

struct DriftRun {
    float entryKmh = 60.0f;
    float flickSeconds = 0.5f;
    float targetDeg = 30.0f;
    float playSeconds = 9.5f;  // the player stops driving after this, counted from the flick
    float totalSeconds = 12.0f;
    bool handbrakeFlick = true;  // false: a power-over (full throttle and steer, no handbrake)
    // The player's hands: steer by the angle error and its rate, throttle likewise, and keep the pace.
    float steerGain = 0.04f, steerRateGain = 0.02f;
    float throttleBase = 0.5f, throttleGain = 0.02f, throttleRateGain = 0.01f, paceGain = 0.02f;
};

struct DriftResult {
    float longestHoldSeconds = 0.0f;  // longest stretch with the body slip within 15..45 degrees
    float peakSlipDeg = 0.0f;
    float driftingSeconds = 0.0f;  // time driftingNow was set
    int skidSteps = 0;             // physics steps in which any wheel laid a skid segment
    int longestSkidRun = 0;
    bool spun = false;  // body slip beyond 90 degrees
    float exitKmh = 0.0f;
};

inline DriftResult RunDrift(VehicleFixture& f, VehicleController& c, const DriftRun& run) {
    DriftResult r;
    int skidThisStep = 0, skidRun = 0;
    c.onSkidSegment = [&](VehicleWheel&, const SkidSegment&) { ++skidThisStep; };
    const float dt = static_cast<float>(Time::kFixedDeltaTime);
    float hold = 0.0f;
    float prevSlip = c.driftAngle;
    for (float t = 0.0f; t < run.totalSeconds; t += dt) {
        float slip = c.driftAngle;
        float rate = (slip - prevSlip) / dt;
        prevSlip = slip;
        DriveControls in;
        if (t < run.flickSeconds) {
            in.steer = -1.0f;
            if (run.handbrakeFlick) {
                in.handbrake = 1.0f;
                in.throttle = 0.3f;
            } else {
                in.throttle = 1.0f;
            }
        } else if (t < run.playSeconds) {
            // Counter-steer by the angle error, throttle to keep the angle and the pace.
            float err = slip - run.targetDeg;
            in.steer = std::clamp(run.steerGain * err + run.steerRateGain * rate, -1.0f, 1.0f);
            in.throttle = std::clamp(run.throttleBase - run.throttleGain * err - run.throttleRateGain * rate +
                                         run.paceGain * (run.entryKmh * 0.7f - c.speed),
                                     0.0f, 1.0f);
        }
        c.input = in;
        skidThisStep = 0;
        f.Step();
        if (skidThisStep > 0) {
            ++r.skidSteps;
            r.longestSkidRun = std::max(r.longestSkidRun, ++skidRun);
        } else {
            skidRun = 0;
        }
        float a = std::fabs(c.driftAngle);
        r.peakSlipDeg = std::max(r.peakSlipDeg, a);
        if (a > 90.0f) r.spun = true;
        // A slide counts while the car still moves at drifting pace.
        hold = (a >= 15.0f && a <= 45.0f && c.speed > 18.0f) ? hold + dt : 0.0f;
        r.longestHoldSeconds = std::max(r.longestHoldSeconds, hold);
        if (c.driftingNow) r.driftingSeconds += dt;
    }
    r.exitKmh = c.speed;
    c.onSkidSegment = nullptr;
    return r;
}

}  // namespace tv::test
