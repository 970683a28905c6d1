// The four paint editors: body colour and gloss, glass colour and tint, caliper colour and gloss, rim
// colour and gloss. Each previews on the car's own materials and sells the change through the frame.
#include <algorithm>
#include <memory>

#include "core/SavedKeys.h"
#include "customization/CarCustomization.h"
#include "customization/CarCustomizer.h"
#include "customization/CarWheels.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/SavedColor.h"
#include "platform/ui/Slider.h"

namespace tv {
namespace {

// Runs four editors through one cycle, in which the car's live material holds the pending choice
// and the customizer's temp fields hold the last accepted one. Opening copies the material into
// those fields and sets the slider, whose handler then writes straight back to the material. Apply
// and confirm each build the same Purchase afresh: its changed test compares material with
// snapshot, and its save stores the material's values and moves the snapshot up to them. Backing
// out restores the snapshot or a saved finish, so the opening call has to run first.
constexpr char kGloss[] = "_Metallic";  // body gloss and glass tint while an editor is open
// Gloss property of the calipers and rims, where the body and glass editors use the one above.
constexpr char kHighlight[] = "_Highlight";
// The glass editor never opens on windows clearer than this.
constexpr float kLowestTint = 0.5f;

using Purchase = CarCustomizer::Purchase;

std::string Key(const CarCustomizer& c, const char* suffix) {
    return keys::PerCar(c.carName, suffix);
}

bool Stored(const CarCustomizer& c, const char* suffix) {
    return Prefs().HasKey(Key(c, suffix));
}

// One stored key of the three is enough. The body save deletes all three, so a finish counts as a
// change until plain paint has been bought over it.
bool HasBodyFinish(const CarCustomizer& c) {
    return Stored(c, keys::car::kCamouflageIndex) || Stored(c, keys::car::kCamouflageProIndex) ||
           Stored(c, keys::car::kHologramIndex);
}

// A missing slider is skipped. Setting a new value also runs the slider's change handler, so this
// call can write to the car's material as well as move the handle.
void SetSlider(const Ref<ui::Slider>& slider, float value) {
    if (ui::Slider* s = slider.get()) s->SetValue(value);
}

// Null stands both for no active customization and for no material on it, so callers need a single
// test.
std::shared_ptr<Material> BodyMaterial(CarCustomizer& c) {
    CarCustomization* look = c.ActiveCustomization();
    return look ? look->bodyMaterial() : nullptr;
}

std::shared_ptr<Material> GlassMaterial(CarCustomizer& c) {
    CarCustomization* look = c.ActiveCustomization();
    return look ? look->glassMaterial() : nullptr;
}

// Looked up afresh on each call, because the active wheels and their material can change while the
// customizer lives on.
std::shared_ptr<Material> CaliperMaterial(CarCustomizer& c) {
    CarWheels* wheels = c.ActiveWheels();
    return wheels ? wheels->activeCaliperMaterial : nullptr;
}

std::shared_ptr<Material> RimsMaterial(CarCustomizer& c) {
    CarWheels* wheels = c.ActiveWheels();
    return wheels ? wheels->activeWheelRimsMaterial : nullptr;
}

// Colour and a float property against their snapshot.
bool Differs(const Material& m, Color snapshotColor, const char* property, float snapshotValue) {
    // The float is compared exactly, which works because snapshot and current value come from the
    // same material property. The colour goes through SameColor and its small tolerance.
    return snapshotValue != m.GetFloat(property) || !CarCustomizer::SameColor(m.color(), snapshotColor);
}

// Fills in what the four paint purchases share; each caller adds its own changed and save. The
// lambdas hold the customizer by reference, so a Purchase must not outlive it.
Purchase PaintPurchase(CarCustomizer& c, int price, void (CarCustomizer::*confirm)(),
                       const AudioClipPtr& clip, Ref<GameObject> button) {
    Purchase p;
    p.price = price;
    p.currency = CustomizerCurrency::Cash;
    // The member pointer leads to the editor's own Confirm method, which builds the Purchase again
    // instead of reusing this one.
    p.confirm = [&c, confirm] { (c.*confirm)(); };
    p.successClip = clip;
    p.positiveKey = "ColorPositive";
    p.negativeKey = "ColorNegative";
    p.punchButton = std::move(button);
    return p;
}

Purchase BodyPurchase(CarCustomizer& c) {
    Purchase p = PaintPurchase(c, c.carBodyColorPrice, &CarCustomizer::ConfirmCarBodyColor,
                               c.carBodyPaintClip, c.bodyColorApplyButton);
    // Evaluated when called, not when the Purchase is built, so it sees the material as the slider
    // and colour picks have left it by then.
    p.changed = [&c] {
        std::shared_ptr<Material> m = BodyMaterial(c);
        if (!m) return false;
        // Plain paint bought over a finish is a change even in the same colour.
        return HasBodyFinish(c) || Differs(*m, c.tempBodyColor, kGloss, c.tempGlossValue);
    };
    p.save = [&c] {
        CarCustomization* look = c.ActiveCustomization();
        if (!look) return;
        // Runs before the material is fetched, so the stickers are dealt with even when there is
        // no body material to save.
        look->DeleteNotDefultSticker();
        std::shared_ptr<Material> m = look->bodyMaterial();
        if (!m) return;
        // The snapshot moves up to the bought paint. Backing out afterwards then returns to the
        // purchase, and a second apply with nothing altered finds no change.
        c.tempBodyColor = m->color();
        c.tempGlossValue = m->GetFloat(kGloss);
        PreferenceStore& prefs = Prefs();
        SaveColor(prefs, keys::CarBodyColor(c.carName), c.tempBodyColor);
        // SetDefaultBodyColor looks for these three keys before it falls back to plain paint, so
        // one left behind would bring the old finish back over the bought colour.
        prefs.DeleteKey(Key(c, keys::car::kCamouflageIndex));
        prefs.DeleteKey(Key(c, keys::car::kHologramIndex));
        prefs.DeleteKey(Key(c, keys::car::kCamouflageProIndex));
        prefs.SetFloat(Key(c, keys::car::kBodyGloss), c.tempGlossValue);
    };
    return p;
}

Purchase GlassPurchase(CarCustomizer& c) {
    Purchase p = PaintPurchase(c, c.carGlassPrice, &CarCustomizer::ConfirmCarGlassColor, c.carPaintClip,
                               c.glassColorApplyButton);
    // Compares with the raised tint, not the one found at opening. Glass at 0.2 is shown at 0.5
    // with a snapshot of 0.5, so merely opening the editor is no change to sell.
    p.changed = [&c] {
        std::shared_ptr<Material> m = GlassMaterial(c);
        return m && Differs(*m, c.tempGlassColor, kGloss, c.tempTintValue);
    };
    p.save = [&c] {
        std::shared_ptr<Material> m = GlassMaterial(c);
        if (!m) return;
        c.tempGlassColor = m->color();
        c.tempTintValue = m->GetFloat(kGloss);
        // The tint to return to becomes the bought one; otherwise SetDefaultGlassColor would put
        // the glass back to its tint from before the purchase.
        c.glassTintAtOpen = c.tempTintValue;
        PreferenceStore& prefs = Prefs();
        SaveColor(prefs, keys::CarGlassColor(c.carName), c.tempGlassColor);
        prefs.SetFloat(Key(c, keys::car::kGlassSpecular), c.tempTintValue);
    };
    return p;
}

Purchase CaliperPurchase(CarCustomizer& c) {
    Purchase p = PaintPurchase(c, c.carCaliperColorPrice, &CarCustomizer::ConfirmCaliperColor, c.carPaintClip,
                               c.caliperColorApplyButton);
    p.changed = [&c] {
        std::shared_ptr<Material> m = CaliperMaterial(c);
        return m && Differs(*m, c.tempCaliperColor, kHighlight, c.tempCaliperGlossValue);
    };
    p.save = [&c] {
        CarWheels* wheels = c.ActiveWheels();
        std::shared_ptr<Material> m = wheels ? wheels->activeCaliperMaterial : nullptr;
        if (!m) return;
        c.tempCaliperColor = m->color();
        c.tempCaliperGlossValue = m->GetFloat(kHighlight);
        // The key includes the index of the installed wheel as well as the car, so a caliper
        // colour is stored per wheel choice.
        SaveColor(Prefs(), keys::RimCaliperColor(c.carName, wheels->activeWheelSelectedIndex), m->color());
    };
    return p;
}

Purchase RimColorPurchase(CarCustomizer& c) {
    Purchase p = PaintPurchase(c, c.carWheelColorPrice, &CarCustomizer::ConfirmCarWheelColor, c.carPaintClip,
                               c.wheelColorApllyButton);
    // A stored pro camouflage makes this true by itself; the save deletes that key, after which
    // only colour or gloss can count.
    p.changed = [&c] {
        std::shared_ptr<Material> m = RimsMaterial(c);
        if (!m) return false;
        // Plain rims bought over a pro wheel camouflage are a change even in the same colour.
        return Stored(c, keys::car::kCamouflageProWheelIndex) ||
               Differs(*m, c.tempWheelColor, kHighlight, c.tempWheelColorGlossValue);
    };
    p.save = [&c] {
        CarWheels* wheels = c.ActiveWheels();
        std::shared_ptr<Material> m = wheels ? wheels->activeWheelRimsMaterial : nullptr;
        if (!m) return;
        c.tempWheelColor = m->color();
        c.tempWheelColorGlossValue = m->GetFloat(kHighlight);
        PreferenceStore& prefs = Prefs();
        // Stored under the installed wheel's index, not the one being browsed, so each rim of a
        // car can have its own colour.
        SaveColor(prefs, keys::RimWheelColor(c.carName, wheels->activeWheelSelectedIndex), c.tempWheelColor);
        wheels->DeleteColorRegedit();
        prefs.DeleteKey(Key(c, keys::car::kCamouflageProWheelIndex));
    };
    return p;
}

}  // namespace

// Squared distance over all four channels, alpha included, against about 1e-10, which is a
// distance of 0.00001. A single channel off by 1/255 gives about 0.000015 squared and counts as
// different, while float rounding does not.
bool CarCustomizer::SameColor(Color a, Color b) {
    const Color d = a - b;
    return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < 9.9999994e-11f;
}

// ---- body

void CarCustomizer::SetCarBodyColorValue() {
    CarCustomization* look = ActiveCustomization();
    if (!look) return;
    // A hologram or camouflage gives way to the plain paint while the editor is open.
    look->SetDefaultCarBodyMaterial();
    std::shared_ptr<Material> m = look->bodyMaterial();
    if (!m) return;
    // Taken after the switch to the default material, so the snapshot describes the plain paint
    // being edited and not the finish it replaced.
    tempBodyColor = m->color();
    tempGlossValue = m->GetFloat(kGloss);
    SetSlider(carBodyColorSlider, tempGlossValue);
}

// Preview only: nothing is stored here, and the purchase later reads the value back from the
// material.
void CarCustomizer::CarBodyGlossSliderChange(float value) {
    if (std::shared_ptr<Material> m = BodyMaterial(*this)) m->SetFloat(kGloss, value);
}

void CarCustomizer::ApplyCarBodyColor() {
    ApplyPurchase(BodyPurchase(*this));
}

void CarCustomizer::ConfirmCarBodyColor() {
    ConfirmPurchase(BodyPurchase(*this));
}

// Backs out of the editor. A stored finish wins over plain paint, tried in the order hologram,
// camouflage, pro camouflage; after a plain paint purchase none is stored and the snapshot is
// restored.
void CarCustomizer::SetDefaultBodyColor() {
    CarCustomization* look = ActiveCustomization();
    if (!look) return;
    PreferenceStore& prefs = Prefs();
    // The plain material keeps the previewed colour behind a finish put back.
    if (prefs.HasKey(Key(*this, keys::car::kHologramIndex))) {
        look->ChangeMaterial(look->Hologram(prefs.GetInt(Key(*this, keys::car::kHologramIndex))));
    } else if (prefs.HasKey(Key(*this, keys::car::kCamouflageIndex))) {
        look->ChangeMaterial(look->Camouflage(prefs.GetInt(Key(*this, keys::car::kCamouflageIndex))));
    } else if (prefs.HasKey(Key(*this, keys::car::kCamouflageProIndex))) {
        look->ChangeMaterial(look->ProCamouflage(prefs.GetInt(Key(*this, keys::car::kCamouflageProIndex))));
    } else if (std::shared_ptr<Material> m = look->bodyMaterial()) {
        m->SetColorMain(tempBodyColor);
        m->SetFloat(kGloss, tempGlossValue);
        SetSlider(carBodyColorSlider, tempGlossValue);
    }
}

// ---- glass

void CarCustomizer::SetCarGlassColorValue() {
    std::shared_ptr<Material> m = GlassMaterial(*this);
    if (!m) return;
    tempGlassColor = m->color();
    glassTintAtOpen = m->GetFloat(kGloss);
    // Two tints are kept: this one, at least 0.5, is what the editor shows and compares with, and
    // glassTintAtOpen is what backing out restores. Glass at 0.2 gives 0.5 here, and glass at 0.8
    // stays 0.8 in both.
    tempTintValue = std::max(glassTintAtOpen, kLowestTint);
    // Straight onto the glass too: a slider already at this value would not pass it on.
    m->SetFloat(kGloss, tempTintValue);
    SetSlider(glassSlider, tempTintValue);
}

void CarCustomizer::CarGlassTintSliderChange(float value) {
    if (std::shared_ptr<Material> m = GlassMaterial(*this)) m->SetFloat(kGloss, value);
}

void CarCustomizer::ApplyCarGlassColor() {
    ApplyPurchase(GlassPurchase(*this));
}

void CarCustomizer::ConfirmCarGlassColor() {
    ConfirmPurchase(GlassPurchase(*this));
}

void CarCustomizer::SetDefaultGlassColor() {
    std::shared_ptr<Material> m = GlassMaterial(*this);
    if (!m) return;
    m->SetColorMain(tempGlassColor);
    SetSlider(glassSlider, tempTintValue);
    // Has to follow the slider, whose handler may write tempTintValue to the glass. With glass
    // opened at 0.2 the slider goes to 0.5, and this line then brings the glass back to 0.2.
    m->SetFloat(kGloss, glassTintAtOpen);
}

// ---- caliper

void CarCustomizer::SetCarCaliperColorValue() {
    std::shared_ptr<Material> m = CaliperMaterial(*this);
    if (!m) return;
    tempCaliperColor = m->color();
    tempCaliperGlossValue = m->GetFloat(kHighlight);
    SetSlider(carCaliperColorSlider, tempCaliperGlossValue);
}

void CarCustomizer::CarCaliperGlossSliderChange(float value) {
    if (std::shared_ptr<Material> m = CaliperMaterial(*this)) m->SetFloat(kHighlight, value);
}

void CarCustomizer::ApplyCarCaliperColor() {
    ApplyPurchase(CaliperPurchase(*this));
}

void CarCustomizer::ConfirmCaliperColor() {
    ConfirmPurchase(CaliperPurchase(*this));
}

// Puts back the values from opening or from the last purchase, whichever came later, since the
// save refreshes the same fields.
void CarCustomizer::SetDefaultCaliperColor() {
    std::shared_ptr<Material> m = CaliperMaterial(*this);
    if (!m) return;
    m->SetColorMain(tempCaliperColor);
    m->SetFloat(kHighlight, tempCaliperGlossValue);
    SetSlider(carCaliperColorSlider, tempCaliperGlossValue);
}

// ---- rim colour

void CarCustomizer::SetCarWheelColorValue() {
    CarWheels* wheels = ActiveWheels();
    if (!wheels) return;
    // Plain rims replace a pro wheel camouflage while the editor is open.
    wheels->SetDefaultCarWheelMaterial();
    std::shared_ptr<Material> m = wheels->activeWheelRimsMaterial;
    if (!m) return;
    // Read after the camouflage has been taken off, so that it is the plain rims' colour and gloss
    // that later changes are measured against.
    tempWheelColor = m->color();
    tempWheelColorGlossValue = m->GetFloat(kHighlight);
    SetSlider(carWheelColorSlider, tempWheelColorGlossValue);
}

void CarCustomizer::CarWheelColorGlossSliderChange(float value) {
    if (std::shared_ptr<Material> m = RimsMaterial(*this)) m->SetFloat(kHighlight, value);
}

void CarCustomizer::ApplyCarWheelColor() {
    ApplyPurchase(RimColorPurchase(*this));
}

void CarCustomizer::ConfirmCarWheelColor() {
    ConfirmPurchase(RimColorPurchase(*this));
}

void CarCustomizer::SetDefaultWheelColor() {
    CarWheels* wheels = ActiveWheels();
    if (!wheels) return;
    PreferenceStore& prefs = Prefs();
    const std::string proWheel = Key(*this, keys::car::kCamouflageProWheelIndex);
    // The key is still there only if no plain colour or other rim was bought, as both of those
    // saves delete it.
    if (prefs.HasKey(proWheel)) {
        if (CarCustomization* look = ActiveCustomization()) {
            wheels->WheelSetMaterial(look->ProCamouflage(prefs.GetInt(proWheel)));
        }
    }
    // Fetched again here, after the possible material change above, not kept from before it.
    if (std::shared_ptr<Material> m = wheels->activeWheelRimsMaterial) {
        m->SetColorMain(tempWheelColor);
        m->SetFloat(kHighlight, tempWheelColorGlossValue);
    }
    SetSlider(carWheelColorSlider, tempWheelColorGlossValue);
}

}  // namespace tv
