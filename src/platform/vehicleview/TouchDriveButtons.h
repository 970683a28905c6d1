#pragma once
// The on-screen driving controls: gas, gradual gas, brake, gradual brake, left, right, handbrake and
// nitro buttons, the steering wheel and tilt steering. Held buttons act while a finger (or the mouse)
// stays on them. Everything they produce goes into one DriveControls source of InputService, merged
// with the keyboard and gamepad, so the car reads them like any other input.
//
// What shows follows VehicleSettings::mobileControlType while DriveViewSettings has mobile controls
// on: 0 left/right buttons and pedals, 1 tilt (InputService's accelerometer steering) and pedals,
// 2 the steering wheel and pedals; other values count as 0. With mobile controls off nothing shows and
// the source stays neutral.
//
// The gas type (0 normal pedals, 1 gradual pedals) is passed in by the game, which keeps it in its saved
// settings. Whenever the buttons are enabled, the normal gas button is shown for gas type 0 and the
// gradual one otherwise, the other of the two left as it was — the pause menu hides that one; when
// there is no normal gas button the gradual one is shown. The brake pair follows the same rule.
//
// Keep this component on an object that stays active (BuildTouchDriveButtons puts the buttons on a
// child, "buttons"): it must keep running to notice a change of control type.
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/input/DriveControls.h"
#include "platform/ui/Button.h"
#include "platform/vehicleview/TouchControls.h"

namespace tv {

class Transform;

class TouchDriveButtons final : public Component {
  public:
    Ref<GameObject> buttons;  // parent of every control, hidden while mobile controls are off
    Ref<ui::Button> gasButton;
    Ref<GradualPedal> gradualGasButton;
    Ref<ui::Button> brakeButton;
    Ref<GradualPedal> gradualBrakeButton;
    Ref<ui::Button> leftButton;
    Ref<ui::Button> rightButton;
    Ref<ui::Button> handbrakeButton;
    Ref<ui::Button> nitroButton;
    Ref<GameObject> steerButtons;             // the left/right pair (control type 0)
    Ref<SteeringWheelControl> steeringWheel;  // control type 2
    Ref<GameObject> tiltHint;                 // optional, shown for control type 1

    int gasType = 0;  // 0 normal pedals, anything else gradual
    void SetGasType(int type) { gasType = type; }

    // Left/right buttons ease the steering in and out like a keyboard.
    float steerRatePerSecond = 5.0f;
    float steerReturnPerSecond = 7.0f;

    // Shows the controls of the current control type (nothing while mobile controls are off) and
    // applies the gas-type rule; from then on they follow the settings again.
    void EnableButtons();
    // Hides every control and releases them until EnableButtons().
    void DisableButtons();
    bool buttonsEnabled() const { return enabled_; }
    int appliedControlType() const { return appliedType_; }  // negative while nothing shows
    // What the controls produce this frame.
    const DriveControls& controls() const { return controls_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    static constexpr int kHidden = -1;
    static constexpr int kUnknown = -2;
    void Apply(int type);
    void ApplyGasType();
    void SetTilt(bool on);
    int WantedType() const;
    DriveControls Read(float dt);

    int sourceId_ = 0;
    bool enabled_ = false;
    bool userDisabled_ = false;
    bool tiltOwned_ = false;
    int appliedType_ = kUnknown;
    float buttonSteer_ = 0.0f;
    DriveControls controls_;
};

// Builds the controls under `parent` (a canvas or its safe area) for a landscape screen: pedals,
// handbrake and nitro bottom right, steering bottom left. Returns the component (object
// "TouchDriveButtons").
TouchDriveButtons& BuildTouchDriveButtons(Transform& parent);

}  // namespace tv
