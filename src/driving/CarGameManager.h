#pragma once
// The drive manager of a driving scene: feeds drifting (skid cash from the vehicle's skid hook) and
// airtime (jump cash from the stabilizer) to the drive scoring rule, and binds what the rule decides to
// the wallet, the saved best drift and best jump of each car, the bonus banner with its rating and the
// diamond, best-record and reward pop-ups that the missions reuse. Reach it with
// CarGameManager::Instance(); it does nothing each frame until Init has run, 0.25 s after the scene
// starts. The roadside cameras' shots and results run here too (CameraShots.cpp).
#include <functional>
#include <string>

#include "core/PlayerManager.h"
#include "core/SceneSingleton.h"
#include "driving/DriftGameManager.h"
#include "driving/DriveRatings.h"
#include "driving/DriveScoring.h"
#include "driving/TotalDistance.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace tv {

class SpeedMeterGame;
class JumpMeterGame;

class CarGameManager : public SceneSingleton<CarGameManager> {
  public:
    static constexpr double kInitDelaySeconds = 0.25;
    static constexpr float kSkidCashPerWheelStep = 0.225f;
    static constexpr float kMinPayout = DriveScoring::kMinPayout;
    static constexpr float kJumpBannerMeters = DriveScoring::kJumpBannerMeters;
    static constexpr float kDriftBannerMeters = DriveScoring::kDriftBannerMeters;
    static constexpr float kSkidHoldSeconds = DriveScoring::kSkidHoldSeconds;
    static constexpr float kJumpHoldSeconds = DriveScoring::kJumpHoldSeconds;
    static constexpr float kDiamondShowSeconds = 3.0f;
    static constexpr float kScaleInSeconds = 0.25f;
    static constexpr float kScaleOutSeconds = 0.2f;
    static constexpr float kBestShowSeconds = 2.5f;
    static constexpr float kFlashFadeSeconds = 0.8f;
    static constexpr float kShotVerdictSeconds = 3.0f;
    static constexpr float kShotRewardSeconds = 2.0f;

    CarGameManager();

    // The scoring rule; the fields after it are its state under the names the missions use.
    DriveScoring scoring;
    float& carSkidEarnCashAmount = scoring.drift.pendingCash;
    float& carJumpEarnCashAmount = scoring.jump.pendingCash;
    float& skidTimeLeft = scoring.drift.holdLeft;
    float& jumpTimeLeft = scoring.jump.holdLeft;
    bool& isAddJumpCashValue = scoring.jump.armed;
    bool& isAddSkidCashValue = scoring.drift.armed;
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
    // The post-processing profile the camera shots switch: its vignette is the renderer's own.
    class PostProfile {
      public:
        bool vignette() const { return vignette_; }
        void SetVignette(bool on);

      private:
        bool vignette_ = false;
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
    Ref<JumpMeterGame> tempJumpGame;
    Ref<PlayerManager> player;
    bool& isScreenActive = scoring.bannerOpen;  // the bonus banner is open

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void Init();
    void CarSkidAddCash(float value) { scoring.AddSkid(value); }
    void CarJumpAddCash(float value) { scoring.AddAirtime(value); }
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
    // The camera shots. The speed shot measures speed (km/h) against requiredSpeed at once; the jump
    // shot arms the next paid jump, whose result JumpGameResult shows.
    void SetSpeedCameraTakePhoto(float speed, int requiredSpeed, int rewardAmount, int speedLvl, int gameID,
                                 SpeedMeterGame& speedGame);
    void SetJumpCameraTakePhoto(int requiredJump, int rewardAmount, int jmpLvl, int gameID,
                                JumpMeterGame& jmpGame);
    void JumpGameResult(int jumpMeters);

    // The background colour field of a band.
    ui::Color BackgroundOf(RatingBackground band) const;

  private:
    void DiamondTimerStep(float dt);
    ScoreSample Sample(float dt);
    void Apply(const ScoreFrame& frame);
    void SaveRecord(const ScoreRecord& record);
    void CloseBanner();
    void ShowBanner(const ScoreBanner& banner);
    void OpenBanner();
    void HideDiamondPopup();
    void ShowRating(const Rating& r, const std::string& text);
    void AddToDriftMission(int driftMeters);
    std::optional<int> SavedBest(ScoreKind kind) const;
    Sequence BestDriftJumpSequence(int bestValue, std::string str);
    bool AcquireCar();
    bool TakeRespawn();
    Sequence SpeedShotSequence(float speed, int requiredSpeed, int rewardAmount, int speedLvl, int gameID,
                               Ref<SpeedMeterGame> game);
    Sequence JumpResultSequence(int jumpMeters);
    void FlashIn();
    void OpenShotResult(const std::string& captionKey, float valueScale, float valueSeconds,
                        const std::string& value, bool passed, const std::string& verdictKey);
    void HideShotVerdict(float seconds);
    void ShowShotRequirement(const std::string& captionKey, const std::string& value);
    void EndShot();

    bool initialised_ = false;
    int seenRespawns_ = 0;
    SequenceHandle bestSequence_;
    bool jumpResultRunning_ = false;
};

}  // namespace tv
