// Placeholder definitions; the real ones replace this file.
#include "customization/CarCustomizer.h"

#include "core/CarStats.h"
#include "customization/CarCustomization.h"
#include "customization/CarWheels.h"
#include "platform/vehicle/VehicleController.h"

namespace tv {

void CarCustomizer::Start() {}
void CarCustomizer::OnApplicationQuit() {}
void CarCustomizer::OnDestroy() {}
VehicleController* CarCustomizer::ActiveCar() {
    return nullptr;
}
CarCustomization* CarCustomizer::ActiveCustomization() {
    return nullptr;
}
CarWheels* CarCustomizer::ActiveWheels() {
    return nullptr;
}
CarStats* CarCustomizer::ActiveStats() {
    return nullptr;
}
void CarCustomizer::ApplyPurchase(const Purchase& /*p*/) {}
bool CarCustomizer::ConfirmPurchase(const Purchase& /*p*/) {
    return false;
}
void CarCustomizer::ShowInfo(const std::string& /*tableKey*/, bool /*success*/) {}
void CarCustomizer::PunchButton(GameObject* /*button*/) {}
void CarCustomizer::PlayClip(const AudioClipPtr& /*clip*/) {}
void CarCustomizer::SetPriceLabels() {}
std::string CarCustomizer::CashPriceText(int /*price*/) {
    return {};
}
std::string CarCustomizer::DiamondPriceText(int /*price*/) {
    return {};
}

}  // namespace tv
