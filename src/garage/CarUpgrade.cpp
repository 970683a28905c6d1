/*
 * Runs one upgrade row of the garage screen. Enabling the row loads its level, price and step for
 * the shown car and fills the labels. A purchase hands those numbers to the shop, whose outcome
 * updates the wallet and the row, opens the bank, or shows the maximum; the shop is given a
 * callback that raises the car's scores and tuning. The nitro lock is worked out from the saved
 * engine and turbo levels, so it is refreshed after a load and after a purchase.
 */
#include "garage/CarUpgrade.h"

#include "core/CarStats.h"
#include "core/PlayerManager.h"
#include "core/SavedKeys.h"
#include "garage/CarTuning.h"
#include "garage/GarageText.h"
#include "garage/ScreenManager.h"
#include "garage/StatsManagerUI.h"
#include "garage/UpgradePrices.h"
#include "garage/UpgradeShop.h"
#include "garage/WalletBalance.h"
#include "platform/audio/AudioSource.h"
#include "platform/localization/Localization.h"
#include "platform/store/PreferenceStore.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiStyle.h"
#include "platform/ui/UiTweens.h"

namespace tv {
namespace {

constexpr const char* kMaximum = "MAXIMUM";

// Cyan and back: the row's flash after a purchase.
void Flash(ui::Graphic& graphic, ui::Color back) {
    // The second tween starts when the first ends, 0.15 s later. The graphic may be gone by then,
    // so a Ref is held and checked instead of the bare reference.
    Ref<ui::Graphic> ref(graphic);
    ui::DOColor(graphic, ui::style::kAccent, 0.15f).SetEase(Ease::InFlash).OnComplete([ref, back] {
        if (ui::Graphic* g = ref.get()) ui::DOColor(*g, back, 0.4f).SetEase(Ease::Flash);
    });
}

}  // namespace

std::string CashText(int amount) {
    return "$ " + Loc().FormatN0(amount);
}

bool CarUpgrade::isNosRow() const {
    return upGradePropertyName == keys::upgrade::kNos;
}

void CarUpgrade::Start() {
    Init();
}

void CarUpgrade::OnEnable() {
    // Loaded again at each enabling, since another car may have become the active one while the
    // row was hidden.
    Init();
    audioSource = Ref<AudioSource>(GetComponent<AudioSource>());
}

void CarUpgrade::ShowPrice() {
    if (ui::Label* l = priceText.get())
        l->SetText(lvlValue >= UpgradePrice::kMaxLevel ? kMaximum : CashText(upGradeCashAmount));
}

void CarUpgrade::Init() {
    CarStats* stats = ActiveCarStats();
    if (!stats) return;
    _carName = stats->carName;
    const UpgradePrice row = UpgradeShop(Prefs()).LoadRow(_carName, upGradePropertyName);
    lvlValue = row.level;
    upGradeCashAmount = row.price;
    amountOfIncrase = row.step;
    // Level 5 gives 0.25 and level 20 fills the bar.
    if (ui::Image* bar = lvlSlider.get()) bar->fillAmount = static_cast<float>(lvlValue) / 20.0f;
    if (ui::Label* l = lvlText.get()) l->SetText(std::to_string(lvlValue));
    ShowPrice();
    if (ui::Image* bar = lvlSlider.get()) tempSliderColor = bar->color;
    // Comes last, because on a locked nitro row it replaces the level and price written above.
    SetNitroButtonSettings();
}

void CarUpgrade::PropertyUpGrade() {
    PlayerManager& wallet = Wallet();
    // The offer is made of the numbers the row holds, so the row must have been loaded for the
    // current car.
    const UpgradeOffer offer{_carName, upGradePropertyName, {lvlValue, upGradeCashAmount, amountOfIncrase}};
    const UpgradePurchase bought = UpgradeShop(Prefs()).Buy(offer, wallet.cashAmount, [this] { RaiseCar(); });
    switch (bought.outcome) {
        case UpgradeOutcome::Bought:
            // Upgrades cost cash only: the diamond amount is passed on as it was.
            Settle(wallet, {bought.cash, wallet.diamondAmount});
            ShowLevelBought(bought.row);
            break;
        case UpgradeOutcome::CannotAfford:
            ScreenManager::Instance().BankOpenScreen();
            break;
        case UpgradeOutcome::AtMaxLevel:
            if (ui::Label* l = priceText.get()) l->SetText(kMaximum);
            break;
    }
}

void CarUpgrade::ShowLevelBought(const UpgradePrice& row) {
    lvlValue = row.level;
    upGradeCashAmount = row.price;
    amountOfIncrase = row.step;
    if (ui::Image* bar = lvlSlider.get()) bar->fillAmount = static_cast<float>(lvlValue) / 22.0f;
    if (ui::Label* l = lvlText.get()) {
        l->SetText(std::to_string(lvlValue));
        // Ends tweens left from a quick earlier purchase, on both the label and its transform, so
        // that punches do not pile up.
        TweenEngine::Get().Kill(static_cast<const void*>(l));
        TweenEngine::Get().Kill(l->transform());
        DOPunchScale(l->transform(), glm::vec3(1.01f), 0.1f, 10, 1.0f);
        Flash(*l, ui::kWhite);
    }
    if (ui::Image* bar = lvlSlider.get()) Flash(*bar, tempSliderColor);
    StartCoroutine(LevelUpEffect());
    if (AudioSource* a = audioSource.get(); a && !a->isPlaying() && upGradeClip) a->PlayOneShot(upGradeClip);
    // An engine or turbo purchase may be the one that unlocks nitro. The check reads saved levels,
    // so it has to follow the purchase.
    SetNitroButtonSettings();
    StatsManagerUI::Instance().UpdateActiveCarStatsSlider();
    ShowPrice();
}

Sequence CarUpgrade::LevelUpEffect() {
    if (GameObject* g = levelUpParticle.get()) g->SetActive(true);
    co_await WaitSeconds(kLevelUpEffectSeconds);
    // Looked up again, as the particle object may have been destroyed during the wait.
    if (GameObject* g = levelUpParticle.get()) g->SetActive(false);
}

// Gives the car one level's gains without going through the shop, so nothing is charged and the
// row's own level stays as it is.
void CarUpgrade::UpGradeCarAndStats() {
    RaiseCar();
    SetNitroButtonSettings();
}

void CarUpgrade::RaiseCar() {
    CarStats* stats = ActiveCarStats();
    if (!stats) return;
    // Only the scores a row raises are saved: a zero gain writes nothing.
    const ScoreGain gain = ScoreGainOf(upGradePropertyName);
    if (gain.speed != 0.0f) stats->AddSpeedScore(gain.speed);
    if (gain.handling != 0.0f) stats->AddHandlingScore(gain.handling);
    if (gain.offroad != 0.0f) stats->AddOffroadScore(gain.offroad);
    if (CarTuning* tuning = stats->GetComponent<CarTuning>()) tuning->TakeLevel(upGradePropertyName);
}

// Brings the nitro button and labels in line with the saved levels. Any row may call it, so it
// writes to the nitro row through references and touches its own labels only when it is that row.
void CarUpgrade::SetNitroButtonSettings() {
    CarStats* stats = ActiveCarStats();
    if (!stats) return;
    _carName = stats->carName;
    ui::Button* button = nitroUpgrdButton.get();
    const bool unlocked = CarTuning::NitroUnlocked(_carName);
    if (!unlocked) {
        if (button) button->SetInteractable(false);
        isNosActive = false;
    }
    // Still interactable here means nitro is unlocked, since the lock above would have switched
    // the button off; the labels are then left alone. Without a button the code goes on each time,
    // and isNosActive keeps the price from being written again.
    if (button && button->interactable()) return;
    if (unlocked) {
        if (button) button->SetInteractable(true);
        if (ui::Label* l = lockedTxt.get()) l->gameObject().SetActive(false);
        if (GameObject* bar = lvlSliderObj.get()) {
            bar->SetActive(true);
            // The unlock may come from another row: the level shown is the nitro row's, beside its bar.
            Transform* row = bar->transform().parent();
            if (CarUpgrade* nos = row ? row->gameObject().GetComponent<CarUpgrade>() : nullptr) {
                if (ui::Label* l = nos->lvlText.get()) l->SetText(std::to_string(nos->lvlValue));
            }
        }
        if (!isNosActive) {
            // The nitro row's own next price: "$ 300" on a fresh row, never a price it does not charge.
            if (ui::Label* l = nosPriceTxt.get()) {
                // A car with no saved nitro row falls back to the default level and price of
                // UpgradePrice.
                const UpgradePrice nos =
                    UpgradeShop(Prefs()).SavedRow(_carName, keys::upgrade::kNos).value_or(UpgradePrice{});
                l->SetText(nos.level >= UpgradePrice::kMaxLevel ? kMaximum : CashText(nos.price));
            }
            isNosActive = true;
        }
    } else {
        if (button) button->SetInteractable(false);
        if (ui::Label* l = lockedTxt.get()) {
            l->gameObject().SetActive(true);
            const std::string lvl = GarageText("LVL", "LVL");
            l->SetText("<size=100%>" + GarageText("Engine", "Engine") + "<size=110%> " + lvl +
                       std::to_string(CarTuning::kNosEngineLevel) + " \n <size=100%> " +
                       GarageText("Turbo", "Turbo") + "<size=110%> " + lvl +
                       std::to_string(CarTuning::kNosTurboLevel) + " \n<size=130%>" +
                       GarageText("Required", "Required"));
        }
        if (isNosRow()) {
            if (ui::Label* l = priceText.get()) l->SetText(GarageText("Locked", "Locked"));
            // A locked row has no level to show yet.
            if (ui::Label* l = lvlText.get()) l->SetText("");
        }
    }
}

}  // namespace tv
