/*
 * Computes how many pixels one canvas unit covers and keeps a canvas registered with UiSystem
 * while it is enabled.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/ui/UiSystem.h"

namespace tv::ui {

// With a 1920x1080 reference on a 3840x1080 screen the ratios are 2 and 1: Expand gives 1, Shrink
// 2, and an even match about 1.41. An empty reference or screen gives 1, which avoids a zero
// divisor or logarithm.
float Canvas::ComputeScaleFactor(CanvasScaleMode mode, glm::vec2 reference, glm::vec2 screen, float match,
                                 float constant) {
    if (mode == CanvasScaleMode::ConstantPixelSize) return constant > 0.0f ? constant : 1.0f;
    if (reference.x <= 0.0f || reference.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f) return 1.0f;
    float rx = screen.x / reference.x, ry = screen.y / reference.y;
    switch (mode) {
        case CanvasScaleMode::MatchWidthOrHeight: {
            // Blended in log space so that a 2× wider and 2× taller screen meet halfway at 1.
            float m = std::clamp(match, 0.0f, 1.0f);
            return std::exp2(std::log2(rx) * (1.0f - m) + std::log2(ry) * m);
        }
        case CanvasScaleMode::Expand:
            return std::min(rx, ry);
        case CanvasScaleMode::Shrink:
            return std::max(rx, ry);
        case CanvasScaleMode::ConstantPixelSize:
            break;
    }
    return 1.0f;
}

void Canvas::Awake() {
    creationOrder_ = UiSystem::Get().NextCanvasOrder();
}
void Canvas::OnEnable() {
    UiSystem::Get().RegisterCanvas(*this);
}
void Canvas::OnDisable() {
    // The engine or the service may already be gone here, so neither is assumed to exist.
    if (UiSystem* ui = Engine::TryCurrent() ? Engine::Current().FindService<UiSystem>() : nullptr)
        ui->UnregisterCanvas(*this);
}

}  // namespace tv::ui
