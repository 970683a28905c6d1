#include "core/QualityLevels.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/Renderer.h"

namespace tv {

QualityLevels::QualityLevels() {
    levels_ = {
        {"Low", "Low", QualitySettings::Low()},
        {"Medium", "Medium", QualitySettings::Medium()},
        {"High", "High", QualitySettings::High()},
    };
}

QualityLevels& QualityLevels::Get() {
    return Engine::Current().GetService<QualityLevels>();
}

bool QualityLevels::SetQualityLevel(int index, bool applyExpensiveChanges) {
    if (!IsValid(index)) {
        Log::Error("Quality level {} does not exist (0 to {}); the quality stays as it is.", index,
                   count() - 1);
        return false;
    }
    Renderer& renderer = Renderer::Get();
    const QualitySettings& wanted = levels_[static_cast<std::size_t>(index)].settings;
    if (applyExpensiveChanges) {
        renderer.ApplyQuality(wanted);
        hasPending_ = false;
    } else {
        QualitySettings now = wanted;
        now.shadowMapSize = renderer.quality().shadowMapSize;
        now.resolutionScale = renderer.quality().resolutionScale;
        renderer.ApplyQuality(now);
        pending_ = wanted;
        hasPending_ = true;
    }
    current_ = index;
    return true;
}

void QualityLevels::OnSceneUnloaded() {
    if (!hasPending_) return;
    hasPending_ = false;
    // The renderer service may already be gone at engine teardown.
    if (Renderer* r = Engine::Current().FindService<Renderer>()) r->ApplyQuality(pending_);
}

}  // namespace tv
