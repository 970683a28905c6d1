// Placeholder definitions; the real ones replace this file.
#include "customization/CarCustomizer.h"

#include "core/CarStats.h"
#include "customization/CarCustomization.h"
#include "customization/CarWheels.h"
#include "platform/vehicle/VehicleController.h"

namespace tv {

void CarCustomizer::SetCarBodyColorValue() {}
void CarCustomizer::CarBodyGlossSliderChange(float /*value*/) {}
void CarCustomizer::ApplyCarBodyColor() {}
void CarCustomizer::ConfirmCarBodyColor() {}
void CarCustomizer::SetDefaultBodyColor() {}
void CarCustomizer::SetCarGlassColorValue() {}
void CarCustomizer::CarGlassTintSliderChange(float /*value*/) {}
void CarCustomizer::ApplyCarGlassColor() {}
void CarCustomizer::ConfirmCarGlassColor() {}
void CarCustomizer::SetDefaultGlassColor() {}
void CarCustomizer::SetCarCaliperColorValue() {}
void CarCustomizer::CarCaliperGlossSliderChange(float /*value*/) {}
void CarCustomizer::ApplyCarCaliperColor() {}
void CarCustomizer::ConfirmCaliperColor() {}
void CarCustomizer::SetDefaultCaliperColor() {}
void CarCustomizer::SetCarWheelColorValue() {}
void CarCustomizer::CarWheelColorGlossSliderChange(float /*value*/) {}
void CarCustomizer::ApplyCarWheelColor() {}
void CarCustomizer::ConfirmCarWheelColor() {}
void CarCustomizer::SetDefaultWheelColor() {}
bool CarCustomizer::SameColor(Color /*a*/, Color /*b*/) {
    return false;
}

}  // namespace tv
