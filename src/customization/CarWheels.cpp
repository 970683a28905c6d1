/*
 * Mounts and colours the rims and calipers of one car. Two indices run through it:
 * wheelSelectedIndex is the rim on show and activeWheelSelectedIndex the installed one, and most
 * colour decisions come from comparing the shown rim with the stored one. Start loads the saved
 * rim and schedules SetWheel and SetCarWheelColor; browsing steps the shown index and goes through
 * ChangeWheels, which mounts the models and schedules a recolour. The colour picker's callbacks
 * paint the active materials directly and store nothing.
 */
#include "customization/CarWheels.h"

#include <algorithm>

#include "core/CarStats.h"
#include "core/SavedKeys.h"
#include "customization/CarCustomization.h"
#include "customization/CarCustomizer.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/SavedColor.h"
#include "platform/ui/Button.h"
#include "platform/ui/ColorPicker.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleWheel.h"

namespace tv {
namespace {

// These colours serve twice in SetCarWheelColor: for a rim that is only being previewed, and as
// the fallback for an installed rim on sale with no saved colour.
constexpr Color kPreviewRimsColor{0.5f, 0.5f, 0.5f, 1.0f};
constexpr Color kPreviewCaliperColor{1.0f, 1.0f, 1.0f, 1.0f};

// An empty button is skipped, since a car in a scene without a customizer has no browse buttons.
void SetInteractable(const Ref<ui::Button>& b, bool on) {
    if (ui::Button* button = b.get()) button->SetInteractable(on);
}

// The rims renderer of a mounted rim (slot 0 holds the rims material on every rim we make).
MeshRenderer* RimRenderer(const VehicleWheel& wheel) {
    GameObject* model = wheel.wheelModel.get();
    if (!model) return nullptr;
    Transform* mesh = model->transform().Find("rim/rimMesh");
    return mesh ? mesh->gameObject().GetComponent<MeshRenderer>() : nullptr;
}

// The combined bounds of the rim's renderers in the wheel model's own frame: a world box of a wheel
// turned with the car grows (up to 5 % at 70 degrees), and the car would ride on a wrong radius.
Bounds BoundsInFrameOf(const GameObject& rim, const Transform& frame) {
    // Each box goes from mesh to world and on into the wheel model's frame in a single matrix. The
    // car's own rotation cancels out, so the size does not depend on where the car points.
    const glm::mat4 toFrame = frame.worldToLocalMatrix();
    Bounds b;
    for (MeshRenderer* r : rim.GetComponentsInChildren<MeshRenderer>(true)) {
        b.Encapsulate(r->localBounds().Transformed(toFrame * r->transform().localToWorldMatrix()));
    }
    return b;
}

void SetColor(const std::shared_ptr<Material>& m, Color c) {
    if (m) m->SetColorMain(c);
}

}  // namespace

void CarWheels::Start() {
    InitCarWheelsAndCaliperColor();
}

void CarWheels::OnEnable() {
    if (CarCustomizer* customizer = CarCustomizer::TryInstance()) {
        wheelPrevButton = customizer->wheelPrevButton;
        wheelNextButton = customizer->wheelNextButton;
    }
}

// Works out which rim the car starts with and schedules its mounting and colouring. The shown and
// the installed index leave here equal.
void CarWheels::InitCarWheelsAndCaliperColor() {
    if (CarCustomizer* customizer = CarCustomizer::TryInstance()) {
        wheelPrevButton = customizer->wheelPrevButton;
        wheelNextButton = customizer->wheelNextButton;
    }
    // The name has to be settled before the first store key is built, as all of this car's keys
    // contain it.
    if (const CarStats* stats = GetComponent<CarStats>()) {
        carName = stats->carName;
    } else if (const VehicleController* car = GetComponent<VehicleController>()) {
        carName = car->carName;
    }
    PreferenceStore& prefs = Prefs();
    const std::string key = keys::PerCar(carName, keys::car::kActiveWheel);
    bool stored = prefs.HasKey(key);
    if (stored) {
        const int saved = prefs.GetInt(key);
        // A saved rim must lie in 0..rimCount() - 1. Any other value is logged and then replaced
        // in the store by the rim the car already has.
        if (saved >= 0 && saved < rimCount()) {
            wheelSelectedIndex = saved;
        } else {
            Log::Error("Saved rim '{}' is {}, outside the car's {} rims; the car keeps rim {}.", key, saved,
                       rimCount(), wheelSelectedIndex);
            stored = false;
        }
    }
    // Writes the rim back so that SetWheel and SetCarWheelColor, which read the key without asking
    // whether it exists, find a valid entry.
    if (!stored) prefs.SetInt(key, wheelSelectedIndex);
    activeWheelSelectedIndex = wheelSelectedIndex;
    Invoke([this] { SetWheel(); }, kSetWheelDelaySeconds);
    Invoke([this] { SetCarWheelColor(); }, kSetColorDelaySeconds);
    if (wheelPrevButton && wheelSelectedIndex > 0) SetInteractable(wheelPrevButton, true);
    if (wheelNextButton && wheelSelectedIndex >= rimCount() - 1) SetInteractable(wheelNextButton, false);
}

// Greys out the button at either end of the list. With 5 rims, index 0 disables previous and index
// 4 disables next.
void CarWheels::SetNextPrevButtonConfiguration(int index) {
    SetInteractable(wheelPrevButton, index > 0);
    SetInteractable(wheelNextButton, index < rimCount() - 1);
}

// Previews the rim before the current one and stops at the stock rim. Only the shown index and the
// price move; the stored rim and activeWheelSelectedIndex stay, which is how the colouring can
// tell a preview from the installed rim.
void CarWheels::ChangeWheelsPrev() {
    if (wheelSelectedIndex <= 0) return;
    --wheelSelectedIndex;
    SetNextPrevButtonConfiguration(wheelSelectedIndex);
    ChangeWheels(GetComponent<VehicleController>(), wheelSelectedIndex, true);
    activeWheelRimsPrice = wheelRimsPrices[static_cast<std::size_t>(wheelSelectedIndex)];
}

void CarWheels::ChangeWheelsNext() {
    if (wheelSelectedIndex >= rimCount() - 1) return;
    ++wheelSelectedIndex;
    SetNextPrevButtonConfiguration(wheelSelectedIndex);
    ChangeWheels(GetComponent<VehicleController>(), wheelSelectedIndex, true);
    // The price list is indexed directly, so it must be as long as the rim list.
    activeWheelRimsPrice = wheelRimsPrices[static_cast<std::size_t>(wheelSelectedIndex)];
}

// Mounts one entry on every wheel that has a model. Missing vehicles and entries outside the list
// are refused before any wheel is touched, so a bad index leaves the current rims in place.
void CarWheels::ChangeWheels(VehicleController* vehicle, int entry, bool applyRadius) {
    if (!CheckVehicle(vehicle)) return;
    if (entry < 0 || entry >= rimCount()) {
        Log::Error("Car '{}' has no rim {} (it has {}); nothing is mounted.", carName, entry, rimCount());
        return;
    }
    const std::vector<VehicleWheel*> all = vehicle->wheels();
    for (std::size_t i = 0; i < all.size(); ++i) {
        VehicleWheel* wheel = all[i];
        GameObject* model = wheel ? wheel->wheelModel.get() : nullptr;
        if (!model) continue;
        // The wheel model's own renderer is switched off, so that only the mounted rim under it is
        // seen.
        if (MeshRenderer* own = model->GetComponent<MeshRenderer>()) own->SetEnabled(false);
        // The vehicle lists its front wheels first: indices 0 and 1 take the front fit, the others
        // the rear fit.
        content::WheelFit fit = i < 2 ? frontFit : rearFit;
        // Stock rims fit their tyres as they are; only the rims on sale take the car's scale.
        if (entry != 0) fit.rimScale *= wheelScale;
        fit.rightSide = model->transform().localPosition().x > 0.0f;
        const std::shared_ptr<Material>& material =
            entry == 0 ? defaultWheelRimsMaterial : notdefaultWheelRimsMaterial;
        GameObject& rim =
            content::MountRim(model->transform(), wheels[static_cast<std::size_t>(entry)], fit, material);
        if (applyRadius) {
            const Bounds bounds = BoundsInFrameOf(rim, model->transform());
            if (!bounds.empty()) {
                const glm::vec3 e = bounds.extents();
                // The radius is the largest half-size of the rim's box. Half-sizes of 0.35, 0.35
                // and 0.11 give 0.35; the thin axis across the wheel never decides. An empty box
                // leaves the old radius alone.
                wheel->radius = std::max({e.x, e.y, e.z});
            }
        }
    }
    mountedEntry_ = entry;
    // The recolour reads the indices when it runs, not now, so after quick browsing even a late
    // call colours the rim then on show.
    Invoke([this] { SetCarWheelColor(); }, kRecolourDelaySeconds);
}

void CarWheels::SetWheel() {
    const PreferenceStore& prefs = Prefs();
    int installed = prefs.GetInt(keys::PerCar(carName, keys::car::kActiveWheel));
    // An index outside the list falls back to the stock rim here, without writing to the store.
    if (installed < 0 || installed >= rimCount()) installed = 0;
    activeWheelSelectedIndex = installed;
    activeWheelRimsPrice = installed < static_cast<int>(wheelRimsPrices.size())
                               ? wheelRimsPrices[static_cast<std::size_t>(installed)]
                               : 0;
    wheelSelectedIndex = installed;
    VehicleController* car = GetComponent<VehicleController>();
    ChangeWheels(car, installed, true);
    if (!car) return;
    const std::string frontCamber = keys::PerCar(carName, keys::car::kFrontCamberAngle);
    // The camber key stands for the whole axle: the suspension value is read only when camber was
    // saved, so both have to be saved together. An axle without the key keeps its current
    // settings. The rear follows the same rule.
    if (prefs.HasKey(frontCamber)) {
        car->SetFrontCamber(prefs.GetFloat(frontCamber));
        car->SetFrontSuspensionTarget(
            prefs.GetFloat(keys::PerCar(carName, keys::car::kFrontSuspensionValue)));
    }
    const std::string rearCamber = keys::PerCar(carName, keys::car::kRearCamberAngle);
    if (prefs.HasKey(rearCamber)) {
        car->SetRearCamber(prefs.GetFloat(rearCamber));
        car->SetRearSuspensionTarget(prefs.GetFloat(keys::PerCar(carName, keys::car::kRearSuspensionValue)));
    }
}

// Picks material and colours for the rim on show, in this order: a saved rim camouflage, then a
// rim on sale, then the stock rim. Saved colours are used only when the shown rim is also the
// installed one.
void CarWheels::SetCarWheelColor() {
    const PreferenceStore& prefs = Prefs();
    const int installed = prefs.GetInt(keys::PerCar(carName, keys::car::kActiveWheel));
    CarCustomizer* customizer = CarCustomizer::TryInstance();
    GameObject* caliperEntry = customizer ? customizer->CaliperMenuButton.get() : nullptr;
    const std::shared_ptr<Material>& shownRimsMaterial =
        wheelSelectedIndex != 0 ? notdefaultWheelRimsMaterial : defaultWheelRimsMaterial;

    const std::string proKey = keys::PerCar(carName, keys::car::kCamouflageProWheelIndex);
    // A camouflage index that gives no material is logged and falls through to the plain colours
    // below, so the rims still get a valid look.
    if (prefs.HasKey(proKey)) {
        CarCustomization* look = GetComponent<CarCustomization>();
        const int k = prefs.GetInt(proKey);
        std::shared_ptr<Material> pro = look ? look->ProCamouflage(k) : nullptr;
        if (pro) {
            if (installed == wheelSelectedIndex) {
                WheelSetMaterial(pro);
            } else {
                // The rim on show is not the one wearing the camouflage: a plain preview.
                activeWheelRimsMaterial = shownRimsMaterial;
                SetColor(activeWheelRimsMaterial, kPreviewRimsColor);
                SetColor(activeCaliperMaterial, kPreviewCaliperColor);
            }
            return;
        }
        Log::Error("Saved rim camouflage '{}' is {}, outside the list; the rims show their colours.", proKey,
                   k);
    }

    if (wheelSelectedIndex != 0) {
        activeWheelRimsMaterial = notdefaultWheelRimsMaterial;
        Color rims = kPreviewRimsColor, caliper = kPreviewCaliperColor;
        // With rim 4 installed and rim 5 on show, the test fails and the preview colours stay;
        // back on rim 4 its own saved colours return.
        if (installed == wheelSelectedIndex) {
            rims = LoadColor(prefs, keys::RimWheelColor(carName, installed), kPreviewRimsColor);
            caliper = LoadColor(prefs, keys::RimCaliperColor(carName, installed), kPreviewCaliperColor);
        }
        SetColor(activeWheelRimsMaterial, rims);
        SetColor(activeCaliperMaterial, caliper);
        if (caliperEntry) {
            const int shown = wheelSelectedIndex;
            // On off-road cars the caliper entry is hidden for rims 2, 9 and 10. These are
            // positions in the car's list, with the stock rim at 0, so reordering the rims on sale
            // would shift them.
            const bool covered = offRoadWheel && (shown == 2 || shown == 9 || shown == 10);
            caliperEntry->SetActive(!covered);
        }
        return;
    }

    // The stock rim on show.
    if (caliperEntry) caliperEntry->SetActive(false);
    activeWheelRimsMaterial = defaultWheelRimsMaterial;
    Color rims = defaultRimsColor;
    if (installed == 0) rims = LoadColor(prefs, keys::RimWheelColor(carName, 0), defaultRimsColor);
    SetColor(activeWheelRimsMaterial, rims);
    // The stock calipers cannot be painted: they go back to the car's own colour after a preview.
    SetColor(activeCaliperMaterial,
             installed == 0 ? LoadColor(prefs, keys::RimCaliperColor(carName, 0), defaultCaliperColor)
                            : defaultCaliperColor);
}

// Swaps the material on the mounted rims only. activeWheelRimsMaterial is left as it is, so the
// colour callbacks do not paint the given material.
void CarWheels::WheelSetMaterial(const std::shared_ptr<Material>& mat) {
    if (activeWheelSelectedIndex != 0) Log::Info("0 tekeri değil! activteker:{}", activeWheelSelectedIndex);
    VehicleController* car = GetComponent<VehicleController>();
    if (!car || !mat) return;
    for (VehicleWheel* wheel : car->wheels()) {
        if (MeshRenderer* r = wheel ? RimRenderer(*wheel) : nullptr) r->SetMaterial(0, mat);
    }
}

// Takes the rims back to their plain material, chosen by the installed rim and not by the one on
// show. The active material changes along with the renderers, so the colour picker paints what the
// wheels wear.
void CarWheels::SetDefaultCarWheelMaterial() {
    const bool stock = activeWheelSelectedIndex == 0;
    const std::shared_ptr<Material>& mat = stock ? defaultWheelRimsMaterial : notdefaultWheelRimsMaterial;
    if (VehicleController* car = GetComponent<VehicleController>()) {
        for (VehicleWheel* wheel : car->wheels()) {
            MeshRenderer* r = wheel ? RimRenderer(*wheel) : nullptr;
            if (!r) continue;
            r->SetMaterial(0, mat);
            if (stock) Log::Info("atamayı yaptım {}", mat ? mat->name : std::string("(none)"));
        }
    }
    activeWheelRimsMaterial = mat;
}

// Forgets the saved colours of every rim but the installed one. One transaction covers all the
// deletions, so they reach the store together.
void CarWheels::DeleteColorRegedit() {
    PreferenceStore& prefs = Prefs();
    PreferenceStore::Transaction t = prefs.BeginTransaction();
    for (int i = 0; i < rimCount(); ++i) {
        if (i == activeWheelSelectedIndex) continue;
        DeleteSavedColor(prefs, keys::RimWheelColor(carName, i));
        DeleteSavedColor(prefs, keys::RimCaliperColor(carName, i));
    }
}

bool CarWheels::CheckVehicle(VehicleController* vehicle) {
    if (vehicle) return true;
    Log::Error("Vehicle is missing!");
    return false;
}

void CarWheels::SaveColor(Color c, const std::string& key) {
    // The tv:: is needed: inside the class the plain name finds this member, which hides the free
    // function.
    tv::SaveColor(Prefs(), key, c);
}

Color CarWheels::GetSaveColor(const std::string& key) const {
    // A missing colour reads as opaque black, the same as a saved black; CheckColor tells the two
    // apart.
    return LoadColor(Prefs(), key, Color(0, 0, 0, 1));
}

bool CarWheels::CheckColor(const std::string& key) const {
    return HasSavedColor(Prefs(), key);
}

void CarWheels::ChooseCarCaliperColorButtonClick() {
    ui::ColorPicker* picker = EditorsColorPicker();
    if (!picker || !activeCaliperMaterial) return;
    // The picker opens on the material's current colour and paints through SetColorCaliper while
    // the player chooses.
    OpenColorPicker(*picker, activeCaliperMaterial->color(), "Choose the car caliper's color!",
                    LiveColor(this, &CarWheels::SetColorCaliper), &CarWheels::ColorFinished);
}

void CarWheels::ChooseCarWheelColorButtonClick() {
    ui::ColorPicker* picker = EditorsColorPicker();
    if (!picker || !activeWheelRimsMaterial) return;
    OpenColorPicker(*picker, activeWheelRimsMaterial->color(), "Choose the car wheel's color!",
                    LiveColor(this, &CarWheels::SetColorWheel), &CarWheels::ColorFinished);
}

void CarWheels::SetColorCaliper(Color c) {
    SetColor(activeCaliperMaterial, c);
}

void CarWheels::SetColorWheel(Color c) {
    SetColor(activeWheelRimsMaterial, c);
}

// Only logs the choice. The colour is already on the material, put there by the live callback.
void CarWheels::ColorFinished(Color c) {
    Log::InfoLine(ColorChoiceLogLine(c));
}

// Asks the first wheel's renderer, so it reports what is really worn, a camouflage included, where
// activeWheelRimsMaterial may name another material. It is null without a vehicle, a first wheel
// or a mounted rim.
std::shared_ptr<Material> CarWheels::mountedRimsMaterial() const {
    VehicleController* car = GetComponent<VehicleController>();
    VehicleWheel* first = car ? car->wheel(0) : nullptr;
    MeshRenderer* r = first ? RimRenderer(*first) : nullptr;
    return r ? r->material(0) : nullptr;
}

}  // namespace tv
