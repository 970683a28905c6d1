// The customize editors: the shared panel pieces, the colour picker, the information pop-up and the
// rims, suspension, paint and number-plate editors. The decal editors are in CustomizeEditorsDecals.cpp.
#include "garage/CustomizeEditorsUi.h"

#include <array>

#include "content/Decals.h"
#include "customization/CarCustomizer.h"
#include "customization/UpdateTextSlider.h"
#include "garage/CustomizeEditorsParts.h"
#include "garage/ScreenManager.h"
#include "platform/tween/TransformTweens.h"

namespace tv::garage_ui {
namespace editors {
namespace {

using ui::AnchorPreset;
namespace style = ui::style;

constexpr float kTitleHeight = 80.0f;
// From one suspension row to the next: the rows start at -100, -236, -372 and -508 in a panel 860
// high.
constexpr float kRowStep = 136.0f;
// 580 - 48 - 20 = 512, which leaves 34 free on each side, the same inset the captions and titles
// use.
constexpr float kSliderWidth = kSidePanel.x - 2.0f * kPanelPadding - 20.0f;
constexpr glm::vec2 kPaintPanel{kSidePanel.x, 500.0f};

// A panel grows in whenever its screen is shown, as the garage's other panels do.
class PanelGrow : public Component {
  public:
    // The scale is set back to 0.3 before the tween starts, so each showing grows from the same
    // height whatever the last one left behind. OutBack passes 1 slightly before it settles there.
    // Only the height moves; the width stays at 1.
    void OnEnable() override {
        transform().SetLocalScale({1.0f, 0.3f, 1.0f});
        DOScaleY(transform(), 1.0f, 0.2f).SetEase(Ease::OutBack);
    }
};

// The offset y counts from the panel's top and is negative going down, as in SliderRow.
ui::Label& Caption(Transform& panel, const std::string& name, const Text& text, float y, float width) {
    ui::Label& l = Label(panel, name, text, style::kFontBody, true, {width, 50.0f}, ui::TextAlign::Left);
    Place(l, AnchorPreset::TopLeft, {kPanelPadding + 10.0f, y});
    return l;
}

// A paint editor: the colour picker on the left does the colour; the panel holds the gloss (or tint)
// slider, the price and the apply button.
struct PaintEditor {
    const char* screenName;
    Text title;
    Text sliderCaption;
    const char* sliderName;
    const char* applyName;
    int price;
    // These member pointers select the apply operation and the fields that receive the screen,
    // slider and button, so BuildPaintEditor needs no case for each paint.
    void (CarCustomizer::*apply)();
    Ref<GameObject> ScreenManagerRefs::*screenRef;
    Ref<ui::Slider> CarCustomizer::*sliderRef;
    Ref<GameObject> CarCustomizer::*applyRef;
    int priceSlot;  // its place in the customizer's ten price labels
};
// Builds one paint screen from its row and leaves it hidden. The price label goes into the shared
// list, which must already reach the row's slot; the other controls go straight into the fields
// the row names.
void BuildPaintEditor(Transform& root, const PaintEditor& e, ScreenManagerRefs& refs, CarCustomizer& c,
                      std::vector<Ref<ui::Label>>& prices) {
    EditorScreen s = SidePanel(root, e.screenName, e.title, kPaintPanel);
    Transform& p = *s.panel;
    ui::Label& hint = Label(p, "colorHint", text::kColorHint, style::kFontSmall, false,
                            {kSidePanel.x - 2.0f * kPanelPadding, 40.0f}, ui::TextAlign::Left);
    hint.color = style::kTextSecondary;
    Place(hint, AnchorPreset::TopLeft, {kPanelPadding + 10.0f, -(kTitleHeight + 14.0f)});
    // The slider runs from 0 to 1 and starts in the middle. Its caption is at -(80 + 70) = -150,
    // just under the hint line.
    ui::Slider& slider =
        SliderRow(p, e.sliderName, e.sliderCaption, -(kTitleHeight + 70.0f), 0.0f, 1.0f, 0.5f);
    PriceRow row =
        PriceAndApply(p, e.applyName, std::string(e.screenName) + "Price", false, CashText(e.price));
    OnClick(*row.apply, c, e.apply);
    refs.*e.screenRef = Ref<GameObject>(*s.screen);
    c.*e.sliderRef = Ref<ui::Slider>(slider);
    c.*e.applyRef = Ref<GameObject>(row.apply->gameObject());
    prices[std::size_t(e.priceSlot)] = Ref<ui::Label>(*row.price);
    s.screen->SetActive(false);
}

// Uses a wide bar of its own instead of SidePanel, so it stretches the screen, adds PanelGrow and
// hides the screen itself. Its price label goes into wheelRimsPriceTxt and takes no slot in the
// shared price list.
void BuildRims(Transform& root, ScreenManagerRefs& refs, CarCustomizer& c) {
    ui::RectTransform& screen = ui::CreateRect(root, "rimsMenu");
    screen.Stretch();
    refs.rimsMenu = Ref<GameObject>(screen.gameObject());
    // Along the bottom: the rim camera looks at the wheel from the side, the car fills the middle.
    ui::Image& panel = Panel(screen.transform(), "rimsPanel", {1160.0f, 150.0f});
    Place(panel, AnchorPreset::Bottom, {0.0f, 0.0f});
    panel.gameObject().AddComponent<PanelGrow>();
    Transform& p = panel.transform();

    ui::Button& prev = IconButton(p, "wheelPrevButton", IconShape::ChevronLeft, {}, {110.0f, 110.0f});
    Place(prev, AnchorPreset::Left, {20.0f, 0.0f});
    ui::Button& next = IconButton(p, "wheelNextButton", IconShape::ChevronRight, {}, {110.0f, 110.0f});
    // The left part is laid out by hand: the first arrow covers 20 to 130, the title and price 145
    // to 425, and this arrow 440 to 550. The install button fills 740 to 1140 from the other side.
    Place(next, AnchorPreset::Left, {440.0f, 0.0f});
    ui::Label& title = Label(p, "rimsTitle", text::kRims, style::kFontBody, true, {280.0f, 50.0f});
    Place(title, AnchorPreset::Left, {145.0f, 28.0f});
    ui::RectTransform& priceRow = ui::CreateRect(p, "rimsPrice", {280.0f, 60.0f});
    Place(priceRow, AnchorPreset::Left, {145.0f, -26.0f});
    Place(Icon(priceRow.transform(), "cashIcon", IconShape::Banknote, 40.0f, style::kCash),
          AnchorPreset::Left, {0.0f, 0.0f});
    // The label takes what the 40 wide icon and the gap leave of the row's 280, so the two cannot
    // overlap.
    ui::Label& price = Label(priceRow.transform(), "wheelRimsPriceTxt", {}, style::kFontBody, true,
                             {280.0f - 40.0f - kIconGap, 60.0f}, ui::TextAlign::Left);
    // A starting text only; the customizer gets the label below and can write the price of the
    // wheel on show.
    price.SetText(CashText(0));
    Place(price, AnchorPreset::Right, {0.0f, 0.0f});

    ui::Button& install = IconButton(p, "wheelRimsApllyButton", IconShape::Wrench, text::kInstall,
                                     {400.0f, 110.0f}, kApplyFace);
    Place(install, AnchorPreset::Right, {-20.0f, 0.0f});

    c.wheelPrevButton = Ref<ui::Button>(prev);
    c.wheelNextButton = Ref<ui::Button>(next);
    c.wheelRimsPriceTxt = Ref<ui::Label>(price);
    c.wheelRimsApllyButton = Ref<GameObject>(install.gameObject());
    OnClick(prev, c, &CarCustomizer::ChangeWheelsPrev);
    OnClick(next, c, &CarCustomizer::ChangeWheelsNext);
    OnClick(install, c, &CarCustomizer::SetInstallWheelRims);
    screen.gameObject().SetActive(false);
}

// Runs one loop over four rows, each giving a caption, a slider, a value label and the component
// that links the two, then adds the shared price row. The slider references land in the customizer
// through the row's field.
void BuildSuspension(Transform& root, ScreenManagerRefs& refs, CarCustomizer& c,
                     std::vector<Ref<ui::Label>>& prices) {
    EditorScreen s = SidePanel(root, "suspansionMenu", text::kSuspension, {kSidePanel.x, 860.0f});
    refs.suspansionMenu = Ref<GameObject>(*s.screen);
    Transform& p = *s.panel;
    // The field is a reference into the customizer, so assigning to it in the loop sets the
    // customizer's own slider member. The rows are needed only during this function.
    struct Row {
        const char* name;
        Text caption;
        float min, max, value;
        Ref<ui::Slider>& field;
    };
    // Camber in degrees either way; the height is a share of the spring travel (the customizer narrows
    // the range per car when the editor opens).
    std::array<Row, 4> rows{{
        {"frontCamberSlider", text::kFrontCamber, -10.0f, 10.0f, 0.0f, c.frontCamberSlider},
        {"rearCamberSlider", text::kRearCamber, -10.0f, 10.0f, 0.0f, c.rearCamberSlider},
        {"frontSuspansionSlider", text::kFrontHeight, 0.0f, 1.0f, 0.5f, c.frontSuspansionSlider},
        {"rearSuspansionSlider", text::kRearHeight, 0.0f, 1.0f, 0.5f, c.rearSuspansionSlider},
    }};
    float y = -(kTitleHeight + 20.0f);
    for (Row& r : rows) {
        ui::Slider& slider = SliderRow(p, r.name, r.caption, y, r.min, r.max, r.value);
        ui::Label& percent = Label(p, std::string(r.name) + "Percent", {}, style::kFontBody, true,
                                   {130.0f, 50.0f}, ui::TextAlign::Right);
        Place(percent, AnchorPreset::TopRight, {-(kPanelPadding + 10.0f), y});
        // The component sits on the slider's own object and gets the same range as the slider. The
        // two copies are separate, so code that narrows the slider's range has to set min and max
        // here as well if the text should follow.
        UpdateTextSlider& label = slider.gameObject().AddComponent<UpdateTextSlider>();
        label.slider = Ref<ui::Slider>(slider);
        label.sliderValueTXT = Ref<ui::Label>(percent);
        label.min = r.min;
        label.max = r.max;
        label.carpan = 100.0f;
        // SliderRow sets the value without notifying anyone, so the first text is written here,
        // with the same range and the same 100 as the component has.
        percent.SetText(UpdateTextSlider::Text(r.value, r.min, r.max, 100.0f));
        r.field = Ref<ui::Slider>(slider);
        y -= kRowStep;
    }
    PriceRow row = PriceAndApply(p, "camberinstallButton", "camberPrice", false,
                                 CashText(c.CamberAndSuspansionPrice), text::kApply, IconShape::Wrench);
    c.camberinstallButton = Ref<GameObject>(row.apply->gameObject());
    OnClick(*row.apply, c, &CarCustomizer::SetInstallCamberAndSuspansion);
    // Slot 0 of the customizer's price labels; the paint and decal editors fill the other nine.
    prices[0] = Ref<ui::Label>(*row.price);
    s.screen->SetActive(false);
}

// Has no PanelGrow because the screen flow opens the field itself, through refs.numberField. Two
// nested scales keep the content undistorted: the field grows to 1.7 while the panel inside stays
// at 1/1.7.
void BuildPlate(Transform& root, ScreenManagerRefs& refs, CarCustomizer& c) {
    ui::RectTransform& screen = ui::CreateRect(root, "carNumberPlateMenu");
    screen.Stretch();
    refs.carNumberPlateMenu = Ref<GameObject>(screen.gameObject());
    // The screen flow grows this field to a vertical scale of 1.7; the content inside is drawn at
    // 1/1.7 so that it stands at its own size once the field is open.
    constexpr float kOpenScale = 1.7f;
    constexpr glm::vec2 kSize{kSidePanel.x, 440.0f};
    // The field is 440 / 1.7, about 259 high, and reaches 440 when open. The panel inside is laid
    // out at the full 440 and shrunk by 1/1.7, so 1.7 * (1/1.7) = 1 brings its text and controls
    // to their true proportions.
    ui::RectTransform& field =
        ui::CreateRect(screen.transform(), "numberField", {kSize.x, kSize.y / kOpenScale});
    Place(field, AnchorPreset::Right, {0.0f, kPanelDrop});
    // Starts closed, with no height at all; showing the screen without the flow's opening step
    // would leave the field invisible.
    field.transform().SetLocalScale({1.0f, 0.0f, 1.0f});
    refs.numberField = Ref<GameObject>(field.gameObject());
    ui::Image& panel = Panel(field.transform(), "numberPlatePanel", kSize);
    panel.transform().SetLocalScale({1.0f, 1.0f / kOpenScale, 1.0f});
    Transform& p = panel.transform();
    Place(Label(p, "title", text::kPlate, style::kFontTitle, true, {kSize.x - 2.0f * kPanelPadding, 70.0f},
                ui::TextAlign::Left),
          AnchorPreset::TopLeft, {kPanelPadding + 10.0f, -20.0f});

    ui::InputField& input = ui::CreateInputField(p, "numberPlateTextInput",
                                                 GarageText(text::kPlateHint.key, text::kPlateHint.fallback),
                                                 {kSize.x - 2.0f * kPanelPadding - 20.0f, 100.0f});
    Place(input, AnchorPreset::Top, {0.0f, -(kTitleHeight + 30.0f)});
    // Caps the typed plate at eight characters.
    input.characterLimit = 8;
    // The text label may be absent, in which case the field keeps its default font.
    if (ui::Label* t = input.textComponent.get()) {
        t->fontSize = style::kFontLarge;
        t->bold = true;
    }
    // The screen flow and the customizer each get their own reference to the one input field.
    refs.numberPlateTextInput = Ref<ui::InputField>(input);
    c.numberPlateinputField = Ref<ui::InputField>(input);
    // The new text is not passed on, only the fact that it changed; the customizer has the field
    // itself in numberPlateinputField. The Ref makes the call a no-op once the customizer is gone.
    input.onValueChanged.AddListener([ref = Ref<CarCustomizer>(c)](const std::string&) {
        if (CarCustomizer* cc = ref.get()) cc->UpdateNumberPlateText();
    });

    PriceRow row = PriceAndApply(p, "carNumberPlateApplyButton", "numberPlatePrice", false,
                                 CashText(c.carNumberPlatePrice));
    // One button, two references: the customizer has it both as a Button and as the object that
    // carries it.
    c.carNumberPlateButton = Ref<ui::Button>(*row.apply);
    c.carNumberPlateApplyButton = Ref<GameObject>(row.apply->gameObject());
    OnClick(*row.apply, c, &CarCustomizer::ApplyCarNumberPlateText);
    screen.gameObject().SetActive(false);
}

void BuildInfoPopup(Transform& root, CarCustomizer& c) {
    // Shown at twice this size (the frame scales it to 2, then back to 0): design at half size. Low in
    // the middle, as the game's toasts, between the colour picker and the editor's panel.
    ui::Image& info = Panel(root, "infoScreen", {300.0f, 62.0f});
    info.cornerRadius = 12.0f;
    info.shadowSize = 12.0f;
    info.accentLineThickness = 1.0f;
    // The pop-up lies over the other controls, so it must let touches through to what is beneath
    // it.
    info.raycastTarget = false;
    Place(info, AnchorPreset::Bottom, {0.0f, 190.0f});
    // Kept active but scaled to nothing, so it is invisible until its scale is raised; no
    // SetActive call is made here, unlike for the editor screens.
    info.transform().SetLocalScale({0.0f, 0.0f, 1.0f});
    ui::Label& text = Label(info.transform(), "infoText", {}, 22.0f, true, {284.0f, 56.0f});
    // A long message may shrink to 12, which is 24 at the shown scale, before it runs out of room.
    text.bestFitMinSize = 12.0f;
    c.infoScreen = Ref<GameObject>(info.gameObject());
    c.infoText = Ref<ui::Label>(text);
}

}  // namespace

// The stretched screen object is what gets switched on and off, and the panel inside carries
// PanelGrow, so enabling the screen starts the growth. Both are returned while still active: a
// caller fills the panel and then hides the screen.
EditorScreen SidePanel(Transform& root, const std::string& screenName, const Text& title, glm::vec2 size) {
    ui::RectTransform& screen = ui::CreateRect(root, screenName);
    screen.Stretch();
    ui::Image& panel = Panel(screen.transform(), screenName + "Panel", size);
    Place(panel, AnchorPreset::Right, {0.0f, kPanelDrop});
    panel.gameObject().AddComponent<PanelGrow>();
    ui::Label& t = Label(panel.transform(), "title", title, style::kFontTitle, true,
                         {size.x - 2.0f * kPanelPadding - 20.0f, 70.0f}, ui::TextAlign::Left);
    Place(t, AnchorPreset::TopLeft, {kPanelPadding + 10.0f, -16.0f});
    return {&screen.gameObject(), &panel.transform()};
}

// Stacks two pieces from the panel's bottom: the button from 24 to 134 and the price row from 140
// to 204. It only builds them; the caller binds the click and stores the references. The width
// comes from kSidePanel, so the panel has to be that wide whatever its height.
PriceRow PriceAndApply(Transform& panel, const std::string& buttonName, const std::string& priceName,
                       bool diamonds, const std::string& priceText, const Text& caption, IconShape icon) {
    const float width = kSidePanel.x - 2.0f * kPanelPadding;
    ui::RectTransform& row = ui::CreateRect(panel, priceName + "Row", {width, 64.0f});
    Place(row, AnchorPreset::Bottom, {0.0f, 140.0f});
    constexpr float kIcon = 44.0f;
    ui::Label& price = Label(row.transform(), priceName, {}, style::kFontTitle, true, {width * 0.5f, 64.0f},
                             ui::TextAlign::Left);
    price.SetText(priceText);
    price.color = diamonds ? style::kDiamond : style::kCash;
    // Icon and amount as one group centred in the row.
    Place(price, AnchorPreset::Center, {width * 0.25f - 60.0f + kIconGap, 0.0f});
    // The icon's right edge is at -60 from the row's centre: its middle is at -60 - 22 = -82. The
    // label is 266 wide and centred at 133 - 60 plus the gap, so its left edge starts exactly one
    // kIconGap after the icon.
    Place(Icon(row.transform(), diamonds ? "gemIcon" : "cashIcon",
               diamonds ? IconShape::Gem : IconShape::Banknote, kIcon,
               diamonds ? style::kDiamond : style::kCash),
          AnchorPreset::Center, {-60.0f - kIcon * 0.5f, 0.0f});
    // A diamond price overrides the icon argument with the gem; the argument counts only for cash
    // prices.
    ui::Button& apply = IconButton(panel, buttonName, diamonds ? IconShape::Gem : icon, caption,
                                   {width - 40.0f, 110.0f}, kApplyFace);
    Place(apply, AnchorPreset::Bottom, {0.0f, kPanelPadding});
    return {&price, &apply};
}

// The caption stands at y and the slider 40 below it. Width for the caption is cut by 140 to leave
// room at the right for a value label such as the suspension editor's.
ui::Slider& SliderRow(Transform& panel, const std::string& name, const Text& caption, float y, float min,
                      float max, float value) {
    Caption(panel, name + "Caption", caption, y, kSliderWidth - 140.0f);
    // The slider looks 56 high but takes touches over a full touch target.
    constexpr float kLook = 56.0f;
    // What the touch area adds above and below the visible slider: with a touch target of 96 it
    // would be (96 - 56) / 2 = 20.
    constexpr float kExtra = (style::kTouchTarget - kLook) * 0.5f;
    ui::Slider& s = ui::CreateSlider(panel, name, {kSliderWidth, kLook});
    // Created at the visible size first and then made taller, so the parts that stretch with it
    // have to be inset again below, or they would grow along with the touch area.
    ui::RectOf(s).SetSize({kSliderWidth, style::kTouchTarget});
    Transform& t = s.transform();
    // The track keeps 30% of the visible height: 56 * 0.35 = 19.6 goes at top and bottom, besides
    // the extra touch margin, which leaves 16.8.
    const float trackInset = kLook * 0.35f + kExtra;
    // The parts are found by the names CreateSlider gives them; one that is not found is skipped
    // and keeps its own layout.
    for (const char* part : {"Background", "Fill Area"}) {
        if (Transform* p = t.Find(part))
            ui::EnsureRect(p->gameObject()).Stretch(0.0f, trackInset, 0.0f, trackInset);
    }
    // Half the visible height is kept free at both ends, so a handle centred on the minimum or
    // maximum does not stick out past the slider.
    if (Transform* area = t.Find("Handle Slide Area"))
        ui::EnsureRect(area->gameObject()).Stretch(kLook * 0.5f, kExtra, kLook * 0.5f, kExtra);
    Place(s, AnchorPreset::Top, {0.0f, y - 40.0f});
    // The range comes before the value, so a start such as 0 in -10 to 10 is set against the row's
    // own range. No listener is told of this first value.
    s.SetRange(min, max);
    s.SetValueWithoutNotify(value);
    return s;
}

std::string CashText(int price) {
    return "$ " + Loc().FormatN0(price);
}

std::string DiamondText(int price) {
    return Loc().FormatN0(price);
}

}  // namespace editors

// Both lists are kept by hand: a caption added to editors::text, or a new pop-up key in the
// customizer, must be added here too or the table's check will not ask for it. The result has 23
// captions followed by 16 pop-up keys.
std::vector<std::string> CustomizeEditorTextKeys() {
    using namespace editors::text;
    std::vector<std::string> keys;
    for (const Text* t :
         {&kApply,        &kInstall,    &kRims,       &kSuspension,    &kFrontCamber, &kRearCamber,
          &kFrontHeight,  &kRearHeight, &kGlass,      &kTint,          &kBody,        &kGloss,
          &kColorHint,    &kPlate,      &kPlateHint,  &kCaliper,       &kRimColor,    &kSticker,
          &kStickerPlace, &kHologram,   &kCamouflage, &kProCamouflage, &kProRims})
        keys.push_back(t->key);
    // The pop-up's entries, written by the customizer.
    for (const char* k :
         {"ColorPositive", "ColorNegative", "StickerPositive", "StickerNegative", "HologramPositive",
          "HologramNegative", "CamouflagePositive", "CamouflageNegative", "ProCamouflagePositive",
          "ProCamouflageNegative", "numberPlatePositive", "numberPlateNegative", "WheelPositive",
          "WheelNegative", "CamberPositive", "CamberNegative"})
        keys.emplace_back(k);
    return keys;
}

// Fills the refs and the customizer in one pass: picker, rims, suspension, paints, plate, decals,
// then the tier colours, the price labels and the pop-up. Creation order is also drawing order
// here, so a new editor belongs before the pop-up.
void BuildCustomizeEditors(ui::RectTransform& safe, ScreenManager& screens, ScreenManagerRefs& refs,
                           CarCustomizer& customizer) {
    using namespace editors;
    (void)screens;
    ui::RectTransform& rootRect = ui::CreateRect(safe.transform(), "customizeEditors");
    rootRect.Stretch();
    Transform& root = rootRect.transform();
    CarCustomizer& c = customizer;
    // Made with ten empty entries because the builders assign by index and not in order:
    // suspension takes 0, the paints 1, 2, 4 and 5, and the decal editors 3 and 6 to 9.
    std::vector<Ref<ui::Label>> prices(10);

    // The picker stands at the left, so the car shows between it and the editor's panel.
    ui::ColorPicker& picker = ui::CreateColorPicker(root, "colorPicker");
    Place(picker, AnchorPreset::Left, {0.0f, kPanelDrop});
    // Hidden from the start like the editors; it is one picker shared by them, reached by the
    // screen flow through refs and by the customizer through its host.
    picker.gameObject().SetActive(false);
    refs.colorPicker = Ref<GameObject>(picker.gameObject());
    c.host.colorPicker = Ref<ui::ColorPicker>(picker);

    BuildRims(root, refs, c);
    BuildSuspension(root, refs, c, prices);

    const std::array<PaintEditor, 4> paints{{
        {"carGlassMenu", text::kGlass, text::kTint, "glassSlider", "glassColorApplyButton", c.carGlassPrice,
         &CarCustomizer::ApplyCarGlassColor, &ScreenManagerRefs::carGlassMenu, &CarCustomizer::glassSlider,
         &CarCustomizer::glassColorApplyButton, 1},
        {"carBodyColorMenu", text::kBody, text::kGloss, "carBodyColorSlider", "bodyColorApplyButton",
         c.carBodyColorPrice, &CarCustomizer::ApplyCarBodyColor, &ScreenManagerRefs::carBodyColorMenu,
         &CarCustomizer::carBodyColorSlider, &CarCustomizer::bodyColorApplyButton, 2},
        {"carCaliperMenu", text::kCaliper, text::kGloss, "carCaliperColorSlider", "caliperColorApplyButton",
         c.carCaliperColorPrice, &CarCustomizer::ApplyCarCaliperColor, &ScreenManagerRefs::carCaliperMenu,
         &CarCustomizer::carCaliperColorSlider, &CarCustomizer::caliperColorApplyButton, 4},
        {"carWheelColorMenu", text::kRimColor, text::kGloss, "carWheelColorSlider", "wheelColorApllyButton",
         c.carWheelColorPrice, &CarCustomizer::ApplyCarWheelColor, &ScreenManagerRefs::carWheelColorMenu,
         &CarCustomizer::carWheelColorSlider, &CarCustomizer::wheelColorApllyButton, 5},
    }};
    // The rows are needed only while this loop runs: BuildPaintEditor keeps no reference to them.
    for (const PaintEditor& e : paints) BuildPaintEditor(root, e, refs, c, prices);

    BuildPlate(root, refs, c);
    BuildDecalEditors(root, refs, c, prices);

    // Cleared first so that building again does not append a second set. The colours are pushed in
    // tier order, so the position in the list is the tier number.
    c.categoryColors.clear();
    for (int tier = 0; tier < content::kProTierCount; ++tier)
        c.categoryColors.push_back(content::ProTierInfo(tier).color);
    // Moved only after the last builder that writes a slot; from here on the local list must not
    // be used.
    c.shopPriceTxt = std::move(prices);

    // Last, so it draws over the editors.
    BuildInfoPopup(root, c);
}

}  // namespace tv::garage_ui
