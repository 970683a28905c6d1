/*
 * Puts the touch controls and the dashboard under the safe area and hands both objects to the
 * pause menu's refs.
 */
#include "driving/DriveHud.h"

#include "core/SavedKeys.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Ui.h"
#include "platform/vehicleview/DashboardDisplay.h"
#include "platform/vehicleview/TouchDriveButtons.h"

namespace tv {

void BuildDriveHud(ui::RectTransform& safe, PauseMenu::Refs& refs) {
    // The controls first, so that the dashboard's buttons sit above them where they meet.
    ui::RectTransform& controls = ui::CreateRect(safe.transform(), "controls");
    controls.SetAnchorPreset(ui::AnchorPreset::StretchAll);
    controls.Stretch();
    refs.controls = Ref<GameObject>(controls.gameObject());
    TouchDriveButtons& touch = BuildTouchDriveButtons(controls.transform());
    // The gas type is read once, while building; a later change of the preference does not reach
    // the buttons from here.
    touch.SetGasType(Prefs().GetInt(keys::kGasType));

    DashboardDisplay& dashboard = BuildDashboard(safe.transform());
    refs.dashboard = Ref<GameObject>(dashboard.gameObject());
}

}  // namespace tv
