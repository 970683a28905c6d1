#pragma once
// A car's rims: the rim catalogue (entry 0 the car's stock rim, then the designs on sale, each with a
// cash price), the installed rim, the rims and caliper materials, and the restore of the installed rim,
// its colours, the pro wheel camouflage and the saved camber and suspension shortly after the car's
// first frame. The rims editor previews rims through it; the paint and decal editors put colours and
// materials on the rims through it.
//
// Rim entries are rim designs (content/Rims.h) mounted by content::MountRim; every mounted rim holds its
// renderer at "rim/rimMesh" with the rims material in slot 0, stock or not.
#include <memory>
#include <string>
#include <vector>

#include "content/WheelAssembly.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/render/Color.h"
#include "platform/render/Material.h"

namespace tv {

class VehicleController;
namespace ui {
class Button;
}

class CarWheels : public Component {
  public:
    // Scene data, set by whoever assembles the car (CarSetup), from assets/customization/rims.json.
    std::vector<int> wheels;  // rim design per entry; entry 0 is the stock rim
    std::vector<int> wheelRimsPrices;
    int wheelSelectedIndex = 0;  // rim on show; its assembled value seeds the installed rim
    float wheelScale = 1.0f;
    bool offRoadWheel = false;
    Color defaultRimsColor{0.5f, 0.5f, 0.5f, 1.0f};
    Color defaultCaliperColor{1.0f, 1.0f, 1.0f, 1.0f};  // the car's own calipers, shown with the stock rim
    content::WheelFit frontFit;                         // left-hand fits; right-hand wheels set rightSide
    content::WheelFit rearFit;

    Ref<ui::Button> wheelPrevButton;  // taken from the customizer
    Ref<ui::Button> wheelNextButton;

    int activeWheelSelectedIndex = 0;                       // installed rim (saved as "activeWheel")
    int activeWheelRimsPrice = 0;                           // price of the rim on show
    std::shared_ptr<Material> defaultWheelRimsMaterial;     // stock rims
    std::shared_ptr<Material> notdefaultWheelRimsMaterial;  // every other rim
    std::shared_ptr<Material> activeWheelRimsMaterial;
    std::shared_ptr<Material> activeCaliperMaterial;
    std::string carName;
    std::vector<std::shared_ptr<Material>> tempMats;

    static constexpr double kSetWheelDelaySeconds = 0.05;
    static constexpr double kSetColorDelaySeconds = 0.1;
    static constexpr double kRecolourDelaySeconds = 0.005;

    void Start() override;  // InitCarWheelsAndCaliperColor()
    void OnEnable() override;

    void InitCarWheelsAndCaliperColor();
    void SetNextPrevButtonConfiguration(int index);
    void ChangeWheelsPrev();
    void ChangeWheelsNext();
    // Mounts rim entry `entry` on every wheel of vehicle.
    void ChangeWheels(VehicleController* vehicle, int entry, bool applyRadius);
    void SetWheel();
    void SetCarWheelColor();
    void WheelSetMaterial(const std::shared_ptr<Material>& mat);
    void SetDefaultCarWheelMaterial();
    void DeleteColorRegedit();
    static bool CheckVehicle(VehicleController* vehicle);
    void SaveColor(Color c, const std::string& key);
    Color GetSaveColor(const std::string& key) const;
    bool CheckColor(const std::string& key) const;

    // Colour picker entry points and live callbacks.
    void ChooseCarCaliperColorButtonClick();
    void ChooseCarWheelColorButtonClick();
    void SetColorCaliper(Color c);
    void SetColorWheel(Color c);
    static void ColorFinished(Color c);

    int rimCount() const { return static_cast<int>(wheels.size()); }
    // The material now on the rims of wheel 0 (what a look read-out reports).
    std::shared_ptr<Material> mountedRimsMaterial() const;
    // The rim entry mounted last (the model is built with the stock rim).
    int mountedEntry() const { return mountedEntry_; }

  private:
    int mountedEntry_ = 0;
};

}  // namespace tv
