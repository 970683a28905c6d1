// Placeholder definitions; the real ones replace this file.
#include "customization/CarWheels.h"

namespace tv {

void CarWheels::Start() {}
void CarWheels::OnEnable() {}
void CarWheels::InitCarWheelsAndCaliperColor() {}
void CarWheels::SetNextPrevButtonConfiguration(int /*index*/) {}
void CarWheels::ChangeWheelsPrev() {}
void CarWheels::ChangeWheelsNext() {}
void CarWheels::ChangeWheels(VehicleController* /*vehicle*/, int /*entry*/, bool /*applyRadius*/) {}
void CarWheels::SetWheel() {}
void CarWheels::SetCarWheelColor() {}
void CarWheels::WheelSetMaterial(const std::shared_ptr<Material>& /*mat*/) {}
void CarWheels::SetDefaultCarWheelMaterial() {}
void CarWheels::DeleteColorRegedit() {}
bool CarWheels::CheckVehicle(VehicleController* /*vehicle*/) {
    return false;
}
void CarWheels::SaveColor(Color /*c*/, const std::string& /*key*/) {}
Color CarWheels::GetSaveColor(const std::string& /*key*/) const {
    return {};
}
bool CarWheels::CheckColor(const std::string& /*key*/) const {
    return false;
}
void CarWheels::ChooseCarCaliperColorButtonClick() {}
void CarWheels::ChooseCarWheelColorButtonClick() {}
void CarWheels::SetColorCaliper(Color /*c*/) {}
void CarWheels::SetColorWheel(Color /*c*/) {}
void CarWheels::ColorFinished(Color /*c*/) {}
std::shared_ptr<Material> CarWheels::mountedRimsMaterial() const {
    return {};
}

}  // namespace tv
