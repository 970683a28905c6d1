// Placeholder definitions; the real ones replace this file.
#include "customization/CarCustomizer.h"

#include "core/CarStats.h"
#include "customization/CarCustomization.h"
#include "customization/CarWheels.h"
#include "platform/vehicle/VehicleController.h"

namespace tv {

void CarCustomizer::SetCarNumberPlateValue() {}
void CarCustomizer::UpdateNumberPlateText() {}
void CarCustomizer::ApplyCarNumberPlateText() {}
void CarCustomizer::ConfirmCarNumberPlate() {}
void CarCustomizer::SetDefaultNumberPlate() {}

}  // namespace tv
