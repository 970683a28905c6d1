// Placeholder definitions; the real ones replace this file.
#include "customization/CarCustomizer.h"

#include "core/CarStats.h"
#include "customization/CarCustomization.h"
#include "customization/CarWheels.h"
#include "platform/vehicle/VehicleController.h"

namespace tv {

void CarCustomizer::SetCarStickerValue() {}
void CarCustomizer::SetStickerLocation() {}
void CarCustomizer::NextSticker() {}
void CarCustomizer::PreviousSticker() {}
void CarCustomizer::SpawnSticker() {}
void CarCustomizer::ApplyCarSticker() {}
void CarCustomizer::ConfirmCarSticker() {}
void CarCustomizer::SetDefaultSticker() {}
void CarCustomizer::SetCarHologramValue() {}
void CarCustomizer::SetCarHologram(int /*hlgIndex*/) {}
void CarCustomizer::ApplyCarHologram() {}
void CarCustomizer::ConfirmCarHologram() {}
void CarCustomizer::SetDefaultHologram() {}
void CarCustomizer::SetCarCamouflageValue() {}
void CarCustomizer::SetCarCamouflage(int /*cmfIndex*/) {}
void CarCustomizer::ApplyCarCamouflage() {}
void CarCustomizer::ConfirmCarCamouflage() {}
void CarCustomizer::SetDefaultCamouflage() {}
void CarCustomizer::SetCarProCamouflageValue() {}
void CarCustomizer::SetCarProCamouflage(int /*cmfIndex*/) {}
void CarCustomizer::ApplyCarProCamouflage() {}
void CarCustomizer::ConfirmCarProCamouflage() {}
void CarCustomizer::SetDefaultProCamouflage() {}
void CarCustomizer::SetCarProWheelCamouflageValue() {}
void CarCustomizer::SetCarProWheelCamouflage(int /*cmfIndex*/) {}
void CarCustomizer::ApplyCarProWheelCamouflage() {}
void CarCustomizer::ConfirmCarProWheelCamouflage() {}
void CarCustomizer::SetDefaultProWheelCamouflage() {}
int CarCustomizer::stickerCount() const {
    return 0;
}

}  // namespace tv
