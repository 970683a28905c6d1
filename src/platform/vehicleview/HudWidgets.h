#pragma once
// Small builders shared by the dashboard and touch-control layouts (internal to this module).
#include <string>

#include <glm/glm.hpp>

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/vehicleview/DriveIcon.h"

namespace tv::hud {

// A glass button with a vector icon (no text), placed by anchor preset and anchored position.
ui::Button& IconButton(Transform& parent, const std::string& name, DriveIconKind icon, glm::vec2 size,
                       ui::AnchorPreset anchor, glm::vec2 position);
DriveIcon& AddIcon(Transform& parent, DriveIconKind icon, float insetFraction = 0.24f);
// A circle image (corner radius half the size).
ui::Image& Circle(Transform& parent, const std::string& name, ui::Color color, float diameter);
// Press-and-hold controls: no click sound, no punch; they darken while held.
void MakeHoldButton(ui::Button& button);

}  // namespace tv::hud
