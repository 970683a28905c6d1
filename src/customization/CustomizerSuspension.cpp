// Placeholder definitions; the real ones replace this file.
#include "customization/CarCustomizer.h"

#include "core/CarStats.h"
#include "customization/CarCustomization.h"
#include "customization/CarWheels.h"
#include "platform/vehicle/VehicleController.h"

namespace tv {

void CarCustomizer::CarSliderSet() {}
void CarCustomizer::SetFrontCamberChange(float /*value*/) {}
void CarCustomizer::SetRearCamberChange(float /*value*/) {}
void CarCustomizer::SetFrontSuspansionChange(float /*value*/) {}
void CarCustomizer::SetRearSuspansionChange(float /*value*/) {}
void CarCustomizer::SetInstallCamberAndSuspansion() {}
void CarCustomizer::SuspansionConfirm() {}
void CarCustomizer::SetDefaultCamberAndSuspansion() {}

}  // namespace tv
