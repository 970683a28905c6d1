// The rims editor: browses the active car's rim list on the car and installs the rim on show for its
// cash price.
#include "core/SavedKeys.h"
#include "customization/CarCustomizer.h"
#include "customization/CarWheels.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Label.h"

namespace tv {
namespace {

// Lets the player step through rims on the car and buy the one on show. Browsing moves
// wheelSelectedIndex and refreshes the price label, while activeWheelSelectedIndex stays on the
// installed rim until the purchase is saved. The two indexes differing is what makes a purchase
// possible, and saving makes them equal again.
void ShowRimPrice(CarCustomizer& c, const CarWheels& wheels) {
    if (ui::Label* label = c.wheelRimsPriceTxt.get())
        label->SetText(CarCustomizer::CashPriceText(wheels.activeWheelRimsPrice));
}

CarCustomizer::Purchase RimPurchase(CarCustomizer& c) {
    CarWheels* wheels = c.ActiveWheels();
    CarCustomizer::Purchase p;
    // The price is fixed when the Purchase is built. Without wheels it is 0, but changed then
    // returns false as well.
    p.price = wheels ? wheels->activeWheelRimsPrice : 0;
    p.currency = CustomizerCurrency::Cash;
    p.changed = [&c] {
        CarWheels* w = c.ActiveWheels();
        return w && w->wheelSelectedIndex != w->activeWheelSelectedIndex;
    };
    p.save = [&c] {
        CarWheels* w = c.ActiveWheels();
        if (!w) return;
        w->activeWheelSelectedIndex = w->wheelSelectedIndex;
        PreferenceStore& prefs = Prefs();
        // The camouflage was stored for the car, not for one rim, so it would otherwise carry over
        // to the new rims.
        prefs.DeleteKey(keys::PerCar(c.carName, keys::car::kCamouflageProWheelIndex));
        prefs.SetInt(keys::PerCar(c.carName, keys::car::kActiveWheel), w->wheelSelectedIndex);
    };
    p.confirm = [&c] { c.ConfirmInstallWheelRims(); };
    p.successClip = c.wheelClip;
    p.positiveKey = "WheelPositive";
    p.negativeKey = "WheelNegative";
    p.punchButton = c.wheelRimsApllyButton;
    return p;
}

}  // namespace

void CarCustomizer::ChangeWheelsPrev() {
    CarWheels* wheels = ActiveWheels();
    if (!wheels) return;
    wheels->ChangeWheelsPrev();
    // Must follow the step, since the label takes its price from the rim now on show.
    ShowRimPrice(*this, *wheels);
}

void CarCustomizer::ChangeWheelsNext() {
    CarWheels* wheels = ActiveWheels();
    if (!wheels) return;
    wheels->ChangeWheelsNext();
    ShowRimPrice(*this, *wheels);
}

void CarCustomizer::SetInstallWheelRims() {
    ApplyPurchase(RimPurchase(*this));
}

void CarCustomizer::ConfirmInstallWheelRims() {
    ConfirmPurchase(RimPurchase(*this));
}

void CarCustomizer::SetDefaultWheelRims() {
    if (CarWheels* wheels = ActiveWheels()) wheels->SetWheel();
}

}  // namespace tv
