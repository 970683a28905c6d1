/*
 * Builds the mission screens as hidden UI objects and records each one the manager needs in a
 * GameUIRefs. BuildGameUIScreens is the way in: it calls one builder per screen, and those share
 * the small helpers for text, scaled elements, buttons, lines and backgrounds. Everything is made
 * in its closed state, with screens inactive, backgrounds transparent and animated elements scaled
 * to zero, so showing a screen means undoing all of these. Buttons whose manager method takes no
 * arguments may be bound here; the others are only handed over through the refs. Siblings are
 * created back to front, so the order of the calls is also the drawing order.
 */
#include "driving/GameUIScreens.h"

#include <algorithm>
#include <cmath>

#include "garage/GarageIcons.h"
#include "platform/localization/Localization.h"
#include "platform/ui/Ui.h"

namespace tv {
namespace {

namespace st = ui::style;

// Upper-cases the translated text, not the key, and through the localization service rather than
// byte by byte. The result is a plain string fixed when the screens are built.
std::string Caption(const char* key) {
    return Loc().ToUpper(Loc().Get(key));
}

ui::Label& Text(Transform& parent, const std::string& name, const std::string& text, float size, bool bold,
                glm::vec2 box, ui::Color color = st::kText) {
    ui::Label& l = ui::CreateLabel(parent, name, text, size, bold, box);
    l.color = color;
    // Labels lie on top of buttons and panels, so a label that took taps would keep them from the
    // button under it.
    l.raycastTarget = false;
    return l;
}

// An empty parent that carries the place and the scale. Whatever is put inside, a label or a whole
// row of buttons, opens as one piece when this scale is animated, and keeps its own scale of 1.
ui::RectTransform& Element(Transform& parent, const std::string& name, glm::vec2 size, glm::vec2 at,
                           glm::vec3 scale) {
    ui::RectTransform& r = ui::CreateRect(parent, name, size);
    r.SetPosition(at);
    r.transform().SetLocalScale(scale);
    return r;
}

// Closed states for the opening animations. A zero on one axis flattens an element to nothing on
// that axis only: kHiddenX opens sideways from no width, kHiddenY opens from no height, and
// kHidden grows from a point. The object can be active and still show nothing.
constexpr glm::vec3 kHiddenX{0.0f, 1.0f, 1.0f};
constexpr float kTitleY = 210.0f;  // result screens' titles, on their band
// Leaves room for the soft edges: BandImage fades over a fifth of the height at top and bottom, 46
// units each, so 138 units in the middle are at full strength and a title's 130 unit box fits
// inside them.
constexpr float kBandHeight = 230.0f;
constexpr float kBandPeakAlpha = 0.9f;
constexpr glm::vec3 kHiddenY{1.0f, 0.0f, 1.0f};
constexpr glm::vec3 kHidden{0.0f, 0.0f, 0.0f};

// The canvas's safe areas are named apart, so that a path can tell which one it goes through.
ui::RectTransform& SafeArea(ui::Canvas& canvas, const std::string& name) {
    ui::RectTransform& safe = ui::CreateSafeArea(canvas);
    safe.gameObject().SetName(name);
    return safe;
}

// A screen's root: stretched over the whole canvas, hidden.
ui::RectTransform& ScreenRoot(Transform& parent, const std::string& name) {
    ui::RectTransform& r = ui::CreateRect(parent, name);
    r.SetAnchorPreset(ui::AnchorPreset::StretchAll);
    r.Stretch();
    // Each root has its own switch. The finished screen's two panels are roots inside another
    // root, so activating the screen alone shows neither panel.
    r.gameObject().SetActive(false);
    return r;
}

// Clear at the ends and soft at the top and bottom edges: the band behind a screen's title.
std::shared_ptr<ui::ImageData> BandImage() {
    auto image = std::make_shared<ui::ImageData>();
    image->width = 128;
    image->height = 32;
    image->rgba.resize(static_cast<std::size_t>(image->width * image->height) * 4);
    // Distance to the nearer end, as a share of the fade width, limited to 0..1. With an edge of
    // 0.2, u = 0.1 gives 0.5, and u = 0.5 gives 2.5, cut to 1. An edge of 0.5 has no flat middle:
    // it rises all the way to the centre.
    auto ramp = [](float u, float edge) { return std::clamp(std::min(u, 1.0f - u) / edge, 0.0f, 1.0f); };
    for (int y = 0; y < image->height; ++y) {
        // The half step samples the middle of each pixel, which keeps the image symmetric: the
        // first row is as far from its edge as the last row is from the other.
        float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(image->height);
        for (int x = 0; x < image->width; ++x) {
            float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(image->width);
            // The square root widens the bright part sideways: an eighth of the way in, the ramp
            // is 0.25 but the factor is 0.5, so the alpha there is 0.45 instead of 0.225 at mid
            // height.
            float a = kBandPeakAlpha * std::sqrt(ramp(u, 0.5f)) * ramp(v, 0.2f);
            std::uint8_t* p = &image->rgba[static_cast<std::size_t>(y * image->width + x) * 4];
            // White pixels, so that the image's colour alone tints the band and one picture serves
            // every screen colour.
            p[0] = p[1] = p[2] = 255;
            // The alpha cannot exceed kBandPeakAlpha, so the rounded value is at most 230 and fits
            // the byte.
            p[3] = static_cast<std::uint8_t>(std::lround(a * 255.0f));
        }
    }
    return image;
}

// A band's colour: the screen's colour darkened, so that the white title on it reads.
ui::Color BandColor(ui::Color c) {
    // The alpha of 0 is the closed state: the band has its final colour from the start, and only
    // its alpha has to be raised to show it. A channel of 0.8 becomes 0.4.
    return {c.r * 0.5f, c.g * 0.5f, c.b * 0.5f, 0.0f};
}

// The two faded backgrounds every result screen has: the dimmed world and the coloured title band.
void Backgrounds(Transform& root, const char* dimName, const char* bandName, ui::Color band,
                 const std::shared_ptr<ui::ImageData>& bandImage, Ref<ui::Image>& dim,
                 Ref<ui::Image>& bandRef) {
    // Both images go straight under the screen's root and must be created before its titles and
    // buttons, or they would cover them. The dimming is black at alpha 0, so it too shows nothing
    // until it is faded in.
    ui::Image& d = ui::CreateImage(root, dimName, {0.0f, 0.0f, 0.0f, 0.0f});
    ui::RectOf(d).SetAnchorPreset(ui::AnchorPreset::StretchAll);
    ui::RectOf(d).Stretch();
    dim = Ref<ui::Image>(d);  // a raycast target: nothing under a result screen takes a tap
    ui::Image& b = ui::CreateImage(root, bandName, BandColor(band), {1920.0f, kBandHeight});
    b.sprite.image = bandImage;
    b.raycastTarget = false;
    ui::RectOf(b).SetAnchors({0.0f, 0.5f}, {1.0f, 0.5f});
    // The anchors already span the full width, so the width here is what is added to that span: 0
    // makes the band exactly as wide as the screen on any aspect ratio. It replaces the 1920 given
    // at creation and has to follow SetAnchors.
    ui::RectOf(b).SetSize({0.0f, kBandHeight});
    ui::RectOf(b).SetPosition({0.0f, kTitleY});
    bandRef = Ref<ui::Image>(b);
}

// Restyles a standard button. A primary one gets the filled face and accent outline, while a
// secondary one keeps the default look, so the two differ side by side in a row.
ui::Button& Action(Transform& parent, const std::string& name, const std::string& text, glm::vec2 size,
                   glm::vec2 at, bool primary) {
    ui::Button& b = ui::CreateButton(parent, name, text, size);
    ui::RectOf(b).SetPosition(at);
    if (auto* face = b.GetComponent<ui::Image>(); face && primary) {
        face->color = {0.0f, 0.45f, 0.5f, 0.95f};
        face->outlineColor = st::kAccent;
    }
    // The caption is found by its child name. If CreateButton named that child differently, the
    // button would still work but keep its default text size and weight.
    if (Transform* label = b.transform().Find("Text")) {
        if (auto* l = label->gameObject().GetComponent<ui::Label>()) {
            l->fontSize = st::kFontBody;
            l->bold = true;
        }
    }
    return b;
}

// An advert button: the video sign before the caption.
ui::Button& AdvertAction(Transform& parent, const std::string& name, const std::string& text, glm::vec2 size,
                         glm::vec2 at) {
    ui::Button& b = Action(parent, name, text, size, at, true);
    if (Transform* label = b.transform().Find("Text")) {
        ui::RectTransform& r = ui::RectOf(*label->gameObject().GetComponent<ui::Label>());
        // Starts the caption 110 units in from the left. The icon below is 56 wide and centred at
        // 70, so it ends at 98 and leaves a gap of 12 before the text.
        r.Stretch(110.0f, 0.0f, 24.0f, 0.0f);
    }
    ui::RectTransform& icon = ui::CreateRect(b.transform(), "videoIcon", {56.0f, 56.0f});
    icon.SetAnchorPreset(ui::AnchorPreset::Left);
    icon.SetPosition({70.0f, 0.0f});
    GarageIcon& video = icon.gameObject().AddComponent<GarageIcon>();
    video.shape = IconShape::Video;
    video.color = st::kText;
    return b;
}

// Connects a button to a manager method that takes no arguments. The listener holds a Ref, not a
// plain pointer, and looks it up again at every click, so a click does nothing once the manager is
// gone.
template <class F>
void Bind(ui::Button& button, GameUIManager& manager, F call) {
    button.onClick.AddListener([ref = Ref<GameUIManager>(manager), call] {
        if (GameUIManager* m = ref.get()) (m->*call)();
    });
}

ui::Image& Line(Transform& parent, const std::string& name, float width, float y, ui::Color color) {
    ui::Image& line = ui::CreateImage(parent, name, color, {width, 4.0f});
    // Half of the line's thickness of 4, which rounds its ends fully.
    line.cornerRadius = 2.0f;
    line.raycastTarget = false;
    ui::RectOf(line).SetPosition({0.0f, y});
    // The full width is there from the start; the line appears by growing in thickness.
    line.transform().SetLocalScale(kHiddenY);
    return line;
}

// The band and the panel are separate objects under different parents: the band hangs from the
// canvas to reach both screen edges, the panel sits in a safe area. Both are inactive, so opening
// and closing the start screen has to switch both.
void BuildStartScreen(ui::Canvas& canvas, GameUIRefs& refs) {
    // A dark band behind the panel, not the whole screen: the pedals stay visible and usable.
    ui::Image& bg = ui::CreateImage(canvas.transform(), "gameStartBGImage", {0.0f, 0.0f, 0.0f, 0.0f});
    ui::RectOf(bg).SetAnchors({0.0f, 0.5f}, {1.0f, 0.5f});
    // The panel is 440 high at the same height on screen, so the band reaches 40 units beyond it
    // above and below.
    ui::RectOf(bg).SetSize({0.0f, 520.0f});
    ui::RectOf(bg).SetPosition({0.0f, 120.0f});
    bg.sprite.image = BandImage();
    // The band crosses the whole width, so as a tap target it would block the pedals that are
    // meant to stay usable.
    bg.raycastTarget = false;
    bg.gameObject().SetActive(false);
    refs.gameStartBGImage = Ref<ui::Image>(bg);

    ui::Image& panel = ui::CreatePanel(SafeArea(canvas, "ScreensSafeArea").transform(), "gameStartScreen",
                                       {1000.0f, 440.0f});
    ui::RectOf(panel).SetPosition({0.0f, 120.0f});
    panel.gameObject().SetActive(false);
    refs.gameStartScreen = Ref<GameObject>(panel.gameObject());
    Transform& p = panel.transform();

    ui::Label& header = Text(p, "gameNameHeaderText", "", st::kFontTitle, true, {920.0f, 80.0f}, st::kAccent);
    ui::RectOf(header).SetPosition({0.0f, 150.0f});
    refs.gameNameHeaderText = Ref<ui::Label>(header);
    ui::Label& caption = Text(p, "prizeCaption", Caption("missionPrize"), st::kFontSmall, false,
                              {600.0f, 44.0f}, st::kTextSecondary);
    ui::RectOf(caption).SetPosition({0.0f, 78.0f});
    ui::Label& prize = Text(p, "gameRewardAmountText", "", st::kFontLarge, true, {560.0f, 90.0f}, st::kCash);
    prize.alignment = ui::TextAlign::Left;
    // The amount's box runs from -120 to the right (160 less half of 560) and is left-aligned,
    // while the sign's box ends at -135 and is right-aligned. The gap of 15 therefore stays the
    // same however many digits the prize has. Move one box and the other must follow.
    ui::RectOf(prize).SetPosition({160.0f, 10.0f});
    ui::Label& sign = Text(p, "cashIcon", "$", st::kFontLarge, true, {60.0f, 90.0f}, st::kCash);
    sign.alignment = ui::TextAlign::Right;
    ui::RectOf(sign).SetPosition({-165.0f, 10.0f});
    refs.gameRewardAmountText = Ref<ui::Label>(prize);

    ui::Button& start =
        Action(p, "GameStartButton", Caption("missionStart"), {460.0f, 120.0f}, {0.0f, -140.0f}, true);
    refs.GameStartButton = Ref<ui::Button>(start);
}

// The badge is closed twice, inactive and at scale zero, so showing it takes both activation and a
// scale. The number is its child and grows with it.
void BuildCountdown(ui::RectTransform& safe, GameUIRefs& refs) {
    ui::Image& badge = ui::CreatePanel(safe.transform(), "countDownBG", {260.0f, 260.0f});
    // Half of the 260 side, which turns the square panel into a circle; a new size needs a new
    // radius.
    badge.cornerRadius = 130.0f;
    badge.accentLineThickness = 0.0f;
    badge.outlineThickness = 4.0f;
    badge.outlineColor = st::kAccent;
    badge.raycastTarget = false;
    ui::RectOf(badge).SetPosition({0.0f, 200.0f});
    badge.transform().SetLocalScale(kHidden);
    badge.gameObject().SetActive(false);
    refs.countDownBG = Ref<ui::RectTransform>(ui::RectOf(badge));
    ui::Label& text = Text(badge.transform(), "countDownText", "", 150.0f, true, {420.0f, 220.0f});
    // The text box is wider than the badge, and wrapping and shrinking are off, so every step of
    // the countdown keeps the same letter size on one line, even where a longer text passes the
    // circle's edge.
    text.wrap = false;
    text.shrinkToFit = false;
    refs.countDownText = Ref<ui::Label>(text);
}

// The title of a result screen in its element (scaled along X as it opens).
ui::RectTransform& Title(Transform& root, const std::string& element, const std::string& name,
                         const std::string& text, float y, ui::Color color) {
    ui::RectTransform& e = Element(root, element, {1500.0f, 130.0f}, {0.0f, y}, kHiddenX);
    Text(e.transform(), name, text, st::kFontHuge, true, {1500.0f, 130.0f}, color);
    return e;
}

// Subtitles grow from a point unless told otherwise; the prize panel passes kHiddenX to have its
// text open sideways instead.
ui::RectTransform& Subtitle(Transform& root, const std::string& element, const std::string& name,
                            const std::string& text, float y, glm::vec3 scale = kHidden) {
    ui::RectTransform& e = Element(root, element, {1300.0f, 70.0f}, {0.0f, y}, scale);
    Text(e.transform(), name, text, st::kFontTitle, false, {1300.0f, 70.0f}, st::kTextSecondary);
    return e;
}

void BuildFailedScreen(Transform& canvas, GameUIRefs& refs, const std::shared_ptr<ui::ImageData>& band) {
    ui::RectTransform& screen = ScreenRoot(canvas, "faildScreen");
    refs.faildScreen = Ref<GameObject>(screen.gameObject());
    Transform& s = screen.transform();
    Backgrounds(s, "failedBG", "failedBGradient", st::kWarning, band, refs.failedBG, refs.failedBGradient);
    refs.failedTxtTrns = Ref<ui::RectTransform>(
        Title(s, "failedTxtTrns", "failedTxt", Caption("missionFailed"), kTitleY, st::kText));
    refs.failedTryAgainTrns = Ref<ui::RectTransform>(
        Subtitle(s, "failedTryAgainTrns", "failedTryAgainTxt", Loc().Get("missionTryAgain"), 40.0f));

    // The two buttons are 420 wide at -230 and 230, so they span -440 to 440 with 40 between them.
    // That 880 is also the width of the line drawn under the row, so the two should change
    // together.
    ui::RectTransform& row = Element(s, "fldScreenButtons", {1000.0f, 130.0f}, {0.0f, -130.0f}, kHiddenX);
    refs.fldScreenButtons = Ref<ui::RectTransform>(row);
    // Retry and Leave get no listener here; they only go into the refs. The same holds for
    // Continue and Leave on the finished screen.
    refs.retryButton = Ref<ui::Button>(Action(row.transform(), "retryButton", Caption("missionRetry"),
                                              {420.0f, 120.0f}, {-230.0f, 0.0f}, true));
    refs.leaveButton = Ref<ui::Button>(Action(row.transform(), "leaveButton", Caption("missionLeave"),
                                              {420.0f, 120.0f}, {230.0f, 0.0f}, false));
    refs.failedLineTrns =
        Ref<ui::RectTransform>(ui::RectOf(Line(s, "failedLineTrns", 880.0f, -220.0f, st::kWarning)));
}

void BuildNitroScreen(Transform& canvas, GameUIManager& manager, GameUIRefs& refs,
                      const std::shared_ptr<ui::ImageData>& band) {
    ui::RectTransform& screen = ScreenRoot(canvas, "adNitroScreen");
    refs.adNitroScreen = Ref<GameObject>(screen.gameObject());
    Transform& s = screen.transform();
    Backgrounds(s, "nitroBG", "nitroBGradient", st::kAccent, band, refs.nitroBG, refs.nitroBGradient);
    refs.nitroTxtTrns = Ref<ui::RectTransform>(
        Title(s, "nitroTxtTrns", "nitroTxt", Caption("missionNitroTitle"), kTitleY, st::kText));
    refs.nitroTxtTrns2 = Ref<ui::RectTransform>(
        Subtitle(s, "nitroTxtTrns2", "nitroTxt2", Loc().Get("missionNitroText"), 40.0f));

    ui::RectTransform& tryAgain =
        Element(s, "nitroTryAgainButTrns", {560.0f, 130.0f}, {0.0f, -120.0f}, kHidden);
    refs.nitroTryAgainButTrns = Ref<ui::RectTransform>(tryAgain);
    // Handed over unbound: the manager's NitroRetryAds takes an int, and Bind can only call
    // methods without arguments.
    refs.nitroAdButton = Ref<ui::Button>(AdvertAction(tryAgain.transform(), "nitroAdButton",
                                                      Caption("missionNitroButton"), {560.0f, 120.0f}, {}));

    ui::RectTransform& noThanks =
        Element(s, "nitroNoTnksButTrns", {360.0f, 100.0f}, {0.0f, -270.0f}, kHiddenY);
    refs.nitroNoTnksButTrns = Ref<ui::RectTransform>(noThanks);
    // Takes the translation as it is, not in capitals like the other buttons, and uses the
    // secondary look, so declining stands back behind the advert button.
    ui::Button& no = Action(noThanks.transform(), "noThanksButtonNitro", Loc().Get("missionNoThanks"),
                            {360.0f, 96.0f}, {}, false);
    Bind(no, manager, &GameUIManager::NitroNoThanks);
    refs.noThanksButtonNitro = Ref<ui::Button>(no);
}

// Cash and diamonds, top right, as on the pause screen.
void BuildBalances(Transform& safe, GameUIRefs& refs) {
    // Laid out by hand around the panel's centre: sign from -270 to -230, cash from -220 to 30,
    // gem from 47 to 93, diamonds from 105 to 275, within a half width of 300. Both numbers are
    // left-aligned, so they grow to the right, the cash towards the gem.
    ui::Image& panel = ui::CreatePanel(safe, "balances", {600.0f, 100.0f});
    panel.raycastTarget = false;
    ui::RectOf(panel).SetAnchorPreset(ui::AnchorPreset::TopRight).SetPosition({0.0f, 0.0f});
    Transform& p = panel.transform();
    ui::Label& dollar = Text(p, "cashIcon", "$", st::kFontTitle, true, {40.0f, 70.0f}, st::kCash);
    ui::RectOf(dollar).SetPosition({-250.0f, 0.0f});
    ui::Label& cash = Text(p, "currentCashTxt", "", st::kFontTitle, true, {250.0f, 70.0f}, st::kCash);
    cash.alignment = ui::TextAlign::Left;
    ui::RectOf(cash).SetPosition({-95.0f, 0.0f});
    refs.currentCashTxt = Ref<ui::Label>(cash);
    ui::RectTransform& gemRect = ui::CreateRect(p, "diamondIcon", {46.0f, 46.0f});
    GarageIcon& gem = gemRect.gameObject().AddComponent<GarageIcon>();
    gem.shape = IconShape::Gem;
    gem.color = st::kDiamond;
    gemRect.SetPosition({70.0f, 0.0f});
    ui::Label& gems = Text(p, "currentDiamondTxt", "", st::kFontTitle, true, {170.0f, 70.0f}, st::kDiamond);
    gems.alignment = ui::TextAlign::Left;
    ui::RectOf(gems).SetPosition({190.0f, 0.0f});
    refs.currentDiamondTxt = Ref<ui::Label>(gems);
}

void BuildFinishedScreen(ui::Canvas& canvas, GameUIManager& manager, GameUIRefs& refs,
                         const std::shared_ptr<ui::ImageData>& band) {
    ui::RectTransform& screen = ScreenRoot(canvas.transform(), "finishedScreen");
    refs.finishedScreen = Ref<GameObject>(screen.gameObject());
    Transform& s = screen.transform();
    // Behind both panels, so that the world does not flash between them.
    Backgrounds(s, "finishBG", "finishBGradient", st::kCash, band, refs.finishBG, refs.finishBGradient);
    // A safe area made inside the screen, not on the canvas, so that the balances appear and
    // vanish with the finished screen and stay put while its two panels change places.
    ui::RectTransform& safe = ui::CreateRect(s, "finishedSafeArea");
    safe.SetAnchorPreset(ui::AnchorPreset::StretchAll);
    safe.Stretch(st::kSafeArea, st::kSafeArea, st::kSafeArea, st::kSafeArea);
    BuildBalances(safe.transform(), refs);

    // The finished panel: title, a wobbling "good job", continue or leave.
    ui::RectTransform& finished = ScreenRoot(s, "finishedScreenChild");
    refs.finishedScreenChild = Ref<GameObject>(finished.gameObject());
    Transform& f = finished.transform();
    refs.finishTXTrns = Ref<ui::RectTransform>(
        Title(f, "finishTXTrns", "finishTxt", Caption("missionFinished"), kTitleY, st::kText));
    ui::RectTransform& goodJob = Element(f, "finishGoodJobTrns", {1000.0f, 90.0f}, {0.0f, 40.0f}, kHidden);
    Text(goodJob.transform(), "finishGoodJobTxt", Caption("missionGoodJob"), st::kFontLarge, true,
         {1000.0f, 90.0f}, st::kCash);
    refs.finishGoodJobTrns = Ref<ui::RectTransform>(goodJob);
    ui::RectTransform& row = Element(f, "finishedButtons", {1000.0f, 130.0f}, {0.0f, -130.0f}, kHiddenX);
    refs.finishedButtons = Ref<ui::RectTransform>(row);
    refs.finishedContinueButton =
        Ref<ui::Button>(Action(row.transform(), "finishedContinueButton", Caption("missionContinue"),
                               {420.0f, 120.0f}, {-230.0f, 0.0f}, true));
    refs.finishedLeaveButton =
        Ref<ui::Button>(Action(row.transform(), "finishedLeaveButton", Caption("missionLeave"),
                               {420.0f, 120.0f}, {230.0f, 0.0f}, false));
    refs.finishedButtonsLine =
        Ref<ui::RectTransform>(ui::RectOf(Line(f, "finishedButtonsLine", 880.0f, -220.0f, st::kCash)));

    // The prize panel: the counting prize, the double-cash advert, no thanks.
    ui::RectTransform& reward = ScreenRoot(s, "rewardScreenChild");
    refs.rewardScreenChild = Ref<GameObject>(reward.gameObject());
    // Only a backdrop: the prize texts and buttons are its siblings, not its children, so fading
    // or scaling it leaves them alone. At 720 high and centred at -20 it spans 340 to -380, which
    // encloses the header's top at 305 and the lower button's bottom at -320.
    ui::Image& panel = ui::CreatePanel(reward.transform(), "rewardedScreenBG", {1100.0f, 720.0f});
    panel.color.a = 0.0f;
    ui::RectOf(panel).SetPosition({0.0f, -20.0f});
    refs.rewardedScreenBG = Ref<ui::Image>(panel);
    Transform& r = reward.transform();
    ui::RectTransform& header = Element(r, "rewardedHeaderTrns", {1000.0f, 90.0f}, {0.0f, 260.0f}, kHiddenX);
    Text(header.transform(), "rewardedHeaderTxt", Caption("missionReward"), st::kFontLarge, true,
         {1000.0f, 90.0f}, st::kAccent);
    refs.rewardedHeaderTrns = Ref<ui::RectTransform>(header);
    refs.rewardedTxtTrns = Ref<ui::RectTransform>(
        Subtitle(r, "rewardedTxtTrns", "rewardedTxt", Loc().Get("missionRewardText"), 170.0f, kHiddenX));
    ui::RectTransform& cash = Element(r, "rewardedCashTrns", {900.0f, 150.0f}, {0.0f, 40.0f}, kHiddenY);
    refs.rewardedCashTrns = Ref<ui::RectTransform>(cash);
    ui::NumberCounter& counter =
        ui::CreateNumberCounter(cash.transform(), "rewardedCashValueText", st::kFontHuge, {900.0f, 150.0f});
    // Formats every value shown while counting, not just the last: 1500 becomes "$ 1,500" where
    // the language groups digits with commas.
    counter.formatter = [](long long v) { return GameUIManager::kCashSign + Loc().FormatN0(v); };
    counter.durationSeconds = 2.0f;
    // The counter's label is a component of the same object, unlike a button's caption, which is a
    // child.
    if (ui::Label* l = counter.GetComponent<ui::Label>()) {
        l->color = st::kCash;
        l->bold = true;
        l->raycastTarget = false;
    }
    // Comes after the formatter, so the starting zero is written with the cash sign, and sets the
    // value without running the two second count.
    counter.SetValueInstant(0);
    refs.rewardedCashValueText = Ref<ui::NumberCounter>(counter);

    // Same sizes and heights as the two buttons of the nitro screen, so the advert and the refusal
    // sit in the same places on both offers.
    ui::RectTransform& doubled =
        Element(r, "rewardedDoubleCshTrns", {560.0f, 130.0f}, {0.0f, -120.0f}, kHidden);
    refs.rewardedDoubleCshTrns = Ref<ui::RectTransform>(doubled);
    ui::Button& ad = AdvertAction(doubled.transform(), "doubleCashAdButton", Caption("missionDoubleCash"),
                                  {560.0f, 120.0f}, {});
    Bind(ad, manager, &GameUIManager::FinishedScreenDoubleCashAds);
    refs.doubleCashAdButton = Ref<ui::Button>(ad);
    ui::RectTransform& noThanks =
        Element(r, "rewardedNoThnksTrns", {360.0f, 100.0f}, {0.0f, -270.0f}, kHiddenY);
    refs.rewardedNoThnksTrns = Ref<ui::RectTransform>(noThanks);
    ui::Button& no = Action(noThanks.transform(), "noThanksButtonReward", Loc().Get("missionNoThanks"),
                            {360.0f, 96.0f}, {}, false);
    Bind(no, manager, &GameUIManager::FinishedNoThanks);
    refs.noThanksButtonReward = Ref<ui::Button>(no);
}

}  // namespace

// Fills only the refs to objects made here. The audio clips, nosButton, pauseMenuLeaveButton,
// StartFinishLine and startFinishTextures are left as they came and are the caller's to set. Wire
// copies the whole struct, so it has to run after this call. The manager is used only as the
// target of the bound buttons.
void BuildGameUIScreens(ui::Canvas& screens, ui::Canvas& fade, GameUIManager& manager, GameUIRefs& refs) {
    // One picture shared by the three result screens, each with its own tint; the start screen
    // makes its own.
    auto band = BandImage();
    BuildStartScreen(screens, refs);
    BuildCountdown(SafeArea(screens, "CountdownSafeArea"), refs);
    BuildFailedScreen(screens.transform(), refs, band);
    BuildNitroScreen(screens.transform(), manager, refs, band);
    BuildFinishedScreen(screens, manager, refs, band);

    // On its own canvas, so that its place over or under the screens is set by that canvas and not
    // by the creation order here. It is inactive as well as transparent, so a fade has to activate
    // it before raising the alpha.
    ui::Image& cover = ui::CreateImage(fade.transform(), "gameStartFadeImage", {0.0f, 0.0f, 0.0f, 0.0f});
    ui::RectOf(cover).SetAnchorPreset(ui::AnchorPreset::StretchAll);
    ui::RectOf(cover).Stretch();
    cover.gameObject().SetActive(false);
    refs.gameStartFadeImage = Ref<ui::Image>(cover);
}

}  // namespace tv
