// The default touch layout on the 1920×1080 reference canvas, inside the safe area: gas at the bottom-
// right corner under the right thumb with the brake beside it, handbrake above the brake and nitro
// above the gas; steering bottom left. Every control is at least 110×110 units. On a wide phone
// (2400×1080) the canvas widens and the corners keep their controls; on a 1280×720 window everything
// scales down with the canvas.
#include "platform/engine/GameObject.h"
#include "platform/ui/UiStyle.h"
#include "platform/ui/Widgets.h"
#include "platform/vehicleview/HudWidgets.h"
#include "platform/vehicleview/TouchDriveButtons.h"

namespace tv {
namespace {

constexpr glm::vec2 kGas{180.0f, 270.0f};
constexpr glm::vec2 kBrake{180.0f, 200.0f};
constexpr glm::vec2 kSmall{180.0f, 130.0f};
constexpr glm::vec2 kArrow{200.0f, 200.0f};
constexpr float kWheel = 360.0f;
constexpr float kGap = 20.0f;

ui::Color Tinted(ui::Color c, float alpha) {
    c.a = alpha;
    return c;
}

ui::Button& Pedal(Transform& parent, const std::string& name, DriveIconKind icon, glm::vec2 size,
                  glm::vec2 pos, ui::Color iconColor) {
    ui::Button& b = hud::IconButton(parent, name, icon, size, ui::AnchorPreset::BottomRight, pos);
    hud::MakeHoldButton(b);
    if (DriveIcon* i = b.gameObject().GetComponentInChildren<DriveIcon>()) i->color = iconColor;
    return b;
}

GradualPedal& Gradual(Transform& parent, const std::string& name, DriveIconKind icon, glm::vec2 size,
                      glm::vec2 pos, ui::Color iconColor) {
    ui::Image& img = ui::CreateImage(parent, name, ui::style::kButton, size);
    ui::style::ApplyButtonStyle(img);
    img.color.a = 0.8f;
    ui::RectOf(img).SetAnchorPreset(ui::AnchorPreset::BottomRight).SetPosition(pos);
    // The level grows up the pedal as it is pressed in.
    ui::Image& level = ui::CreateImage(img.transform(), "level", Tinted(iconColor, 0.35f), size);
    ui::RectOf(level).SetAnchorPreset(ui::AnchorPreset::StretchAll);
    level.cornerRadius = ui::style::kButtonRadius;
    level.filled = true;
    level.fillMethod = ui::FillMethod::Vertical;
    level.fillAmount = 0.0f;
    level.raycastTarget = false;
    GradualPedal& p = img.gameObject().AddComponent<GradualPedal>();
    p.pressedColor = {0.7f, 0.7f, 0.7f, 1.0f};
    p.levelBar = &level;
    hud::AddIcon(img.transform(), icon).color = iconColor;
    return p;
}

}  // namespace

TouchDriveButtons& BuildTouchDriveButtons(Transform& parent) {
    ui::RectTransform& root = ui::CreateRect(parent, "TouchDriveButtons");
    root.SetAnchorPreset(ui::AnchorPreset::StretchAll);
    ui::RectTransform& all = ui::CreateRect(root.transform(), "buttons");
    all.SetAnchorPreset(ui::AnchorPreset::StretchAll);
    Transform& t = all.transform();

    const ui::Color gasColor = ui::style::kCash;
    const ui::Color brakeColor = ui::style::kWarning;
    const glm::vec2 brakePos{-(kGas.x + kGap), 0.0f};

    ui::Button& gas = Pedal(t, "gasButton", DriveIconKind::Gas, kGas, {0.0f, 0.0f}, gasColor);
    GradualPedal& gradualGas =
        Gradual(t, "gradualGasButton", DriveIconKind::Gas, kGas, {0.0f, 0.0f}, gasColor);
    ui::Button& brake = Pedal(t, "brakeButton", DriveIconKind::Brake, kBrake, brakePos, brakeColor);
    GradualPedal& gradualBrake =
        Gradual(t, "gradualBrakeButton", DriveIconKind::Brake, kBrake, brakePos, brakeColor);
    // Both of each pair start hidden: enabling the buttons shows the one the gas type asks for.
    for (GameObject* g :
         {&gas.gameObject(), &gradualGas.gameObject(), &brake.gameObject(), &gradualBrake.gameObject()})
        g->SetActive(false);

    ui::Button& handbrake = Pedal(t, "handbrakeButton", DriveIconKind::Handbrake, kSmall,
                                  {brakePos.x, kBrake.y + kGap}, ui::style::kText);
    ui::Button& nitro = Pedal(t, "nitroButton", DriveIconKind::Nitro, kSmall, {0.0f, kGas.y + kGap},
                              ui::Color{0.35f, 0.7f, 1.0f, 1.0f});

    ui::RectTransform& steer = ui::CreateRect(t, "steerButtons", {kArrow.x * 2.0f + kGap, kArrow.y});
    steer.SetAnchorPreset(ui::AnchorPreset::BottomLeft);
    ui::Button& left = hud::IconButton(steer.transform(), "leftButton", DriveIconKind::ArrowLeft, kArrow,
                                       ui::AnchorPreset::BottomLeft, {0.0f, 0.0f});
    ui::Button& right = hud::IconButton(steer.transform(), "rightButton", DriveIconKind::ArrowRight, kArrow,
                                        ui::AnchorPreset::BottomRight, {0.0f, 0.0f});
    hud::MakeHoldButton(left);
    hud::MakeHoldButton(right);

    // The wheel takes touches on its whole disc; only its picture turns.
    ui::Image& wheelArea = hud::Circle(t, "steeringWheel", {0.0f, 0.0f, 0.0f, 0.18f}, kWheel);
    ui::RectOf(wheelArea).SetAnchorPreset(ui::AnchorPreset::BottomLeft);
    ui::RectTransform& wheelPicture = ui::CreateRect(wheelArea.transform(), "wheel", {kWheel, kWheel});
    wheelPicture.SetAnchorPreset(ui::AnchorPreset::StretchAll);
    hud::AddIcon(wheelPicture.transform(), DriveIconKind::SteeringWheel, 0.04f).color =
        Tinted(ui::style::kText, 0.9f);
    SteeringWheelControl& wheel = wheelArea.gameObject().AddComponent<SteeringWheelControl>();
    wheel.wheelGraphic = &wheelPicture;
    wheelArea.gameObject().SetActive(false);

    ui::Label& tilt = ui::CreateLabel(t, "tiltHint", "TILT TO STEER", ui::style::kFontSmall, true, {420, 60});
    ui::RectOf(tilt).SetAnchorPreset(ui::AnchorPreset::BottomLeft).SetPosition({0.0f, 20.0f});
    tilt.color = ui::style::kTextSecondary;
    tilt.alignment = ui::TextAlign::Left;
    tilt.gameObject().SetActive(false);

    TouchDriveButtons& c = root.gameObject().AddComponent<TouchDriveButtons>();
    c.buttons = &all.gameObject();
    c.gasButton = &gas;
    c.gradualGasButton = &gradualGas;
    c.brakeButton = &brake;
    c.gradualBrakeButton = &gradualBrake;
    c.leftButton = &left;
    c.rightButton = &right;
    c.handbrakeButton = &handbrake;
    c.nitroButton = &nitro;
    c.steerButtons = &steer.gameObject();
    c.steeringWheel = &wheel;
    c.tiltHint = &tilt.gameObject();
    return c;
}

}  // namespace tv
