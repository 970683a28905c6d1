// The drive manager's pop-ups: diamonds, best record and reward, and the banner's resting state.
#include "driving/CarGameManager.h"

#include "platform/engine/Engine.h"
#include "platform/localization/Localization.h"
#include "platform/tween/Tweens.h"

namespace tv {

// Shrinks the pop-up first and resets it only when the tween completes, so the count stays
// readable while it closes. With no pop-up to shrink, the reset runs directly and the count still
// returns to zero.
void CarGameManager::HideDiamondPopup() {
    GameObject* popup = diamondAddScreen.get();
    if (!popup) {
        SetDefaultSettingsDiamond();
        return;
    }
    TweenEngine::Get().Kill(*popup);
    // The tween outlives this call, so its callback holds a Ref and checks it instead of capturing
    // a bare this that could dangle.
    Ref<CarGameManager> self(this);
    DOScale(popup->transform(), 0.0f, kScaleOutSeconds).OnComplete([self] {
        if (CarGameManager* m = self.get()) m->SetDefaultSettingsDiamond();
    });
}

// Restarts the display time and raises the count by one per call, so a third pickup before the
// reset reads "+3" in front of the localized word.
void CarGameManager::SetDiamondAdder() {
    diamondTimeLeft = kDiamondShowSeconds;
    diamondCounter += 1;
    GameObject* best = bestLabel.get();
    // The count and time are already updated at this point, so a pickup made while another screen
    // or the best-record label is up is still included in the next text shown.
    if (isScreenActive || (best && best->activeInHierarchy())) return;
    GameObject* popup = diamondAddScreen.get();
    if (popup && !popup->activeSelf()) {
        isDiamondScreenActive = true;
        TweenEngine::Get().Kill(*popup);
        // Closing leaves the scale at zero; without this the reactivated pop-up would stay
        // invisible.
        popup->transform().SetLocalScale(glm::vec3(1.0f));
        popup->SetActive(true);
    }
    if (ui::Label* text = diamondTxt.get())
        text->SetText("+" + std::to_string(diamondCounter) + " " + Loc().Get("Diamond"));
}

void CarGameManager::SetDefaultSettings() {
    if (ui::Image* bg = winBGImage.get()) bg->SetEnabled(false);
    if (GameObject* banner = skidCashScreen.get()) banner->SetActive(false);
}

// Zeroing the count makes the next pickup start again at "+1".
void CarGameManager::SetDefaultSettingsDiamond() {
    diamondCounter = 0;
    if (GameObject* popup = diamondAddScreen.get()) popup->SetActive(false);
}

// ---------------------------------------------------------------- best record

void CarGameManager::BestDriftJumpShow(int bestValue, const std::string& str) {
    // A second record while the first is still shown takes the pop-up over instead of being cut short
    // by the first one's closing step.
    if (bestSequence_) StopCoroutine(bestSequence_);
    // Stopping the coroutine does not by itself end the tweens it started, so those on the pop-up
    // and its label are killed before the new sequence animates the same objects.
    if (GameObject* popup = bestDriftJumpScreen.get()) TweenEngine::Get().Kill(*popup);
    if (GameObject* inner = bestLabel.get()) TweenEngine::Get().Kill(*inner);
    bestSequence_ = StartCoroutine(BestDriftJumpSequence(bestValue, str));
}

// Shows the record, waits, then shrinks the pop-up. The text is taken by value so that the
// coroutine frame owns it, whatever happens to the caller's string. A value of 120 with "Drift"
// reads "Drift:" and "120 M".
Sequence CarGameManager::BestDriftJumpSequence(int bestValue, std::string str) {
    GameObject* popup = bestDriftJumpScreen.get();
    if (popup) {
        popup->transform().SetLocalScale(glm::vec3(1.0f));
        popup->SetActive(true);
    }
    if (ui::Label* title = bestDrfJumpTxt.get()) title->SetText(str + ":");
    if (ui::Label* value = bestDrfJumpStatsTxt.get()) value->SetText(std::to_string(bestValue) + " M");
    Ref<CarGameManager> self(this);
    if (GameObject* inner = bestLabel.get()) {
        DOScale(inner->transform(), 1.0f, kScaleInSeconds).OnComplete([self] {
            CarGameManager* m = self.get();
            if (!m) return;
            if (AudioSource* s = m->audioSource.get(); s && m->BestClip) s->PlayOneShot(m->BestClip, 1.0f);
        });
    }
    co_await WaitSeconds(kBestShowSeconds);
    // Looked up again because the object may have been destroyed during the wait, which would
    // leave the earlier pointer dangling.
    popup = bestDriftJumpScreen.get();
    if (!popup) {
        BestScreenDeactive();
        co_return;
    }
    DOScale(popup->transform(), 0.0f, kScaleOutSeconds).OnComplete([self] {
        if (CarGameManager* m = self.get()) m->BestScreenDeactive();
    });
}

// Puts the label at scale zero so that the next record can grow it to one. The pop-up keeps its
// shrunken scale here; the sequence restores it on the next showing.
void CarGameManager::BestScreenDeactive() {
    if (GameObject* inner = bestLabel.get()) inner->transform().SetLocalScale(glm::vec3(0.0f));
    if (GameObject* popup = bestDriftJumpScreen.get()) popup->SetActive(false);
}

// ---------------------------------------------------------------- reward

void CarGameManager::OpenRewardScreen(int rewardAmount) {
    if (GameObject* popup = rewardScreen.get()) {
        TweenEngine::Get().Kill(*popup);
        popup->transform().SetLocalScale(glm::vec3(1.0f));
        popup->SetActive(true);
    }
    if (ui::Label* text = rewardTxt.get()) text->SetText(std::to_string(rewardAmount) + " $");
    // The payment does not depend on the pop-up existing, and each call pays again, so call this
    // once per reward.
    if (PlayerManager* wallet = player.get()) wallet->AddCash(rewardAmount);
    if (GameObject* inner = rewardLabel.get()) {
        Ref<CarGameManager> self(this);
        DOScale(inner->transform(), 1.0f, kScaleInSeconds).OnComplete([self] {
            CarGameManager* m = self.get();
            if (!m) return;
            if (AudioSource* s = m->audioSource.get(); s && m->CashClip) s->PlayOneShot(m->CashClip, 1.0f);
        });
    }
}

// Shrinks the reward pop-up and leaves the hiding to the tween's completion; if the pop-up is
// gone, the label is reset straight away.
void CarGameManager::CloseRewardScreen() {
    GameObject* popup = rewardScreen.get();
    if (!popup) {
        RewardScreenDeactive();
        return;
    }
    Ref<CarGameManager> self(this);
    DOScale(popup->transform(), 0.0f, kScaleOutSeconds).OnComplete([self] {
        if (CarGameManager* m = self.get()) m->RewardScreenDeactive();
    });
}

void CarGameManager::RewardScreenDeactive() {
    if (GameObject* inner = rewardLabel.get()) inner->transform().SetLocalScale(glm::vec3(0.0f));
    if (GameObject* popup = rewardScreen.get()) popup->SetActive(false);
}

}  // namespace tv
