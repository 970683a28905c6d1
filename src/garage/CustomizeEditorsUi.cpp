// Placeholder definitions; the real ones replace this file.
#include "garage/CustomizeEditorsUi.h"

namespace tv::garage_ui {

void BuildCustomizeEditors(ui::RectTransform&, ScreenManager&, ScreenManagerRefs&, CarCustomizer&) {}

}  // namespace tv::garage_ui
