// Placeholder definitions; the real ones replace this file.
#include "garage/ScreenManager.h"

namespace tv {

void ScreenManager::OpenPaintMenu() {}
void ScreenManager::OpenDecalsMenu() {}
void ScreenManager::ClosePaintMenu() {}
void ScreenManager::CloseDecalsMenu() {}
void ScreenManager::OpenCustomizeRimsEdit() {}
void ScreenManager::OpenCarPaint() {}
void ScreenManager::OpenCarNumberPlateEdit() {}
void ScreenManager::OpenCarStickerPaint() {}
void ScreenManager::OpenCarHologramPaint() {}
void ScreenManager::OpenCarCamouflagePaint() {}
void ScreenManager::OpenCarProCamouflagePaint() {}
void ScreenManager::OpenCarProWheelPaint() {}
void ScreenManager::OpenCarCaliperPaint() {}
void ScreenManager::OpenCarWheelColorPaint() {}
void ScreenManager::OpenCustomizeGlassTintEdit() {}
void ScreenManager::OpenCustomizeSuspansionEdit() {}

}  // namespace tv
