/*
 * Runs the garage showroom: builds one hidden copy of the catalogue's cars, shows the one at
 * selectedIndex and sells it. Start reads the saved index before CreateVehicles fills
 * _spawnedVehicles, and browsing then moves selectedIndex and calls SpawnVehicle, which refreshes
 * the labels, the records and the owned or locked home screen. Buying takes two steps: BuyCar only
 * checks the offer and opens the pop-up, and ConfirmBuyCar charges through Shop and passes the new
 * balance on to the wallet. SelectVehicle and DeSelectVehicle switch the shown car between being
 * driven and being browsed.
 */
#include "garage/ShopManager.h"

#include <algorithm>

#include "core/CarStats.h"
#include "core/GameConfig.h"
#include "core/PlayerManager.h"
#include "core/SavedKeys.h"
#include "customization/CarWheels.h"
#include "garage/GarageIcons.h"
#include "garage/ScreenManager.h"
#include "garage/StatsManagerUI.h"
#include "garage/WalletBalance.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Event.h"
#include "platform/engine/Log.h"
#include "platform/localization/Localization.h"
#include "platform/render/Camera.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NumberCounter.h"
#include "platform/ui/ScreenStack.h"
#include "platform/vehicle/VehicleCatalogue.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleRegistry.h"
#include "platform/vehicleview/CarSelectionCamera.h"

