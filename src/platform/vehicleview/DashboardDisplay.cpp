/*
 * Shows the player vehicle's state on the HUD and sends button presses back to it. Start hooks the
 * buttons and applies the panel mode and gear-button visibility; after that Update places the
 * gauge cluster and passes the current player vehicle to Refresh. Refresh compares each text value
 * with the one last shown and writes only on a difference. Presses travel the other way: a
 * listener finds the dashboard through its Ref and runs an action, which looks up the player
 * vehicle at that moment.
 */
#include "platform/vehicleview/DashboardDisplay.h"
#include "platform/engine/Event.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleRegistry.h"
#include "platform/vehicle/VehicleSettings.h"
#include "platform/vehicleview/DriveViewSettings.h"
#include "platform/vehicleview/VehicleCamera.h"

namespace tv {

int DisplaySpeedValue(float speedKmh, SpeedUnit unit) {
    // NaN and infinity have no meaningful integer, so they read as 0 before lround sees them.
    if (!std::isfinite(speedKmh)) return 0;
    // The sign is dropped, so reversing reads as a positive speed: -100 km/h in mph is 62.1371 and
    // shows 62.
    float shown = std::fabs(unit == SpeedUnit::Mph ? speedKmh * 0.621371f : speedKmh);
    return static_cast<int>(std::lround(std::min(shown, 9999.0f)));
}

const char* SpeedUnitText(SpeedUnit unit) {
    return unit == SpeedUnit::Mph ? "MPH" : "KM/H";
}

std::string GearLetter(const VehicleController& car) {
    // Neutral is tested first and so wins over reverse. currentGear counts from zero: 0 shows "1",
    // and a negative gear also shows "1".
    if (car.NGear) return "N";
    if (car.direction < 0) return "R";
    return std::to_string(std::max(0, car.currentGear) + 1);
}

void DashboardDisplay::BindButtons() {
    // Makes repeated calls harmless. BuildDashboard binds and Start binds again; without this each
    // press would run its action twice.
    Unbind();
    Hook(resetButton, &DashboardDisplay::ResetCar);
    Hook(cameraButton, &DashboardDisplay::ChangeCamera);
    Hook(gearUpButton, &DashboardDisplay::GearUp);
    Hook(gearDownButton, &DashboardDisplay::GearDown);
}

void DashboardDisplay::Hook(const Ref<ui::Button>& button, void (DashboardDisplay::*action)()) {
    ui::Button* b = button.get();
    if (!b) return;
    // A Ref, not `this`: the button may outlive the dashboard if a scene moves it elsewhere.
    Ref<DashboardDisplay> self(this);
    int id = b->onClick.AddListener([self, action] {
        if (DashboardDisplay* d = self.get()) (d->*action)();
    });
    // The button is stored with its listener id, so Unbind reaches the right button even after the
    // public field has been pointed at another one.
    hooked_.push_back({button, id});
}

void DashboardDisplay::OnDestroy() {
    Unbind();
}

void DashboardDisplay::Unbind() {
    for (Hooked& h : hooked_) {
        if (ui::Button* b = h.button.get()) b->onClick.RemoveListener(h.listener);
    }
    hooked_.clear();
}

void DashboardDisplay::Start() {
    BindButtons();
    SetDisplayType(displayType);
    CheckController();
}

void DashboardDisplay::CheckController() {
    if (ui::Dropdown* d = controllerTypeDropdown.get())
        d->SetInteractable(DriveViewSettings::Get().mobileControlsEnabled);
    // Read only when this method runs, so a later change of gearbox needs another CheckController
    // call.
    bool manual = !VehicleSettings::Get().automaticGearbox;
    if (ui::Button* b = gearDownButton.get()) b->gameObject().SetActive(manual);
    if (ui::Button* b = gearUpButton.get()) b->gameObject().SetActive(manual);
}

void DashboardDisplay::SetDisplayType(DisplayType type) {
    displayType = type;
    bool full = type == DisplayType::Full;
    if (GameObject* g = fullPanel.get()) g->SetActive(full);
    if (GameObject* g = customizationPanel.get()) g->SetActive(!full);
}

void DashboardDisplay::ResetCar() {
    if (VehicleController* car = VehicleRegistry::Get().playerVehicle().get()) car->ResetCarFix();
}

void DashboardDisplay::ChangeCamera() {
    // Listeners on the event replace the default camera change; they do not add to it.
    if (!onChangeCamera.empty()) {
        onChangeCamera.Invoke();
        return;
    }
    if (VehicleCamera* cam = FindObjectOfType<VehicleCamera>()) cam->ChangeCamera();
}

void DashboardDisplay::GearUp() {
    if (VehicleController* car = VehicleRegistry::Get().playerVehicle().get()) car->ShiftUp();
}

void DashboardDisplay::GearDown() {
    if (VehicleController* car = VehicleRegistry::Get().playerVehicle().get()) car->ShiftDown();
}

void DashboardDisplay::Update() {
    if (ui::RectTransform* cluster = gaugeCluster.get()) {
        // The x position is imposed every frame, so moving the cluster elsewhere in x does not
        // last; y is left alone.
        float x = DriveViewSettings::Get().mobileControlsEnabled ? -pedalRoomWidth : 0.0f;
        if (cluster->anchoredPosition.x != x) cluster->SetPosition({x, cluster->anchoredPosition.y});
    }
    Refresh(VehicleRegistry::Get().playerVehicle().get());
}

void DashboardDisplay::Refresh(const VehicleController* car) {
    const SpeedUnit unit = VehicleSettings::Get().speedUnit;
    // Labels re-lay out their text when it changes: only touch them when the shown value moves.
    int speed = car ? DisplaySpeedValue(car->speed, unit) : 0;
    // The cached value moves only when a label was written, so a label assigned later is still
    // filled. Speeds are not negative, so the initial -1 forces the first write.
    if (ui::Label* l = speedText.get(); l && speed != shownSpeed_) {
        l->SetText(std::to_string(speed));
        shownSpeed_ = speed;
    }
    if (ui::Label* l = unitText.get(); l && static_cast<int>(unit) != shownUnit_) {
        l->SetText(SpeedUnitText(unit));
        shownUnit_ = static_cast<int>(unit);
    }
    std::string gear = car ? GearLetter(*car) : "N";
    if (ui::Label* l = gearText.get(); l && gear != shownGear_) {
        l->SetText(gear);
        shownGear_ = gear;
    }
    float rpm = car ? std::max(0.0f, car->engineRPM) : 0.0f;
    // The floor of 1 keeps the division below valid for a maximum of zero.
    float maxRpm = car ? std::max(1.0f, car->maxEngineRPM) : 1.0f;
    if (ui::Image* g = rpmGauge.get()) {
        g->filled = true;
        g->fillAmount = std::clamp(rpm / maxRpm, 0.0f, 1.0f) * rpmGaugeSweep;
    }
    // Rounded to hundreds to keep the text steady: 4460 becomes 45 and then 4500.
    int rpmShown = static_cast<int>(std::lround(rpm / 100.0f)) * 100;
    if (ui::Label* l = rpmText.get(); l && rpmShown != shownRpm_) {
        l->SetText(std::to_string(rpmShown));
        shownRpm_ = rpmShown;
    }
    bool nitro = car && car->useNOS;
    if (GameObject* g = nosGauge.get(); g && g->activeSelf() != nitro) g->SetActive(nitro);
    // A true nitro flag implies a car, so the pointer is not tested again below.
    if (ui::Image* bar = nosBar.get(); bar && nitro) {
        bar->filled = true;
        bar->fillAmount = std::clamp(car->NoS / 100.0f, 0.0f, 1.0f);
    }
}

}  // namespace tv
