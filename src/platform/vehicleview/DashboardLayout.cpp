// The default dashboard layout on the 1920×1080 reference canvas: the dial in the bottom-right corner
// (moved left of the pedals while touch controls show), nitro gauge and manual gear buttons beside it,
// camera and reset buttons in the top-right corner (the top left is left to the pause button, the top
// centre to banners).
#include "platform/engine/GameObject.h"
#include "platform/ui/UiStyle.h"
#include "platform/ui/Widgets.h"
#include "platform/vehicleview/DashboardDisplay.h"
#include "platform/vehicleview/HudWidgets.h"

namespace tv {
namespace {

constexpr float kDial = 340.0f;
constexpr float kGap = 20.0f;
constexpr glm::vec2 kNosSize{64.0f, 300.0f};
constexpr glm::vec2 kGearButton{120.0f, 120.0f};
constexpr glm::vec2 kCornerButton{110.0f, 110.0f};

ui::RectTransform& Stretched(Transform& parent, const std::string& name) {
    ui::RectTransform& rt = ui::CreateRect(parent, name);
    rt.SetAnchorPreset(ui::AnchorPreset::StretchAll);
    return rt;
}

}  // namespace

DashboardDisplay& BuildDashboard(Transform& parent) {
    ui::RectTransform& root = Stretched(parent, "Dashboard");
    ui::RectTransform& full = Stretched(root.transform(), "fullPanel");
    ui::RectTransform& custom = Stretched(root.transform(), "customizationPanel");
    custom.gameObject().SetActive(false);

    ui::RectTransform& cluster = ui::CreateRect(full.transform(), "gaugeCluster",
                                                {kDial + kGap + kNosSize.x + kGap + kGearButton.x, kDial});
    cluster.SetAnchorPreset(ui::AnchorPreset::BottomRight);

    // ---- the dial: glass disc, RPM arc over three quarters, speed, unit and gear in the middle
    ui::Image& dial = hud::Circle(cluster.transform(), "dial", ui::style::kPanel, kDial);
    ui::RectOf(dial).SetAnchorPreset(ui::AnchorPreset::BottomRight);
    dial.outlineThickness = 2.0f;
    dial.outlineColor = {0.0f, 1.0f, 1.0f, 0.25f};

    auto arc = [&](const std::string& name, ui::Color color, float fill) -> ui::Image& {
        ui::Image& a = hud::Circle(dial.transform(), name, color, kDial - 30.0f);
        a.filled = true;
        a.fillMethod = ui::FillMethod::Radial360;
        a.fillAmount = fill;
        a.raycastTarget = false;
        // The fill starts at the top and runs clockwise: turned 135° it starts bottom left.
        a.transform().SetLocalEulerAngles({0.0f, 0.0f, 135.0f});
        return a;
    };
    arc("rpmTrack", {1.0f, 1.0f, 1.0f, 0.12f}, 0.75f);
    ui::Image& rpm = arc("rpmGauge", ui::style::kAccent, 0.0f);
    ui::Image& redline = arc("rpmRedline", {1.0f, 0.25f, 0.3f, 0.55f}, 0.75f * 0.14f);
    // The last seventh of the arc, ending where the gauge ends.
    redline.transform().SetLocalEulerAngles({0.0f, 0.0f, 135.0f - 360.0f * 0.75f * 0.86f});
    ui::Image& core = hud::Circle(dial.transform(), "dialCore", {0.02f, 0.03f, 0.06f, 0.96f}, kDial - 70.0f);
    core.raycastTarget = false;

    ui::Label& speed =
        ui::CreateLabel(dial.transform(), "speedText", "0", ui::style::kFontHuge, true, {260, 110});
    ui::RectOf(speed).SetPosition({0.0f, 22.0f});
    ui::Label& unit =
        ui::CreateLabel(dial.transform(), "unitText", "KM/H", ui::style::kFontSmall, false, {200, 40});
    ui::RectOf(unit).SetPosition({0.0f, -42.0f});
    unit.color = ui::style::kTextSecondary;
    ui::Image& gearBox = ui::CreateImage(dial.transform(), "gearBox", {1.0f, 1.0f, 1.0f, 0.08f}, {84, 64});
    gearBox.cornerRadius = 14.0f;
    gearBox.raycastTarget = false;
    ui::RectOf(gearBox).SetPosition({0.0f, -104.0f});
    ui::Label& gear =
        ui::CreateLabel(gearBox.transform(), "gearText", "N", ui::style::kFontTitle, true, {84, 64});
    gear.color = ui::style::kAccent;

    // ---- nitro: a vertical bar with the flame on top
    ui::Image& nos = ui::CreateImage(cluster.transform(), "nosGauge", ui::style::kPanel, kNosSize);
    ui::style::ApplyPanelStyle(nos);
    nos.accentLineThickness = 0.0f;
    nos.cornerRadius = 16.0f;
    ui::RectOf(nos).SetAnchorPreset(ui::AnchorPreset::BottomRight).SetPosition({-(kDial + kGap), 20.0f});
    ui::Image& nosTrack = ui::CreateImage(nos.transform(), "nosTrack", {1, 1, 1, 0.1f}, {24, 200});
    nosTrack.cornerRadius = 8.0f;
    ui::RectOf(nosTrack).SetPosition({0.0f, -30.0f});
    ui::Image& nosBar = ui::CreateImage(nos.transform(), "nosBar", {0.35f, 0.7f, 1.0f, 1.0f}, {24, 200});
    nosBar.cornerRadius = 8.0f;
    nosBar.filled = true;
    nosBar.fillMethod = ui::FillMethod::Vertical;
    ui::RectOf(nosBar).SetPosition({0.0f, -30.0f});
    ui::RectTransform& flameBox = ui::CreateRect(nos.transform(), "nosIcon", {56, 56});
    flameBox.SetPosition({0.0f, 112.0f});
    hud::AddIcon(flameBox.transform(), DriveIconKind::Nitro, 0.1f).color = {0.35f, 0.7f, 1.0f, 1.0f};
    nos.gameObject().SetActive(false);

    // ---- manual gearbox buttons, stacked beside the nitro gauge
    const float gearX = -(kDial + kGap + kNosSize.x + kGap);
    ui::Button& gearUp =
        hud::IconButton(cluster.transform(), "gearUpButton", DriveIconKind::GearUp, kGearButton,
                        ui::AnchorPreset::BottomRight, {gearX, kGearButton.y + 40.0f});
    ui::Button& gearDown = hud::IconButton(cluster.transform(), "gearDownButton", DriveIconKind::GearDown,
                                           kGearButton, ui::AnchorPreset::BottomRight, {gearX, 20.0f});

    // ---- corner buttons
    ui::Button& camera = hud::IconButton(full.transform(), "cameraButton", DriveIconKind::Camera,
                                         kCornerButton, ui::AnchorPreset::TopRight, {0.0f, 0.0f});
    ui::Button& reset = hud::IconButton(full.transform(), "resetButton", DriveIconKind::Reset, kCornerButton,
                                        ui::AnchorPreset::TopRight, {-(kCornerButton.x + kGap), 0.0f});

    DashboardDisplay& d = root.gameObject().AddComponent<DashboardDisplay>();
    d.fullPanel = &full.gameObject();
    d.customizationPanel = &custom.gameObject();
    d.gaugeCluster = &cluster;
    d.speedText = &speed;
    d.unitText = &unit;
    d.gearText = &gear;
    d.rpmGauge = &rpm;
    d.nosGauge = &nos.gameObject();
    d.nosBar = &nosBar;
    d.resetButton = &reset;
    d.cameraButton = &camera;
    d.gearUpButton = &gearUp;
    d.gearDownButton = &gearDown;
    d.BindButtons();
    d.CheckController();
    return d;
}

}  // namespace tv
