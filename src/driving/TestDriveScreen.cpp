/*
 * Builds the test drive's two pieces of UI on one canvas and connects them to the controller.
 * BuildTestDriveScreen adds the time readout first, then the finish screen's root with the dim and
 * the panel. Along the way it stores references to the labels, the icon and both hideable objects
 * in the controller and binds the two buttons to the controller's methods. Both pieces are left
 * inactive, so nothing shows until one of those references is used to switch them on.
 */
#include "driving/TestDriveScreen.h"

#include "garage/GarageUiKit.h"
#include "platform/ui/Ui.h"

namespace tv {
namespace {

namespace st = ui::style;
namespace kit = garage_ui;

constexpr glm::vec2 kPanelSize{1040.0f, 700.0f};
constexpr float kDim = 0.6f;

// Captions give up raycasts so that their boxes never take a tap from whatever lies under them.
// The label is returned because some callers still set its alignment or keep a reference to it.
ui::Label& Caption(Transform& parent, const std::string& name, const kit::Text& text, float size, bool bold,
                   glm::vec2 box, glm::vec2 at, ui::Color color) {
    ui::Label& l = kit::Label(parent, name, text, size, bold, box);
    l.color = color;
    l.raycastTarget = false;
    ui::RectOf(l).SetPosition(at);
    return l;
}

// Captions on the finish screen read upper case, like the mission screens'.
void UpperCase(ui::Label& label, bool upper = true) {
    // Labels without a LocalizedText component are left as they are. The flag is set before
    // Refresh, so that the refresh works with the new casing.
    if (auto* text = label.GetComponent<LocalizedText>()) {
        text->upperCase = upper;
        text->Refresh();
    }
}

// Restyles the label in the button's child named "Text"; a button without that child or label is
// left unchanged. Best fit may shrink the text from the given size down to 20.
void Bold(ui::Button& button, float size) {
    if (Transform* t = button.transform().Find("Text")) {
        if (auto* l = t->gameObject().GetComponent<ui::Label>()) {
            l->fontSize = size;
            l->bold = true;
            l->bestFit = true;
            l->bestFitMinSize = 20.0f;
            l->bestFitMaxSize = size;
        }
    }
}

void BuildPanel(Transform& screen, TestDriveController& controller) {
    // Child 1: what the controller scales. Its content is pre-shrunk along Y so that it reads at the
    // open scale of 1.5 exactly as laid out.
    ui::RectTransform& panel = ui::CreateRect(screen, "testDrivePanel", kPanelSize);
    panel.transform().SetLocalScale({1.0f, 0.0f, 1.0f});
    ui::RectTransform& content = ui::CreateRect(panel.transform(), "content", kPanelSize);
    // 1 / 1.5 is about 0.667, and 0.667 times 1.5 is 1 again, so a button 120 high is 120 high
    // once the panel is open. Both factors come from kOpenScaleY, so changing it keeps them
    // matched.
    content.transform().SetLocalScale({1.0f, 1.0f / TestDriveController::kOpenScaleY, 1.0f});

    ui::Image& glass = kit::Panel(content.transform(), "glass", kPanelSize);
    glass.raycastTarget = false;
    Transform& p = glass.transform();

    ui::RectOf(kit::Icon(p, "flagIcon", IconShape::Flag, 64.0f, st::kAccent)).SetPosition({0.0f, 270.0f});
    UpperCase(Caption(p, "testDriveTitle", {"testDriveOver", "Test drive over"}, st::kFontLarge, true,
                      {940.0f, 90.0f}, {0.0f, 190.0f}, st::kText));

    ui::Label& name =
        Caption(p, "carNameTxt", {"", ""}, st::kFontTitle, true, {940.0f, 70.0f}, {0.0f, 95.0f}, st::kAccent);
    // The car's name reaches this label through the controller, which therefore needs the
    // reference.
    controller.carNameTxt = Ref<ui::Label>(name);

    // The row closes in on its icon. With positions as box centres, the caption spans -360 to -60
    // and is right-aligned, the icon spans -44 to 4, and the price spans 15 to 375 and is
    // left-aligned. The gaps stay even for short and long prices alike.
    ui::Label& caption = Caption(p, "priceCaption", {"testDrivePrice", "Price"}, st::kFontSmall, false,
                                 {300.0f, 44.0f}, {-210.0f, 20.0f}, st::kTextSecondary);
    caption.alignment = ui::TextAlign::Right;
    UpperCase(caption);
    // Banknote and cash colour are only the starting look; the controller holds the reference
    // because the icon depends on the car's currency.
    GarageIcon& icon = kit::Icon(p, "carPriceIcon", IconShape::Banknote, 48.0f, st::kCash);
    ui::RectOf(icon).SetPosition({-20.0f, 20.0f});
    controller.carPriceIcon = Ref<GarageIcon>(icon);
    ui::Label& price = Caption(p, "carPriceTxt", {"", ""}, st::kFontTitle, true, {360.0f, 64.0f},
                               {195.0f, 20.0f}, st::kCash);
    price.alignment = ui::TextAlign::Left;
    controller.carPriceTxt = Ref<ui::Label>(price);

    Caption(p, "testDriveText", {"testDriveText", "Like this car? Buy it in the garage."}, st::kFontBody,
            false, {940.0f, 56.0f}, {0.0f, -60.0f}, st::kTextSecondary);

    // The two buttons share a row: this one spans -140 to 480 and the garage button -470 to -170,
    // which leaves 30 between them. Widening either means moving the other.
    ui::Button& more = kit::IconButton(p, "ShowTestDriveAds", IconShape::Video,
                                       {"testDriveMore", "Watch a video for 150 s more"}, {620.0f, 120.0f});
    if (auto* face = more.GetComponent<ui::Image>()) {
        face->color = {0.0f, 0.45f, 0.5f, 0.95f};
        face->outlineColor = st::kAccent;
    }
    ui::RectOf(more).SetPosition({170.0f, -210.0f});
    // Must stay for the text handling below: best fit is what lets the unwrapped sentence shrink
    // to the button's width.
    Bold(more, st::kFontBody);
    // A sentence with a unit in it: "150 s" must neither read as "150 S" nor break before its unit, so it
    // stays on one line and shrinks instead.
    if (Transform* t = more.transform().Find("Text")) {
        if (auto* label = t->gameObject().GetComponent<ui::Label>()) {
            UpperCase(*label, false);
            label->wrap = false;
        }
    }
    kit::OnClick(more, controller, &TestDriveController::ShowTestDriveAds);

    ui::Button& garage =
        kit::IconButton(p, "GoToGarage", IconShape::BackArrow, {"pauseGarage", "Garage"}, {300.0f, 120.0f});
    ui::RectOf(garage).SetPosition({-320.0f, -210.0f});
    Bold(garage, st::kFontBody);
    kit::OnClick(garage, controller, &TestDriveController::GoToGarage);
}

void BuildTimeLeft(ui::Canvas& canvas, TestDriveController& controller) {
    ui::RectTransform& safe = ui::CreateSafeArea(canvas);
    safe.gameObject().SetName("TestDriveSafeArea");
    // Beside the pause button and clear of the bonus banner at the top centre.
    ui::Image& pill = kit::Panel(safe.transform(), "testDriveTimeLeft", {220.0f, st::kDrivingTouchTarget});
    pill.raycastTarget = false;
    // The left offset is one touch target plus a gap of 20, and the pill is one touch target high,
    // so it lines up with a pause button of that size in the corner.
    kit::Place(pill, ui::AnchorPreset::TopLeft, {st::kDrivingTouchTarget + 20.0f, 0.0f});
    Transform& t = pill.transform();
    ui::Label& caption = Caption(t, "caption", {"TestDrive", "Test drive"}, st::kFontSmall * 0.8f, true,
                                 {196.0f, 32.0f}, {0.0f, 30.0f}, st::kAccent);
    UpperCase(caption);
    // The starting text is one full period: 150 s is 2 × 60 + 30. It is a literal, so it does not
    // follow kPeriodSeconds if that changes.
    ui::Label& time = ui::CreateLabel(t, "timeLeftTxt", "2:30", st::kFontTitle, true, {196.0f, 60.0f});
    time.raycastTarget = false;
    ui::RectOf(time).SetPosition({0.0f, -14.0f});
    pill.gameObject().SetActive(false);
    controller.timeLeftPanel = Ref<GameObject>(pill.gameObject());
    controller.timeLeftTxt = Ref<ui::Label>(time);
}

}  // namespace

void BuildTestDriveScreen(ui::Canvas& canvas, TestDriveController& controller) {
    BuildTimeLeft(canvas, controller);

    ui::RectTransform& root = ui::CreateRect(canvas.transform(), "testDriveScreen");
    root.SetAnchorPreset(ui::AnchorPreset::StretchAll);
    root.Stretch();
    // Child 0: a raycast target, so nothing under the finish screen takes a tap.
    kit::Dim(root.transform(), "dim", kDim);
    // Has to come after the dim: the controller finds the panel as child 1 of this root, so
    // another child added in front would make it animate the wrong object.
    BuildPanel(root.transform(), controller);
    root.gameObject().SetActive(false);
    controller.testDriveScreen = Ref<GameObject>(root.gameObject());
}

}  // namespace tv
