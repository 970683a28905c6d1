#pragma once
// The frame-rate target and the dynamic resolution that holds it: fed the work time of every frame
// (what the frame cost, not the limiter's sleep), it moves the 3-D scene's resolution scale between the
// quality level's limits. It decides once per window of frames, on the window's median so that one
// hitch (a scene load) does not count; it lowers at once and by as much as the overload asks, raises
// one small step at a time, and never raises again soon to a scale that was just too slow, so it
// settles instead of see-sawing. Pure logic: the session feeds it and hands scale() to the renderer.
#include <vector>

#include "platform/engine/EngineService.h"

namespace tv {

class DynamicResolution final : public EngineService {
  public:
    static constexpr int kDefaultTargetFps = 60;
    static constexpr int kFramesPerDecision = 15;
    // Work time as a share of the frame budget: above kLowerAbove the scale goes down, below
    // kRaiseBelow up; between the two nothing moves. The band is wider than what one raise step costs.
    static constexpr double kLowerAbove = 0.95;
    static constexpr double kRaiseBelow = 0.70;
    static constexpr double kAimAfterLowering = 0.82;
    static constexpr float kRaiseStep = 0.05f;
    static constexpr float kMaxLowerStep = 0.25f;
    static constexpr float kGrid = 0.025f;  // scales are kept on this grid: fewer render-target sizes
    static constexpr int kWindowsBeforeRaise = 2;
    static constexpr int kTooSlowMemoryWindows = 16;

    // The service of the current engine.
    static DynamicResolution& Get();

    // 30 or 60 in play; anything not positive and finite is refused (false, nothing changes).
    bool SetTargetFps(int fps);
    int targetFps() const { return targetFps_; }
    double budgetSeconds() const { return 1.0 / targetFps_; }

    // The quality level's range. The scale starts again at `start` (clamped into the range); the
    // controller is active from the first call on. Limits are sanitised (finite, 0.25..2, min ≤ max).
    void SetLimits(float minScale, float maxScale, float start);
    bool active() const { return active_; }
    float minScale() const { return min_; }
    float maxScale() const { return max_; }
    float scale() const { return scale_; }

    // One frame's work time in seconds. True when the scale changed with it.
    bool AddFrame(double workSeconds);

  private:
    float Snap(float s) const;
    void Restart();

    int targetFps_ = kDefaultTargetFps;
    bool active_ = false;
    float min_ = 1.0f;
    float max_ = 1.0f;
    float scale_ = 1.0f;
    std::vector<double> window_;
    int fastWindows_ = 0;
    bool skipWindow_ = false;  // the first frames after a change pay for the new render target
    float tooSlowScale_ = 0.0f;
    int tooSlowWindowsLeft_ = 0;
};

}  // namespace tv
