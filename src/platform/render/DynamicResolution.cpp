/*
 * Collects frame work times and, each time a window is full, compares their median with the frame
 * budget to lower, raise or keep the scale. Frames are ignored until SetLimits has been called.
 * SetLimits and a changed frame rate both discard the window and the memory of a too-slow scale,
 * but only SetLimits also resets the scale.
 */
#include "platform/render/DynamicResolution.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/engine/Engine.h"

namespace tv {
namespace {

constexpr float kLowestScale = 0.25f;
constexpr float kHighestScale = 2.0f;

float SaneScale(float s) {
    return std::clamp(std::isfinite(s) ? s : 1.0f, kLowestScale, kHighestScale);
}

}  // namespace

DynamicResolution& DynamicResolution::Get() {
    return Engine::Current().GetService<DynamicResolution>();
}

bool DynamicResolution::SetTargetFps(int fps) {
    if (fps <= 0 || fps > 1000) return false;
    if (fps != targetFps_) {
        targetFps_ = fps;
        // Frames measured against the old budget say nothing about the new one.
        Restart();
    }
    return true;
}

void DynamicResolution::SetLimits(float minScale, float maxScale, float start) {
    min_ = SaneScale(minScale);
    max_ = SaneScale(maxScale);
    if (min_ > max_) std::swap(min_, max_);
    scale_ = std::clamp(SaneScale(start), min_, max_);
    active_ = true;
    Restart();
}

void DynamicResolution::Restart() {
    window_.clear();
    fastWindows_ = 0;
    skipWindow_ = false;
    tooSlowScale_ = 0.0f;
    tooSlowWindowsLeft_ = 0;
}

float DynamicResolution::Snap(float s) const {
    return std::clamp(std::round(s / kGrid) * kGrid, min_, max_);
}

bool DynamicResolution::AddFrame(double workSeconds) {
    if (!active_ || !std::isfinite(workSeconds) || workSeconds < 0.0) return false;
    window_.push_back(workSeconds);
    if (static_cast<int>(window_.size()) < kFramesPerDecision) return false;
    // With 15 frames this is the eighth smallest, so up to seven slow frames cannot push the
    // median up by themselves.
    auto mid = window_.begin() + static_cast<std::ptrdiff_t>(window_.size() / 2);
    std::nth_element(window_.begin(), mid, window_.end());
    const double ratio = *mid / budgetSeconds();
    window_.clear();
    if (tooSlowWindowsLeft_ > 0) --tooSlowWindowsLeft_;
    // The window after a change is measured but thrown away, though it still counts down the
    // too-slow memory.
    if (skipWindow_) {
        skipWindow_ = false;
        return false;
    }

    float next = scale_;
    if (ratio > kLowerAbove) {
        fastWindows_ = 0;
        // Most of the cost is per pixel, and pixels go with the square of the scale.
        float wanted = scale_ * static_cast<float>(std::sqrt(kAimAfterLowering / ratio));
        // At 60 fps and scale 1, a 20 ms median gives ratio 1.2 and wanted 0.827, which the grid
        // floors to 0.825. One decision takes off at most about 0.25.
        wanted = std::max(wanted, scale_ - kMaxLowerStep);
        float snapped = std::floor(wanted / kGrid + 1e-4f) * kGrid;
        if (snapped > scale_ - kGrid * 0.5f) snapped = scale_ - kGrid;
        next = std::max(snapped, min_);
        if (next < scale_) {
            tooSlowScale_ = scale_;
            tooSlowWindowsLeft_ = kTooSlowMemoryWindows;
        }
    } else if (ratio < kRaiseBelow) {
        if (++fastWindows_ >= kWindowsBeforeRaise) {
            fastWindows_ = 0;
            // After 1.0 proved too slow, a step from 0.975 to 1.0 is refused until 16 more windows
            // have passed.
            next = std::min(Snap(scale_ + kRaiseStep), max_);
            // Going back up to a scale that just missed the target would only bring it down again.
            if (tooSlowWindowsLeft_ > 0 && next >= tooSlowScale_ - kGrid * 0.5f) next = scale_;
        }
    } else {
        fastWindows_ = 0;
    }
    if (std::abs(next - scale_) < 1e-6f) return false;
    scale_ = next;
    skipWindow_ = true;
    return true;
}

}  // namespace tv
