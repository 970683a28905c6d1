// The customizer's frame: start-up, the active car, the purchase protocol every editor runs, the
// information pop-up and the quit-time revert.

#include "core/CarStats.h"
#include "core/PlayerManager.h"
#include "core/SavedKeys.h"
#include "core/SceneNames.h"
#include "customization/CarCustomization.h"
#include "customization/CarCustomizer.h"
#include "customization/CarWheels.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/localization/Localization.h"
#include "platform/store/PreferenceStore.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleRegistry.h"

namespace tv {
namespace {

// The pop-up starts at twice its normal scale, and ShowInfo puts it there again for every message,
// because the previous shrink has left it at zero.
constexpr float kInfoStartScale = 2.0f;
constexpr float kInfoShrinkSeconds = 0.3f;
// This is the delay before the shrink begins, so a message is gone 1.15 + 0.3 = 1.45 seconds after
// it appears.
constexpr float kInfoShowSeconds = 1.15f;
constexpr Color kInfoSuccessColor{0.0f, 1.0f, 0.0f, 1.0f};
constexpr Color kInfoPlainColor{1.0f, 1.0f, 1.0f, 1.0f};

// Checks only the balance the purchase is paid from: a diamond price is never held against the
// cash, nor the other way round.
bool Enough(const PlayerManager& wallet, const CarCustomizer::Purchase& p) {
    return p.currency == CustomizerCurrency::Diamonds ? wallet.isDiamondEnough(p.price)
                                                      : wallet.isCashEnough(p.price);
}

// A purchase without a change test counts as unchanged, so it can be neither offered nor bought.
bool Changed(const CarCustomizer::Purchase& p) {
    return p.changed && p.changed();
}

// Calling an empty std::function throws std::bad_function_call, so the optional host hooks and the
// save step go through this guard.
void Call(const std::function<void()>& f) {
    if (f) f();
}

}  // namespace

// Start-up for the garage. In the driving scene the whole game object goes, not only this
// component, and the early return leaves labels and sliders untouched, so OnDestroy then finds no
// listeners to remove.
void CarCustomizer::Start() {
    // The driving scene keeps no customizer: its cars restore their look by themselves.
    if (Engine::Current().activeScene().buildIndex == scenes::kFreeDriveIndex) {
        Destroy(gameObject());
        return;
    }
    SetPriceLabels();
    audioSource = Ref<AudioSource>(GetComponent<AudioSource>());
    BindSliders();
    CarSliderSet();
}

void CarCustomizer::OnDestroy() {
    UnbindSliders();
}

void CarCustomizer::BindSliders() {
    // Drops earlier listeners first, so a second call does not make one slider movement run its
    // handler twice.
    UnbindSliders();
    auto bind = [this](const Ref<ui::Slider>& slider, void (CarCustomizer::*handler)(float)) {
        ui::Slider* s = slider.get();
        if (!s) return;
        Ref<CarCustomizer> self(this);
        // The listener holds a Ref and asks it again on every call, so a slider that outlives the
        // customizer calls nothing.
        int id = s->onValueChanged.AddListener([self, handler](float v) {
            if (CarCustomizer* c = self.get()) (c->*handler)(v);
        });
        sliderListeners_.push_back(static_cast<std::uint64_t>(id));
    };
    bind(frontCamberSlider, &CarCustomizer::SetFrontCamberChange);
    bind(rearCamberSlider, &CarCustomizer::SetRearCamberChange);
    bind(frontSuspansionSlider, &CarCustomizer::SetFrontSuspansionChange);
    bind(rearSuspansionSlider, &CarCustomizer::SetRearSuspansionChange);
    bind(glassSlider, &CarCustomizer::CarGlassTintSliderChange);
    bind(carBodyColorSlider, &CarCustomizer::CarBodyGlossSliderChange);
    bind(carCaliperColorSlider, &CarCustomizer::CarCaliperGlossSliderChange);
    bind(carWheelColorSlider, &CarCustomizer::CarWheelColorGlossSliderChange);
}

void CarCustomizer::UnbindSliders() {
    // Same order as BindSliders; a slider missing then added nothing.
    std::size_t next = 0;
    for (const Ref<ui::Slider>* slider :
         {&frontCamberSlider, &rearCamberSlider, &frontSuspansionSlider, &rearSuspansionSlider, &glassSlider,
          &carBodyColorSlider, &carCaliperColorSlider, &carWheelColorSlider}) {
        if (next >= sliderListeners_.size()) break;
        ui::Slider* s = slider->get();
        if (!s) continue;
        s->onValueChanged.RemoveListener(static_cast<int>(sliderListeners_[next++]));
    }
    sliderListeners_.clear();
}

// Puts unsaved previews back when the game quits with the customize menu open. It works from the
// snapshots the editors took and writes straight to the materials; the store is only read, to see
// which finishes are owned. Without an isOpenScreen hook it does nothing.
void CarCustomizer::OnApplicationQuit() {
    if (!host.isOpenScreen || !host.isOpenScreen()) return;
    GameObject* menu = host.customizeMenu.get();
    if (!menu || !menu->activeInHierarchy()) return;
    PreferenceStore& prefs = Prefs();
    // Fetching the component also refreshes carName through ActiveCar, and the store keys built
    // below depend on that name.
    if (CarCustomization* look = ActiveCustomization()) {
        if (std::shared_ptr<Material> glass = look->glassMaterial()) {
            glass->SetColorMain(tempGlassColor);
            // The tint goes back to the value from before the editor raised it, not to
            // tempTintValue.
            glass->SetFloat("_Metallic", glassTintAtOpen);
        }
        // With a hologram or camouflage saved, the body material is that finish and not the paint,
        // so the paint snapshot must not be written over it.
        const bool plainPaint = !prefs.HasKey(keys::PerCar(carName, keys::car::kHologramIndex)) &&
                                !prefs.HasKey(keys::PerCar(carName, keys::car::kCamouflageIndex)) &&
                                !prefs.HasKey(keys::PerCar(carName, keys::car::kCamouflageProIndex));
        if (plainPaint) {
            if (std::shared_ptr<Material> body = look->bodyMaterial()) {
                body->SetColorMain(tempBodyColor);
                body->SetFloat("_Metallic", tempGlossValue);
            }
        }
    }
    if (CarWheels* wheels = ActiveWheels()) {
        if (Material* caliper = wheels->activeCaliperMaterial.get()) {
            caliper->SetColorMain(tempCaliperColor);
            caliper->SetFloat("_Highlight", tempCaliperGlossValue);
        }
        // The same rule holds for the rims: a saved rim camouflage means the rim colour snapshot
        // does not apply. The calipers above are put back either way.
        if (!prefs.HasKey(keys::PerCar(carName, keys::car::kCamouflageProWheelIndex))) {
            if (Material* rims = wheels->activeWheelRimsMaterial.get()) rims->SetColorMain(tempWheelColor);
            if (Material* stock = wheels->defaultWheelRimsMaterial.get()) stock->SetColorMain(tempWheelColor);
            if (Material* rims = wheels->activeWheelRimsMaterial.get())
                rims->SetFloat("_Highlight", tempWheelColorGlossValue);
        }
    }
}

// The name from CarStats wins over the vehicle's own. When there is no player car, carName keeps
// its last value, so callers must test the result before they build keys from it.
VehicleController* CarCustomizer::ActiveCar() {
    VehicleController* car = VehicleRegistry::Get().playerVehicle().get();
    if (!car) return nullptr;
    if (auto* stats = car->gameObject().GetComponent<CarStats>()) {
        carName = stats->carName;
    } else {
        carName = car->carName;
    }
    return car;
}

CarCustomization* CarCustomizer::ActiveCustomization() {
    VehicleController* car = ActiveCar();
    return car ? car->gameObject().GetComponent<CarCustomization>() : nullptr;
}

CarWheels* CarCustomizer::ActiveWheels() {
    VehicleController* car = ActiveCar();
    return car ? car->gameObject().GetComponent<CarWheels>() : nullptr;
}

CarStats* CarCustomizer::ActiveStats() {
    VehicleController* car = ActiveCar();
    return car ? car->gameObject().GetComponent<CarStats>() : nullptr;
}

// Decides between three outcomes and charges nothing itself. The balance is tested first: a player
// who is short of money is sent to the bank even when the editor holds no change, and the
// nothing-changed feedback appears only for a player who could pay.
void CarCustomizer::ApplyPurchase(const Purchase& p) {
    PlayerManager* wallet = PlayerManager::instance();
    if (!wallet) {
        Log::Error("Customizer: there is no wallet; nothing can be bought.");
        return;
    }
    const bool enough = Enough(*wallet, p);
    if (enough && Changed(p)) {
        Call(host.OpenConfirmation);
        // The dialog may still show the other currency's icon from the last purchase.
        Call(p.currency == CustomizerCurrency::Diamonds ? host.ConfirmIconSetDiamond
                                                        : host.ConfirmIconSetCash);
        // The dialog's icon already tells the currency, so cash prices are written without the "$
        // " here too: 2500 reads "2,500".
        if (ui::Label* price = host.confirmPriceTxt.get()) price->SetText(DiamondPriceText(p.price));
        if (ui::Button* yes = host.YesConfirmButton.get()) {
            // All editors share this one Yes button. Without the clearing, a dialog opened earlier
            // and left would run its confirm along with the new one.
            yes->onClick.RemoveAllListeners();
            Ref<CarCustomizer> self(this);
            // The confirm function is copied into the listener because p is only a reference and
            // may be gone by the time the player presses Yes.
            yes->onClick.AddListener([self, confirm = p.confirm] {
                if (self.get() && confirm) confirm();
            });
        }
        return;
    }
    if (!enough) {
        Call(host.BankOpenScreen);
        return;
    }
    ShowInfo(p.negativeKey, false);
    PunchButton(p.punchButton.get());
    PlayClip(negativeClip);
}

bool CarCustomizer::ConfirmPurchase(const Purchase& p) {
    bool bought = false;
    PlayerManager* wallet = PlayerManager::instance();
    // Both tests run again here, since the balance or the preview may have changed while the
    // dialog was open.
    if (wallet && Enough(*wallet, p) && Changed(p)) {
        // The wallet's amounts also live in memory, where a store rollback does not reach them, so
        // they are kept for the catch block.
        const int cashBefore = wallet->cashAmount;
        const int diamondsBefore = wallet->diamondAmount;
        try {
            // The transaction spans payment and save and ends with the try block. The sound and
            // the pop-up therefore come only after it has closed, and an exception from save skips
            // them.
            PreferenceStore::Transaction tx(Prefs());
            if (p.currency == CustomizerCurrency::Diamonds) {
                wallet->GetDiamond(p.price);
            } else {
                wallet->GetCash(p.price);
            }
            Call(p.save);
        } catch (...) {
            // The store rolled the payment back; the wallet on screen must agree with it.
            wallet->cashAmount = cashBefore;
            wallet->diamondAmount = diamondsBefore;
            Call(host.CloseConfirmation);
            throw;
        }
        bought = true;
        PlayClip(p.successClip);
        ShowInfo(p.positiveKey, true);
    }
    Call(host.CloseConfirmation);
    return bought;
}

// Shows a localized message, green for success and white otherwise. The text is set even without a
// pop-up object; only the animation needs one.
void CarCustomizer::ShowInfo(const std::string& tableKey, bool success) {
    GameObject* info = infoScreen.get();
    if (info) {
        if (!info->activeSelf()) info->SetActive(true);
        info->transform().SetLocalScale(glm::vec3(kInfoStartScale));
    }
    if (ui::Label* text = infoText.get()) {
        text->color = success ? kInfoSuccessColor : kInfoPlainColor;
        text->SetText(Loc().Get(tableKey));
    }
    if (!info) return;
    // Stops the shrink of an earlier message. Otherwise its delayed tween would still fire and
    // collapse the new message too soon.
    TweenEngine::Get().Kill(info->transform());
    DOScale(info->transform(), 0.0f, kInfoShrinkSeconds).SetDelay(kInfoShowSeconds);
}

void CarCustomizer::PunchButton(GameObject* button) {
    if (!button) return;
    Transform& t = button->transform();
    // A punch still running ends at its start scale first, so repeated presses never shrink the button.
    TweenEngine::Get().Kill(t, true);
    DOPunchScale(t, glm::vec3(0.1f), 0.2f, 20, 0.5f);
}

void CarCustomizer::PlayClip(const AudioClipPtr& clip) {
    AudioSource* source = audioSource.get();
    if (source && clip) source->PlayOneShot(clip);
}

void CarCustomizer::SetPriceLabels() {
    // The order must match the scene's shopPriceTxt list, as price and label are paired by
    // position. The flag picks the format: the fourth entry, 10 diamonds, reads "10", while the
    // first, 2500 cash, reads "$ 2,500".
    const struct {
        int price;
        bool cash;
    } labels[] = {
        {CamberAndSuspansionPrice, true}, {carGlassPrice, true},        {carBodyColorPrice, true},
        {carProWheelPrice, false},        {carCaliperColorPrice, true}, {carWheelColorPrice, true},
        {carStickerPrice, true},          {carHologramPrice, true},     {carCamouflagePrice, true},
        {carProCamouflagePrice, false},
    };
    // Stops at the shorter of the two lists, so a scene with fewer labels fills just those it has.
    for (std::size_t i = 0; i < std::size(labels) && i < shopPriceTxt.size(); ++i) {
        ui::Label* label = shopPriceTxt[i].get();
        if (!label) continue;
        label->SetText(labels[i].cash ? CashPriceText(labels[i].price) : DiamondPriceText(labels[i].price));
    }
}

std::string CarCustomizer::CashPriceText(int price) {
    return "$ " + DiamondPriceText(price);
}

std::string CarCustomizer::DiamondPriceText(int price) {
    return Loc().FormatN0(price);
}

}  // namespace tv
