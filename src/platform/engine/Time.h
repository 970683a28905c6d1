#pragma once
// Game time as the frame loop sees it. Scaled time stops at a time scale of 0; unscaled time does not.
#include <cstdint>

namespace tv {

struct Time {
    static constexpr double kFixedDeltaTime = 0.02;
    // Frame times are summed in floating point; waits compare against sums with this slack so that a
    // 1.5 s wait at 1/60 s frames ends on frame 90, not 91.
    static constexpr double kEpsilon = 1e-7;

    double timeScale = 1.0;
    // Set while something outside the game covers it (a full-screen advert): scaled time stops without
    // touching timeScale, which game code owns.
    bool applicationPaused = false;
    double time = 0.0;            // scaled seconds since start
    double unscaledTime = 0.0;    // seconds since start
    double fixedTime = 0.0;       // scaled time of the last physics step
    double frameDeltaTime = 0.0;  // scaled delta of this frame
    double unscaledDeltaTime = 0.0;
    double maximumDeltaTime = 1.0 / 3.0;
    std::uint64_t frameCount = 0;
    bool inFixedStep = false;

    // Inside FixedUpdate this is the physics step, as game code expects.
    double deltaTime() const { return inFixedStep ? kFixedDeltaTime : frameDeltaTime; }
    double fixedDeltaTime() const { return kFixedDeltaTime; }
    double effectiveTimeScale() const { return applicationPaused ? 0.0 : timeScale; }
};

}  // namespace tv
