#include "garage/CarUpgrade.h"

#include "core/PlayerManager.h"
#include "core/SavedKeys.h"
#include "garage/CarStats.h"
#include "garage/CarTuning.h"
#include "garage/GarageText.h"
#include "garage/ScreenManager.h"
#include "garage/StatsManagerUI.h"
#include "garage/UpgradePrices.h"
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
    PreferenceStore& prefs = Prefs();
    const std::string& p = upGradePropertyName;
    if (prefs.HasKey(keys::UpgradeRow(_carName, p))) {
        lvlValue = prefs.GetInt(keys::UpgradeLevel(_carName, p));
        upGradeCashAmount = prefs.GetInt(keys::UpgradePrice(_carName, p));
        amountOfIncrase = prefs.GetInt(keys::UpgradePriceStep(_carName, p));
        if (ui::Image* bar = lvlSlider.get()) bar->fillAmount = static_cast<float>(lvlValue) / 20.0f;
    } else {
        upGradeCashAmount = UpgradePrice::kFirstPrice;
        amountOfIncrase = UpgradePrice::kFirstStep;
        lvlValue = 1;
        if (ui::Image* bar = lvlSlider.get()) bar->fillAmount = 0.05f;
        PreferenceStore::Transaction tx(prefs);
        prefs.SetInt(keys::UpgradeRow(_carName, p), 1);
        prefs.SetInt(keys::UpgradeLevel(_carName, p), 1);
        prefs.SetInt(keys::UpgradePriceStep(_carName, p), amountOfIncrase);
        prefs.SetInt(keys::UpgradePrice(_carName, p), upGradeCashAmount);
    }
    if (ui::Label* l = lvlText.get()) l->SetText(std::to_string(lvlValue));
    ShowPrice();
    if (ui::Image* bar = lvlSlider.get()) tempSliderColor = bar->color;
    SetNitroButtonSettings();
}

void CarUpgrade::PropertyUpGrade() {
    PlayerManager& wallet =
        PlayerManager::instance() ? *PlayerManager::instance() : PlayerManager::Instance();
    if (lvlValue < UpgradePrice::kMaxLevel && wallet.isCashEnough(upGradeCashAmount)) {
        // The payment, the row, the scores and the tuning land together: a kill in between can leave
        // neither cash paid for nothing nor a level without its tuning (later upgrades add to it).
        PreferenceStore& prefs = Prefs();
        PreferenceStore::Transaction tx(prefs);
        wallet.GetCash(upGradeCashAmount);
        ++lvlValue;
        if (ui::Image* bar = lvlSlider.get()) bar->fillAmount = static_cast<float>(lvlValue) / 22.0f;
        if (ui::Label* l = lvlText.get()) {
            l->SetText(std::to_string(lvlValue));
            TweenEngine::Get().Kill(static_cast<const void*>(l));
            TweenEngine::Get().Kill(l->transform());
            DOPunchScale(l->transform(), glm::vec3(1.01f), 0.1f, 10, 1.0f);
            Flash(*l, ui::kWhite);
        }
        if (ui::Image* bar = lvlSlider.get()) Flash(*bar, tempSliderColor);
        StartCoroutine(LevelUpEffect());
        PriceUpdate();
        if (AudioSource* a = audioSource.get(); a && !a->isPlaying() && upGradeClip)
            a->PlayOneShot(upGradeClip);
        UpGradeCarAndStats();
        tx.Commit();
        StatsManagerUI::Instance().UpdateActiveCarStatsSlider();
        ShowPrice();
    } else if (lvlValue != UpgradePrice::kMaxLevel) {
        ScreenManager::Instance().BankOpenScreen();
    } else {
        if (ui::Label* l = priceText.get()) l->SetText(kMaximum);
    }
}

Sequence CarUpgrade::LevelUpEffect() {
    if (GameObject* g = levelUpParticle.get()) g->SetActive(true);
    co_await WaitSeconds(kLevelUpEffectSeconds);
    if (GameObject* g = levelUpParticle.get()) g->SetActive(false);
}

void CarUpgrade::PriceUpdate() {
    // lvlValue was raised already; the step and price follow the new level.
    UpgradePrice before{lvlValue - 1, upGradeCashAmount, amountOfIncrase};
    UpgradePrice after = before.Next();
    amountOfIncrase = after.step;
    upGradeCashAmount = after.price;
    PreferenceStore& prefs = Prefs();
    PreferenceStore::Transaction tx(prefs);
    prefs.SetInt(keys::UpgradeLevel(_carName, upGradePropertyName), lvlValue);
    prefs.SetInt(keys::UpgradePriceStep(_carName, upGradePropertyName), amountOfIncrase);
    prefs.SetInt(keys::UpgradePrice(_carName, upGradePropertyName), upGradeCashAmount);
}

void CarUpgrade::UpGradeCarAndStats() {
    CarStats* stats = ActiveCarStats();
    CarTuning* tuning = stats ? stats->GetComponent<CarTuning>() : nullptr;
    const std::string& p = upGradePropertyName;
    if (stats) {
        if (p == keys::upgrade::kEngine) {
            stats->AddSpeedScore(0.33f);
            if (tuning) tuning->upGradeEngine();
        } else if (p == keys::upgrade::kTires) {
            stats->AddHandlingScore(0.35f);
            stats->AddOffroadScore(0.33f);
            if (tuning) tuning->UpGradeTires();
        } else if (p == keys::upgrade::kTurbo) {
            stats->AddSpeedScore(0.35f);
            if (tuning) tuning->upGradeTurbo();
        } else if (p == keys::upgrade::kTransmission) {
            stats->AddSpeedScore(0.33f);
            if (tuning) tuning->upGradeDiferansiyal();
        } else if (p == keys::upgrade::kSuspension) {
            stats->AddHandlingScore(0.35f);
            stats->AddOffroadScore(0.35f);
            if (tuning) tuning->upGradeSuspansiyon();
        } else if (p == keys::upgrade::kNos) {
            if (tuning) tuning->upGradeNos();
        }
    }
    SetNitroButtonSettings();
}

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
                PreferenceStore& prefs = Prefs();
                const std::string row = keys::UpgradeRow(_carName, keys::upgrade::kNos);
                int level =
                    prefs.HasKey(row) ? prefs.GetInt(keys::UpgradeLevel(_carName, keys::upgrade::kNos)) : 1;
                int price = prefs.HasKey(row)
                                ? prefs.GetInt(keys::UpgradePrice(_carName, keys::upgrade::kNos))
                                : UpgradePrice::kFirstPrice;
                l->SetText(level >= UpgradePrice::kMaxLevel ? kMaximum : CashText(price));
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
