// The decal editors: sticker (previous/next, location, tint from the colour picker), and the hologram,
// camouflage, pro camouflage and pro rim camouflage grids.
#include <algorithm>
#include <array>

#include "content/Decals.h"
#include "core/SavedKeys.h"
#include "customization/CarCustomizer.h"
#include "garage/ChoiceGrid.h"
#include "garage/CustomizeEditorsParts.h"
#include "garage/ScreenManager.h"
#include "platform/store/PreferenceStore.h"

namespace tv::garage_ui::editors {
namespace {

using ui::AnchorPreset;
namespace style = ui::style;

// Measured down from the panel's top edge. It is used twice, to place the grid and to work out the
// panel's height, so the two stay in step.
constexpr float kGridTop = 92.0f;
constexpr glm::vec2 kGridSize{532.0f, 470.0f};
// A full-height pro panel comes to 92 + 438 + 270 = 800, which is kSidePanel's height. The shared
// tier label is placed on a rectangle of that size, so a change to any of these numbers moves the
// label against the panels.
constexpr glm::vec2 kProGridSize{532.0f, 438.0f};  // its panel is kSidePanel high
// Measured up from the panel's bottom. The price row ends at 140 + 64 = 204, so the 48 high label
// sits from 212 to 260 and stays inside the 270 kept free below the grid.
constexpr float kFeatureY = 212.0f;                // the tier name, above the price row
constexpr int kColumns = 4;

// One row of data per grid screen. The member pointers name the customizer's operations, its shown
// index and the fields that receive the built controls, so one builder and one loop serve all the
// rows.
struct GridEditor {
    const char* screenName;
    const char* gridName;
    const char* applyName;
    Text title;
    content::DecalKind kind;
    GridPrices prices;
    bool diamonds;
    int price;
    void (CarCustomizer::*choose)(int);
    void (CarCustomizer::*apply)();
    int CarCustomizer::*shown;
    Ref<GameObject> ScreenManagerRefs::*screenRef;
    Ref<ui::Button> CarCustomizer::*applyRef;
    int priceSlot;
};

// Plain pointers to objects already in the scene, used only to carry them back to
// BuildDecalEditors, which turns them into Refs at once and dereferences them without a null
// check.
struct BuiltGrid {
    GameObject* screen = nullptr;
    ui::Button* apply = nullptr;
    ui::Label* price = nullptr;
};

// Below the grid: the tier line (pro grids), the price row and the apply button.
constexpr float kBelowGrid = 270.0f;

// Sizes the grid from the catalogue's count, builds the panel around it, then wires the cells and
// the apply button to the customizer through the row's member pointers. The screen is returned
// still active; storing the references and hiding it is left to the caller.
BuiltGrid BuildGridEditor(Transform& root, const GridEditor& e, CarCustomizer& c) {
    const int count = content::DecalCatalogue::Get().Count(e.kind);
    glm::vec2 gridSize = e.prices == GridPrices::None ? kGridSize : kProGridSize;
    // A short list gets a panel that fits its rows; a long one scrolls.
    const glm::vec2 cell = ChoiceCellSize(e.prices);
    // Rounds up so that a part-filled last row counts: 9 items in 4 columns give (9 + 3) / 4 = 3
    // rows.
    const int rows = (count + kColumns - 1) / kColumns;
    // The last row has no gap below it, hence the subtraction. With cells 100 high, 3 rows need 3
    // * 112 - 12 = 324 and the view shrinks to that, while 5 rows need 548 and are held at the
    // limit of 470. An empty catalogue would give -12, so the height never goes below one cell.
    gridSize.y = std::min(gridSize.y, std::max(cell.y, float(rows) * (cell.y + kCellGap) - kCellGap));
    EditorScreen s =
        SidePanel(root, e.screenName, e.title, {kSidePanel.x, kGridTop + gridSize.y + kBelowGrid});
    Transform& p = *s.panel;
    // The callbacks keep this Ref and test it on each call, so once the customizer is gone a click
    // does nothing and the shown index reads as -1.
    Ref<CarCustomizer> ref(c);
    ChoiceGridOptions o;
    o.kind = e.kind;
    o.count = count;
    o.prices = e.prices;
    o.size = gridSize;
    o.columns = kColumns;
    // The member pointer is copied into the lambda because e belongs to an array local to
    // BuildDecalEditors, and the callback is still called after that array is gone.
    o.onChoose = [ref, choose = e.choose](int i) {
        if (CarCustomizer* cc = ref.get()) (cc->*choose)(i);
    };
    // Reads the customizer's field at each call instead of keeping a number, so the outline can
    // follow changes made outside the grid, such as a revert.
    o.shownIndex = [ref, shown = e.shown]() {
        CarCustomizer* cc = ref.get();
        return cc ? cc->*shown : -1;
    };
    ChoiceGrid& grid = BuildChoiceGrid(p, e.gridName, o);
    Place(grid, AnchorPreset::Top, {0.0f, -kGridTop});
    const std::string priceText = e.diamonds ? DiamondText(e.price) : CashText(e.price);
    PriceRow row = PriceAndApply(p, e.applyName, std::string(e.screenName) + "Price", e.diamonds, priceText);
    OnClick(*row.apply, c, e.apply);
    return {s.screen, row.apply, row.price};
}

// A sticker cell steps the customizer to its sticker with next and previous, so the counter and the
// buttons follow their rule; the sticker already counted shows at once.
void ShowSticker(CarCustomizer& c, int index) {
    // The stepping loop below would not run for an equal index, so this case has to spawn the
    // sticker itself.
    if (c.stickerIndex == index) {
        c.SpawnSticker();
        return;
    }
    // Going from 3 to 7 calls NextSticker four times, and from 7 to 3 PreviousSticker four times.
    // The guard bounds the work at 1024 steps.
    for (int guard = 0; c.stickerIndex != index && guard < 1024; ++guard) {
        const int before = c.stickerIndex;
        if (c.stickerIndex < index)
            c.NextSticker();
        else
            c.PreviousSticker();
        // A step that leaves the index where it was would do the same again, so the loop ends here
        // instead of running up to the guard.
        if (c.stickerIndex == before) break;
    }
}

// The sticker on the car: the saved one, or the one shown since the apply button woke up.
int StickerOnShow(CarCustomizer& c) {
    // An apply button that can be pressed stands for a sticker shown in this session; a missing
    // button counts as not shown.
    const bool shown = c.carStckButton && c.carStckButton->interactable();
    // The saved key is per car, so it is looked up only when a car name is set. With neither sign
    // present the result is -1 and no cell is outlined, even though stickerIndex still holds a
    // number.
    const bool saved =
        !c.carName.empty() && Prefs().HasKey(keys::PerCar(c.carName, keys::car::kStickerIndex));
    return shown || saved ? c.stickerIndex : -1;
}

// Lays out the hint, grid, counter row, place row and price row from top to bottom with fixed
// offsets, then hands the controls to the customizer and binds the clicks. A change to one height
// means moving the offsets below it.
void BuildSticker(Transform& root, ScreenManagerRefs& refs, CarCustomizer& c,
                  std::vector<Ref<ui::Label>>& prices) {
    EditorScreen s = SidePanel(root, "carDecalsMenu", text::kSticker, {kSidePanel.x, 860.0f});
    refs.carDecalsMenu = Ref<GameObject>(*s.screen);
    Transform& p = *s.panel;
    ui::Label& hint = Label(p, "colorHint", text::kColorHint, style::kFontSmall, false,
                            {kSidePanel.x - 2.0f * kPanelPadding, 40.0f}, ui::TextAlign::Left);
    hint.color = style::kTextSecondary;
    Place(hint, AnchorPreset::TopLeft, {kPanelPadding + 10.0f, -94.0f});

    Ref<CarCustomizer> ref(c);
    ChoiceGridOptions o;
    o.kind = content::DecalKind::Sticker;
    o.count = content::DecalCatalogue::Get().Count(o.kind);
    o.size = {kGridSize.x, 300.0f};
    o.columns = kColumns;
    // Goes through ShowSticker, not straight to an index setter as the other grids do, because the
    // arrows and the counter have to move along with the choice.
    o.onChoose = [ref](int i) {
        if (CarCustomizer* cc = ref.get()) ShowSticker(*cc, i);
    };
    o.shownIndex = [ref] {
        CarCustomizer* cc = ref.get();
        return cc ? StickerOnShow(*cc) : -1;
    };
    Place(BuildChoiceGrid(p, "stickerGrid", o), AnchorPreset::Top, {0.0f, -140.0f});

    // Previous, the counter, next.
    constexpr float kCounterY = -452.0f;
    ui::Button& prev = IconButton(p, "prevStickerButton", IconShape::ChevronLeft, {}, {96.0f, 96.0f});
    Place(prev, AnchorPreset::Top, {-200.0f, kCounterY});
    ui::Button& next = IconButton(p, "nextStickerButton", IconShape::ChevronRight, {}, {96.0f, 96.0f});
    Place(next, AnchorPreset::Top, {200.0f, kCounterY});
    ui::Label& count = Label(p, "stickerCountTxt", {}, style::kFontTitle, true, {280.0f, 96.0f});
    count.SetText("STCK-0");
    Place(count, AnchorPreset::Top, {0.0f, kCounterY});

    // Where the sticker goes: the button flips front and back.
    constexpr float kPlaceY = -558.0f;
    ui::Label& place = Label(p, "stickerPlaceCaption", text::kStickerPlace, style::kFontBody, true,
                             {200.0f, 90.0f}, ui::TextAlign::Left);
    Place(place, AnchorPreset::TopLeft, {kPanelPadding + 10.0f, kPlaceY});
    ui::Button& location = ui::CreateButton(p, "stickerLocationButton", "", {300.0f, 90.0f});
    Place(location, AnchorPreset::TopRight, {-(kPanelPadding + 10.0f), kPlaceY});
    ui::Label* locationText = nullptr;
    // The button's caption is reached through its child named "Text". If that child or its label
    // is missing, the styling is skipped and stickerLocationText is left unset.
    if (Transform* t = location.transform().Find("Text"))
        locationText = t->gameObject().GetComponent<ui::Label>();
    if (locationText) {
        locationText->fontSize = style::kFontBody;
        locationText->bold = true;
        locationText->SetText("FRONT");
    }

    PriceRow row =
        PriceAndApply(p, "carStickerApplyButton", "stickerPrice", false, CashText(c.carStickerPrice));
    c.prevStickerButton = Ref<ui::Button>(prev);
    c.nextStickerButton = Ref<ui::Button>(next);
    c.stickerCountTxt = Ref<ui::Label>(count);
    if (locationText) c.stickerLocationText = Ref<ui::Label>(*locationText);
    // The same button is handed over twice: as a Button, whose interactable state StickerOnShow
    // reads, and below as a GameObject.
    c.carStckButton = Ref<ui::Button>(*row.apply);
    c.carStickerApplyButton = Ref<GameObject>(row.apply->gameObject());
    OnClick(prev, c, &CarCustomizer::PreviousSticker);
    OnClick(next, c, &CarCustomizer::NextSticker);
    // One listener makes both calls so their order is fixed: the location changes first, and the
    // sticker is then spawned with the new location in force.
    location.onClick.AddListener([ref] {
        if (CarCustomizer* cc = ref.get()) {
            cc->SetStickerLocation();
            cc->SpawnSticker();
        }
    });
    OnClick(*row.apply, c, &CarCustomizer::ApplyCarSticker);
    prices[6] = Ref<ui::Label>(*row.price);
    s.screen->SetActive(false);
}

}  // namespace

// The caller must pass a list that already has ten entries, since the slots are written by
// unchecked index, up to 9.
void BuildDecalEditors(Transform& root, ScreenManagerRefs& refs, CarCustomizer& c,
                       std::vector<Ref<ui::Label>>& prices) {
    using content::DecalKind;
    BuildSticker(root, refs, c, prices);

    // One row per grid editor; the price slot is the label's place in the customizer's ten.
    const std::array<GridEditor, 4> grids{{
        {"carHologramMenu", "hologramGrid", "carHlgrmButton", text::kHologram, DecalKind::Hologram,
         GridPrices::None, false, c.carHologramPrice, &CarCustomizer::SetCarHologram,
         &CarCustomizer::ApplyCarHologram, &CarCustomizer::hologramIndex, &ScreenManagerRefs::carHologramMenu,
         &CarCustomizer::carHlgrmButton, 7},
        {"carCamouflageMenu", "camouflageGrid", "carCmfButton", text::kCamouflage, DecalKind::Camouflage,
         GridPrices::None, false, c.carCamouflagePrice, &CarCustomizer::SetCarCamouflage,
         &CarCustomizer::ApplyCarCamouflage, &CarCustomizer::camouflageIndex,
         &ScreenManagerRefs::carCamouflageMenu, &CarCustomizer::carCmfButton, 8},
        {"carProCamouflageMenu", "proCamouflageGrid", "carCmfProButton", text::kProCamouflage,
         DecalKind::ProCamouflage, GridPrices::ProBody, true, c.carProCamouflagePrice,
         &CarCustomizer::SetCarProCamouflage, &CarCustomizer::ApplyCarProCamouflage,
         &CarCustomizer::camouflageProIndex, &ScreenManagerRefs::carProCamouflageMenu,
         &CarCustomizer::carCmfProButton, 9},
        {"carProWheelCamouflageMenu", "proWheelCamouflageGrid", "carCmfProWheelButton", text::kProRims,
         DecalKind::ProCamouflage, GridPrices::ProRims, true, c.carProWheelPrice,
         &CarCustomizer::SetCarProWheelCamouflage, &CarCustomizer::ApplyCarProWheelCamouflage,
         &CarCustomizer::camouflageProWheelIndex, &ScreenManagerRefs::carProWheelCamouflageMenu,
         &CarCustomizer::carCmfProWheelButton, 3},
    }};
    // Remembers the four screens so that they can be hidden together once everything is built.
    std::vector<GameObject*> built;
    for (const GridEditor& e : grids) {
        BuiltGrid g = BuildGridEditor(root, e, c);
        // The member pointers in the row pick the field to fill; a new grid needs only a new row
        // with its own fields and a price slot no other editor uses.
        refs.*e.screenRef = Ref<GameObject>(*g.screen);
        c.*e.applyRef = Ref<ui::Button>(*g.apply);
        prices[std::size_t(e.priceSlot)] = Ref<ui::Label>(*g.price);
        built.push_back(g.screen);
    }

    // Both pro editors show the chosen tier in one label: it lies over their panels' common place and
    // stays hidden until a choice (the editors hide it again on back).
    ui::RectTransform& overlay = ui::CreateRect(root, "proFeature", kSidePanel);
    // Same anchor and drop as SidePanel gives its panels, so the label's offset from the bottom
    // lands at the same spot as it would inside either pro panel.
    Place(overlay, AnchorPreset::Right, {0.0f, kPanelDrop});
    ui::Label& feature = Label(overlay.transform(), "carFeatureText", {}, style::kFontBody, true,
                               {kSidePanel.x - 2.0f * kPanelPadding, 48.0f});
    Place(feature, AnchorPreset::Bottom, {0.0f, kFeatureY});
    // Only the label is hidden; the rectangle around it stays active, so switching on
    // carFeatureText's object is enough to show the tier.
    feature.gameObject().SetActive(false);
    c.carFeatureText = Ref<ui::Label>(feature);

    for (GameObject* screen : built) screen->SetActive(false);
}

}  // namespace tv::garage_ui::editors
