/*
 * Creates the driving view's pop-ups, pause button and start cover as UI objects and stores Refs
 * to them in the drive manager or the pause menu's refs, through which they are filled in and
 * animated later. The pop-ups start inactive and with empty texts. Sibling order matters, since a
 * later object is drawn over earlier ones.
 */
#include "driving/DriveScreens.h"

#include "garage/GarageIcons.h"
#include "platform/localization/Localization.h"
#include "platform/ui/Ui.h"

namespace tv {
namespace {

namespace st = ui::style;

// Labels made here take no pointer hits, so one lying over a control does not swallow its touches.
ui::Label& Text(Transform& parent, const std::string& name, const std::string& text, float size, bool bold,
                glm::vec2 box, ui::Color color = st::kText, ui::TextAlign align = ui::TextAlign::Center) {
    ui::Label& l = ui::CreateLabel(parent, name, text, size, bold, box);
    l.color = color;
    l.alignment = align;
    l.raycastTarget = false;
    return l;
}

// The offset is measured from the anchor, so the preset is chosen first; with Top, a negative y
// moves the element down.
ui::RectTransform& Place(Component& c, ui::AnchorPreset preset, glm::vec2 position) {
    ui::RectTransform& r = ui::RectOf(c);
    r.SetAnchorPreset(preset);
    r.SetPosition(position);
    return r;
}

// A pop-up shell: a glass panel that is hidden and scaled to 0 until opened.
ui::Image& PopupPanel(Transform& parent, const std::string& name, glm::vec2 size, float y) {
    ui::Image& panel = ui::CreatePanel(parent, name, size);
    panel.raycastTarget = false;
    Place(panel, ui::AnchorPreset::Top, {0.0f, y});
    panel.gameObject().SetActive(false);
    return panel;
}

// The garage's gem, so that diamonds look the same on every screen.
void Gem(Transform& parent, const std::string& name, glm::vec2 position, float size) {
    ui::RectTransform& rt = ui::CreateRect(parent, name, {size, size});
    GarageIcon& gem = rt.gameObject().AddComponent<GarageIcon>();
    gem.shape = IconShape::Gem;
    gem.color = st::kDiamond;
    rt.SetPosition(position);
}

}  // namespace

void BuildCarGameScreens(ui::RectTransform& safe, CarGameManager& m) {
    // m.white and m.grayColor are read while building, so the manager must hold its colours before
    // this call. The stack leaves 16 units between slots: the banner ends at 190, the best record
    // runs from 206 to 336, the diamonds from 352 to 442, and the reward starts at 458.
    Transform& root = safe.transform();

    // Bonus banner, top centre: the cash-and-distance line over the rating pill.
    ui::Image& banner = PopupPanel(root, "skidCashScreen", {1120.0f, 190.0f}, 0.0f);
    m.skidCashScreen = Ref<GameObject>(banner.gameObject());
    ui::Label& line =
        Text(banner.transform(), "bonusCashGuiText", "", st::kFontTitle, true, {1080.0f, 90.0f});
    Place(line, ui::AnchorPreset::Top, {0.0f, -14.0f});
    m.bonusCashGuiText = Ref<ui::Label>(line);
    ui::Image& pill = ui::CreateImage(banner.transform(), "winBGImage", m.white, {640.0f, 70.0f});
    // Half the 70-unit height, which rounds the ends fully.
    pill.cornerRadius = 35.0f;
    pill.raycastTarget = false;
    // Switches off the image component, not the object, so the word label under it stays active.
    pill.SetEnabled(false);
    Place(pill, ui::AnchorPreset::Bottom, {0.0f, 16.0f});
    m.winBGImage = Ref<ui::Image>(pill);
    ui::Label& word = Text(pill.transform(), "winTxt", "", st::kFontBody, true, {620.0f, 64.0f});
    m.winTxt = Ref<ui::Label>(word);

    // Best record, right under the banner.
    ui::Image& best = PopupPanel(root, "bestDriftJumpScreen", {640.0f, 130.0f}, -206.0f);
    m.bestDriftJumpScreen = Ref<GameObject>(best.gameObject());
    ui::RectTransform& bestInner = ui::CreateRect(best.transform(), "bestLabel", {640.0f, 130.0f});
    // The zero scale sits on an inner rect and not on the panel, so the texts can grow in while
    // the glass keeps its size. Until something scales it up, the active panel shows no text.
    bestInner.transform().SetLocalScale(glm::vec3(0.0f));
    m.bestLabel = Ref<GameObject>(bestInner.gameObject());
    ui::Label& bestTitle =
        Text(bestInner.transform(), "bestDrfJumpTxt", "", st::kFontBody, true, {600.0f, 50.0f}, st::kAccent);
    Place(bestTitle, ui::AnchorPreset::Top, {0.0f, -10.0f});
    m.bestDrfJumpTxt = Ref<ui::Label>(bestTitle);
    ui::Label& bestValue =
        Text(bestInner.transform(), "bestDrfJumpStatsTxt", "", st::kFontLarge, true, {600.0f, 70.0f});
    Place(bestValue, ui::AnchorPreset::Bottom, {0.0f, 6.0f});
    m.bestDrfJumpStatsTxt = Ref<ui::Label>(bestValue);

    // Diamonds: its own slot below the best record (it never shows with the banner or the record).
    ui::Image& diamonds = PopupPanel(root, "diamondAddScreen", {460.0f, 90.0f}, -352.0f);
    m.diamondAddScreen = Ref<GameObject>(diamonds.gameObject());
    Gem(diamonds.transform(), "diamondIcon", {-180.0f, 0.0f}, 46.0f);
    ui::Label& gems =
        Text(diamonds.transform(), "diamondTxt", "", st::kFontBody, true, {340.0f, 70.0f}, st::kDiamond);
    ui::RectOf(gems).SetPosition({30.0f, 0.0f});
    m.diamondTxt = Ref<ui::Label>(gems);

    // Reward: the lowest slot of the stack.
    ui::Image& reward = PopupPanel(root, "rewardScreen", {520.0f, 120.0f}, -458.0f);
    m.rewardScreen = Ref<GameObject>(reward.gameObject());
    ui::RectTransform& rewardInner = ui::CreateRect(reward.transform(), "rewardLabel", {520.0f, 120.0f});
    rewardInner.transform().SetLocalScale(glm::vec3(0.0f));
    m.rewardLabel = Ref<GameObject>(rewardInner.gameObject());
    ui::Label& amount =
        Text(rewardInner.transform(), "rewardTxt", "", st::kFontLarge, true, {480.0f, 100.0f}, st::kCash);
    m.rewardTxt = Ref<ui::Label>(amount);

    // The camera shots' result: the caption, the measured (or required) value large, the verdict under
    // it. It takes the best record's slot, which a camera shot keeps closed.
    ui::Image& result = PopupPanel(root, "jumpSpeedScreen", {680.0f, 250.0f}, -206.0f);
    // At 250 high this panel reaches from 206 to 456, so it covers the diamonds' slot as well as
    // the best record's and stops 2 units short of the reward.
    m.jumpSpeedScreen = Ref<GameObject>(result.gameObject());
    ui::RectTransform& icon = ui::CreateRect(result.transform(), "cameraIcon", {44.0f, 44.0f});
    GarageIcon& camera = icon.gameObject().AddComponent<GarageIcon>();
    camera.shape = IconShape::Camera;
    camera.color = st::kAccent;
    icon.SetAnchorPreset(ui::AnchorPreset::TopLeft);
    icon.SetPosition({24.0f, -16.0f});
    ui::Label& caption = Text(result.transform(), "speedJumpRequiredTxt", "", st::kFontBody, true,
                              {640.0f, 50.0f}, m.grayColor);
    Place(caption, ui::AnchorPreset::Top, {0.0f, -12.0f});
    m.speedJumpRequiredTxt = Ref<ui::Label>(caption);
    ui::Label& value = Text(result.transform(), "speedJumpTXT", "", st::kFontHuge, true, {640.0f, 110.0f});
    ui::RectOf(value).SetPosition({0.0f, 8.0f});
    m.speedJumpTXT = Ref<ui::Label>(value);
    ui::Label& verdict =
        Text(result.transform(), "speedJumpStatsTxt", "", st::kFontTitle, true, {640.0f, 60.0f});
    Place(verdict, ui::AnchorPreset::Bottom, {0.0f, 10.0f});
    m.speedJumpStatsTxt = Ref<ui::Label>(verdict);
    // The flash: white over the whole view, faded out by the shot.
    ui::Image& flash = ui::CreateImage(root, "flashImage", {1.0f, 1.0f, 1.0f, 1.0f});
    // Negative insets push each edge out by the safe-area margin, so the flash reaches past its
    // parent. Created last, it lies over the pop-ups.
    ui::RectOf(flash).Stretch(-st::kSafeArea, -st::kSafeArea, -st::kSafeArea, -st::kSafeArea);
    flash.raycastTarget = false;
    flash.gameObject().SetActive(false);
    m.flashImage = Ref<ui::Image>(flash);
}

void BuildPauseButton(ui::RectTransform& safe, PauseMenu& menu) {
    float s = st::kDrivingTouchTarget;
    ui::Button& b = ui::CreateButton(safe.transform(), "GamePausedOpen", "", {s, s});
    Place(b, ui::AnchorPreset::TopLeft, {0.0f, 0.0f});
    // Two bars: the pause sign.
    for (float x : {-16.0f, 16.0f}) {
        // Centres at -16 and 16 with a width of 18 make the bars span -25 to -7 and 7 to 25, a gap
        // of 14.
        ui::Image& bar =
            ui::CreateImage(b.transform(), x < 0 ? "barLeft" : "barRight", st::kText, {18.0f, 52.0f});
        bar.cornerRadius = 4.0f;
        bar.raycastTarget = false;
        ui::RectOf(bar).SetPosition({x, 0.0f});
    }
    Ref<PauseMenu> ref(menu);
    // The listener holds a Ref and checks it, so a click after the menu is gone does nothing. A
    // click while the pause screen is open is ignored too.
    b.onClick.AddListener([ref] {
        if (PauseMenu* m = ref.get(); m && !m->isOpenPause) m->GamePausedOpen();
    });
}

void BuildCover(ui::Canvas& canvas, PauseMenu::Refs& refs) {
    // Parented to the canvas and not to its safe area, so the black also covers the margins. It
    // takes no pointer hits, so it does not block input even before it fades.
    ui::Image& cover = ui::CreateImage(canvas.transform(), "FadeImage", ui::kBlack);
    ui::RectOf(cover).SetAnchorPreset(ui::AnchorPreset::StretchAll);
    ui::RectOf(cover).Stretch();
    cover.raycastTarget = false;
    refs.FadeImage = Ref<ui::Image>(cover);
}

}  // namespace tv
