#pragma once
// The HUD of a driving scene under a canvas's safe area: the on-screen controls ("controls") and the
// dashboard ("Dashboard"), which the pause menu hides while paused.
#include "driving/PauseMenu.h"
#include "platform/ui/RectTransform.h"

namespace tv {

void BuildDriveHud(ui::RectTransform& safeArea, PauseMenu::Refs& refs);

}  // namespace tv
