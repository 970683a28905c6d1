// Placeholder definitions; the real ones replace this file.
#include "customization/CarCustomizer.h"

#include "core/CarStats.h"
#include "customization/CarCustomization.h"
#include "customization/CarWheels.h"
#include "platform/vehicle/VehicleController.h"

namespace tv {

void CarCustomizer::ChangeWheelsPrev() {}
void CarCustomizer::ChangeWheelsNext() {}
void CarCustomizer::SetInstallWheelRims() {}
void CarCustomizer::ConfirmInstallWheelRims() {}
void CarCustomizer::SetDefaultWheelRims() {}
void CarCustomizer::BindSliders() {}
void CarCustomizer::UnbindSliders() {}

}  // namespace tv
