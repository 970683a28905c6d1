#pragma once
// The mission screens' objects: the start screen, the countdown badge, the failed screen, the nitro
// offer, the finished screen (finished panel, prize panel, wallet balances) on the screens' canvas, and
// the full-screen fade image on a canvas of its own above it. Everything is built hidden and in its reset
// state (animated elements at scale 0 on their axes, faded images at alpha 0); objects are named after the
// fields that hold them. The three buttons the screens own are bound here (the nitro offer's and the
// prize panel's "no thanks", the double-cash advert); the missions wire the others.
#include "driving/GameUIManager.h"
#include "platform/ui/Canvas.h"

namespace tv {

inline constexpr int kGameUICanvasOrder = 15;      // between the HUD (10) and the pause screen (20)
inline constexpr int kGameUIFadeCanvasOrder = 17;  // the fade covers the screens too

void BuildGameUIScreens(ui::Canvas& screens, ui::Canvas& fade, GameUIManager& manager, GameUIRefs& refs);

}  // namespace tv
