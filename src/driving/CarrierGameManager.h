#pragma once
// The carrier mission: a trailer waits at the pick-up spot, the player backs onto it until it hitches,
// then parks it in the finish bay so that all four corner sensors feel it. Timed levels fail when the
// clock runs out; untimed ones show the prize on a reward bar instead of a clock.
#include <glm/glm.hpp>

#include <functional>
#include <vector>

#include "driving/MissionArea.h"
#include "platform/engine/Event.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"

namespace tv {

class ParkTrigger;
class TrailerLink;

class CarrierGameManager final : public MissionArea {
  public:
    static constexpr float kFadeSeconds = 0.4f;
    static constexpr float kHintDelaySeconds = 8.25f;
    static constexpr float kHintGrowSeconds = 0.4f;
    static constexpr float kHintShrinkSeconds = 0.4f;
    static constexpr float kHintRegrowSeconds = 0.65f;
    static constexpr double kTrailerRemoveSeconds = 1.0;
    static constexpr double kHitchArmDelaySeconds = 0.1;  // after the fade, when the car has been moved
    static constexpr int kNitroRewardCode = 7;

    struct GameArea {
        bool isTimeLeftOpen = true;
        int carrierLevelTimeLeft = 120;
        int gameRewardValue = 0;
        // Makes the level's trailer (its root carries a TrailerLink) under parent, nullptr: the scene.
        std::function<GameObject&(Transform* parent)> carCarrierTrailer;
        glm::vec3 trailerFinishAreaPosition{0.0f};  // local to the bay's parent
        glm::vec3 trailerFinishAreaRotation{0.0f};  // Euler degrees
        glm::vec3 trailerFinishAreaScale{1.0f};
        glm::vec3 carTrailerStartPos{0.0f};  // world
        float carTrailerStartYaw = 0.0f;     // degrees about +Y, so the towbar can face the way in
    };

    std::vector<GameArea> carrierLevelsData;
    Ref<GameObject> trailerFinishArea;
    Ref<GameObject> trailerStartArea;
    Ref<GameObject> attentionObj;
    Ref<GameObject> timeUIbj;
    Ref<GameObject> rewardUiObj;
    Ref<ui::Slider> rewardSlider;
    Ref<ui::Image> rewardSliderBG;
    Ref<ui::Label> attentionText;
    Ref<ui::Label> currentRewardTxt, maxRewardTxt;
    AudioClipPtr trailerConnectedClip;
    float currentTimeLeft = 0.0f;
    Ref<ui::Label> currentCarrierStatsText;
    int currentRewardValueTemp = 0;
    bool isCollFrontLeft = false;
    bool isCollFrontRight = false;
    bool isCollRearLeft = false;
    bool isCollRearRight = false;
    Ref<GameObject> tempTrailer;

    bool isCarrierGameActive() const { return isGameActive(); }
    bool isLevelRunning() const { return levelRunning_; }
    bool isHitched() const { return hitched_; }

    const char* gameKind() const override { return "carrier"; }
    const char* levelKeySuffix() const override { return "carrierGameLevel"; }
    int nitroRewardCode() const override { return kNitroRewardCode; }
    int levelCount() const override { return static_cast<int>(carrierLevelsData.size()); }
    int levelReward(int level) const override;

    void StartGame() override { StartCarrierGame(); }
    void StartCarrierGame();
    void GameControls() override;
    void GameContinue() override;
    void GameLeave() override;
    void GameBaseDeactive() override;
    void updateTimer(float currentTime);

    // From the trailer: true when it hitched, false when it came loose.
    void TrailerAttach(bool isAttached);
    void TrailerParkControlsGameReward();
    // From a corner sensor.
    void SetCorner(const ParkTrigger& sensor, bool covered);

  private:
    // The untimed level's bar, labels and colour for the reward still on offer.
    void ShowRewardBar(int prize);
    void ClearCorners();
    void SetHintScale(float y);
    void TweenHint(float y, float seconds, float delay = 0.0f);
    void PlayConnected();
    // Lets go of the level's trailer and removes it after `delay` seconds (0: now).
    void RemoveTrailer(double delay);
    bool levelRunning_ = false;
    bool hitched_ = false;
    Subscription hitchSubscription_;
    Ref<GameObject> leavingTrailer_;
};

}  // namespace tv
