#pragma once
// The test drive's finish screen and its HUD readout, on a canvas of their own above the HUD, the mission
// screens and the pause screen. The screen is built hidden: child 0 the dim that catches every tap,
// child 1 the panel at scale Y 0 (the controller opens it to scale Y 1.5, so its content is laid out for
// that scale): title, the car's name and price, the advert button for another period and the way to the
// garage. The readout (remaining time, mm:ss) sits beside the pause button while a period runs.
#include "driving/TestDriveController.h"
#include "platform/ui/Canvas.h"

namespace tv {

inline constexpr int kTestDriveCanvasOrder = 25;  // above the pause screen (20), below the cover (30)

// Builds both on the canvas, fills the controller's screen and label references and binds the buttons.
void BuildTestDriveScreen(ui::Canvas& canvas, TestDriveController& controller);

}  // namespace tv
