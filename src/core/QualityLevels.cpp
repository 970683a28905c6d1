#include "core/QualityLevels.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/DynamicResolution.h"
#include "platform/render/Renderer.h"

namespace tv {

QualityLevels::QualityLevels() {
    // The floors are what holds the frame-rate target on weak hardware at a phone's full resolution;
    // below about a third of it the picture stops reading as a town.
    levels_ = {
        {"Low", "Low", QualitySettings::Low(), 0.35f},
        {"Medium", "Medium", QualitySettings::Medium(), 0.4f},
        {"High", "High", QualitySettings::High(), 0.5f},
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
    const QualityPreset& preset = levels_[static_cast<std::size_t>(index)];
    const QualitySettings& wanted = preset.settings;
    pendingMinScale_ = preset.minResolutionScale;
    if (applyExpensiveChanges) {
        renderer.ApplyQuality(wanted);
        DynamicResolution::Get().SetLimits(pendingMinScale_, wanted.resolutionScale, wanted.resolutionScale);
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
    if (auto* d = Engine::Current().FindService<DynamicResolution>())
        d->SetLimits(pendingMinScale_, pending_.resolutionScale, pending_.resolutionScale);
}

}  // namespace tv
