/*
 * Builds the parts of a mission panel as UI objects and hands them back for the mission to update.
 * Panel comes first, since the other builders take its transform as their parent. The title, the
 * counter and the row's figures all go through Value, which makes a label and pins it with
 * PlaceTopLeft. Callers give offsets from the inner left edge and down from the top, and the code
 * turns them into anchored positions. Nothing is remembered here between calls.
 */
#include "driving/MissionHud.h"

#include "garage/GarageIcons.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Ui.h"

namespace tv::mission_hud {
namespace {

namespace st = ui::style;

constexpr float kTitleHeight = 56.0f;
constexpr float kIconSize = 40.0f;

ui::RectTransform& PlaceTopLeft(Component& c, glm::vec2 at) {
    ui::RectTransform& r = ui::RectOf(c);
    r.SetAnchorPreset(ui::AnchorPreset::TopLeft);
    // The padding is added across only, and y is negated because positions grow upwards from the
    // anchor: {54, 14} becomes {76, -14}.
    r.SetPosition({kPad + at.x, -at.y});
    return r;
}

void Icon(Transform& parent, const std::string& name, IconShape shape, ui::Color color, glm::vec2 at) {
    ui::RectTransform& rt = ui::CreateRect(parent, name, {kIconSize, kIconSize});
    GarageIcon& icon = rt.gameObject().AddComponent<GarageIcon>();
    icon.shape = shape;
    icon.color = color;
    rt.SetAnchorPreset(ui::AnchorPreset::TopLeft);
    rt.SetPosition({kPad + at.x, -at.y});
}

}  // namespace

ui::Image& Panel(ui::RectTransform& hudSafe, const std::string& name, float height, ui::Color accent) {
    ui::Image& panel = ui::CreatePanel(hudSafe.transform(), name, {kPanelWidth, height});
    // The panel only displays, so it must not catch pointer hits.
    panel.raycastTarget = false;
    panel.accentLineColor = accent;
    ui::RectTransform& r = ui::RectOf(panel);
    r.SetAnchorPreset(ui::AnchorPreset::TopLeft);
    r.SetPosition({0.0f, -kPanelTop});
    panel.gameObject().SetActive(false);
    return panel;
}

ui::Label& Title(Transform& panel, const std::string& name, const std::string& text, ui::Color accent,
                 IconShape icon) {
    float y = 14.0f;
    // Centres the 40 unit icon in the 56 unit title line: 14 + (56 - 40) / 2 puts its top at 22.
    Icon(panel, name + "Icon", icon, accent, {0.0f, y + (kTitleHeight - kIconSize) * 0.5f});
    // The text starts at 54, past the icon and a gap, which leaves it 372 of the 426 inner width.
    float x = kIconSize + 14.0f;
    return Value(panel, name, text, {x, y}, {kInnerWidth - x, kTitleHeight}, st::kFontBody, true);
}

ui::Label& Value(Transform& panel, const std::string& name, const std::string& text, glm::vec2 at,
                 glm::vec2 size, float fontSize, bool bold, ui::TextAlign align) {
    ui::Label& l = ui::CreateLabel(panel, name, text, fontSize, bold, size);
    l.alignment = align;
    l.raycastTarget = false;
    // Text stays on one line, so the caller must give a width that holds the longest figure.
    l.wrap = false;
    PlaceTopLeft(l, at);
    return l;
}

Row ProgressRow(Transform& panel, const RowNames& names, float y, float valueWidth, float requiredWidth) {
    constexpr float kGap = 6.0f, kSlashWidth = 24.0f, kPercentX = 326.0f;
    constexpr float kSmallHeight = 48.0f,
                    kSmallDrop = 8.0f;  // the small labels' baseline meets the large one's
    Row row;
    row.value = &Value(panel, names.value, "0", {0.0f, y}, {valueWidth, 60.0f}, st::kFontTitle, true,
                       ui::TextAlign::Right);
    // Each part starts where the one before it ends: a valueWidth of 150 puts the slash at 156 and
    // the requirement at 180. With a percent, valueWidth and requiredWidth together must stay
    // within 296, or the requirement runs into the percent at 326.
    float slashX = valueWidth + kGap, small = y + kSmallDrop;
    ui::Label& slash =
        Value(panel, names.slash, "/", {slashX, small}, {kSlashWidth, kSmallHeight}, st::kFontBody, false);
    slash.color = st::kTextSecondary;
    row.required = &Value(panel, names.required, "0", {slashX + kSlashWidth, small},
                          {requiredWidth, kSmallHeight}, st::kFontBody, false);
    row.required->color = st::kTextSecondary;
    // Without a name, row.percent stays null, so users of such a row must check it.
    if (!names.percent.empty()) {
        row.percent =
            &Value(panel, names.percent, "%0", {kPercentX, small}, {kInnerWidth - kPercentX, kSmallHeight},
                   st::kFontBody, true, ui::TextAlign::Right);
    }
    return row;
}

Bar ProgressBar(Transform& panel, const std::string& sliderName, const std::string& fillName, float y) {
    ui::Slider& s = ui::CreateSlider(panel, sliderName, {kInnerWidth, 40.0f});
    s.SetInteractable(false);
    // Sets the empty start value without running change listeners.
    s.SetValueWithoutNotify(0.0f);
    PlaceTopLeft(s, {0.0f, y});
    if (ui::Image* root = s.gameObject().GetComponent<ui::Image>()) root->raycastTarget = false;
    // A progress bar, not a control: no handle to grab.
    if (Transform* handle = s.transform().Find("Handle Slide Area")) handle->gameObject().SetActive(false);
    Bar bar;
    bar.slider = &s;
    // If the slider has no such child, bar.fill stays null and nothing is renamed.
    if (Transform* fill = s.transform().Find("Fill Area/Fill")) {
        fill->gameObject().SetName(fillName);
        bar.fill = fill->gameObject().GetComponent<ui::Image>();
    }
    return bar;
}

ui::Label& TimerLabel(Transform& panel, const std::string& name, float y) {
    return Value(panel, name, "00:00:00", {0.0f, y}, {kInnerWidth, 80.0f}, st::kFontLarge, true,
                 ui::TextAlign::Center);
}

ui::Label& CheckpointCounter(Transform& panel, const std::string& name, float y) {
    // The 4 units centre the 40 unit flag on the 48 unit text line.
    Icon(panel, name + "Icon", IconShape::Flag, st::kTextSecondary, {0.0f, y + 4.0f});
    float x = kIconSize + 14.0f;
    return Value(panel, name, CheckpointText(0, 0), {x, y}, {kInnerWidth - x, 48.0f}, st::kFontBody, true);
}

std::string CheckpointText(int passed, int total) {
    // Only the passed count sits inside the colour tag, so the label showing this must render
    // markup.
    return "<#21F600>" + std::to_string(passed) + "</color> / " + std::to_string(total);
}

}  // namespace tv::mission_hud