namespace tv {
namespace {

void SetInteractable(const Ref<ui::Button>& b, bool on) {
    if (ui::Button* button = b.get()) button->SetInteractable(on);
}

// A car shown again is not restored again: only its rim and caliper colours are put back (a rim preview
// may have left them grey).
void RecolourWheels(VehicleController* shown) {
    if (CarWheels* wheels = shown ? shown->GetComponent<CarWheels>() : nullptr) wheels->SetCarWheelColor();
}

}  // namespace

// Null when the index is outside the list, which includes an empty showroom, or when the reference
// no longer resolves. Callers have to test the result.
VehicleController* ShopManager::shownVehicle() const {
    if (selectedIndex < 0 || selectedIndex >= count()) return nullptr;
    return _spawnedVehicles[static_cast<std::size_t>(selectedIndex)].get();
}

CarStats* ShopManager::shownStats() const {
    VehicleController* v = shownVehicle();
    return v ? v->gameObject().GetComponent<CarStats>() : nullptr;
}

// Does nothing without a source or a clip, so callers pass clips that may be unset.
void ShopManager::Play(const AudioClipPtr& clip) {
    if (AudioSource* a = audioSource.get(); a && clip) a->PlayOneShot(clip);
}

void ShopManager::Start() {
    PreferenceStore& prefs = Prefs();
    prefs.SetInt(keys::kTestDrive, 0);
    if (!garageCamera) garageCamera = Ref<Camera>(FindObjectOfType<Camera>());
    // Read before CreateVehicles, which checks the index against the cars actually built and falls
    // back to 0 when it does not fit.
    selectedIndex = prefs.GetInt(keys::kSelectedIndex);
    CreateVehicles();
    PlayerManager* wallet = PlayerManager::instance();
    // The counters are handed over only when the wallet is absent or has no diamond counter yet.
    // The delay gives a missing wallet time to appear, and SetTexts gives up quietly if there is
    // still none.
    if (!wallet || !wallet->diamondNumCounter) Invoke([this] { SetTexts(); }, kSetTextsDelaySeconds);
}

void ShopManager::Awake() {
    // spawnPosition and garageCamera may be left empty: the showroom's own spot and the scene's camera.
    ui::WiringCheck("ShopManager", *this)
        .Need("nextButton", nextButton)
        .Need("previousButton", previousButton)
        .Need("carPriceTxt", carPriceTxt)
        .Need("carNameTxt", carNameTxt)
        .Need("driftStatsTxt", driftStatsTxt)
        .Need("jumpStatsTxt", jumpStatsTxt)
        .Need("moneyImageIcon", moneyImageIcon)
        .Need("confirmMoneyImage", confirmMoneyImage)
        .Need("confirmPriceTxt", confirmPriceTxt)
        .Need("YesConfirmButton", YesConfirmButton)
        .Need("audioSource", audioSource)
        .Need("shopDiaCounter", shopDiaCounter)
        .Need("shopCashCounter", shopCashCounter)
        .Need("menuCashCounter", menuCashCounter)
        .Need("menuDiaCounter", menuDiaCounter);
}

// The offer takes its catalogueIndex from selectedIndex, not from the stats, so the stats passed
// in must be those of the car on show. Another car's stats would save the wrong position on a
// purchase.
CarOffer ShopManager::Offer(const CarStats& stats) const {
    return {stats.carName, stats.GetCarPrice(), stats.isDiamondBuy ? Currency::Diamonds : Currency::Cash,
            stats.isCarOpen, selectedIndex};
}

void ShopManager::CreateVehicles() {
    VehicleCatalogue& catalogue = VehicleCatalogue::Get();
    glm::vec3 position = spawnPosition ? spawnPosition->transform().position() : transform().position();
    glm::quat rotation = spawnPosition ? spawnPosition->transform().rotation() : transform().rotation();
    for (int i = 0; i < catalogue.count(); ++i) {
        VehicleController* car = catalogue.Spawn(i, position, rotation, false, false, false);
        if (!car) {
            Log::Error("Showroom: catalogue entry {} could not be built; it is left out.", i);
            continue;
        }
        // Listeners run before the car is hidden and before it joins _spawnedVehicles, so
        // shownVehicle() cannot return it to them yet.
        onCarSpawned.Invoke(*car);
        car->gameObject().SetActive(false);
        _spawnedVehicles.emplace_back(car);
    }
    if (_spawnedVehicles.empty()) {
        Log::Error("Showroom: the car catalogue is empty; there is nothing to show.");
        return;
    }
    // A saved position past the end (a shorter catalogue) shows the first car instead of failing.
    if (selectedIndex < 0 || selectedIndex >= count()) selectedIndex = 0;
    SpawnVehicle();
    // Browsing: the selection camera (where the garage camera carries one) orbits the car on show.
    CarSelectionCamera::SwitchOn(garageCamera.get(), true);

    PreferenceStore& prefs = Prefs();
    // No saved car means a new game, so the car on show becomes the player's for free.
    // SpawnVehicle has already set the home screen from the car's earlier state, hence the second
    // call to isCarOpenScreen. Shop writes this same key, which keeps the gift from being repeated
    // at the next start.
    if (!prefs.HasKey(keys::kSelectedCar)) {
        if (CarStats* stats = shownStats()) {
            Shop(prefs).GiveAway(Offer(*stats));
            if (ScreenManager* screens = ScreenManager::TryInstance()) screens->isCarOpenScreen();
            ShowRecords(*stats);
        }
    }
    if (selectedIndex > 0) SetInteractable(previousButton, true);
    // With a single car, count() - 1 is 0 and index 0 already counts as the last, so the next
    // button goes off at once.
    if (selectedIndex >= count() - 1) SetInteractable(nextButton, false);
}

// Records are stored under the car's name, not its position, so reordering the catalogue does not
// mix them up.
void ShopManager::ShowRecords(const CarStats& stats) {
    PreferenceStore& prefs = Prefs();
    if (ui::Label* l = driftStatsTxt.get())
        l->SetText(Loc().FormatN0(prefs.GetInt(keys::CarBestDrift(stats.carName))));
    if (ui::Label* l = jumpStatsTxt.get())
        l->SetText(Loc().FormatN0(prefs.GetInt(keys::CarBestJump(stats.carName))));
}

void ShopManager::SpawnVehicle() {
    if (count() == 0) return;
    // With three cars, an index of 5 becomes 2 here. CreateVehicles resets a bad saved index to 0
    // before calling, so its fallback is the first car, not the last.
    selectedIndex = std::clamp(selectedIndex, 0, count() - 1);
    for (const Ref<VehicleController>& v : _spawnedVehicles) {
        if (VehicleController* car = v.get()) car->gameObject().SetActive(false);
    }
    VehicleController* shown = shownVehicle();
    if (!shown) return;
    shown->gameObject().SetActive(true);
    VehicleRegistry::Get().SetActivePlayerVehicle(shown);
    StatsManagerUI::Instance().UpdateActiveCarStatsSlider();

    CarStats* stats = shownStats();
    if (!stats) {
        Log::Error("Showroom: car '{}' has no CarStats; its price and records cannot be shown.",
                   shown->carName);
        return;
    }
    if (ui::Label* l = carNameTxt.get()) l->SetText(stats->carName);
    if (GarageIcon* icon = moneyImageIcon.get()) {
        icon->shape = stats->isDiamondBuy ? diamondIcon : cashIcon;
        icon->color = stats->isDiamondBuy ? diamondColor : dolarColor;
    }
    if (ui::Label* l = carPriceTxt.get()) {
        l->color = stats->isDiamondBuy ? diamondColor : dolarColor;
        l->SetText(Loc().FormatN0(stats->GetCarPrice()));
    }
    ScreenManager* screens = ScreenManager::TryInstance();
    if (stats->isCarOpen) {
        if (screens) screens->isCarOpenScreen();
        // Only an owned car is saved as the selection. With car 0 owned and car 1 locked, browsing
        // to car 1 leaves 0 saved, so the next start shows a car the player can drive.
        Prefs().SetInt(keys::kSelectedIndex, selectedIndex);
    } else if (screens) {
        screens->isCarLockedScreen();
    }
    ShowRecords(*stats);
}

void ShopManager::NextVehicle() {
    if (selectedIndex >= count() - 1) return;
    ++selectedIndex;
    // Back is always possible from a car past the first (also onto the last car of the list).
    if (selectedIndex > 0) SetInteractable(previousButton, true);
    // With four cars, stepping from 2 to 3 makes 3 < 3 false and turns the button off.
    SetInteractable(nextButton, selectedIndex < count() - 1);
    SpawnVehicle();
    RecolourWheels(shownVehicle());
}

void ShopManager::PreviousVehicle() {
    if (selectedIndex <= 0) return;
    const int old = selectedIndex--;
    // Stepping back from 1 lands on 0, the first car, so there is nothing further back. From 2 or
    // higher both directions stay open.
    if (old == 1) {
        SetInteractable(nextButton, true);
        SetInteractable(previousButton, false);
    } else {
        SetInteractable(nextButton, true);
        SetInteractable(previousButton, true);
    }
    SpawnVehicle();
    RecolourWheels(shownVehicle());
}

// Takes no money: it picks between doing nothing, sending the player to the bank and asking for
// confirmation. The balance compared is the one in the car's own currency, so a car priced at 5000
// cash with 3000 in cash opens the bank however many diamonds there are.
void ShopManager::BuyCar() {
    CarStats* stats = shownStats();
    if (!stats) return;
    const CarOffer car = Offer(*stats);
    switch (Shop::Decide(car, BalanceOf(Wallet()))) {
        case PurchaseOutcome::AlreadyOwned:
            return;
        case PurchaseOutcome::CannotAfford:
            Play(negativeClip);
            ScreenManager::Instance().BankOpenScreen();
            return;
        case PurchaseOutcome::Bought:
            break;
    }
    ScreenManager::Instance().SetConfirmationQuestion("BuyQuestion", "Buy this car?");
    ScreenManager::Instance().OpenConfirmation();
    if (car.currency == Currency::Diamonds) {
        ConfirmIconSetDiamond();
    } else {
        ConfirmIconSetCash();
    }
    if (ui::Label* l = confirmPriceTxt.get()) l->SetText(Loc().FormatN0(car.price));
    if (ui::Button* yes = YesConfirmButton.get()) {
        // The confirmation pop-up also serves the customizer, so earlier listeners must go first.
        // Otherwise they would run on this purchase too, and opening the pop-up twice would call
        // ConfirmBuyCar twice on one tap.
        yes->onClick.RemoveAllListeners();
        // Captures a reference rather than this, and the listener does nothing if the manager can
        // no longer be reached when the button is pressed.
        yes->onClick.AddListener([self = Ref<ShopManager>(*this)] {
            if (ShopManager* s = self.get()) s->ConfirmBuyCar();
        });
    }
}

void ShopManager::ConfirmIconSetCash() {
    if (GarageIcon* icon = confirmMoneyImage.get()) {
        icon->shape = cashIcon;
        icon->color = dolarColor;
    }
    if (ui::Label* l = confirmPriceTxt.get()) l->color = dolarColor;
}

void ShopManager::ConfirmIconSetDiamond() {
    if (GarageIcon* icon = confirmMoneyImage.get()) {
        icon->shape = diamondIcon;
        icon->color = diamondColor;
    }
    if (ui::Label* l = confirmPriceTxt.get()) l->color = diamondColor;
}

void ShopManager::ConfirmBuyCar() {
    if (CarStats* stats = shownStats()) {
        PlayerManager& wallet = Wallet();
        // Decided again: the balance may have changed while the pop-up was open.
        const CarPurchase bought = Shop(Prefs()).Buy(Offer(*stats), BalanceOf(wallet));
        if (bought.outcome == PurchaseOutcome::Bought) {
            // Buy has already saved the charge, and this brings the live wallet in line with it.
            // With 8000 cash and a price of 5000, the store and the returned balance both hold
            // 3000. Skipping this step would leave the wallet at 8000.
            Settle(wallet, bought.balance);
            Play(buyClip);
            // The copy reads ownership again when it is next activated; the pop-up must not sell twice.
            stats->isCarOpen = true;
            ScreenManager::Instance().isCarOpenScreen();
            ShowRecords(*stats);
        }
    }
    // Runs whether or not the car was bought, so the shared pop-up goes back to the cash icon and
    // colour after a diamond car.
    ConfirmIconSetCash();
    if (ScreenManager* screens = ScreenManager::TryInstance()) screens->CloseConfirmation();
}

void ShopManager::SelectVehicle() {
    VehicleController* shown = shownVehicle();
    if (!shown) return;
    VehicleRegistry::Get().RegisterPlayerVehicle(*shown);
    Prefs().SetInt(keys::kSelectedCar, selectedIndex);
    CarSelectionCamera::SwitchOn(garageCamera.get(), false);
}

// Undoes SelectVehicle. The registry and the camera go back to browsing even when no car can be
// shown; the rest needs one.
void ShopManager::DeSelectVehicle() {
    VehicleRegistry& registry = VehicleRegistry::Get();
    registry.DeRegisterPlayerVehicle();
    CarSelectionCamera::SwitchOn(garageCamera.get(), true);
    VehicleController* shown = shownVehicle();
    if (!shown) return;
    glm::vec3 position = spawnPosition ? spawnPosition->transform().position() : transform().position();
    glm::quat rotation = spawnPosition ? spawnPosition->transform().rotation() : transform().rotation();
    // Returns the car to the spot where CreateVehicles placed it, then takes away engine and
    // control. Clearing both velocities below keeps it from rolling or spinning on with the motion
    // it had.
    shown->Transport(position, rotation);
    shown->SetEngine(false);
    shown->SetCanControl(false);
    if (Rigidbody* rb = shown->rigid()) {
        rb->ResetInertiaTensor();
        rb->SetVelocity({0, 0, 0});
        rb->SetAngularVelocity({0, 0, 0});
    }
}

// Gives the wallet the menu and shop counters first and calls GameStartSet last, once all four are
// in place.
void ShopManager::SetTexts() {
    PlayerManager* wallet = PlayerManager::instance();
    if (!wallet) return;
    wallet->cashNumCounter = menuCashCounter;
    wallet->diamondNumCounter = menuDiaCounter;
    wallet->shopCashCounter = shopCashCounter;
    wallet->shopDiamondCounter = shopDiaCounter;
    wallet->GameStartSet();
}

void ShopManager::FollowUsInstagram() {
    Engine::Current().GetService<UrlOpener>().Open(Config().values().socialPageUrl);
    PreferenceStore& prefs = Prefs();
    // The page opens on each tap, but the reward is paid once. The test is for the key's presence,
    // not its value.
    if (prefs.HasKey(keys::kFollowUs)) return;
    Play(positiveClip);
    // The reward and its flag land together: a kill in between can neither lose nor repeat it.
    PreferenceStore::Transaction tx(prefs);
    Wallet().AddCash(kFollowUsReward);
    prefs.SetInt(keys::kFollowUs, 1);
}

}  // namespace tv
