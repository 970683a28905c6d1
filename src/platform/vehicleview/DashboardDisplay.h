#pragma once
// The in-drive dashboard: speedometer in the chosen unit, RPM arc, gear letter, nitro gauge (only for a
// car with nitro), and the reset, camera and gear buttons. Every frame it reads the active player
// vehicle from VehicleRegistry; with none it shows a resting dial. BuildDashboard() creates the whole
// HUD under a canvas element and returns the component with every field filled; a scene may also
// build its own layout and fill the fields itself (every field is optional).
//
// Objects are named after the fields that hold them ("speedText", "gearUpButton"...), so the
// automation console reaches them as `**/gearUpButton`.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace tv {

class Transform;
class VehicleController;
enum class SpeedUnit;

enum class DisplayType {
    Full = 0,           // everything for driving
    Customization = 1,  // driving widgets hidden (result screens, previews); customizationPanel shown
};

// Whole units in the speed unit, rounded to the nearest ("0" at a standstill).
int DisplaySpeedValue(float speedKmh, SpeedUnit unit);
const char* SpeedUnitText(SpeedUnit unit);
// "R" while reversing, "N" in neutral, else the gear number from 1.
std::string GearLetter(const VehicleController& car);

class DashboardDisplay final : public Component {
  public:
    DisplayType displayType = DisplayType::Full;

    Ref<GameObject> fullPanel;            // everything shown in Full mode
    Ref<GameObject> customizationPanel;   // optional, shown in Customization mode only
    Ref<ui::RectTransform> gaugeCluster;  // moved left to make room for the touch pedals
    float pedalRoomWidth = 440.0f;        // canvas units kept free at the right for the pedals

    Ref<ui::Label> speedText;
    Ref<ui::Label> unitText;
    Ref<ui::Label> gearText;
    Ref<ui::Image> rpmGauge;  // filled image; fill = RPM / max RPM × rpmGaugeSweep
    float rpmGaugeSweep = 0.75f;
    Ref<ui::Label> rpmText;    // optional: "4500"
    Ref<GameObject> nosGauge;  // the nitro gauge's root, shown only for a car with nitro
    Ref<ui::Image> nosBar;     // filled image; fill = NoS / 100

    Ref<ui::Button> resetButton;
    Ref<ui::Button> cameraButton;
    Ref<ui::Button> gearUpButton;
    Ref<ui::Button> gearDownButton;
    Ref<ui::Dropdown> controllerTypeDropdown;  // optional (a settings dropdown shown with the HUD)

    // Called by the camera button; none: the first VehicleCamera of the scene changes its mode.
    Event<> onChangeCamera;

    // The control-type dropdown is interactable only while mobile controls are on; the gear buttons
    // show only with the manual gearbox (VehicleSettings::automaticGearbox, kept in sync with the saved
    // gearbox choice by the game).
    void CheckController();
    void SetDisplayType(DisplayType type);
    void SetDisplayType(int type) {
        SetDisplayType(type == 1 ? DisplayType::Customization : DisplayType::Full);
    }

    // Button actions (also reachable from code).
    void ResetCar();
    void ChangeCamera();
    void GearUp();
    void GearDown();

    // Shows the given car's values now (Update does it every frame for the player vehicle).
    void Refresh(const VehicleController* car);

    // Connects the four buttons to their actions (again after the fields change). Start does it.
    void BindButtons();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    struct Hooked {
        Ref<ui::Button> button;
        int listener = 0;
    };
    void Unbind();
    void Hook(const Ref<ui::Button>& button, void (DashboardDisplay::*action)());
    std::vector<Hooked> hooked_;
    int shownSpeed_ = -1;
    int shownUnit_ = -1;
    int shownRpm_ = -1;
    std::string shownGear_;
};

// Builds the HUD under `parent` (a canvas or its safe area): the dial bottom right, gear buttons
// beside it, reset and camera buttons top right. Returns the component (on the "Dashboard" object).
DashboardDisplay& BuildDashboard(Transform& parent);

}  // namespace tv
