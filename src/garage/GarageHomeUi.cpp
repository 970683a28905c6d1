// The garage's header bar, the car stats panel and the home screen.
#include "core/PlayerManager.h"
#include "garage/GarageSetup.h"
#include "garage/GarageUiKit.h"
#include "garage/ScreenManager.h"
#include "garage/ShopManager.h"
#include "garage/StatsManagerUI.h"
#include "platform/localization/Localization.h"

namespace tv::garage_ui {
namespace {

using ui::AnchorPreset;
namespace style = ui::style;

// The left column is stacked from this height: the stats panel starts at 120 + 24 = 144 below the
// top, the records bar at 144 + 330 + 20 = 494, and the two round buttons at 144 + 330 + 140 =
// 614. A change here moves them all.
constexpr float kHeaderHeight = 120.0f;
constexpr glm::vec2 kStatsPanelSize{560.0f, 330.0f};
constexpr glm::vec2 kBarButtonSize{370.0f, 110.0f};
constexpr ui::Color kBuyFace{0.06f, 0.42f, 0.22f, 0.95f};
constexpr ui::Color kPlayFace{0.0f, 0.55f, 0.62f, 0.97f};

ui::NumberCounter& Counter(Transform& parent, const std::string& name, glm::vec2 size) {
    ui::NumberCounter& c = ui::CreateNumberCounter(parent, name, style::kFontTitle, size);
    // Loc() is asked each time a number is formatted, so the counter holds no reference to a
    // language setting of its own.
    c.formatter = [](long long v) { return Loc().FormatN0(v); };
    // The styling depends on the counter sharing its object with a label. Best fit lets a long
    // balance shrink, down to 24, instead of outgrowing its box.
    if (auto* l = c.gameObject().GetComponent<ui::Label>()) {
        l->bold = true;
        l->alignment = ui::TextAlign::Right;
        l->bestFit = true;
        l->bestFitMinSize = 24.0f;
    }
    return c;
}

// A rounded box with an icon and a counter: the header's balances.
ui::NumberCounter& BalanceBox(Transform& header, const std::string& boxName, const std::string& counterName,
                              IconShape icon, ui::Color color, float width, float right) {
    // The right argument is a positive distance from the header's right edge and is negated when
    // placed. The counter gets the box width less 110, which leaves room for the icon: a 270 wide
    // box gives it 160.
    ui::Image& box = ui::CreateImage(header, boxName, style::kButton, {width, 90.0f});
    style::ApplyButtonStyle(box);
    Place(box, AnchorPreset::Right, {-right, 0.0f});
    Place(Icon(box.transform(), "Icon", icon, 52.0f, color), AnchorPreset::Left, {48.0f, 0.0f});
    ui::NumberCounter& c = Counter(box.transform(), counterName, {width - 110.0f, 70.0f});
    Place(c, AnchorPreset::Right, {-22.0f, 0.0f});
    return c;
}

ui::Slider& StatRow(Transform& panel, const std::string& name, const Text& caption, float y,
                    SameFontSize& captions) {
    ui::Label& l =
        Label(panel, name + "Title", caption, style::kFontSmall, true, {200.0f, 50.0f}, ui::TextAlign::Left);
    // Each row adds its caption to the panel's shared SameFontSize, so the component must exist
    // before the first row is built.
    captions.labels.push_back(Ref<ui::Label>(l));
    l.color = style::kTextSecondary;
    Place(l, AnchorPreset::TopLeft, {32.0f, y});
    ui::Slider& s = ui::CreateSlider(panel, name, {290.0f, 44.0f});
    // The slider is 44 high beside a caption 50 high. Lowering it by (50 - 44) / 2 = 3 lines up
    // their middles.
    Place(s, AnchorPreset::TopLeft, {240.0f, y - 3.0f});
    // Display only: the scores change through upgrades, never by dragging.
    s.disabledAlpha = 1.0f;
    s.SetInteractable(false);
    // Both parts are found by the child names CreateSlider gives them. If a name does not match,
    // that piece of styling is skipped and the slider still works.
    if (Transform* h = s.transform().Find("Handle Slide Area")) h->gameObject().SetActive(false);
    if (Transform* f = s.transform().Find("Fill Area/Fill")) {
        if (auto* img = f->gameObject().GetComponent<ui::Image>()) img->color = style::kAccent;
    }
    // Set without notifying, so building the row raises no change event. The bar stays empty until
    // the stats manager, which gets the reference, fills it.
    s.SetValueWithoutNotify(0.0f);
    return s;
}

}  // namespace

// The new controls are handed to three owners. The screen manager's refs get the objects it shows
// and hides, the shop gets the labels, counters and step buttons it updates, and the stats manager
// gets the three sliders. Texts created with {} stay blank until their owner writes them.
void BuildHeaderAndHome(ui::RectTransform& safe, ScreenManager& screens, ScreenManagerRefs& refs,
                        ShopManager& shop, StatsManagerUI& stats) {
    Transform& root = safe.transform();

    // ---- car stats panel (a sibling of the home screen: full screens hide both)
    ui::Image& statsPanel = Panel(root, "carStats", kStatsPanelSize);
    Place(statsPanel, AnchorPreset::TopLeft, {0.0f, -(kHeaderHeight + 24.0f)});
    refs.carStats = Ref<GameObject>(statsPanel.gameObject());
    ui::Label& carName = Label(statsPanel.transform(), "carNameTxt", {}, style::kFontTitle, true,
                               {500.0f, 70.0f}, ui::TextAlign::Left);
    Place(carName, AnchorPreset::TopLeft, {32.0f, -22.0f});
    shop.carNameTxt = Ref<ui::Label>(carName);
    SameFontSize& captions = statsPanel.gameObject().AddComponent<SameFontSize>();
    stats._speedSlider = Ref<ui::Slider>(
        StatRow(statsPanel.transform(), "_speedSlider", {"Speed", "Speed"}, -120.0f, captions));
    stats._handlingSlider = Ref<ui::Slider>(
        StatRow(statsPanel.transform(), "_handlingSlider", {"Handling", "Handling"}, -185.0f, captions));
    stats._offroadSlider = Ref<ui::Slider>(
        StatRow(statsPanel.transform(), "_offroadSlider", {"Offroad", "Off-road"}, -250.0f, captions));

    // ---- home screen
    ui::RectTransform& home = ui::CreateRect(root, "homeScreen");
    home.Stretch();
    refs.homeScreen = Ref<GameObject>(home.gameObject());
    Transform& h = home.transform();

    ui::Image& records = Panel(h, "driftJumpStatsBar", {kStatsPanelSize.x, 100.0f});
    // The bar is as wide as the stats panel and sits 20 below it. It is 100 high, so it ends at
    // 494 + 100 = 594, which leaves another 20 before the round buttons at 614.
    Place(records, AnchorPreset::TopLeft, {0.0f, -(kHeaderHeight + 24.0f + kStatsPanelSize.y + 20.0f)});
    refs.driftJumpStatsBar = Ref<GameObject>(records.gameObject());
    Place(Icon(records.transform(), "driftIcon", IconShape::Drift, 46.0f, style::kAccent), AnchorPreset::Left,
          {50.0f, 0.0f});
    ui::Label& drift = Label(records.transform(), "driftStatsTxt", {}, style::kFontBody, true,
                             {190.0f, 60.0f}, ui::TextAlign::Left);
    // The offset is the icon's own position plus its 46 width plus the gap. The jump label repeats
    // the sum from 310, so moving an icon means changing its label's sum too.
    Place(drift, AnchorPreset::Left, {50.0f + 46.0f + kIconGap, 0.0f});
    shop.driftStatsTxt = Ref<ui::Label>(drift);
    Place(Icon(records.transform(), "jumpIcon", IconShape::Jump, 46.0f, style::kAccent), AnchorPreset::Left,
          {310.0f, 0.0f});
    ui::Label& jump = Label(records.transform(), "jumpStatsTxt", {}, style::kFontBody, true, {190.0f, 60.0f},
                            ui::TextAlign::Left);
    Place(jump, AnchorPreset::Left, {310.0f + 46.0f + kIconGap, 0.0f});
    shop.jumpStatsTxt = Ref<ui::Label>(jump);

    ui::Button& rate = IconButton(h, "RateUs", IconShape::Star, {}, {96.0f, 96.0f});
    Place(rate, AnchorPreset::TopLeft, {0.0f, -(kHeaderHeight + 24.0f + kStatsPanelSize.y + 140.0f)});
    OnClick(rate, screens, &ScreenManager::RateUs);
    ui::Button& follow = IconButton(h, "FollowUsInstagram", IconShape::Camera, {}, {96.0f, 96.0f});
    // The first button is 96 wide, so 116 leaves a gap of 20 between the two.
    Place(follow, AnchorPreset::TopLeft, {116.0f, -(kHeaderHeight + 24.0f + kStatsPanelSize.y + 140.0f)});
    OnClick(follow, shop, &ShopManager::FollowUsInstagram);

    // The price of a locked car between the two step buttons, above the bottom bar.
    ui::Image& cost = Panel(h, "costBar", {440.0f, 100.0f});
    Place(cost, AnchorPreset::Bottom, {0.0f, 150.0f});
    refs.costBar = Ref<GameObject>(cost.gameObject());
    GarageIcon& money = Icon(cost.transform(), "moneyImageIcon", IconShape::Banknote, 56.0f, style::kCash);
    Place(money, AnchorPreset::Left, {60.0f, 0.0f});
    shop.moneyImageIcon = Ref<GarageIcon>(money);
    ui::Label& price = Label(cost.transform(), "carPriceTxt", {}, style::kFontTitle, true, {300.0f, 70.0f});
    Place(price, AnchorPreset::Right, {-24.0f, 0.0f});
    price.alignment = ui::TextAlign::Right;
    shop.carPriceTxt = Ref<ui::Label>(price);
    // The screen starts in the state of an owned car: the price bar, the buy button and the test
    // drive button are built hidden, and the refs let the screen manager show them for a locked
    // car.
    cost.gameObject().SetActive(false);

    ui::Button& previous = IconButton(h, "PreviousVehicle", IconShape::ChevronLeft, {}, {110.0f, 110.0f});
    // The step buttons stand 310 to either side of the middle. They are 110 high against the price
    // bar's 100, so they sit 5 lower, and the middles meet: 145 + 55 = 150 + 50 = 200.
    Place(previous, AnchorPreset::Bottom, {-310.0f, 145.0f});
    OnClick(previous, shop, &ShopManager::PreviousVehicle);
    // The list is taken to start at its first car, where there is nothing to step back to. The
    // shop receives both buttons so that it can change this as the player moves along.
    previous.SetInteractable(false);
    shop.previousButton = Ref<ui::Button>(previous);
    ui::Button& next = IconButton(h, "NextVehicle", IconShape::ChevronRight, {}, {110.0f, 110.0f});
    Place(next, AnchorPreset::Bottom, {310.0f, 145.0f});
    OnClick(next, shop, &ShopManager::NextVehicle);
    shop.nextButton = Ref<ui::Button>(next);

    // ---- the bottom bar: upgrade and customize for an owned car, buy and test drive for a locked one
    ui::RectTransform& bar = ui::CreateRect(h, "customizeUpgradeButtons", {760.0f, kBarButtonSize.y});
    // The width is two buttons and a gap: 370 + 20 + 370 = 760. Upgrade and buy share the slot at
    // 0, customize and test drive the slot at 390, so the owned pair and the locked pair must not
    // be shown together.
    Place(bar, AnchorPreset::BottomLeft, {0.0f, 0.0f});
    refs.customizeUpgradeButtons = Ref<GameObject>(bar.gameObject());

    ui::RectTransform& owned =
        ui::CreateRect(bar.transform(), "upGradeCustomizeButton", {760.0f, kBarButtonSize.y});
    owned.Stretch();
    refs.upGradeCustomizeButton = Ref<GameObject>(owned.gameObject());
    ui::Button& upgrade = IconButton(owned.transform(), "OpenUpGrade", IconShape::Wrench,
                                     {"Upragade", "Upgrade"}, kBarButtonSize);
    Place(upgrade, AnchorPreset::Left, {0.0f, 0.0f});
    OnClick(upgrade, screens, &ScreenManager::OpenUpGrade);
    ui::Button& customize = IconButton(owned.transform(), "OpenCustomizeMenu", IconShape::Brush,
                                       {"Customize", "Customize"}, kBarButtonSize);
    Place(customize, AnchorPreset::Left, {kBarButtonSize.x + 20.0f, 0.0f});
    OnClick(customize, screens, &ScreenManager::OpenCustomizeMenu);

    ui::RectTransform& locked =
        ui::CreateRect(bar.transform(), "carLockBuyButon", {kBarButtonSize.x, kBarButtonSize.y});
    Place(locked, AnchorPreset::Left, {0.0f, 0.0f});
    refs.carLockBuyButon = Ref<GameObject>(locked.gameObject());
    ui::Button& buy = IconButton(locked.transform(), "BuyCar", IconShape::Banknote, {"Buy", "Buy"},
                                 kBarButtonSize, kBuyFace);
    // The currency of the price above it: a gem for a car priced in diamonds.
    if (Transform* icon = buy.transform().Find("Icon")) {
        // The icon inside the buy button takes its shape from the price bar's icon, which the shop
        // also holds. Changing that one icon is enough for both.
        if (auto* g = icon->gameObject().GetComponent<GarageIcon>()) g->shapeFrom = Ref<GarageIcon>(money);
    }
    OnClick(buy, shop, &ShopManager::BuyCar);
    locked.gameObject().SetActive(false);

    ui::RectTransform& test =
        ui::CreateRect(bar.transform(), "testDriveButton", {kBarButtonSize.x, kBarButtonSize.y});
    Place(test, AnchorPreset::Left, {kBarButtonSize.x + 20.0f, 0.0f});
    refs.testDriveButton = Ref<GameObject>(test.gameObject());
    ui::Button& testButton = IconButton(test.transform(), "OpenTestConfirmation", IconShape::Video,
                                        {"TestDrive", "Test drive"}, kBarButtonSize);
    OnClick(testButton, screens, &ScreenManager::OpenTestConfirmation);
    test.gameObject().SetActive(false);

    ui::Button& play =
        IconButton(h, "playButton", IconShape::Play, {"Play", "Play"}, {440.0f, 120.0f}, kPlayFace);
    Place(play, AnchorPreset::BottomRight, {0.0f, 0.0f});
    OnClick(play, screens, &ScreenManager::OpenModeScreen);
    refs.playButton = Ref<ui::Button>(play);

    // ---- header bar: back or settings, title, balances
    ui::RectTransform& header = ui::CreateRect(root, "headerBar", {100.0f, kHeaderHeight});
    header.SetAnchorPreset(AnchorPreset::StretchTop);
    // The height is written again after the preset, so it is 120 whatever the preset did to the
    // size.
    header.sizeDelta.y = kHeaderHeight;
    refs.headerBar = Ref<GameObject>(header.gameObject());
    Transform& hb = header.transform();

    ui::Button& back = IconButton(hb, "backButton", IconShape::BackArrow, {}, {110.0f, 110.0f});
    Place(back, AnchorPreset::Left, {0.0f, 0.0f});
    // The button starts hidden, but its place is kept: the title begins at 136, past the button's
    // 110, so the text does not shift when the button appears. No click is bound here; the screen
    // manager gets the reference.
    back.gameObject().SetActive(false);
    refs.backButton = Ref<ui::Button>(back);

    ui::Label& title =
        Label(hb, "headerText", {}, style::kFontLarge, true, {620.0f, 100.0f}, ui::TextAlign::Left);
    Place(title, AnchorPreset::Left, {136.0f, 0.0f});
    refs.headerText = Ref<ui::Label>(title);

    ui::Button& settings = IconButton(hb, "settingsButton", IconShape::Gear, {}, {110.0f, 110.0f});
    Place(settings, AnchorPreset::Right, {0.0f, 0.0f});
    // OpenScreen needs an argument, so a lambda is used in place of the OnClick helper. The
    // manager and its settings screen are checked at the time of the click, so the screen may be
    // assigned after this code has run.
    settings.onClick.AddListener([ref = Ref<ScreenManager>(screens)] {
        ScreenManager* s = ref.get();
        if (s && s->settingsScreen) s->OpenScreen(*s->settingsScreen);
    });
    refs.settingsButton = Ref<GameObject>(settings.gameObject());

    // The wallet's counters; the cash box opens the bank.
    ui::NumberCounter& diamonds =
        BalanceBox(hb, "diamondBox", "diamondNumCounter", IconShape::Gem, style::kDiamond, 270.0f, 134.0f);
    // Counted from the right edge, the settings button takes 110, the diamond box runs from 134 to
    // 134 + 270 = 404, and this box starts 20 further on at 424. Widening the diamond box means
    // moving this one.
    ui::NumberCounter& cash =
        BalanceBox(hb, "BankOpenScreen", "cashNumCounter", IconShape::Banknote, style::kCash, 340.0f, 424.0f);
    // BalanceBox returns the counter, not the box, so the box is reached as the counter's parent.
    // The button goes on the box to make its whole area open the bank, and another object put
    // between the two would take the click instead.
    if (GameObject* box = &cash.transform().parent()->gameObject()) {
        ui::Button& open = box->AddComponent<ui::Button>();
        OnClick(open, screens, &ScreenManager::BankOpenScreen);
    }
    shop.menuCashCounter = Ref<ui::NumberCounter>(cash);
    shop.menuDiaCounter = Ref<ui::NumberCounter>(diamonds);
}

}  // namespace tv::garage_ui
