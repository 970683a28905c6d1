#pragma once
// The missions' HUD panels: a small kit of glass panel, title, progress bar, value labels, timer and
// checkpoint counter, so that every mission's HUD reads alike. Panels sit on the left under the pause
// button (the top centre belongs to the bonus banner, the top right to the reset and camera buttons, the
// bottom to the pedals and the dashboard) and start hidden; a mission shows its own while a level runs.
// Positions inside a panel are measured down from its top edge.
#include <string>

#include <glm/glm.hpp>

#include "garage/GarageIcons.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

namespace tv::mission_hud {

inline constexpr float kPanelWidth = 470.0f;
inline constexpr float kPad = 22.0f;
inline constexpr float kInnerWidth = kPanelWidth - 2.0f * kPad;
// Under the pause button and clear of the bonus banner (190 px tall at the top centre), which on a 16:9
// screen reaches over the panel's right part; a drift mission shows both at once.
inline constexpr float kPanelTop = 214.0f;

// A hidden glass panel under the pause button, with the mission's colour on its accent line.
ui::Image& Panel(ui::RectTransform& hudSafe, const std::string& name, float height, ui::Color accent);
// The mission's name across the top, with the mission's icon before it.
ui::Label& Title(Transform& panel, const std::string& name, const std::string& text, ui::Color accent,
                 IconShape icon = IconShape::Flag);
// A label in the panel: `x` from the left inner edge, `y` down from the top.
ui::Label& Value(Transform& panel, const std::string& name, const std::string& text, glm::vec2 at,
                 glm::vec2 size, float fontSize, bool bold, ui::TextAlign align = ui::TextAlign::Left);

// The names of a progress row's labels; without a percent name the row has no percent.
struct RowNames {
    std::string value, slash, required, percent;
};
struct Row {
    ui::Label* value = nullptr;
    ui::Label* required = nullptr;
    ui::Label* percent = nullptr;  // null without a percent name
};
// "points / required" with the percent at the right edge: the running figure large and right-aligned in
// the first `valueWidth`, then the slash and the requirement dimmed; `y` is the large figure's top.
Row ProgressRow(Transform& panel, const RowNames& names, float y, float valueWidth, float requiredWidth);

struct Bar {
    ui::Slider* slider = nullptr;
    ui::Image* fill = nullptr;
};
// A read-only bar from 0 to 1 across the panel; its fill object is named fillName.
Bar ProgressBar(Transform& panel, const std::string& sliderName, const std::string& fillName, float y);
// The remaining time, large, centred.
ui::Label& TimerLabel(Transform& panel, const std::string& name, float y);
// The flag and "passed / total" at the panel's foot.
ui::Label& CheckpointCounter(Transform& panel, const std::string& name, float y);
// "<#21F600>2</color> / 5": passed in green, then the total.
std::string CheckpointText(int passed, int total);

}  // namespace tv::mission_hud
