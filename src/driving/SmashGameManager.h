#pragma once
// The smash mission: inside a fenced arena the player has a time limit to score the level's points by
// ramming smash items (minus items take points away) among breakable barrels. Hits within the pop-up's
// display time add up in one "+N" / "-N" pop-up. Reaching the points wins; running out of time fails.
#include <glm/glm.hpp>

#include <vector>

#include "driving/MissionArea.h"
#include "driving/SmashItem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"

namespace tv {

class SmashGameManager final : public MissionArea {
  public:
    static constexpr int kMinusPoints = 250;
    static constexpr float kPopupSeconds = 1.5f;
    static constexpr float kBarrelRaiseM = 0.13f;  // a re-created barrel drops into place
    static constexpr int kNitroRewardCode = 10;

    struct GameArea {
        int smashTimeLeft = 60;
        int requiredSmashPoint = 1000;
        int gameRewardValue = 0;
        Ref<GameObject> gameGuardArea;
        std::vector<Ref<GameObject>> gameItems;
        std::vector<Ref<GameObject>> BarrelItems;  // an entry goes empty once its barrel is destroyed
        std::vector<glm::vec3> BarrelsPosition;    // filled at the first start
    };

    std::vector<GameArea> smashLevelsData;
    int currentSmashPoint = 0;
    Ref<GameObject> smashEffectUi;
    Ref<ui::Label> smashPointTextUi;
    ObjectTemplate Barrel;  // re-creates destroyed barrels
    Ref<GameObject> BarrelsParent;
    float currentTimeLeft = 0.0f;
    float smashValuePercent = 0.0f;
    Ref<ui::Label> currentSmashPointStatsText, smashTimeLeftText, smashPercentText, requiredSmashStatsText;
    Ref<ui::Image> smashValueSliderFill;
    Ref<ui::Slider> smashStatsSlider;
    float addPointTimeLeft = 0.0f;
    int smashPoint = 0;
    bool isfirstPositionSet = true;

    bool isSmashGameActive() const { return isGameActive(); }
    // True from a level's start until it is won, lost or left.
    bool isLevelRunning() const { return levelRunning_; }

    const char* gameKind() const override { return "smash"; }
    const char* levelKeySuffix() const override { return "smashGameLevel"; }
    int nitroRewardCode() const override { return kNitroRewardCode; }
    int levelCount() const override { return static_cast<int>(smashLevelsData.size()); }
    int levelReward(int level) const override;

    void StartGame() override { StartSmashGame(); }
    void StartSmashGame();
    // The mission's rule, then the pop-up's clock.
    void GameControls() override;
    void SmashGameControls();
    void GameLeave() override;
    void updateTimer(float currentTime);

    void AddPoint(int value);
    void SubstractPoint();

  private:
    void PlaceBarrels(GameArea& level);
    void HideLevel(GameArea& level);
    void ShowPopup();
    bool levelRunning_ = false;
};

}  // namespace tv
