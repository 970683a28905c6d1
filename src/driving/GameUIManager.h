#pragma once
// The mission screens of a driving scene, one per scene (GameUIManager::Instance()): the start screen an
// area opens when the car rolls in, the "3", "2", "1", "GO!" countdown in neutral gear, the failed
// screen with its nitro offer, the finished screen with the counting prize and the double-cash offer,
// and the way back to driving (Retry, Leave). While a mission runs it hides the other missions. The
// areas (MissionArea.h) drive it; the screens' objects are built by BuildGameUIScreens and handed over in
// one GameUIRefs before the first frame. Every timed step runs as a sequence on this component.
#include <memory>
#include <string>
#include <vector>

#include "core/SceneSingleton.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NumberCounter.h"
#include "platform/ui/RectTransform.h"

namespace tv {

class DashboardDisplay;

// What the screens' builder hands over. Elements whose scale is animated are their RectTransforms.
struct GameUIRefs {
    Ref<ui::RectTransform> countDownBG;
    Ref<ui::Label> countDownText;
    Ref<ui::Button> GameStartButton;
    AudioClipPtr countDownClip, startClip, counterClip, positiveClip;
    Ref<GameObject> gameStartScreen;
    Ref<GameObject> faildScreen;
    Ref<GameObject> adNitroScreen;
    Ref<GameObject> finishedScreen;
    Ref<GameObject> rewardScreenChild;
    Ref<GameObject> finishedScreenChild;
    Ref<ui::RectTransform> fldScreenButtons;
    Ref<GameObject> nosButton;  // optional: the driving view's nitro button
    Ref<ui::Button> noThanksButtonNitro, noThanksButtonReward, nitroAdButton, retryButton, leaveButton,
        finishedLeaveButton, doubleCashAdButton, finishedContinueButton, pauseMenuLeaveButton;
    Ref<ui::Label> currentCashTxt, currentDiamondTxt;
    Ref<ui::Label> gameNameHeaderText, gameRewardAmountText;
    Ref<ui::Image> gameStartBGImage;
    Ref<ui::Image> gameStartFadeImage;
    Ref<ui::RectTransform> failedTxtTrns, failedTryAgainTrns, failedLineTrns;
    Ref<ui::RectTransform> nitroTxtTrns, nitroTxtTrns2, nitroNoTnksButTrns, nitroTryAgainButTrns;
    Ref<ui::RectTransform> finishTXTrns, finishGoodJobTrns;
    Ref<ui::RectTransform> rewardedHeaderTrns, rewardedTxtTrns, rewardedCashTrns, rewardedDoubleCshTrns,
        rewardedNoThnksTrns;
    Ref<ui::RectTransform> finishedButtons, finishedButtonsLine;
    Ref<ui::Image> failedBG, failedBGradient, nitroBG, nitroBGradient, finishBG, finishBGradient,
        rewardedScreenBG;
    Ref<ui::NumberCounter> rewardedCashValueText;
    std::shared_ptr<Material> StartFinishLine;                  // the world's start/finish banners share it
    std::vector<std::shared_ptr<Texture>> startFinishTextures;  // [0] start, [1] finish
};

class GameUIManager : public SceneSingleton<GameUIManager>, public GameUIRefs {
  public:
    void Wire(const GameUIRefs& refs) { static_cast<GameUIRefs&>(*this) = refs; }

    static constexpr int kDoubleCashRewardCode = 6;
    static constexpr float kStartScreenDim = 0.87f;  // alpha of the start screen's background
    static constexpr float kBackgroundDim = 0.7f;    // failed, nitro and finished backgrounds
    static constexpr float kPrizePanelDim = 0.944f;
    static constexpr const char* kCashSign = "$ ";

    int cashAmount = 0;
    bool isGameNow = false;
    bool isGameScreenActive = false;
    Ref<AudioSource> audioSource;
    Ref<DashboardDisplay> display;
    // Every speed camera, jump camera and mission area of the scene, collected before the first frame.
    std::vector<Ref<GameObject>> speedGames, jumpGames, driftGames, timeRaceGames, smashGames, carrierGames;
    bool isCountPrize = true;
    std::string gameType;

    void Start() override;

    void OpenGameStartScreenAndUpdate(const std::string& headerName, const std::string& headerSub,
                                      const std::string& rewardValue);
    void CloseGameStartScreen();
    void SetGameStartFinishLine(bool isStartLine);
    void StartCounterAndGoScreen(const std::string& gameTypes);
    void OpenFailedScreen(bool openNitro);
    void OpenNitroScreen();
    void CloseNitroOpenFailedScreen();
    void CloseNitroFaildScreen();
    void OpenFinishedScreen(int cashValue);
    void AddDoubleCashAndSet();
    void CloseRewardScreenOpenFinishedScreen();
    void CountPrizeClip();
    void NitroNoThanks();
    void FinishedNoThanks();
    void NitroRetryAds(int adsValue);
    void FinishedScreenDoubleCashAds();
    void Retry();
    void Leave();
    void OtherGameDeactive(bool isDeactive, const std::string& gameType);
    void GameStartInit(int cashAmnt) { cashAmount = cashAmnt; }

    // Whether the double-cash button is on offer (shown and not yet used or declined).
    bool doubleCashOffered() const { return doubleCashOffered_; }

  private:
    void CollectMissions();
    void ConnectPauseMenu();
    void ShowResultView();
    void BackToDrivingView();
    void TakeBackLentNitro();
    void ShowBalances();
    void CountPrizeTo(long long value);
    void ResetFailedScreen();
    void ResetNitroScreen();
    void ResetFinishedPanel();
    void ResetPrizePanel();
    void StopSequence(SequenceHandle& handle);
    Sequence Countdown(std::string gameTypes);
    Sequence FailedSequence(bool openNitro);
    Sequence NitroSequence();
    Sequence FailedButtonsSequence();
    Sequence FinishedSequence(int cashValue);
    Sequence DoubleCashSequence();
    Sequence RewardToFinishedSequence();
    Sequence PrizeTicks();

    SequenceHandle countdown_, screens_, prizeTicks_;
    bool doubleCashOffered_ = false;
    bool countdownRunning_ = false;
    std::vector<Ref<GameObject>> hiddenByMission_;  // what OtherGameDeactive hid, to show again
};

}  // namespace tv
