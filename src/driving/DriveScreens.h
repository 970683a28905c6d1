#pragma once
// The driving view's screens, built under a canvas's safe area and linked into the components that run
// them: the bonus banner and the pop-ups of the drive manager (top centre, stacked so that they never
// overlap and stay clear of the car), the pause screen, the pause button and the black start cover.
// Objects are named after the fields that hold them and buttons after the operation they call.
#include "driving/CarGameManager.h"
#include "driving/PauseMenu.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace tv {

// Banner and pop-ups under `safeArea` (a HUD canvas's safe area), all hidden; sets the manager's fields.
void BuildCarGameScreens(ui::RectTransform& safeArea, CarGameManager& manager);
// The pause screen under `safeArea` of a canvas drawn above the HUD, hidden; binds its buttons.
void BuildPauseScreen(ui::RectTransform& safeArea, PauseMenu& menu, PauseMenu::Refs& refs);
// The pause button of the HUD (top left, a driving-size touch target), bound to GamePausedOpen.
void BuildPauseButton(ui::RectTransform& safeArea, PauseMenu& menu);
// A black image over the whole canvas that the pause menu fades out at scene start.
void BuildCover(ui::Canvas& canvas, PauseMenu::Refs& refs);

}  // namespace tv
