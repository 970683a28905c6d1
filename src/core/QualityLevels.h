#pragma once
// The graphics quality levels the settings screen offers, lowest first, and the one in force. Applying
// a level hands its shadows, resolution scale, particle budget and draw distance to the renderer, and
// the range its resolution scale may move in to hold the frame-rate target to DynamicResolution (from
// minResolutionScale up to the level's own scale). One service per engine (QualityLevels::Get()); the
// settings manager is its only caller in play.
#include <string>
#include <vector>

#include "platform/engine/EngineService.h"
#include "platform/render/RenderSettings.h"

namespace tv {

struct QualityPreset {
    std::string nameKey;       // "UI Table" key of the button text
    std::string fallbackName;  // shown while the table lacks nameKey
    QualitySettings settings;
    float minResolutionScale = 1.0f;  // the dynamic resolution's floor; its ceiling is settings' scale
};

class QualityLevels final : public EngineService {
  public:
    QualityLevels();
    static QualityLevels& Get();

    const std::vector<QualityPreset>& levels() const { return levels_; }
    int count() const { return static_cast<int>(levels_.size()); }
    bool IsValid(int index) const { return index >= 0 && index < count(); }
    // The level last applied; -1 while the renderer still runs its own defaults.
    int currentLevel() const { return current_; }

    // Applies level `index` to the renderer. The shadow map size and the resolution scale reallocate
    // render targets: with applyExpensiveChanges false they wait for the next scene load, everything
    // else changes at once. Out of range: one error, nothing changes, false.
    bool SetQualityLevel(int index, bool applyExpensiveChanges = true);
    bool hasPendingExpensiveChanges() const { return hasPending_; }

    void OnSceneUnloaded() override;

  private:
    std::vector<QualityPreset> levels_;
    int current_ = -1;
    bool hasPending_ = false;
    QualitySettings pending_;
    float pendingMinScale_ = 1.0f;
};

}  // namespace tv
