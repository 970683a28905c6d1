// The pause menu's links to the advert service and the on-screen pedals.
#include "driving/PauseMenu.h"

#include "platform/engine/Engine.h"
#include "platform/vehicleview/TouchDriveButtons.h"

#include "ads/AdsManager.h"

namespace tv {

// GamePausedOpen calls this last, once the screen is up and the game is marked as paused.
void PauseMenu::ShowInterstitialAdvert() {
    AdsManager::InsterstitialGoster();
}

void PauseMenu::PauseMenuRewardedReklamGoster() {
    AdsManager::Instance().RewardedReklamGoster(kRewardedCashCode);
    AdsManager::SetRewardValue(kRewardedCashAmount);
}

Subscription PauseMenu::ListenToRewards() {
    // Runs while the menu is being constructed, so a reward may arrive before Start; the refresh
    // then returns early because wired_ is still false.
    return AdsState::Get().onRewardDispatched.Subscribe([this](int) { UpdateCashDiamondCounter(); });
}

void PauseMenu::TakePedalButtons() {
    TouchDriveButtons* touch = FindObjectOfType<TouchDriveButtons>(true);
    // Without on-screen pedals the four references stay null and ShowPedals does nothing.
    if (!touch) return;
    auto objectOf = [](Component* c) { return Ref<GameObject>(c ? &c->gameObject() : nullptr); };
    manualGas = objectOf(touch->gasButton.get());
    graDualGas = objectOf(touch->gradualGasButton.get());
    manualBrake = objectOf(touch->brakeButton.get());
    gradualBrake = objectOf(touch->gradualBrakeButton.get());
}

void PauseMenu::PassGasTypeToButtons(int gasType) {
    // Reaches every set of pedals found, while TakePedalButtons takes its objects from one.
    for (TouchDriveButtons* touch : FindObjectsOfType<TouchDriveButtons>(true)) touch->SetGasType(gasType);
}

}  // namespace tv
