#pragma once
// The drift mission: a course of checkpoints, one shown at a time, and a drift total to collect before
// the last one. The total comes from the drive manager, which adds each finished drift's whole metres to
// currentDriftValue of the drift mission that started last. No time limit; the car drives with the drift
// behaviour while a level runs.
#include <vector>

#include "driving/MissionArea.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"

namespace tv {

class DriftGameManager : public MissionArea {
  public:
    static constexpr int kDriftBehavior = 2;
    static constexpr int kNormalBehavior = 0;
    static constexpr float kFadeSeconds = 0.5f;
    static constexpr int kNitroRetryCode = 5;

    // One level: the drift total, the prize, the course in driving order and its road guards.
    struct GameArea {
        int requiredDriftValue = 0;
        int gameRewardValue = 0;
        std::vector<Ref<GameObject>> checkPoints;
        std::vector<Ref<GameObject>> roadGuards;
    };

    float currentDriftValue = 0.0f;
    float requiredDriftValue = 0.0f;
    float driftValuePercent = 0.0f;
    int requiredCheckPointValue = 0;
    int currentCheckPointValue = 0;
    Ref<ui::Label> currentDriftStatsText, driftPercentText, requiredDriftStatsText, checkPointStatsText;
    Ref<ui::Image> driftValueSliderFill;
    Ref<ui::Slider> driftStatsSlider;
    std::vector<GameArea> DriftLevelsData;

    bool isDriftGameActive() const { return isGameActive(); }

    const char* gameKind() const override { return "drift"; }
    const char* levelKeySuffix() const override;
    int nitroRewardCode() const override { return kNitroRetryCode; }
    int levelCount() const override { return static_cast<int>(DriftLevelsData.size()); }
    int levelReward(int level) const override;

    void StartGame() override { StartDriftGame(); }
    void StartDriftGame();
    void UpdateCheckPointSystem();
    void AddDriftValue(float value) { currentDriftValue += value; }
    void GameControls() override;
    void GameLeave() override;

  private:
    int playedLevel_ = -1;  // the level last started, whose course may still stand
};

}  // namespace tv
