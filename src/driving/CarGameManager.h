#pragma once
// The drive manager of a driving scene: turns drifting (skid cash from the vehicle's skid hook) and
// airtime (jump cash from the stabilizer) into wallet cash, runs the bonus banner with its rating, keeps
// each car's best drift and best jump, and owns the diamond, best-record and reward pop-ups that the
// missions reuse. Reach it with CarGameManager::Instance(); it does nothing each frame until Init has run,
// 0.25 s after the scene starts. The camera-mission fields are set by the camera missions.
#include <functional>
#include <string>

#include "core/PlayerManager.h"
#include "core/SceneSingleton.h"
#include "driving/DriftGameManager.h"
#include "driving/DriveRatings.h"
#include "driving/TotalDistance.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace tv {

class CarGameManager : public SceneSingleton<CarGameManager> {
  public:
    static constexpr double kInitDelaySeconds = 0.25;
    static constexpr float kSkidCashPerWheelStep = 0.225f;
    static constexpr float kMinPayout = 50.0f;  // pending cash is paid only above this
    static constexpr float kJumpBannerMeters = 5.0f;
    static constexpr float kDriftBannerMeters = 25.0f;
    static constexpr float kSkidHoldSeconds = 0.25f;
    static constexpr float kJumpHoldSeconds = 0.66f;
    static constexpr float kDiamondShowSeconds = 3.0f;
    static constexpr float kScaleInSeconds = 0.25f;
    static constexpr float kScaleOutSeconds = 0.2f;
    static constexpr float kBestShowSeconds = 2.5f;

    float carSkidEarnCashAmount = 0.0f;
    float carJumpEarnCashAmount = 0.0f;
    float skidTimeLeft = 1.0f;
    float jumpTimeLeft = 0.85f;
    bool isAddJumpCashValue = true;
    bool isAddSkidCashValue = true;
    Ref<ui::Label> bonusCashGuiText;
    Ref<ui::Label> winTxt;
    Ref<GameObject> skidCashScreen;
    Ref<GameObject> diamondAddScreen;
    Ref<GameObject> jumpSpeedScreen;
    Ref<GameObject> bestDriftJumpScreen;
    Ref<GameObject> rewardScreen;
    Ref<GameObject> rewardLabel;
    Ref<GameObject> bestLabel;
    Ref<AudioSource> audioSource;
    Ref<ui::Image> winBGImage;
    ui::Color red{0.55f, 0.04f, 0.08f, 0.88f};
    ui::Color cyan{0.0f, 0.32f, 0.38f, 0.88f};
    ui::Color yellow{0.42f, 0.34f, 0.0f, 0.88f};
    ui::Color white{0.1f, 0.12f, 0.18f, 0.88f};
    ui::Color green{0.02f, 0.36f, 0.1f, 0.88f};
    ui::Color magenta{0.4f, 0.0f, 0.42f, 0.88f};
    ui::Color grayColor{0.7f, 0.7f, 0.7f, 1.0f};
    ui::Color greenColor{0.2f, 0.9f, 0.4f, 1.0f};
    Ref<ui::Label> diamondTxt;
    int diamondCounter = 0;
    float diamondTimeLeft = 0.0f;
    bool isDiamondScreenActive = false;
    bool isSpeedGamingTime = false;
    bool isJumpGamingTime = false;
    // The post-processing profile the camera shots switch; only its vignette is used.
    struct PostProfile {
        bool vignette = false;
    } profile;
    bool isTakingPhoto = true;
    Ref<ui::Label> speedJumpTXT, speedJumpRequiredTxt, speedJumpStatsTxt;
    Ref<ui::Label> rewardTxt;
    Ref<ui::Image> flashImage;
    AudioClipPtr CashClip;
    AudioClipPtr BestClip;
    Ref<ui::Label> bestDrfJumpTxt, bestDrfJumpStatsTxt;
    Ref<TotalDistance> totalDistance;
    Ref<DriftGameManager> driftGameManager;
    std::string carName;
    int tempRequiredJump = 0, tempRewardAmount = 0, tempJmpLvl = 0, tempGameID = 0;
    Ref<Component> tempJumpGame;
    Ref<PlayerManager> player;
    bool isScreenActive = false;
    // The jump camera's result step (JumpGameResult); the camera missions connect it.
    std::function<void(int)> onJumpGameResult;

    void Start() override;
    void Update() override;

    void Init();
    void CarSkidAddCash(float value);
    void CarJumpAddCash(float value);
    void SetCarBonusSkidValue(float value) { carSkidEarnCashAmount = value; }
    void SetCarBonusJumpValue(float value) { carJumpEarnCashAmount = value; }
    void SetDiamondAdder();
    void OpenRewardScreen(int rewardAmount);
    void CloseRewardScreen();
    void RewardScreenDeactive();
    void BestDriftJumpShow(int bestValue, const std::string& str);
    void BestScreenDeactive();
    void SetDefaultSettings();
    void SetDefaultSettingsDiamond();
    void JumpGameResult(int jumpMeters);

    // The background colour field of a band.
    ui::Color BackgroundOf(RatingBackground band) const;

  private:
    void DiamondTimerStep(float dt);
    void BannerCloseStep();
    void JumpPayoutStep(float dt);
    void DriftPayoutStep(float dt);
    void BannerStep();
    void SaveRecords(float jumpMeters, float driftMeters);
    void OpenBanner();
    void HideDiamondPopup();
    void ShowRating(const Rating& r, const std::string& text);
    void AddToDriftMission(float driftMeters);
    Sequence BestDriftJumpSequence(int bestValue, std::string str);
    float JumpMeter() const;
    float DriftMeter() const;
    void SetJumpMeter(float m);
    void SetDriftMeter(float m);
    bool AcquireCar();
    void DropJumpCutByRespawn();

    bool initialised_ = false;
    int seenRespawns_ = 0;
    SequenceHandle bestSequence_;
};

}  // namespace tv
