#include "ads/AdsManager.h"

#include "core/PlayerManager.h"
#include "platform/engine/Log.h"

namespace tv {
namespace {

PlayerManager& Wallet() {
    PlayerManager* kept = PlayerManager::instance();
    return kept ? *kept : PlayerManager::Instance();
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
        Log::Error("Interstitial ad is not ready yet.");
        return;
    }
    Log::Info("Showing interstitial ad.");
    state.provider->ShowInterstitial();
}

void AdsManager::RewardedReklamGoster(int rewardCode) {
    AdsState& state = AdsState::Get();
    if (!state.provider || !state.provider->RewardedReady()) {
        Log::Error("Rewarded ad is not ready yet.");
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
