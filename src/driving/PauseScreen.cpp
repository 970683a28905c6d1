// The pause screen: balances, the car's distances, the five assist switches and the way out.
#include "driving/DriveScreens.h"

#include "garage/GarageIcons.h"
#include "platform/localization/Localization.h"
#include "platform/ui/ScreenStack.h"
#include "platform/ui/Ui.h"

namespace tv {
namespace {

// Captions come from the string table and are shown upper case in the player's language.
std::string Caption(const char* key) {
    // Two steps through the localization service: look the key up, then raise its case by that
    // service's rules, since casing differs between languages (Turkish turns "i" into "İ").
    return Loc().ToUpper(Loc().Get(key));
}

namespace st = ui::style;

// Common base of the labels on this screen. Defaults give the main text colour, centred; captions
// pass the secondary colour and Left. The returned reference lets the caller place the label.
ui::Label& Text(Transform& parent, const std::string& name, const std::string& text, float size, bool bold,
                glm::vec2 box, ui::Color color = st::kText, ui::TextAlign align = ui::TextAlign::Center) {
    ui::Label& l = ui::CreateLabel(parent, name, text, size, bold, box);
    l.color = color;
    l.alignment = align;
    // Takes the label out of pointer hit tests, so that a caption or state text lying on a switch
    // row does not cover the row's button.
    l.raycastTarget = false;
    return l;
}

// F is a pointer to a PauseMenu member function, so one helper serves both the switches and the
// bottom row. The button comes back for further styling.
template <class F>
ui::Button& Action(Transform& parent, const std::string& name, const std::string& text, glm::vec2 size,
                   glm::vec2 at, PauseMenu& menu, F call) {
    ui::Button& b = ui::CreateButton(parent, name, text, size);
    ui::RectOf(b).SetPosition(at);
    // The listener keeps a Ref and looks the menu up at each click: if the menu has been
    // destroyed, the click does nothing instead of calling through a dangling reference.
    Ref<PauseMenu> ref(menu);
    b.onClick.AddListener([ref, call] {
        if (PauseMenu* m = ref.get()) (m->*call)();
    });
    return b;
}

// A switch row: the caption on the left, the state on the right; the whole row is the button.
ui::Label& SwitchRow(Transform& parent, const char* operation, const std::string& caption,
                     const char* stateName, float y, PauseMenu& menu, void (PauseMenu::*call)()) {
    // Rows are 92 high and the caller sets them 108 apart, which leaves a gap of 16. The button
    // gets no text of its own, because the row carries two labels instead.
    ui::Button& row = Action(parent, operation, "", {560.0f, 92.0f}, {0.0f, y}, menu, call);
    // Switches off the button's built-in label, which would otherwise lie unused under the row's
    // own two.
    if (Transform* t = row.transform().Find("Text")) t->gameObject().SetActive(false);
    ui::Label& c = Text(row.transform(), "caption", caption, st::kFontBody, true, {300.0f, 80.0f},
                        st::kTextSecondary, ui::TextAlign::Left);
    // Measured from the row's centre, the caption (300 wide at -110) covers -260 to 40 and the
    // state (220 wide at 150) covers 40 to 260. They meet without overlapping and leave 20 at each
    // end of the 560 row; widening one means narrowing the other.
    ui::RectOf(c).SetPosition({-110.0f, 0.0f});
    ui::Label& state = Text(row.transform(), stateName, "", st::kFontBody, true, {220.0f, 80.0f}, st::kText,
                            ui::TextAlign::Right);
    ui::RectOf(state).SetPosition({150.0f, 0.0f});
    return state;
}

// Builds a caption with its value below, both placed around y: for y = 150 the caption sits at 184
// and the value at 140. Only the value label is returned, as the caption does not change
// afterwards.
ui::Label& Stat(Transform& parent, const char* name, const std::string& caption, float y) {
    ui::Label& c = Text(parent, std::string(name) + "Caption", caption, st::kFontSmall, false,
                        {420.0f, 40.0f}, st::kTextSecondary, ui::TextAlign::Left);
    ui::RectOf(c).SetPosition({0.0f, y + 34.0f});
    ui::Label& v =
        Text(parent, name, "0 m", st::kFontTitle, true, {420.0f, 60.0f}, st::kText, ui::TextAlign::Left);
    ui::RectOf(v).SetPosition({0.0f, y - 10.0f});
    return v;
}

}  // namespace

// Builds the whole tree under safe, ties the buttons to menu and stores in refs the objects that
// are changed after building. Balance and switch labels start empty, so their texts have to be
// written through refs before the screen is shown.
void BuildPauseScreen(ui::RectTransform& safe, PauseMenu& menu, PauseMenu::Refs& refs) {
    ui::Image& screen = ui::CreateImage(safe.transform(), "pausedScreen", {0.0f, 0.0f, 0.0f, 0.55f});
    ui::RectOf(screen).SetAnchorPreset(ui::AnchorPreset::StretchAll);
    // Negative margins push each edge outward by kSafeArea, so the dimming also covers the border
    // outside the safe area.
    ui::RectOf(screen).Stretch(-st::kSafeArea, -st::kSafeArea, -st::kSafeArea, -st::kSafeArea);
    refs.pausedScreen = Ref<GameObject>(screen.gameObject());
    // The stack goes on the menu's own object and not on the screen, because the screen is
    // switched off at the end of this function.
    ui::ScreenStack& stack = menu.gameObject().AddComponent<ui::ScreenStack>();
    stack.escapeGoesBack = false;  // the drive controls own Esc: it opens the menu and closes it
    refs.screenStack = Ref<ui::ScreenStack>(stack);

    ui::Image& panel = ui::CreatePanel(screen.transform(), "pausePanel", {1280.0f, 860.0f});
    Transform& p = panel.transform();

    ui::Label& title = Text(p, "title", Caption("pausePaused"), st::kFontLarge, true, {600.0f, 90.0f},
                            st::kText, ui::TextAlign::Left);
    ui::RectOf(title).SetPosition({-290.0f, 360.0f});

    // Balances, top right: cash with "$ ", diamonds with a gem, each sign just before its number.
    ui::Label& dollar = Text(p, "cashIcon", "$", st::kFontTitle, true, {40.0f, 70.0f}, st::kCash);
    ui::RectOf(dollar).SetPosition({120.0f, 360.0f});
    ui::Label& cash =
        Text(p, "cashTxt", "", st::kFontTitle, true, {230.0f, 70.0f}, st::kCash, ui::TextAlign::Left);
    ui::RectOf(cash).SetPosition({260.0f, 360.0f});
    ui::RectTransform& gemRect = ui::CreateRect(p, "diamondIcon", {46.0f, 46.0f});
    GarageIcon& gem = gemRect.gameObject().AddComponent<GarageIcon>();
    gem.shape = IconShape::Gem;
    gem.color = st::kDiamond;
    gemRect.SetPosition({422.0f, 360.0f});
    ui::Label& gems =
        Text(p, "diamondTxt", "", st::kFontTitle, true, {140.0f, 70.0f}, st::kDiamond, ui::TextAlign::Left);
    ui::RectOf(gems).SetPosition({532.0f, 360.0f});
    refs.cashTxt = Ref<ui::Label>(cash);
    refs.diamondTxt = Ref<ui::Label>(gems);

    // The car's distances, left column.
    ui::RectTransform& stats = ui::CreateRect(p, "distances", {420.0f, 460.0f});
    stats.SetPosition({-360.0f, 40.0f});
    refs.driveDistanceTxt =
        Ref<ui::Label>(Stat(stats.transform(), "driveDistanceTxt", Caption("pauseDriven"), 150.0f));
    refs.driftDistanceTxt =
        Ref<ui::Label>(Stat(stats.transform(), "driftDistanceTxt", Caption("pauseDrifted"), 0.0f));
    refs.jumpDistanceTxt =
        Ref<ui::Label>(Stat(stats.transform(), "jumpDistanceTxt", Caption("pauseAirborne"), -150.0f));

    // The assist switches, right column.
    ui::RectTransform& switches = ui::CreateRect(p, "assists", {560.0f, 540.0f});
    switches.SetPosition({290.0f, 40.0f});
    Transform& s = switches.transform();
    // Five rows centred on 0, from 216 down to -216 in steps of 108. With half a row added the
    // block reaches 262 each way, just inside the 540 high parent, so a sixth row needs a new
    // layout.
    refs.driveModeTXT = Ref<ui::Label>(SwitchRow(s, "SetDriveMode", Caption("pauseDriveMode"), "driveModeTXT",
                                                 216.0f, menu, &PauseMenu::SetDriveMode));
    refs.gasTypeTxt = Ref<ui::Label>(SwitchRow(s, "SetGasType", Caption("pausePedals"), "gasTypeTxt", 108.0f,
                                               menu, &PauseMenu::SetGasType));
    refs.absOnOff = Ref<ui::Label>(SwitchRow(s, "setABS", "ABS", "absOnOff", 0.0f, menu, &PauseMenu::setABS));
    refs.tcsOnOff =
        Ref<ui::Label>(SwitchRow(s, "setTCS", "TCS", "tcsOnOff", -108.0f, menu, &PauseMenu::setTCS));
    refs.espOnOff =
        Ref<ui::Label>(SwitchRow(s, "setESP", "ESP", "espOnOff", -216.0f, menu, &PauseMenu::setESP));

    // The way out, bottom row.
    glm::vec2 size{340.0f, 110.0f};
    ui::Button& garage = Action(p, "pauseGarage", Caption("pauseGarage"), size, {-400.0f, -340.0f}, menu,
                                &PauseMenu::OpenGarage);
    (void)garage;
    // The amount on the button is read from kRewardedCashAmount, so the offer shown follows that
    // constant.
    ui::Button& advert =
        Action(p, "PauseMenuRewardedReklamGoster", "+ $ " + Loc().FormatN0(PauseMenu::kRewardedCashAmount),
               size, {0.0f, -340.0f}, menu, &PauseMenu::PauseMenuRewardedReklamGoster);
    if (auto* face = advert.GetComponent<ui::Image>()) face->outlineColor = st::kCash;
    ui::Button& resume = Action(p, "GamePausedClose", Caption("pauseResume"), size, {400.0f, -340.0f}, menu,
                                &PauseMenu::GamePausedClose);
    if (auto* face = resume.GetComponent<ui::Image>()) {
        face->color = {0.0f, 0.45f, 0.5f, 0.95f};
        face->outlineColor = st::kAccent;
    }
    // Sits above the garage button: its lower edge is at -275, the garage button's upper edge at
    // -285.
    ui::Button& leave = ui::CreateButton(p, "gameLeaveButton", Caption("pauseLeaveMission"), {340.0f, 90.0f});
    ui::RectOf(leave).SetPosition({-400.0f, -230.0f});
    leave.gameObject().SetActive(false);
    refs.gameLeaveButton = Ref<GameObject>(leave.gameObject());

    // Hides the tree by its root. The leave button was switched off by itself, so it stays hidden
    // when the root is shown again.
    screen.gameObject().SetActive(false);
}

}  // namespace tv
