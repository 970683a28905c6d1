/*
 * Gathers what the on-screen controls produce into one DriveControls and hands it to InputService
 * on each Update. OnEnable registers the source; Update first applies a changed control type, then
 * reads the held controls and publishes the result, which is neutral while the controls are
 * hidden. While userDisabled_ is set, the settings are not consulted. tiltOwned_ records that this
 * component switched tilt steering on, and only then does it switch it off.
 */
#include "platform/vehicleview/TouchDriveButtons.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/input/InputService.h"
#include "platform/vehicle/VehicleSettings.h"
#include "platform/vehicleview/DriveViewSettings.h"

namespace tv {
namespace {

bool Held(const Ref<ui::Button>& b) {
    const ui::Button* button = b.get();
    return button && button->isPressed() && button->IsInteractable();
}

// The value counts only while the pedal is active in the hierarchy, so a hidden one reads 0.
float Held(const Ref<GradualPedal>& p) {
    const GradualPedal* pedal = p.get();
    return pedal && pedal->gameObject().activeInHierarchy() ? pedal->value() : 0.0f;
}

void SetActive(GameObject* g, bool on) {
    if (g && g->activeSelf() != on) g->SetActive(on);
}

// Lands exactly on the target once it is within one step, so the value cannot overshoot and jitter
// around it.
float MoveTowards(float v, float target, float step) {
    return std::fabs(target - v) <= step ? target : v + std::copysign(step, target - v);
}

}  // namespace

void TouchDriveButtons::OnEnable() {
    sourceId_ = InputService::Get().AddDriveSource();
    appliedType_ = kUnknown;  // Update shows what the settings ask for
}

void TouchDriveButtons::OnDisable() {
    SetTilt(false);
    controls_ = {};
    buttonSteer_ = 0.0f;
    if (sourceId_ != 0) InputService::Get().RemoveDriveSource(sourceId_);
    sourceId_ = 0;
}

int TouchDriveButtons::WantedType() const {
    if (!DriveViewSettings::Get().mobileControlsEnabled) return kHidden;
    int type = VehicleSettings::Get().mobileControlType;
    return type >= 0 && type <= 2 ? type : 0;
}

void TouchDriveButtons::EnableButtons() {
    userDisabled_ = false;
    Apply(WantedType());
}

void TouchDriveButtons::DisableButtons() {
    // Without this flag the next Update could find a wanted type other than kHidden and show the
    // controls again.
    userDisabled_ = true;
    Apply(kHidden);
}

void TouchDriveButtons::Apply(int type) {
    appliedType_ = type;
    enabled_ = type >= 0;
    buttonSteer_ = 0.0f;
    if (!enabled_) {
        // Only the parent is hidden; the controls under it keep their own active flags.
        SetActive(buttons.get(), false);
        SetTilt(false);
        return;
    }
    SetActive(buttons.get(), true);
    SetActive(steerButtons.get(), type == 0);
    if (SteeringWheelControl* w = steeringWheel.get()) SetActive(&w->gameObject(), type == 2);
    SetActive(tiltHint.get(), type == 1);
    SetTilt(type == 1);
    ApplyGasType();
}

// Runs only from Apply, so storing a new gasType changes no pedal until the controls are applied
// again.
void TouchDriveButtons::ApplyGasType() {
    GameObject* gas = gasButton ? &gasButton->gameObject() : nullptr;
    GameObject* gradualGas = gradualGasButton ? &gradualGasButton->gameObject() : nullptr;
    if (!gas) {
        SetActive(gradualGas, true);
    } else if (gasType == 0) {
        SetActive(gas, true);
    } else {
        SetActive(gradualGas, true);
    }
    GameObject* brake = brakeButton ? &brakeButton->gameObject() : nullptr;
    GameObject* gradualBrake = gradualBrakeButton ? &gradualBrakeButton->gameObject() : nullptr;
    if (!brake) {
        SetActive(gradualBrake, true);
    } else if (gasType == 0) {
        SetActive(brake, true);
    } else {
        SetActive(gradualBrake, true);
    }
}

void TouchDriveButtons::SetTilt(bool on) {
    InputService& input = InputService::Get();
    if (on) {
        input.tiltSteering = true;
        tiltOwned_ = true;
    } else if (tiltOwned_) {
        input.tiltSteering = false;
        tiltOwned_ = false;
    }
}

void TouchDriveButtons::Update() {
    if (!userDisabled_) {
        int wanted = WantedType();
        if (wanted != appliedType_) Apply(wanted);
    }
    controls_ =
        enabled_ ? Read(static_cast<float>(Engine::Current().time().unscaledDeltaTime)) : DriveControls{};
    if (sourceId_ != 0) InputService::Get().SetDriveSource(sourceId_, controls_);
}

DriveControls TouchDriveButtons::Read(float dt) {
    DriveControls c;
    // A plain button counts as a full press and a gradual pedal gives its partial value; the
    // larger wins if both are held.
    c.throttle = std::max(Held(gasButton) ? 1.0f : 0.0f, Held(gradualGasButton));
    c.brake = std::max(Held(brakeButton) ? 1.0f : 0.0f, Held(gradualBrakeButton));
    c.handbrake = Held(handbrakeButton) ? 1.0f : 0.0f;
    c.nitro = Held(nitroButton);

    // Both arrows held cancel to 0, and the steering eases back to centre as if neither were.
    float target = (Held(rightButton) ? 1.0f : 0.0f) - (Held(leftButton) ? 1.0f : 0.0f);
    if (target != 0.0f) {
        if (buttonSteer_ * target < 0.0f) buttonSteer_ = 0.0f;  // the other way starts from centre
        // At the default rate of 5 per second full steering takes 0.2 s; a 0.02 s frame adds 0.1.
        buttonSteer_ = MoveTowards(buttonSteer_, target, steerRatePerSecond * dt);
    } else {
        buttonSteer_ = MoveTowards(buttonSteer_, 0.0f, steerReturnPerSecond * dt);
    }
    c.steer = buttonSteer_;
    if (const SteeringWheelControl* w = steeringWheel.get(); w && w->gameObject().activeInHierarchy()) {
        // The larger deflection wins and keeps its sign: wheel -0.6 against buttons 0.3 steers
        // -0.6.
        if (std::fabs(w->steer()) > std::fabs(c.steer)) c.steer = w->steer();
    }
    c.steer = std::clamp(c.steer, -1.0f, 1.0f);
    return c;
}

}  // namespace tv
