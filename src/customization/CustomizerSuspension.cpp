// The camber and suspension editor: four sliders that move the car live, sold together as one setting.
#include "core/SavedKeys.h"
#include "core/SceneNames.h"
#include "customization/CarCustomizer.h"
#include "customization/CarWheels.h"
#include "customization/UpdateTextSlider.h"
#include "platform/engine/Engine.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Slider.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleWheel.h"

namespace tv {
namespace {

// Tunes camber and suspension through four sliders whose handlers move the car at once. Opening
// sets the slider ranges for the car's wheel type, loads stored values or the car's own, then
// takes snapshots from the sliders. The sliders hold the pending setting: a purchase compares them
// with the snapshots and stores all four, and backing out sends the snapshots to the car.
constexpr float kOffRoadMin = 0.2f;
constexpr float kOffRoadMax = 0.55f;
// Upper end for road wheels; their lower end comes from the scene, whereas off-road wheels use
// fixed values for both.
constexpr float kRoadMax = 0.7f;

// A missing slider reads as 0, in the snapshots as well as in the comparison, so it never counts
// as moved.
float ValueOf(const Ref<ui::Slider>& slider) {
    ui::Slider* s = slider.get();
    return s ? s->value() : 0.0f;
}

void SetSlider(const Ref<ui::Slider>& slider, float value) {
    if (ui::Slider* s = slider.get()) s->SetValue(value);
}

UpdateTextSlider* PercentLabel(const Ref<ui::Slider>& slider) {
    ui::Slider* s = slider.get();
    return s ? s->gameObject().GetComponent<UpdateTextSlider>() : nullptr;
}

// The first entry of sceneMin is the slider's minimum and the second the percent label's, as the
// scene may set them apart. Off-road wheels use 0.2 to 0.55 for both; road wheels go from the
// scene minimums up to 0.7.
void SetRange(const Ref<ui::Slider>& slider, const float sceneMin[2], bool offRoad) {
    const float lo = offRoad ? kOffRoadMin : sceneMin[0];
    const float hi = offRoad ? kOffRoadMax : kRoadMax;
    if (ui::Slider* s = slider.get()) s->SetRange(lo, hi);
    if (UpdateTextSlider* label = PercentLabel(slider)) {
        label->min = offRoad ? kOffRoadMin : sceneMin[1];
        label->max = hi;
    }
}

// Exact comparison works because TakeSnapshots reads the same sliders. One moved slider is enough
// to sell the whole setting.
bool SlidersMoved(const CarCustomizer& c) {
    return ValueOf(c.frontCamberSlider) != c.tempFrontCamberValue ||
           ValueOf(c.rearCamberSlider) != c.tempRearCamberValue ||
           ValueOf(c.frontSuspansionSlider) != c.tempFrontSuspansionValue ||
           ValueOf(c.rearSuspansionSlider) != c.tempRearSuspansionValue;
}

void SaveSliders(const CarCustomizer& c) {
    PreferenceStore& prefs = Prefs();
    // Groups the four writes, which belong together: CarSliderSet takes one camber key as the sign
    // that all of them are stored.
    PreferenceStore::Transaction tx(prefs);
    prefs.SetFloat(keys::PerCar(c.carName, keys::car::kFrontCamberAngle), ValueOf(c.frontCamberSlider));
    prefs.SetFloat(keys::PerCar(c.carName, keys::car::kFrontSuspensionValue),
                   ValueOf(c.frontSuspansionSlider));
    prefs.SetFloat(keys::PerCar(c.carName, keys::car::kRearCamberAngle), ValueOf(c.rearCamberSlider));
    prefs.SetFloat(keys::PerCar(c.carName, keys::car::kRearSuspensionValue), ValueOf(c.rearSuspansionSlider));
}

void TakeSnapshots(CarCustomizer& c) {
    c.tempFrontCamberValue = ValueOf(c.frontCamberSlider);
    c.tempRearCamberValue = ValueOf(c.rearCamberSlider);
    c.tempFrontSuspansionValue = ValueOf(c.frontSuspansionSlider);
    c.tempRearSuspansionValue = ValueOf(c.rearSuspansionSlider);
}

CarCustomizer::Purchase SuspensionPurchase(CarCustomizer& c) {
    CarCustomizer::Purchase p;
    p.price = c.CamberAndSuspansionPrice;
    p.currency = CustomizerCurrency::Cash;
    p.changed = [&c] { return SlidersMoved(c); };
    p.save = [&c] {
        c.ActiveCar();
        SaveSliders(c);
        // Without new snapshots the setting just bought would still count as moved, and backing
        // out would undo it on the car.
        TakeSnapshots(c);
    };
    p.confirm = [&c] { c.SuspansionConfirm(); };
    p.successClip = c.camberSuspansionPositiveClip;
    p.positiveKey = "CamberPositive";
    p.negativeKey = "CamberNegative";
    p.punchButton = c.camberinstallButton;
    return p;
}

}  // namespace

void CarCustomizer::KeepSuspansionSceneRanges() {
    // The minimums may be read just once, before SetRange first changes them. After an off-road
    // car the slider's minimum is 0.2, and a second reading would take that for the scene's own.
    if (suspansionSceneMinKept_) return;
    suspansionSceneMinKept_ = true;
    const Ref<ui::Slider>* sliders[2] = {&frontSuspansionSlider, &rearSuspansionSlider};
    for (int i = 0; i < 2; ++i) {
        ui::Slider* s = sliders[i]->get();
        suspansionSceneMin_[i][0] = s ? s->minValue() : 0.0f;
        UpdateTextSlider* label = PercentLabel(*sliders[i]);
        // Without a label the slider's minimum stands in for it.
        suspansionSceneMin_[i][1] = label ? label->min : suspansionSceneMin_[i][0];
    }
}

// Opens the editor for the active car, and does nothing in the free drive scene. The order
// matters: read the car, set the ranges, fill the sliders, take the snapshots, then write to the
// car.
void CarCustomizer::CarSliderSet() {
    if (Engine::Current().activeScene().buildIndex == scenes::kFreeDriveIndex) return;
    VehicleController* car = ActiveCar();
    if (!car) return;
    CarWheels* wheels = car->gameObject().GetComponent<CarWheels>();
    // A car without CarWheels gets the road range.
    const bool offRoad = wheels && wheels->offRoadWheel;

    // Read before the ranges change: a slider clamped into its new range passes the clamped value to
    // the car at once.
    const VehicleWheel* front = car->wheel(0);
    // Wheel 0 speaks for the front pair and wheel 2 for the rear, as each slider covers a whole
    // axle.
    const VehicleWheel* rear = car->wheel(2);
    const float frontCamber = front ? front->camber : 0.0f;
    const float frontTarget = front ? front->suspensionSpring.targetPosition : 0.0f;
    const float rearCamber = rear ? rear->camber : 0.0f;
    const float rearTarget = rear ? rear->suspensionSpring.targetPosition : 0.0f;

    KeepSuspansionSceneRanges();
    SetRange(frontSuspansionSlider, suspansionSceneMin_[0], offRoad);
    SetRange(rearSuspansionSlider, suspansionSceneMin_[1], offRoad);

    PreferenceStore& prefs = Prefs();
    const std::string frontCamberKey = keys::PerCar(carName, keys::car::kFrontCamberAngle);
    const std::string rearCamberKey = keys::PerCar(carName, keys::car::kRearCamberAngle);
    // Either camber key will do, since SaveSliders writes all four values together.
    if (prefs.HasKey(frontCamberKey) || prefs.HasKey(rearCamberKey)) {
        SetSlider(frontCamberSlider, prefs.GetFloat(frontCamberKey));
        SetSlider(rearCamberSlider, prefs.GetFloat(rearCamberKey));
        SetSlider(frontSuspansionSlider,
                  prefs.GetFloat(keys::PerCar(carName, keys::car::kFrontSuspensionValue)));
        SetSlider(rearSuspansionSlider,
                  prefs.GetFloat(keys::PerCar(carName, keys::car::kRearSuspensionValue)));
    } else {
        // First visit: the car's own setup fills the sliders and is stored, so later visits take
        // the branch above.
        SetSlider(frontCamberSlider, frontCamber);
        SetSlider(frontSuspansionSlider, frontTarget);
        SetSlider(rearCamberSlider, rearCamber);
        SetSlider(rearSuspansionSlider, rearTarget);
        // What the sliders hold: the car's values limited to their ranges.
        SaveSliders(*this);
    }
    // Read back from the sliders, not from the stored values, because the range may have limited
    // them. A stored 0.6 on off-road wheels becomes 0.55 in slider and snapshot, so opening the
    // editor does not count as a move.
    TakeSnapshots(*this);
    // A slider already at its value did not notify: the car takes all four either way.
    SetFrontCamberChange(tempFrontCamberValue);
    SetRearCamberChange(tempRearCamberValue);
    SetFrontSuspansionChange(tempFrontSuspansionValue);
    SetRearSuspansionChange(tempRearSuspansionValue);
}

// Moves the car without storing anything; the purchase reads the slider, not the car.
void CarCustomizer::SetFrontCamberChange(float value) {
    if (VehicleController* car = ActiveCar()) car->SetFrontCamber(value);
}

void CarCustomizer::SetRearCamberChange(float value) {
    if (VehicleController* car = ActiveCar()) car->SetRearCamber(value);
}

void CarCustomizer::SetFrontSuspansionChange(float value) {
    if (VehicleController* car = ActiveCar()) car->SetFrontSuspensionTarget(value);
}

void CarCustomizer::SetRearSuspansionChange(float value) {
    if (VehicleController* car = ActiveCar()) car->SetRearSuspensionTarget(value);
}

void CarCustomizer::SetInstallCamberAndSuspansion() {
    ApplyPurchase(SuspensionPurchase(*this));
}

void CarCustomizer::SuspansionConfirm() {
    ConfirmPurchase(SuspensionPurchase(*this));
}

// Writes to the car directly and leaves the sliders where they are; CarSliderSet fills them again
// at the next opening.
void CarCustomizer::SetDefaultCamberAndSuspansion() {
    VehicleController* car = ActiveCar();
    if (!car) return;
    car->SetFrontCamber(tempFrontCamberValue);
    car->SetRearCamber(tempRearCamberValue);
    car->SetFrontSuspensionTarget(tempFrontSuspansionValue);
    car->SetRearSuspensionTarget(tempRearSuspansionValue);
}

}  // namespace tv
