// The decal editors: sticker (image, tint and front or back location), hologram, camouflage and pro
// camouflage (body finishes that replace the body material) and the pro camouflage on the rims. Each
// sells its preview through the frame's purchase protocol (ApplyPurchase / ConfirmPurchase).
//
// Everything works on the active car's own lists (CarCustomization::Sticker, Hologram, Camouflage,
// ProCamouflage), so a preview lands on that car's materials only. Notes: docs/customization-decals.md.
#include <algorithm>
#include <string>

#include "core/SavedKeys.h"
#include "customization/CarCustomization.h"
#include "customization/CarCustomizer.h"
#include "customization/CarWheels.h"
#include "platform/engine/Log.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/SavedColor.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleRegistry.h"

namespace tv {

namespace {

using content::DecalKind;

// Camera presets of the sticker editor: looking at the front or the back of the car.
constexpr int kStickerCameraPitch = 24;
constexpr float kStickerCameraDistance = 5.5f;

std::string CarKey(const CarCustomizer& c, const char* suffix) {
    return keys::PerCar(c.carName, suffix);
}

bool HasCarKey(const CarCustomizer& c, const char* suffix) {
    return Prefs().HasKey(CarKey(c, suffix));
}

int SavedCarInt(const CarCustomizer& c, const char* suffix) {
    return Prefs().GetInt(CarKey(c, suffix));
}

void SetInteractable(const Ref<ui::Button>& button, bool on) {
    if (ui::Button* b = button.get()) b->SetInteractable(on);
}

void ShowLabel(const Ref<ui::Label>& label, bool shown) {
    if (ui::Label* l = label.get()) l->gameObject().SetActive(shown);
}

// A dialog's Yes handler outlives the call that wires it; the customizer may be gone by then.
std::function<void()> Call(CarCustomizer& c, void (CarCustomizer::*op)()) {
    Ref<CarCustomizer> self(&c);
    return [self, op] {
        if (CarCustomizer* live = self.get()) (live->*op)();
    };
}

// ---------------------------------------------------------------- sticker slot

// The sticker's decal slot on the current body material: 2 under a saved camouflage or pro camouflage,
// 1 otherwise (chosen by the saved keys, not by the material on show).
struct StickerSlot {
    std::shared_ptr<Material> material;
    const char* texture = nullptr;
    const char* tint = nullptr;
};

StickerSlot CurrentStickerSlot(CarCustomization& cc) {
    const int slot = cc.SavedStickerSlot() == 2 ? 2 : 1;
    return {cc.bodyMaterial(), DecalTextureProperty(slot), DecalColorProperty(slot)};
}

glm::vec2 StickerOffset(const CarCustomization& cc, int locationFactor) {
    return cc.stickerPos * static_cast<float>(locationFactor);
}

int ClampedStickerIndex(const CarCustomizer& c, int index) {
    return std::clamp(index, 0, std::max(0, c.stickerCount() - 1));
}

void UpdateStickerButtons(CarCustomizer& c) {
    SetInteractable(c.prevStickerButton, c.stickerIndex > 0);
    SetInteractable(c.nextStickerButton, c.stickerIndex < c.stickerCount() - 1);
    if (ui::Label* counter = c.stickerCountTxt.get())
        counter->SetText("STCK-" + std::to_string(c.stickerIndex));
}

// activeTexture / activeColor = what the sticker slot holds now.
void ReadStickerOnCar(CarCustomizer& c, CarCustomization& cc) {
    const StickerSlot slot = CurrentStickerSlot(cc);
    c.activeTexture = slot.material ? slot.material->GetTexture(slot.texture) : nullptr;
    c.activeColor = slot.material ? slot.material->GetColor(slot.tint) : colors::kClear;
}

// Unchanged only when a sticker is saved and the car shows that very sticker: the chosen index is the
// saved one, the tint is the saved tint and the location is the saved location. An empty slot has
// nothing to sell.
bool StickerChanged(CarCustomizer& c) {
    CarCustomization* cc = c.ActiveCustomization();
    if (!cc) return false;
    ReadStickerOnCar(c, *cc);
    if (!c.activeTexture) return false;
    if (!HasCarKey(c, keys::car::kStickerIndex)) return true;
    const bool same = c.stickerIndex == c.tempStickerIndex &&
                      CarCustomizer::SameColor(c.activeColor, c.tempStickerColor) &&
                      c.stickerLocationFactor == SavedCarInt(c, keys::car::kStickerLocation);
    return !same;
}

void SaveSticker(CarCustomizer& c) {
    CarCustomization* cc = c.ActiveCustomization();
    if (!cc) return;
    const StickerSlot slot = CurrentStickerSlot(*cc);
    if (!slot.material) return;
    c.tempStickerColor = slot.material->GetColor(slot.tint);
    c.tempStickerIndex = c.stickerIndex;
    // The location switch does not move the sticker; what was bought is shown at once.
    slot.material->SetTextureOffset(slot.texture, StickerOffset(*cc, c.stickerLocationFactor));

    PreferenceStore& prefs = Prefs();
    SaveColor(prefs, keys::CarStickerColor(c.carName), c.tempStickerColor);
    prefs.SetInt(CarKey(c, keys::car::kStickerLocation), c.stickerLocationFactor);
    prefs.SetInt(CarKey(c, keys::car::kStickerIndex), c.tempStickerIndex);
}

CarCustomizer::Purchase StickerPurchase(CarCustomizer& c) {
    Ref<CarCustomizer> self(&c);
    CarCustomizer::Purchase p;
    p.price = c.carStickerPrice;
    p.currency = CustomizerCurrency::Cash;
    p.changed = [self] {
        CarCustomizer* live = self.get();
        return live && StickerChanged(*live);
    };
    p.save = [self] {
        if (CarCustomizer* live = self.get()) SaveSticker(*live);
    };
    p.confirm = Call(c, &CarCustomizer::ConfirmCarSticker);
    p.successClip = c.carBodyPaintClip;
    p.positiveKey = "StickerPositive";
    p.negativeKey = "StickerNegative";
    p.punchButton = c.carStickerApplyButton;
    return p;
}

// ---------------------------------------------------------------- body finishes

std::shared_ptr<Material> FinishMaterial(CarCustomization& cc, DecalKind kind, int index) {
    switch (kind) {
        case DecalKind::Hologram:
            return cc.Hologram(index);
        case DecalKind::Camouflage:
            return cc.Camouflage(index);
        case DecalKind::ProCamouflage:
            return cc.ProCamouflage(index);
        case DecalKind::Sticker:
            break;
    }
    return nullptr;
}

// One body-finish editor: its saved key, its index on show and snapshot, its apply button and price.
struct FinishEditor {
    DecalKind kind;
    const char* key;
    int CarCustomizer::*shown;
    int CarCustomizer::*snapshot;
    Ref<ui::Button> CarCustomizer::*applyButton;
    int CarCustomizer::*price;
    CustomizerCurrency currency;
    const char* positiveKey;
    const char* negativeKey;
    void (CarCustomizer::*confirm)();
};

const FinishEditor kHologramEditor{DecalKind::Hologram,
                                   keys::car::kHologramIndex,
                                   &CarCustomizer::hologramIndex,
                                   &CarCustomizer::tempHologramIndex,
                                   &CarCustomizer::carHlgrmButton,
                                   &CarCustomizer::carHologramPrice,
                                   CustomizerCurrency::Cash,
                                   "HologramPositive",
                                   "HologramNegative",
                                   &CarCustomizer::ConfirmCarHologram};
const FinishEditor kCamouflageEditor{DecalKind::Camouflage,
                                     keys::car::kCamouflageIndex,
                                     &CarCustomizer::camouflageIndex,
                                     &CarCustomizer::tempCamouflageIndex,
                                     &CarCustomizer::carCmfButton,
                                     &CarCustomizer::carCamouflagePrice,
                                     CustomizerCurrency::Cash,
                                     "CamouflagePositive",
                                     "CamouflageNegative",
                                     &CarCustomizer::ConfirmCarCamouflage};
const FinishEditor kProCamouflageEditor{DecalKind::ProCamouflage,
                                        keys::car::kCamouflageProIndex,
                                        &CarCustomizer::camouflageProIndex,
                                        &CarCustomizer::tempCamouflageProIndex,
                                        &CarCustomizer::carCmfProButton,
                                        &CarCustomizer::carProCamouflagePrice,
                                        CustomizerCurrency::Diamonds,
                                        "ProCamouflagePositive",
                                        "ProCamouflageNegative",
                                        &CarCustomizer::ConfirmCarProCamouflage};
const FinishEditor kProWheelEditor{DecalKind::ProCamouflage,
                                   keys::car::kCamouflageProWheelIndex,
                                   &CarCustomizer::camouflageProWheelIndex,
                                   &CarCustomizer::tempCamouflageProWheelIndex,
                                   &CarCustomizer::carCmfProWheelButton,
                                   &CarCustomizer::carProWheelPrice,
                                   CustomizerCurrency::Diamonds,
                                   "ProCamouflagePositive",
                                   "ProCamouflageNegative",
                                   &CarCustomizer::ConfirmCarProWheelCamouflage};

// The body finishes in the order the spawn restore reads them: a hologram wins over a camouflage, a
// camouflage over a pro camouflage.
constexpr const FinishEditor* kBodyFinishesInRestoreOrder[] = {&kHologramEditor, &kCamouflageEditor,
                                                               &kProCamouflageEditor};

// Back from a body-finish editor: the saved finish goes back on the car, read in the restore's order so
// that back shows exactly what the next spawn of the car would.
void PutSavedFinishBack(CarCustomizer& c, CarCustomization& cc) {
    for (const FinishEditor* e : kBodyFinishesInRestoreOrder) {
        if (!HasCarKey(c, e->key)) continue;
        const int saved = SavedCarInt(c, e->key);
        c.*(e->shown) = saved;
        if (std::shared_ptr<Material> m = FinishMaterial(cc, e->kind, saved)) {
            cc.ChangeMaterial(m);
            return;
        }
        Log::Error("Saved {} {} of '{}' is not in the list; the plain paint is shown.",
                   content::DecalKindName(e->kind), saved, c.carName);
        break;
    }
    cc.SetDefaultCarBodyMaterial();
}

void TakeFinishSnapshot(CarCustomizer& c, const FinishEditor& e) {
    SetInteractable(c.*(e.applyButton), false);
    c.ActiveCustomization();  // carName
    if (HasCarKey(c, e.key)) {
        c.*(e.shown) = SavedCarInt(c, e.key);
        c.*(e.snapshot) = c.*(e.shown);
    } else {
        // Nothing is on show until a choice is made, so an apply cannot sell a leftover of an earlier visit.
        c.*(e.shown) = -1;
        c.*(e.snapshot) = -1;
    }
}

bool FinishChanged(const CarCustomizer& c, const FinishEditor& e) {
    return c.*(e.shown) >= 0 && c.*(e.shown) != c.*(e.snapshot);
}

// Pro camouflages are priced by tier: the tier's name in its colour on carFeatureText, its price on
// the editor's price label. False outside the tier table (such an entry has no price to sell it at).
bool ShowProTier(CarCustomizer& c, int index, bool rims) {
    const int tier = content::ProCamouflageTierOf(index);
    if (tier < 0) return false;
    const content::ProCamouflageTier& info = content::ProTierInfo(tier);
    ShowLabel(c.carFeatureText, true);
    if (ui::Label* feature = c.carFeatureText.get()) {
        feature->SetText(std::string(info.name));
        feature->color =
            static_cast<std::size_t>(tier) < c.categoryColors.size() ? c.categoryColors[tier] : info.color;
    }
    const int price = rims ? info.rimPriceDiamonds : info.bodyPriceDiamonds;
    (rims ? c.carProWheelPrice : c.carProCamouflagePrice) = price;
    const std::size_t label = rims ? 3 : 9;
    if (label < c.shopPriceTxt.size()) {
        if (ui::Label* priceTxt = c.shopPriceTxt[label].get())
            priceTxt->SetText(CarCustomizer::DiamondPriceText(price));
    }
    return true;
}

// Choice of entry `index` of a body-finish editor: the finish goes on the body at once.
void ChooseBodyFinish(CarCustomizer& c, const FinishEditor& e, int index) {
    CarCustomization* cc = c.ActiveCustomization();
    if (!cc) return;
    std::shared_ptr<Material> m = FinishMaterial(*cc, e.kind, index);
    if (!m) {
        Log::Error("No {} {} for '{}'; the choice is ignored.", content::DecalKindName(e.kind), index,
                   c.carName);
        return;
    }
    if (e.kind == DecalKind::ProCamouflage && !ShowProTier(c, index, false)) {
        Log::Error("Pro camouflage {} has no tier and no price; the choice is ignored.", index);
        return;
    }
    SetInteractable(c.*(e.applyButton), true);
    cc->ChangeMaterial(m);
    c.*(e.shown) = index;
}

// A new body finish takes the sticker off (the plain material's and the old finish's) with its keys,
// and is the only finish key left.
void SaveBodyFinish(CarCustomizer& c, const FinishEditor& e) {
    CarCustomization* cc = c.ActiveCustomization();
    if (!cc) return;
    cc->DeleteDefaultMaterialSticker();
    cc->DeleteNotDefultSticker();  // reads the old finish keys: before they go
    PreferenceStore& prefs = Prefs();
    for (const FinishEditor* other : kBodyFinishesInRestoreOrder) {
        if (other != &e) prefs.DeleteKey(CarKey(c, other->key));
    }
    prefs.SetInt(CarKey(c, e.key), c.*(e.shown));
    c.*(e.snapshot) = c.*(e.shown);
}

// The rims' pro camouflage replaces the rims material, so the installed rim's saved colour goes; the body
// sticker on the plain paint goes with it, as with every finish purchase.
void SaveProWheel(CarCustomizer& c) {
    if (CarCustomization* cc = c.ActiveCustomization()) cc->DeleteDefaultMaterialSticker();
    PreferenceStore& prefs = Prefs();
    const int rim = SavedCarInt(c, keys::car::kActiveWheel);
    DeleteSavedColor(prefs, keys::RimWheelColor(c.carName, rim));
    prefs.SetInt(CarKey(c, kProWheelEditor.key), c.camouflageProWheelIndex);
    c.tempCamouflageProWheelIndex = c.camouflageProWheelIndex;
}

CarCustomizer::Purchase FinishPurchase(CarCustomizer& c, const FinishEditor& e) {
    Ref<CarCustomizer> self(&c);
    const FinishEditor* editor = &e;
    CarCustomizer::Purchase p;
    p.price = c.*(e.price);
    p.currency = e.currency;
    p.changed = [self, editor] {
        CarCustomizer* live = self.get();
        return live && FinishChanged(*live, *editor);
    };
    p.save = [self, editor] {
        CarCustomizer* live = self.get();
        if (!live) return;
        if (editor == &kProWheelEditor) {
            SaveProWheel(*live);
        } else {
            SaveBodyFinish(*live, *editor);
        }
    };
    p.confirm = Call(c, e.confirm);
    p.successClip = c.carPaintClip;
    p.positiveKey = e.positiveKey;
    p.negativeKey = e.negativeKey;
    p.punchButton =
        (c.*(e.applyButton)).get() ? Ref<GameObject>(&(c.*(e.applyButton))->gameObject()) : Ref<GameObject>();
    return p;
}

void SetCashIcon(CarCustomizer& c) {
    if (c.host.ConfirmIconSetCash) c.host.ConfirmIconSetCash();
}

}  // namespace

int CarCustomizer::stickerCount() const {
    VehicleController* car = VehicleRegistry::Get().playerVehicle().get();
    const CarCustomization* cc = car ? car->GetComponent<CarCustomization>() : nullptr;
    return cc ? cc->StickerCount() : 0;
}

// ---------------------------------------------------------------- sticker

void CarCustomizer::SetCarStickerValue() {
    SetInteractable(carStckButton, false);
    CarCustomization* cc = ActiveCustomization();
    if (cc && HasCarKey(*this, keys::car::kStickerIndex)) {
        stickerIndex = ClampedStickerIndex(*this, SavedCarInt(*this, keys::car::kStickerIndex));
        const StickerSlot slot = CurrentStickerSlot(*cc);
        tempStickerColor = slot.material ? slot.material->GetColor(slot.tint) : colors::kBlack;
    } else {
        stickerIndex = 0;  // nothing on the car until next or previous is pressed
    }
    tempStickerIndex = stickerIndex;
    UpdateStickerButtons(*this);
    SetStickerLocation();
}

void CarCustomizer::SetStickerLocation() {
    // The factor lives for the whole garage visit: each opening of the editor flips it once.
    stickerLocationFactor = stickerLocationFactor == 1 ? -1 : 1;
    if (host.SetCamSetPosition) host.SetCamSetPosition(true);
    const float yaw = host.CameraYaw ? host.CameraYaw() : 0.0f;
    const bool back = stickerLocationFactor == -1;
    if (ui::Label* label = stickerLocationText.get()) label->SetText(back ? "BACK" : "FRONT");
    const int rotY = back ? (yaw > 180.0f ? 350 : -23) : (yaw > 180.0f ? -180 : 170);
    if (host.SetCameraRotation) host.SetCameraRotation(kStickerCameraPitch, rotY, kStickerCameraDistance);
}

void CarCustomizer::NextSticker() {
    stickerIndex = ClampedStickerIndex(*this, stickerIndex + 1);
    UpdateStickerButtons(*this);
    SpawnSticker();
}

void CarCustomizer::PreviousSticker() {
    stickerIndex = ClampedStickerIndex(*this, stickerIndex - 1);
    UpdateStickerButtons(*this);
    SpawnSticker();
}

void CarCustomizer::SpawnSticker() {
    CarCustomization* cc = ActiveCustomization();
    if (!cc) return;
    const StickerSlot slot = CurrentStickerSlot(*cc);
    carBodyMaterial = slot.material;
    std::shared_ptr<Texture> sticker = cc->Sticker(stickerIndex);
    if (!carBodyMaterial || !sticker) {
        Log::Error("No sticker {} for '{}'; nothing is shown.", stickerIndex, carName);
        return;
    }
    carBodyMaterial->SetTexture(slot.texture, sticker);
    carBodyMaterial->SetTextureOffset(slot.texture, StickerOffset(*cc, stickerLocationFactor));
    SetInteractable(carStckButton, true);
}

void CarCustomizer::ApplyCarSticker() {
    ApplyPurchase(StickerPurchase(*this));
}

void CarCustomizer::ConfirmCarSticker() {
    ConfirmPurchase(StickerPurchase(*this));
}

void CarCustomizer::SetDefaultSticker() {
    CarCustomization* cc = ActiveCustomization();
    if (!cc) return;
    const StickerSlot slot = CurrentStickerSlot(*cc);
    carBodyMaterial = slot.material;
    if (HasCarKey(*this, keys::car::kStickerIndex)) {
        stickerIndex = ClampedStickerIndex(*this, SavedCarInt(*this, keys::car::kStickerIndex));
        if (carBodyMaterial) {
            carBodyMaterial->SetTexture(slot.texture, cc->Sticker(stickerIndex));
            carBodyMaterial->SetColor(slot.tint, tempStickerColor);
            // A location previewed but not bought must not stay on the car.
            carBodyMaterial->SetTextureOffset(
                slot.texture, StickerOffset(*cc, SavedCarInt(*this, keys::car::kStickerLocation)));
        }
    } else {
        stickerIndex = 0;
        if (carBodyMaterial) {
            carBodyMaterial->SetColor(DecalColorProperty(1), colors::kWhite);
            carBodyMaterial->SetColor(DecalColorProperty(2), colors::kWhite);
            carBodyMaterial->SetTexture(slot.texture, nullptr);
        }
    }
    UpdateStickerButtons(*this);
}

// ---------------------------------------------------------------- hologram

void CarCustomizer::SetCarHologramValue() {
    TakeFinishSnapshot(*this, kHologramEditor);
}

void CarCustomizer::SetCarHologram(int hlgIndex) {
    ChooseBodyFinish(*this, kHologramEditor, hlgIndex);
}

void CarCustomizer::ApplyCarHologram() {
    ApplyPurchase(FinishPurchase(*this, kHologramEditor));
}

void CarCustomizer::ConfirmCarHologram() {
    ConfirmPurchase(FinishPurchase(*this, kHologramEditor));
}

void CarCustomizer::SetDefaultHologram() {
    if (CarCustomization* cc = ActiveCustomization()) PutSavedFinishBack(*this, *cc);
}

// ---------------------------------------------------------------- camouflage

void CarCustomizer::SetCarCamouflageValue() {
    TakeFinishSnapshot(*this, kCamouflageEditor);
}

void CarCustomizer::SetCarCamouflage(int cmfIndex) {
    ChooseBodyFinish(*this, kCamouflageEditor, cmfIndex);
}

void CarCustomizer::ApplyCarCamouflage() {
    ApplyPurchase(FinishPurchase(*this, kCamouflageEditor));
}

void CarCustomizer::ConfirmCarCamouflage() {
    ConfirmPurchase(FinishPurchase(*this, kCamouflageEditor));
}

void CarCustomizer::SetDefaultCamouflage() {
    if (CarCustomization* cc = ActiveCustomization()) PutSavedFinishBack(*this, *cc);
}

// ---------------------------------------------------------------- pro camouflage (body)

void CarCustomizer::SetCarProCamouflageValue() {
    TakeFinishSnapshot(*this, kProCamouflageEditor);
    ShowLabel(carFeatureText, false);  // no tier until a choice
}

void CarCustomizer::SetCarProCamouflage(int cmfIndex) {
    ChooseBodyFinish(*this, kProCamouflageEditor, cmfIndex);
}

void CarCustomizer::ApplyCarProCamouflage() {
    ApplyPurchase(FinishPurchase(*this, kProCamouflageEditor));
}

void CarCustomizer::ConfirmCarProCamouflage() {
    ConfirmPurchase(FinishPurchase(*this, kProCamouflageEditor));
}

void CarCustomizer::SetDefaultProCamouflage() {
    ShowLabel(carFeatureText, false);
    if (CarCustomization* cc = ActiveCustomization()) PutSavedFinishBack(*this, *cc);
    SetCashIcon(*this);
}

// ---------------------------------------------------------------- pro camouflage (rims)

void CarCustomizer::SetCarProWheelCamouflageValue() {
    TakeFinishSnapshot(*this, kProWheelEditor);
    ShowLabel(carFeatureText, false);
}

void CarCustomizer::SetCarProWheelCamouflage(int cmfIndex) {
    CarCustomization* cc = ActiveCustomization();
    CarWheels* wheels = ActiveWheels();
    if (!cc || !wheels) return;
    std::shared_ptr<Material> m = cc->ProCamouflage(cmfIndex);
    if (!m || !ShowProTier(*this, cmfIndex, true)) {
        Log::Error("No priced pro camouflage {} for the rims of '{}'; the choice is ignored.", cmfIndex,
                   carName);
        return;
    }
    SetInteractable(carCmfProWheelButton, true);
    wheels->WheelSetMaterial(m);
    camouflageProWheelIndex = cmfIndex;
}

void CarCustomizer::ApplyCarProWheelCamouflage() {
    ApplyPurchase(FinishPurchase(*this, kProWheelEditor));
}

void CarCustomizer::ConfirmCarProWheelCamouflage() {
    ConfirmPurchase(FinishPurchase(*this, kProWheelEditor));
}

void CarCustomizer::SetDefaultProWheelCamouflage() {
    ShowLabel(carFeatureText, false);
    CarCustomization* cc = ActiveCustomization();
    CarWheels* wheels = ActiveWheels();
    if (cc && wheels) {
        std::shared_ptr<Material> saved;
        if (HasCarKey(*this, keys::car::kCamouflageProWheelIndex)) {
            camouflageProWheelIndex = SavedCarInt(*this, keys::car::kCamouflageProWheelIndex);
            saved = cc->ProCamouflage(camouflageProWheelIndex);
        } else {
            camouflageProWheelIndex = -1;
        }
        if (saved) {
            wheels->WheelSetMaterial(saved);
        } else {
            wheels->SetDefaultCarWheelMaterial();
        }
    }
    SetCashIcon(*this);
}

}  // namespace tv
