#pragma once
// The garage's twelve customize editor screens, the colour picker, the number-plate field and the
// customizer's information pop-up, built in code under the safe area. Fills the editor screens'
// references of the screen manager and every control, label and list reference of the customizer, and
// binds the controls to the customizer's operations. The menus that open the editors are
// BuildCustomizeScreen's (GarageScreensUi / CustomizeScreensUi).
namespace tv {

class CarCustomizer;
class ScreenManager;
struct ScreenManagerRefs;
namespace ui {
class RectTransform;
}

namespace garage_ui {
void BuildCustomizeEditors(ui::RectTransform& safe, ScreenManager& screens, ScreenManagerRefs& refs,
                           CarCustomizer& customizer);
}  // namespace garage_ui

}  // namespace tv
