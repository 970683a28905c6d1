#include "ads/AdsManager.h"

#include "core/PlayerManager.h"
#include "platform/engine/Log.h"
#include "platform/localization/Localization.h"
#if __has_include("platform/ui/Toast.h")
#include "platform/ui/Toast.h"
#define TV_ADS_HAVE_TOAST 1
#endif

namespace tv {
namespace {

PlayerManager& Wallet() {
    PlayerManager* kept = PlayerManager::instance();
    return kept ? *kept : PlayerManager::Instance();
}

// The player pressed for a video and none came: say so rather than nothing.
void ToastVideoNotAvailable() {
    Localization& loc = Loc();
    const std::string text = loc.Has(AdsManager::kNotAvailableKey)
                                 ? loc.Get(AdsManager::kNotAvailableKey)
                                 : std::string(AdsManager::kNotAvailableText);
    AdsState::Get().lastToast = text;
#ifdef TV_ADS_HAVE_TOAST
    ShowToast(text);
#endif
}

}  // namespace

AdsState& AdsState::Get() {
    return Engine::Current().GetService<AdsState>();
}

void AdsManager::Awake() {
    ApplyKeepAlive(*this);
}

void AdsManager::InsterstitialGoster() {
    AdsState& state = AdsState::Get();
    if (!state.provider || !state.provider->InterstitialReady()) {
        // Skipping an advert is the normal case without a network, not a fault.
        Log::Info("Interstitial ad is not ready yet.");
        return;
    }
    Log::Info("Showing interstitial ad.");
    state.provider->ShowInterstitial();
}

void AdsManager::RewardedReklamGoster(int rewardCode) {
    AdsState& state = AdsState::Get();
    if (!state.provider || !state.provider->RewardedReady()) {
        Log::Info("Rewarded ad is not ready yet.");
        ToastVideoNotAvailable();
        return;
    }
    Log::Info("Showing rewarded ad.");
    // The reward may arrive after this object's scene is gone: dispatch on whichever service lives then.
    state.provider->ShowRewarded([rewardCode] {
        AdsManager* self = instance();
        if (!self) self = &Instance();
        self->RewardedVideoOdullendir(rewardCode);
    });
}

void AdsManager::SetRewardHandler(int rewardCode, std::function<void()> handler) {
    AdsState::Get().rewardHandlers[rewardCode] = std::move(handler);
}

void AdsManager::SetProvider(std::unique_ptr<AdProvider> provider) {
    AdsState::Get().provider = std::move(provider);
}

void AdsManager::RewardedVideoOdullendir(int rewardCode) {
    AdsState& state = AdsState::Get();
    switch (rewardCode) {
        case kRewardCash:
            Wallet().AddCash(state.rewardValue);
            break;
        case kRewardDiamond:
            Wallet().AddDiamond(state.rewardValue);
            break;
        default: {
            auto it = state.rewardHandlers.find(rewardCode);
            if (it != state.rewardHandlers.end() && it->second) {
                it->second();
            } else if (rewardCode >= 1 && rewardCode <= 10) {
                Log::Error("Reward code {} has no handler in this scene; nothing was given.", rewardCode);
            }
            break;
        }
    }
    if (rewardCode >= kRewardCash && rewardCode <= kRewardTestDriveContinue) state.rewardValue = 0;
}

}  // namespace tv
