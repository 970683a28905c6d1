#pragma once
// The advert service as the game sees it: interstitials at screen transitions, rewarded adverts that pay
// by reward code (1 cash, 2 diamonds, 3 test drive, ...), and the pending amount for codes 1 and 2. This is
// the stand-in until a real advert network is wired: with no provider (the default) nothing is ever
// loaded, so every request logs an info line that it is not ready and changes nothing; a rewarded
// request also tells the player with a short toast. The service object survives
// scene loads (the first one wins, later copies remove themselves). Any game code may call it through
// AdsManager::Instance(); the statics work without one.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/SceneSingleton.h"
#include "platform/engine/EngineService.h"

namespace tv {

// What an advert network must offer. Tests install a fake; the shipped game installs none yet.
class AdProvider {
  public:
    virtual ~AdProvider() = default;
    virtual bool InterstitialReady() = 0;
    virtual void ShowInterstitial() = 0;
    virtual bool RewardedReady() = 0;
    // Shows the rewarded advert; calls onEarned (on the main thread, in a later frame) if it was earned.
    virtual void ShowRewarded(std::function<void()> onEarned) = 0;
};

// Run-wide advert state, one per engine (the pending amount, the provider, the reward handlers).
class AdsState final : public EngineService {
  public:
    static AdsState& Get();
    int rewardValue = 0;
    std::unique_ptr<AdProvider> provider;
    // Effects of reward codes that live in other modules (3: the garage's test drive, ...).
    std::map<int, std::function<void()>> rewardHandlers;
    // The last notice shown to the player (the "video not available" toast); for tests and the console.
    std::string lastToast;
};

class AdsManager : public SceneSingleton<AdsManager> {
  public:
    static constexpr int kRewardCash = 1;
    static constexpr int kRewardDiamond = 2;
    static constexpr int kRewardTestDrive = 3;
    static constexpr int kRewardTestDriveContinue = 4;
    // The toast when a rewarded advert was asked for and none is ready.
    static constexpr const char* kNotAvailableKey = "VideoNotAvailable";
    static constexpr const char* kNotAvailableText = "Video not available, try again later";

    // The surviving service object; none before the first one was created.
    static AdsManager* instance() { return KeptInstance<AdsManager>(); }

    static void InsterstitialGoster();
    void RewardedReklamGoster(int rewardCode);
    static void SetRewardValue(int value) { AdsState::Get().rewardValue = value; }
    static int rewardValue() { return AdsState::Get().rewardValue; }

    // Installs the effect of a reward code handled outside this module (replaces an earlier one).
    static void SetRewardHandler(int rewardCode, std::function<void()> handler);
    static void SetProvider(std::unique_ptr<AdProvider> provider);

    void Awake() override;

  private:
    void RewardedVideoOdullendir(int rewardCode);
};

}  // namespace tv
