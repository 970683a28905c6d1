// The garage's upgrade, bank, customize and mode screens and its two pop-ups.
#include <array>

#include "core/SavedKeys.h"
#include "garage/CarUpgrade.h"
#include "garage/GarageSetup.h"
#include "garage/GarageUiKit.h"
#include "garage/ScreenManager.h"
#include "garage/ShopManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/localization/Localization.h"

namespace tv::garage_ui {
namespace {

using ui::AnchorPreset;
namespace style = ui::style;

constexpr glm::vec2 kUpgradePanelSize{900.0f, 720.0f};
constexpr float kRowHeight = 100.0f;
constexpr float kRowStep = 112.0f;
// A row, left to right: icon, title, level bar and number, buy button (200 wide, at the right).
constexpr float kIconX = 24.0f;
constexpr float kIconSize = 44.0f;
constexpr float kTitleX = kIconX + kIconSize + kIconGap;
constexpr float kTitleWidth = 250.0f;
constexpr float kTrackX = kTitleX + kTitleWidth + 12.0f;
constexpr float kTrackWidth = 190.0f;
constexpr ui::Color kBuyFace{0.06f, 0.42f, 0.22f, 0.95f};
constexpr ui::Color kAdFace{0.30f, 0.20f, 0.62f, 0.95f};

struct RowDef {
    const char* property;
    Text title;
    IconShape icon;
};
const std::array<RowDef, 6> kRows{{
    {keys::upgrade::kEngine, {"Engine", "Engine"}, IconShape::Gear},
    {keys::upgrade::kTires, {"Tires", "Tires"}, IconShape::Drift},
    {keys::upgrade::kTurbo, {"Turbo", "Turbo"}, IconShape::Traffic},
    {keys::upgrade::kTransmission, {"Transmission", "Transmission"}, IconShape::Wrench},
    {keys::upgrade::kSuspension, {"Suspension", "Suspension"}, IconShape::Jump},
    {keys::upgrade::kNos, {"Nitro", "Nitro"}, IconShape::Star},
}};

ui::Button& CloseButton(Transform& panel, const std::string& name) {
    ui::Button& b = IconButton(panel, name, IconShape::Close, {}, {96.0f, 96.0f});
    Place(b, AnchorPreset::TopRight, {-20.0f, -20.0f});
    return b;
}

CarUpgrade& UpgradeRow(Transform& panel, const RowDef& def, float y, SameFontSize& titles) {
    ui::RectTransform& row = ui::CreateRect(panel, def.property, {kUpgradePanelSize.x - 60.0f, kRowHeight});
    Place(row, AnchorPreset::Top, {0.0f, y});
    Transform& r = row.transform();
    ui::Image& face = ui::CreateImage(r, "rowBackground", {1.0f, 1.0f, 1.0f, 0.05f});
    ui::RectOf(face).Stretch();
    face.cornerRadius = 16.0f;
    face.raycastTarget = false;

    Place(Icon(r, "icon", def.icon, kIconSize, style::kAccent), AnchorPreset::Left, {kIconX, 0.0f});
    ui::Label& title =
        Label(r, "titleText", def.title, style::kFontBody, true, {kTitleWidth, 60.0f}, ui::TextAlign::Left);
    Place(title, AnchorPreset::Left, {kTitleX, 0.0f});
    titles.labels.push_back(Ref<ui::Label>(title));

    ui::Image& track = ui::CreateImage(r, "lvlTrack", {1.0f, 1.0f, 1.0f, 0.12f}, {kTrackWidth, 24.0f});
    track.cornerRadius = 12.0f;
    track.raycastTarget = false;
    Place(track, AnchorPreset::Left, {kTrackX, 0.0f});
    ui::Image& bar = ui::CreateImage(r, "lvlSlider", style::kAccent, {kTrackWidth, 24.0f});
    bar.cornerRadius = 12.0f;
    bar.filled = true;
    bar.fillAmount = 0.05f;
    bar.raycastTarget = false;
    Place(bar, AnchorPreset::Left, {kTrackX, 0.0f});
    ui::Label& level = Label(r, "lvlText", {}, style::kFontBody, true, {70.0f, 60.0f});
    Place(level, AnchorPreset::Left, {kTrackX + kTrackWidth + 5.0f, 0.0f});

    ui::Button& buy = IconButton(r, "PropertyUpGrade", IconShape::Banknote, {}, {200.0f, 84.0f}, kBuyFace);
    Place(buy, AnchorPreset::Right, {0.0f, 0.0f});
    if (Transform* icon = buy.transform().Find("Icon")) icon->gameObject().SetActive(false);
    ui::Label& price = Label(r, "priceText", {}, style::kFontSmall, true, {180.0f, 60.0f});
    Place(price, AnchorPreset::Right, {-10.0f, 0.0f});

    ui::Image& burst = ui::CreateImage(r, "levelUpParticle", {0.0f, 1.0f, 1.0f, 0.35f},
                                       {kUpgradePanelSize.x - 60.0f, kRowHeight});
    ui::RectOf(burst).Stretch(-6.0f, -6.0f, -6.0f, -6.0f);
    burst.cornerRadius = 20.0f;
    burst.raycastTarget = false;
    burst.gameObject().SetActive(false);

    CarUpgrade& upgrade = row.gameObject().AddComponent<CarUpgrade>();
    AudioSource& audio = row.gameObject().AddComponent<AudioSource>();
    audio.playOnAwake = false;
    audio.SetOutputGroup("Sound");
    upgrade.upGradePropertyName = def.property;
    upgrade.lvlSlider = Ref<ui::Image>(bar);
    upgrade.lvlText = Ref<ui::Label>(level);
    upgrade.priceText = Ref<ui::Label>(price);
    upgrade.upGradeClip = SoundLibrary::Get().Clip("upgrade");
    upgrade.levelUpParticle = Ref<GameObject>(burst.gameObject());
    OnClick(buy, upgrade, &CarUpgrade::PropertyUpGrade);
    return upgrade;
}

}  // namespace

void BuildUpgradeScreen(ui::RectTransform& safe, ScreenManagerRefs& refs) {
    ui::RectTransform& menu = ui::CreateRect(safe.transform(), "upGradeMenu");
    menu.Stretch();
    refs.upGradeMenu = Ref<GameObject>(menu.gameObject());
    ui::Image& panel = Panel(menu.transform(), "upgradePanel", kUpgradePanelSize);
    Place(panel, AnchorPreset::Right, {0.0f, -50.0f});
    panel.transform().SetLocalScale({1.0f, 0.0f, 1.0f});

    std::vector<CarUpgrade*> rows;
    SameFontSize& titles = panel.gameObject().AddComponent<SameFontSize>();
    for (std::size_t i = 0; i < kRows.size(); ++i) {
        const float top =
            (kUpgradePanelSize.y - kRowStep * static_cast<float>(kRows.size()) + (kRowStep - kRowHeight)) *
            0.5f;
        rows.push_back(
            &UpgradeRow(panel.transform(), kRows[i], -(top + kRowStep * static_cast<float>(i)), titles));
    }
    // Every row shares the nitro row's button, lock notice, bar and price label.
    CarUpgrade& nos = *rows.back();
    Transform& nosRow = nos.transform();
    ui::Label& lockedTxt = Label(nosRow, "lockedTxt", {}, 22.0f, true, {260.0f, 96.0f});
    lockedTxt.bestFit = false;
    lockedTxt.color = style::kWarning;
    Place(lockedTxt, AnchorPreset::Left, {kTrackX, 0.0f});
    Transform* nosBar = nosRow.Find("lvlSlider");
    Transform* nosButton = nosRow.Find("PropertyUpGrade");
    if (nosBar) nosBar->gameObject().SetActive(false);
    if (Transform* track = nosRow.Find("lvlTrack")) track->gameObject().SetActive(false);
    for (CarUpgrade* row : rows) {
        row->lockedTxt = Ref<ui::Label>(lockedTxt);
        row->nosPriceTxt = nos.priceText;
        if (nosButton)
            row->nitroUpgrdButton = Ref<ui::Button>(nosButton->gameObject().GetComponent<ui::Button>());
        if (nosBar) row->lvlSliderObj = Ref<GameObject>(nosBar->gameObject());
    }
    // The scene data's starting state: nitro locked until a row finds it unlocked.
    if (ui::Button* b = nos.nitroUpgrdButton.get()) b->SetInteractable(false);
    menu.gameObject().SetActive(false);
}

void BuildBankScreen(ui::RectTransform& safe, ScreenManager& screens, ScreenManagerRefs& refs,
                     ShopManager& shop) {
    ui::RectTransform& bank = ui::CreateRect(safe.transform(), "bankScreen");
    bank.Stretch();
    refs.bankScreen = Ref<GameObject>(bank.gameObject());
    ui::Image& panel = Panel(bank.transform(), "bankPanel", {1400.0f, 820.0f});
    Transform& p = panel.transform();
    Place(Label(p, "bankTitle", {"Bank", "Bank"}, style::kFontLarge, true, {700.0f, 90.0f},
                ui::TextAlign::Left),
          AnchorPreset::TopLeft, {60.0f, -40.0f});
    OnClick(CloseButton(p, "BankScreenClose"), screens, &ScreenManager::BankScreenClose);

    auto counter = [&](const std::string& name, IconShape icon, ui::Color color,
                       float x) -> ui::NumberCounter& {
        ui::Image& box = ui::CreateImage(p, name + "Box", style::kButton, {420.0f, 96.0f});
        style::ApplyButtonStyle(box);
        Place(box, AnchorPreset::Top, {x, -170.0f});
        Place(Icon(box.transform(), "Icon", icon, 56.0f, color), AnchorPreset::Left, {52.0f, 0.0f});
        ui::NumberCounter& c =
            ui::CreateNumberCounter(box.transform(), name, style::kFontTitle, {300.0f, 70.0f});
        c.formatter = [](long long v) { return Loc().FormatN0(v); };
        if (auto* l = c.gameObject().GetComponent<ui::Label>()) {
            l->bold = true;
            l->alignment = ui::TextAlign::Right;
        }
        Place(c, AnchorPreset::Right, {-26.0f, 0.0f});
        return c;
    };
    shop.shopCashCounter =
        Ref<ui::NumberCounter>(counter("shopCashCounter", IconShape::Banknote, style::kCash, -240.0f));
    shop.shopDiaCounter =
        Ref<ui::NumberCounter>(counter("shopDiamondCounter", IconShape::Gem, style::kDiamond, 240.0f));

    auto offer = [&](const std::string& name, const std::string& button, IconShape icon, ui::Color color,
                     const std::string& amount, float x) -> ui::Button& {
        ui::Image& card = ui::CreateImage(p, name, {1.0f, 1.0f, 1.0f, 0.05f}, {560.0f, 420.0f});
        card.cornerRadius = style::kPanelRadius;
        Place(card, AnchorPreset::Bottom, {x, 50.0f});
        Transform& c = card.transform();
        Place(Icon(c, "Icon", icon, 120.0f, color), AnchorPreset::Top, {0.0f, -40.0f});
        ui::Label& value = Label(c, "amountText", {}, style::kFontLarge, true, {480.0f, 90.0f});
        value.SetText(amount);
        value.color = color;
        Place(value, AnchorPreset::Center, {0.0f, -10.0f});
        ui::Button& watch =
            IconButton(c, button, IconShape::Video, {"WatchVideo", "Watch video"}, {440.0f, 110.0f}, kAdFace);
        Place(watch, AnchorPreset::Bottom, {0.0f, 30.0f});
        return watch;
    };
    OnClick(offer("cashOffer", "ShopCashVideoAdsShow", IconShape::Banknote, style::kCash,
                  "+" + Loc().FormatN0(ScreenManager::kCashAdsAmount), -300.0f),
            screens, &ScreenManager::ShopCashVideoAdsShow);
    OnClick(offer("diamondOffer", "MainMenuDiamondAdsShow", IconShape::Gem, style::kDiamond,
                  "+" + Loc().FormatN0(ScreenManager::kDiamondAdsAmount), 300.0f),
            screens, &ScreenManager::MainMenuDiamondAdsShow);
    bank.gameObject().SetActive(false);
}

void BuildCustomizeScreen(ui::RectTransform& safe, ScreenManagerRefs& refs) {
    ui::RectTransform& menu = ui::CreateRect(safe.transform(), "customizeMenu");
    menu.Stretch();
    refs.customizeMenu = Ref<GameObject>(menu.gameObject());
    // The main panel; the editors that fill it come with the customization screens.
    ui::Image& panel = Panel(menu.transform(), "customizeMainPanel", {720.0f, 640.0f});
    Place(panel, AnchorPreset::Right, {0.0f, -50.0f});
    panel.transform().SetLocalScale({1.0f, 0.0f, 1.0f});
    menu.gameObject().SetActive(false);
}

void BuildModeScreen(ui::RectTransform& safe, ScreenManager& screens, ScreenManagerRefs& refs,
                     const std::string& driveScene) {
    ui::RectTransform& mode = ui::CreateRect(safe.transform(), "ModeScreen");
    mode.Stretch(-200.0f, -200.0f, -200.0f, -200.0f);  // the dim reaches past the safe area
    refs.ModeScreen = Ref<GameObject>(mode.gameObject());
    Dim(mode.transform(), "dim", 0.6f);
    ui::Image& content = Panel(mode.transform(), "ModeScreenContent", {1240.0f, 600.0f});
    content.transform().SetLocalScale({1.0f, 0.0f, 1.0f});
    refs.ModeScreenContent = Ref<GameObject>(content.gameObject());
    Transform& c = content.transform();
    Place(Label(c, "modeTitle", {"SelectMode", "Select mode"}, style::kFontLarge, true, {800.0f, 90.0f}),
          AnchorPreset::Top, {0.0f, -40.0f});
    OnClick(CloseButton(c, "CloseModeScreen"), screens, &ScreenManager::CloseModeScreen);

    auto card = [&](const std::string& name, IconShape icon, const Text& caption, float x) -> ui::Button& {
        ui::Button& b =
            ui::CreateButton(c, name, GarageText(caption.key, caption.fallback), {520.0f, 340.0f});
        Place(b, AnchorPreset::Bottom, {x, 50.0f});
        Place(Icon(b.transform(), "Icon", icon, 140.0f, style::kAccent), AnchorPreset::Top, {0.0f, -50.0f});
        if (Transform* t = b.transform().Find("Text")) {
            auto* l = t->gameObject().GetComponent<ui::Label>();
            ui::RectOf(*l).SetAnchorPreset(AnchorPreset::StretchBottom).SetPosition({0.0f, 40.0f});
            ui::RectOf(*l).sizeDelta.y = 80.0f;
            l->fontSize = style::kFontTitle;
            Localize(*l, caption.key, caption.fallback, true);
        }
        return b;
    };
    ui::Button& free = card("OpenFreeDriveModeLevel", IconShape::Flag, {"FreeDrive", "Free drive"}, -290.0f);
    ui::Button& traffic =
        card("OpenTrafficDriveModeLevel", IconShape::Traffic, {"TrafficDrive", "Traffic"}, 290.0f);
    // Each mode button carries the scene it launches.
    const std::string scene = driveScene;
    free.onClick.AddListener([ref = Ref<ScreenManager>(screens), scene] {
        if (ScreenManager* s = ref.get()) s->OpenFreeDriveModeLevel(scene);
    });
    traffic.onClick.AddListener([ref = Ref<ScreenManager>(screens), scene] {
        if (ScreenManager* s = ref.get()) s->OpenTrafficDriveModeLevel(scene);
    });
    mode.gameObject().SetActive(false);
}

void BuildPopups(ui::RectTransform& safe, ScreenManager& screens, ScreenManagerRefs& refs,
                 ShopManager& shop) {
    auto popup = [&](const std::string& name, const std::string& panelName,
                     const Text& question) -> Transform& {
        ui::RectTransform& root = ui::CreateRect(safe.transform(), name);
        root.Stretch(-200.0f, -200.0f, -200.0f, -200.0f);
        Dim(root.transform(), "dim", 0.55f);
        ui::Image& panel = Panel(root.transform(), panelName, {860.0f, 480.0f});
        panel.transform().SetLocalScale({1.0f, 0.0f, 1.0f});
        ui::Label& q =
            Label(panel.transform(), "questionText", question, style::kFontTitle, true, {760.0f, 130.0f});
        Place(q, AnchorPreset::Top, {0.0f, -40.0f});
        root.gameObject().SetActive(false);
        return panel.transform();
    };

    Transform& confirm = popup("confirmationMenu", "confirmPanel", {"BuyQuestion", "Buy this car?"});
    refs.confirmationMenu = Ref<GameObject>(confirm.parent()->gameObject());
    GarageIcon& icon = Icon(confirm, "confirmMoneyImage", IconShape::Banknote, 64.0f, style::kCash);
    Place(icon, AnchorPreset::Center, {-150.0f, 10.0f});
    shop.confirmMoneyImage = Ref<GarageIcon>(icon);
    ui::Label& price =
        Label(confirm, "confirmPriceTxt", {}, style::kFontLarge, true, {320.0f, 90.0f}, ui::TextAlign::Left);
    Place(price, AnchorPreset::Center, {60.0f, 10.0f});
    refs.confirmPriceTxt = Ref<ui::Label>(price);
    shop.confirmPriceTxt = Ref<ui::Label>(price);
    ui::Button& yes = IconButton(confirm, "YesConfirmButton", IconShape::Banknote, {"Yes", "Yes"},
                                 {340.0f, 110.0f}, kBuyFace);
    Place(yes, AnchorPreset::Bottom, {190.0f, 40.0f});
    refs.YesConfirmButton = Ref<ui::Button>(yes);
    shop.YesConfirmButton = Ref<ui::Button>(yes);
    if (Transform* yesIcon = yes.transform().Find("Icon")) {
        if (auto* g = yesIcon->gameObject().GetComponent<GarageIcon>()) g->shapeFrom = Ref<GarageIcon>(icon);
    }
    ui::Button& no =
        IconButton(confirm, "CloseConfirmation", IconShape::Close, {"No", "No"}, {340.0f, 110.0f});
    Place(no, AnchorPreset::Bottom, {-190.0f, 40.0f});
    OnClick(no, screens, &ScreenManager::CloseConfirmation);

    Transform& test = popup("testConfirmation", "testPanel",
                            {"TestDriveQuestion", "Watch a short video to test drive this car"});
    refs.testConfirmation = Ref<GameObject>(test.parent()->gameObject());
    ui::Button& watch = IconButton(test, "ShowTestDriveAds", IconShape::Video, {"TestDrive", "Test drive"},
                                   {400.0f, 110.0f}, kAdFace);
    Place(watch, AnchorPreset::Bottom, {210.0f, 40.0f});
    OnClick(watch, screens, &ScreenManager::ShowTestDriveAds);
    ui::Button& close =
        IconButton(test, "CloseTestConfirmation", IconShape::Close, {"No", "No"}, {340.0f, 110.0f});
    Place(close, AnchorPreset::Bottom, {-210.0f, 40.0f});
    OnClick(close, screens, &ScreenManager::CloseTestConfirmation);
}

}  // namespace tv::garage_ui
