/*
 * Assembles the HUD's buttons, icons and circles from the generic UI widgets.
 */
#include "platform/vehicleview/HudWidgets.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/UiStyle.h"
#include "platform/ui/Widgets.h"

namespace tv::hud {

DriveIcon& AddIcon(Transform& parent, DriveIconKind icon, float insetFraction) {
    GameObject& g = GameObject::Create("icon", &parent);
    ui::RectTransform& rt = ui::EnsureRect(g);
    rt.SetAnchorPreset(ui::AnchorPreset::StretchAll);
    // Insets are fractions of the parent's size: set as anchors so they follow any size.
    rt.SetAnchors({insetFraction, insetFraction}, {1.0f - insetFraction, 1.0f - insetFraction});
    // Adds nothing beyond the anchors: an inset of 0.24 puts them at 0.24 and 0.76, so the icon
    // covers the middle 52% of its parent.
    rt.SetSize({0.0f, 0.0f});
    DriveIcon& i = g.AddComponent<DriveIcon>();
    i.kind = icon;
    i.color = ui::style::kText;
    return i;
}

ui::Button& IconButton(Transform& parent, const std::string& name, DriveIconKind icon, glm::vec2 size,
                       ui::AnchorPreset anchor, glm::vec2 position) {
    ui::Image& img = ui::CreateImage(parent, name, ui::style::kButton, size);
    ui::style::ApplyButtonStyle(img);
    // Must follow ApplyButtonStyle, so that the style has no chance to replace this alpha.
    img.color.a = 0.8f;  // the world shows through a little while driving
    ui::RectOf(img).SetAnchorPreset(anchor).SetPosition(position);
    ui::Button& b = img.gameObject().AddComponent<ui::Button>();
    AddIcon(img.transform(), icon);
    return b;
}

ui::Image& Circle(Transform& parent, const std::string& name, ui::Color color, float diameter) {
    ui::Image& img = ui::CreateImage(parent, name, color, {diameter, diameter});
    // Computed once from the diameter given; resizing the image later needs a new radius to stay
    // round.
    img.cornerRadius = diameter * 0.5f;
    return img;
}

void MakeHoldButton(ui::Button& button) {
    // Only the feedback changes here. No listener is added, so the caller has to follow the held
    // state itself.
    button.playClickSound = false;
    button.punchOnPress = false;
    button.pressedColor = {0.6f, 0.6f, 0.6f, 1.0f};
}

}  // namespace tv::hud
