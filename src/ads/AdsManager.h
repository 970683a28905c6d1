#pragma once
// The game's one advert service. It starts the advertising SDK once per run, keeps one interstitial and
// one rewarded advert loaded (each is loaded again after it was shown or failed to show), offers a bottom
// banner to UI controls, and turns an earned reward into a game effect chosen by the reward code (1 cash,
// 2 diamonds, 3 test drive, 4 test-drive continue, 5/7/8/9/10 mission retry with nitro, 6 double cash).
// Codes 3-10 are handlers the garage and driving modules register when their screen or mission starts;
// after any code the reward listeners run (the pause menu refreshes its counters).
//
// The service object survives scene loads: the first one wins; a later scene's copy removes itself and
// loads both adverts anew. Everything run-wide lives in AdsState, so the statics work without an object.
//
// Gates: with no SDK installed nothing is loaded and every show is "not ready"; with a consent service
// installed, no advert is requested before it allows it (a refusal means none for the whole run); past
// the player's daily limit a rewarded request is "not ready"; an interstitial never follows within a
// minute of a retry the player asked for. No log line carries an identifier: unit and device ids stay in
// the settings.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdSdk.h"
#include "core/SceneSingleton.h"
#include "platform/engine/EngineService.h"
#include "platform/engine/Event.h"

namespace tv {

// Run-wide advert state, one per engine.
class AdsState final : public EngineService {
  public:
    static AdsState& Get();

    int rewardValue = 0;  // pending amount for codes 1 and 2
    bool isInitialized = false;
    bool initializationStarted = false;
    std::unique_ptr<ads::BannerView> bannerView;
    std::unique_ptr<ads::InterstitialAd> interstitialAd;
    std::unique_ptr<ads::RewardedAd> rewardedAd;
    int interstitialLoads = 0;  // load requests whose callback has not come yet
    int rewardedLoads = 0;
    bool interstitialWaitsForConsent = false;
    bool rewardedWaitsForConsent = false;
    // Unscaled time until which interstitials are held back after a retry.
    double interstitialHeldUntil = -1.0;

    // Effects of reward codes that live in other modules (3: the garage's test drive, ...).
    std::map<int, std::function<void()>> rewardHandlers;
    // Runs after every reward dispatch, whatever the code.
    Event<int> onRewardDispatched;
    // The last notice shown to the player (the "video not available" toast); for tests and the console.
    std::string lastToast;
    // Today's local date for the advert ledger; tests replace it.
    std::function<std::string()> today;

    // Handles destroyed during an SDK callback are released here, after the callback has returned.
    std::vector<std::unique_ptr<ads::FullScreenAd>> retiredAds;
    std::vector<std::unique_ptr<ads::BannerView>> retiredBanners;

    std::string Today() const;
    void OnInputPhase() override;  // runs the loads that waited for consent
    void OnEndOfFrame() override;  // releases retired handles
};

class AdsManager : public SceneSingleton<AdsManager> {
  public:
    static constexpr int kRewardCash = 1;
    static constexpr int kRewardDiamond = 2;
    static constexpr int kRewardTestDrive = 3;
    static constexpr int kRewardTestDriveContinue = 4;
    // Interstitials stay back this long (real seconds) after the player asked for a retry.
    static constexpr double kRetryHoldSeconds = 60.0;
    // The toast when a rewarded advert was asked for and none is ready.
    static constexpr const char* kNotAvailableKey = "VideoNotAvailable";
    static constexpr const char* kNotAvailableText = "Video not available, try again later";

    // Scene data: the advertising id of one test device; empty takes the first of the settings' list.
    std::string testDeviceID;

    // The surviving service object; none before the first one was created.
    static AdsManager* instance() { return KeptInstance<AdsManager>(); }

    static void InsterstitialGoster();
    void RewardedReklamGoster(int rewardCode);
    static void SetRewardValue(int value) { AdsState::Get().rewardValue = value; }
    static int rewardValue() { return AdsState::Get().rewardValue; }

    // Installs the effect of a reward code handled outside this module (replaces an earlier one).
    static void SetRewardHandler(int rewardCode, std::function<void()> handler);
    // The player asked for a retry: no interstitial for the next kRetryHoldSeconds.
    static void NoteRetryRequested();

    static void InterstitialLoadAd();
    static void RewardedLoadAd();
    static void DestroyIntersAd();
    static void DestroyAdRewarded();

    static void CreateBannerView();
    static void LoadBannerAd();
    static void ShowBannerAd();
    static void HideBannerAd();
    static void DestroyBannerAd();
    static void LogResponseInfo();

    // One line of the service's state for the console.
    static std::string Describe();

    void Awake() override;

  private:
    void StartUp();
    static void RewardedVideoOdullendir(int rewardCode);
    static void RegisterEventHandlers(ads::InterstitialAd& ad);
    static void RegisterEventHandlers(ads::RewardedAd& ad);
    static void ListenToAdEvents(ads::BannerView& banner);
};

}  // namespace tv
