// The number plate editor: the typed text previews on the car's plate and is sold as it stands, the
// empty text included.
#include "core/CarStats.h"
#include "core/SavedKeys.h"
#include "customization/CarCustomizer.h"
#include "platform/render/TextMesh3D.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"

namespace tv {
namespace {

std::string PlateKey(const CarCustomizer& c) {
    return keys::CarNumberPlate(c.carName);
}

// The plate the player bought; empty when none, so the default plate still counts as new.
std::string SavedPlate(const CarCustomizer& c) {
    return Prefs().GetString(PlateKey(c));
}

// The preview label: the one taken when the editor opened, else the active car's.
TextMesh3D* PlateLabel(CarCustomizer& c) {
    CarStats* stats = c.ActiveStats();
    if (TextMesh3D* label = c.currentCarNumberPlateText.get()) return label;
    return stats ? stats->numberPlate.get() : nullptr;
}

// The front plate and the rear plates that repeat it.
void ShowPlate(CarCustomizer& c, const std::string& text) {
    if (TextMesh3D* label = PlateLabel(c)) label->SetText(text);
    if (CarStats* stats = c.ActiveStats()) {
        for (const Ref<TextMesh3D>& extra : stats->extraNumberPlates) {
            if (TextMesh3D* plate = extra.get()) plate->SetText(text);
        }
    }
}

std::string ShownPlate(CarCustomizer& c) {
    TextMesh3D* label = PlateLabel(c);
    return label ? label->text() : std::string();
}

CarCustomizer::Purchase PlatePurchase(CarCustomizer& c) {
    CarCustomizer::Purchase p;
    p.price = c.carNumberPlatePrice;
    p.currency = CustomizerCurrency::Cash;
    p.changed = [&c] { return PlateLabel(c) && ShownPlate(c) != SavedPlate(c); };
    p.save = [&c] { Prefs().SetString(PlateKey(c), ShownPlate(c)); };
    p.confirm = [&c] { c.ConfirmCarNumberPlate(); };
    p.successClip = c.carPaintClip;
    p.positiveKey = "numberPlatePositive";
    p.negativeKey = "numberPlateNegative";
    p.punchButton = c.carNumberPlateApplyButton;
    return p;
}

}  // namespace

void CarCustomizer::SetCarNumberPlateValue() {
    if (ui::Button* apply = carNumberPlateButton.get()) apply->SetInteractable(false);
    CarStats* stats = ActiveStats();
    currentCarNumberPlateText = stats ? stats->numberPlate : Ref<TextMesh3D>();
    if (!Prefs().HasKey(PlateKey(*this))) {
        tempCarNumberPlate = CarStats::kDefaultPlate;
        ShowPlate(*this, tempCarNumberPlate);
    }
}

void CarCustomizer::UpdateNumberPlateText() {
    ActiveCar();
    ui::InputField* field = numberPlateinputField.get();
    if (!field) return;
    ShowPlate(*this, field->text());
    if (ui::Button* apply = carNumberPlateButton.get())
        apply->SetInteractable(ShownPlate(*this) != SavedPlate(*this));
}

void CarCustomizer::ApplyCarNumberPlateText() {
    ApplyPurchase(PlatePurchase(*this));
}

void CarCustomizer::ConfirmCarNumberPlate() {
    ConfirmPurchase(PlatePurchase(*this));
}

void CarCustomizer::SetDefaultNumberPlate() {
    ActiveCar();
    PreferenceStore& prefs = Prefs();
    const std::string key = PlateKey(*this);
    if (prefs.HasKey(key)) {
        ShowPlate(*this, prefs.GetString(key));
    } else {
        // Backed out before the editor ever opened: the plate a car without one shows.
        ShowPlate(*this,
                  tempCarNumberPlate.empty() ? std::string(CarStats::kDefaultPlate) : tempCarNumberPlate);
    }
}

}  // namespace tv
