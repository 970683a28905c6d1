// The customize editor screens: every control the customizer works with exists and reaches it, the
// choice grids pass their fixed indices and show the pro tiers, and every caption is translated.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "content/Decals.h"
#include "customization/CarCustomizer.h"
#include "customization/CarWheels.h"
#include "customization/CustomizerFixture.h"
#include "customization/UpdateTextSlider.h"
#include "garage/ChoiceGrid.h"
#include "garage/CustomizeEditorsParts.h"
#include "garage/CustomizeEditorsUi.h"
#include "garage/ScreenManager.h"
#include "platform/ui/Ui.h"
#include "support/TestEngine.h"

namespace tv::test {
namespace {

using garage_ui::ChoiceGrid;

// Builds the real editor screens around one car and a customizer, without the rest of the garage.
// The tests press the built controls and read the result from the customizer, the car or the
// references in refs_.
class CustomizeEditorsUiTest : public EngineFixture {
  protected:
    // The order matters. Texts and balances come first, then the car is registered as the active
    // one, then the screens are built, and only at the end does the customizer wake up, when the
    // things it works with are in place.
    void SetUp() override {
        // Fixes the language before the table loads, so the expected captions and number formats
        // don't depend on the machine that runs the tests.
        Loc().SetDeviceLocaleOverride("en_US");
        Loc().LoadDefaultTable();
        ui::UiSystem::Get();
        Prefs().SetInt(keys::kCashAmount, 100000);
        Prefs().SetInt(keys::kDiamondAmount, 1000);
        GameObject::Create("PlayerManager").AddComponent<PlayerManager>();
        GameObject& carRoot = GameObject::Create(kVelka);
        // Kept inactive while its parts are added, so that nothing on the car starts half built.
        // The customizer object below is handled the same way.
        carRoot.SetActive(false);
        car_ = Ref<VehicleController>(&BuildLookTestCar(ShippedCar(kVelka), carRoot));
        carRoot.SetActive(true);
        VehicleRegistry::Get().SetActivePlayerVehicle(car_.get());

        ui::Canvas& canvas = ui::CreateCanvas("GarageCanvas");
        ui::RectTransform& safe = ui::CreateSafeArea(canvas);
        // The screen flow is not under test: an inactive manager only receives the references.
        GameObject& screensObject = GameObject::Create("ScreenManager");
        screensObject.SetActive(false);
        ScreenManager& screens = screensObject.AddComponent<ScreenManager>();

        GameObject& object = GameObject::Create("CarCustomizer");
        object.SetActive(false);
        object.AddComponent<AudioSource>().playOnAwake = false;
        CarCustomizer& c = object.AddComponent<CarCustomizer>();
        customizer_ = Ref<CarCustomizer>(&c);
        garage_ui::BuildCustomizeEditors(safe, screens, refs_, c);
        object.SetActive(true);
        // Gives delayed start-up work time to run before a test looks at the screens.
        Seconds(0.3);
    }

    CarCustomizer& c() { return *customizer_; }
    // Expects exactly one grid on a screen, so taking the first is unambiguous. The check is an
    // EXPECT because an ASSERT may only stand in a function that returns void.
    ChoiceGrid& Grid(const Ref<GameObject>& screen) {
        std::vector<ChoiceGrid*> grids = screen->GetComponentsInChildren<ChoiceGrid>(true);
        EXPECT_EQ(grids.size(), 1u);
        return *grids.front();
    }

    Ref<VehicleController> car_;
    Ref<CarCustomizer> customizer_;
    // Filled in by BuildCustomizeEditors. The tests use it to reach each screen as the screen
    // manager would.
    ScreenManagerRefs refs_;
};

TEST_F(CustomizeEditorsUiTest, EveryScreenAndControlIsBuiltAndTheScreensStartHidden) {
    const std::map<std::string, Ref<GameObject>*> screens{
        {"rimsMenu", &refs_.rimsMenu},
        {"suspansionMenu", &refs_.suspansionMenu},
        {"carGlassMenu", &refs_.carGlassMenu},
        {"carBodyColorMenu", &refs_.carBodyColorMenu},
        {"carNumberPlateMenu", &refs_.carNumberPlateMenu},
        {"carCaliperMenu", &refs_.carCaliperMenu},
        {"carWheelColorMenu", &refs_.carWheelColorMenu},
        {"carDecalsMenu", &refs_.carDecalsMenu},
        {"carHologramMenu", &refs_.carHologramMenu},
        {"carCamouflageMenu", &refs_.carCamouflageMenu},
        {"carProCamouflageMenu", &refs_.carProCamouflageMenu},
        {"carProWheelCamouflageMenu", &refs_.carProWheelCamouflageMenu},
        {"colorPicker", &refs_.colorPicker},
    };
    // Collects the objects behind the references. If two of them pointed to the same screen, the
    // set would be smaller than the map and the size check below would fail.
    std::set<GameObject*> distinct;
    for (const auto& [name, ref] : screens) {
        ASSERT_TRUE(ref->get()) << name;
        EXPECT_FALSE((*ref)->activeSelf()) << name;
        distinct.insert(ref->get());
    }
    EXPECT_EQ(distinct.size(), screens.size());
    ASSERT_TRUE(c().host.colorPicker.get());
    EXPECT_EQ(&c().host.colorPicker->gameObject(), refs_.colorPicker.get());
    ASSERT_TRUE(refs_.numberField.get());
    EXPECT_TRUE(refs_.numberField->transform().IsChildOf(refs_.carNumberPlateMenu->transform()));
    EXPECT_EQ(refs_.numberPlateTextInput.get(), c().numberPlateinputField.get());
    EXPECT_EQ(c().numberPlateinputField->characterLimit, 8);

    // Pairs each control's name with whether its reference is set, so a failure names the missing
    // one and the loop still reports the others.
    const std::vector<std::pair<const char*, bool>> fields{
        {"wheelNextButton", bool(c().wheelNextButton)},
        {"wheelPrevButton", bool(c().wheelPrevButton)},
        {"frontCamberSlider", bool(c().frontCamberSlider)},
        {"rearCamberSlider", bool(c().rearCamberSlider)},
        {"frontSuspansionSlider", bool(c().frontSuspansionSlider)},
        {"rearSuspansionSlider", bool(c().rearSuspansionSlider)},
        {"glassSlider", bool(c().glassSlider)},
        {"carBodyColorSlider", bool(c().carBodyColorSlider)},
        {"carCaliperColorSlider", bool(c().carCaliperColorSlider)},
        {"carWheelColorSlider", bool(c().carWheelColorSlider)},
        {"carStickerApplyButton", bool(c().carStickerApplyButton)},
        {"carNumberPlateApplyButton", bool(c().carNumberPlateApplyButton)},
        {"camberinstallButton", bool(c().camberinstallButton)},
        {"glassColorApplyButton", bool(c().glassColorApplyButton)},
        {"bodyColorApplyButton", bool(c().bodyColorApplyButton)},
        {"caliperColorApplyButton", bool(c().caliperColorApplyButton)},
        {"wheelColorApllyButton", bool(c().wheelColorApllyButton)},
        {"wheelRimsApllyButton", bool(c().wheelRimsApllyButton)},
        {"carCmfProButton", bool(c().carCmfProButton)},
        {"carCmfProWheelButton", bool(c().carCmfProWheelButton)},
        {"carCmfButton", bool(c().carCmfButton)},
        {"carHlgrmButton", bool(c().carHlgrmButton)},
        {"carStckButton", bool(c().carStckButton)},
        {"carNumberPlateButton", bool(c().carNumberPlateButton)},
        {"numberPlateinputField", bool(c().numberPlateinputField)},
        {"infoScreen", bool(c().infoScreen)},
        {"infoText", bool(c().infoText)},
        {"wheelRimsPriceTxt", bool(c().wheelRimsPriceTxt)},
        {"carFeatureText", bool(c().carFeatureText)},
        {"stickerCountTxt", bool(c().stickerCountTxt)},
        {"nextStickerButton", bool(c().nextStickerButton)},
        {"prevStickerButton", bool(c().prevStickerButton)},
        {"stickerLocationText", bool(c().stickerLocationText)},
    };
    for (const auto& [name, set] : fields) EXPECT_TRUE(set) << name;
    // The punched objects are the buttons whose enabled state the editors switch.
    EXPECT_EQ(c().carStickerApplyButton.get(), &c().carStckButton->gameObject());
    // Comparing addresses makes sure that switching the object also switches the very button the
    // player presses, not a copy beside it.
    EXPECT_EQ(c().carNumberPlateApplyButton.get(), &c().carNumberPlateButton->gameObject());
    // The pop-up sits above every editor screen.
    EXPECT_TRUE(c().infoText->transform().IsChildOf(c().infoScreen->transform()));
    // Siblings with a higher index are drawn later and so on top. An editor screen added after the
    // pop-up would cover it and fail here.
    for (const auto& [name, ref] : screens)
        EXPECT_GT(c().infoScreen->transform().GetSiblingIndex(), (*ref)->transform().GetSiblingIndex())
            << name;

    // The colours are indexed by pro tier, so the list must have one entry per tier and keep the
    // tier order.
    ASSERT_EQ(c().categoryColors.size(), 4u);
    for (int tier = 0; tier < 4; ++tier)
        EXPECT_EQ(c().categoryColors[std::size_t(tier)], content::ProTierInfo(tier).color) << tier;

    // Each suspension slider carries its percentage label.
    for (const Ref<ui::Slider>* s : {&c().frontCamberSlider, &c().rearCamberSlider,
                                     &c().frontSuspansionSlider, &c().rearSuspansionSlider}) {
        auto* percent = (*s)->gameObject().GetComponent<UpdateTextSlider>();
        ASSERT_TRUE(percent);
        // The label must listen to its own slider. With four alike sliders, a label wired to a
        // neighbour would otherwise go unnoticed.
        EXPECT_EQ(percent->slider.get(), s->get());
        EXPECT_TRUE(percent->sliderValueTXT.get());
        EXPECT_EQ(percent->carpan, 100.0f);
    }
    EXPECT_EQ(c().frontCamberSlider->minValue(), -10.0f);
    EXPECT_EQ(c().frontCamberSlider->maxValue(), 10.0f);
}

TEST_F(CustomizeEditorsUiTest, PriceLabelsFollowTheTableOrderWithTheirCurrency) {
    // The list is read by position, so its size is asserted before any index is used.
    ASSERT_EQ(c().shopPriceTxt.size(), 10u);
    std::set<ui::Label*> distinct;
    // Cash prices carry a dollar sign and grouped thousands, while the diamond prices at 3 and 9
    // are bare numbers. Label 9 reads 0 here because no body pattern has been picked; the grid
    // test below sees it change to 500.
    const std::vector<std::pair<int, std::string>> expected{
        {0, "$ 2,500"}, {1, "$ 500"}, {2, "$ 1,000"}, {3, "10"},      {4, "$ 500"},
        {5, "$ 500"},   {6, "$ 500"}, {7, "$ 2,500"}, {8, "$ 2,500"}, {9, "0"},
    };
    for (const auto& [i, text] : expected) {
        ui::Label* label = c().shopPriceTxt[std::size_t(i)].get();
        ASSERT_TRUE(label) << i;
        distinct.insert(label);
        EXPECT_EQ(label->text(), text) << i;
        // The diamond editors show a gem beside the amount, the others a banknote.
        Transform* row = label->transform().parent();
        ASSERT_TRUE(row);
        const bool diamonds = i == 3 || i == 9;
        // Both icons are checked for each row, so a row with the wrong icon, with both or with
        // none fails.
        EXPECT_EQ(row->Find("gemIcon") != nullptr, diamonds) << i;
        EXPECT_EQ(row->Find("cashIcon") != nullptr, !diamonds) << i;
    }
    // Ten different labels mean that no two editors share one, which would let one price overwrite
    // another.
    EXPECT_EQ(distinct.size(), 10u);
    // Labels 3 and 9 are in the rim and the body pro camouflage editors.
    EXPECT_TRUE(c().shopPriceTxt[3]->transform().IsChildOf(refs_.carProWheelCamouflageMenu->transform()));
    EXPECT_TRUE(c().shopPriceTxt[9]->transform().IsChildOf(refs_.carProCamouflageMenu->transform()));
}

TEST_F(CustomizeEditorsUiTest, ControlsReachTheCustomizer) {
    CarWheels* wheels = car_->gameObject().GetComponent<CarWheels>();
    ASSERT_TRUE(wheels);
    refs_.rimsMenu->SetActive(true);
    // The step is measured from whatever wheel the car starts with, so the test doesn't depend on
    // a certain rim being fitted.
    const int before = wheels->wheelSelectedIndex;
    ASSERT_TRUE(c().wheelNextButton->Click());
    EXPECT_EQ(wheels->wheelSelectedIndex, before + 1);
    // The expected text is made from the wheel's own price with the same number format, so a
    // change in rim prices doesn't break this check.
    EXPECT_EQ(c().wheelRimsPriceTxt->text(), "$ " + Loc().FormatN0(wheels->activeWheelRimsPrice));

    // Sliders: a move reaches the car at once.
    refs_.suspansionMenu->SetActive(true);
    c().frontCamberSlider->SetValue(-4.0f);
    EXPECT_FLOAT_EQ(car_->wheel(0)->camber, -4.0f);

    // The plate field previews on the car's plate while typing.
    refs_.carNumberPlateMenu->SetActive(true);
    c().SetCarNumberPlateValue();
    // Nine characters go in and the field's limit is 8, so the last one is cut. Field and plate
    // must both show the shortened text, which proves that the preview uses the limited value and
    // not the raw one.
    c().numberPlateinputField->SetText("TARVANO1X");
    ASSERT_TRUE(c().currentCarNumberPlateText.get());
    EXPECT_EQ(c().numberPlateinputField->text(), "TARVANO1");
    EXPECT_EQ(c().currentCarNumberPlateText->text(), "TARVANO1");

    // The sticker's location button flips the side each press.
    refs_.carDecalsMenu->SetActive(true);
    c().SetCarStickerValue();
    const std::string first = c().stickerLocationText->text();
    // Looked up by its path under the screen, so renaming the panel or the button breaks this
    // test.
    Transform* location = refs_.carDecalsMenu->transform().Find("carDecalsMenuPanel/stickerLocationButton");
    ASSERT_TRUE(location);
    ASSERT_TRUE(location->gameObject().GetComponent<ui::Button>()->Click());
    EXPECT_NE(c().stickerLocationText->text(), first);
    ASSERT_TRUE(c().nextStickerButton->Click());
    // The counter stands at 0 before the press, so one step forward shows sticker 1.
    EXPECT_EQ(c().stickerCountTxt->text(), "STCK-1");
}

TEST_F(CustomizeEditorsUiTest, GridCellsPassTheirIndexAndOutlineTheChoiceOnShow) {
    struct Case {
        Ref<GameObject> screen;
        int cell;
        // A pointer to member lets one loop read a different index field of the customizer in each
        // case.
        int CarCustomizer::*shown;
    };
    // The body pro grid comes last on purpose: the tier text and price checked after the loop are
    // those left by its cell 22.
    for (const Case& k : {Case{refs_.carHologramMenu, 3, &CarCustomizer::hologramIndex},
                          Case{refs_.carCamouflageMenu, 11, &CarCustomizer::camouflageIndex},
                          Case{refs_.carProWheelCamouflageMenu, 0, &CarCustomizer::camouflageProWheelIndex},
                          Case{refs_.carProCamouflageMenu, 22, &CarCustomizer::camouflageProIndex}}) {
        SCOPED_TRACE(k.screen->name());
        k.screen->SetActive(true);
        ChoiceGrid& grid = Grid(k.screen);
        ASSERT_TRUE(grid.cells[std::size_t(k.cell)]->Click());
        EXPECT_EQ(c().*k.shown, k.cell);
        // The outline is brought up to date by the grid's frame update and not by the click
        // itself, so one frame has to pass.
        Frames(1);
        EXPECT_EQ(grid.outlined(), k.cell);
        k.screen->SetActive(false);
    }
    // Pro 22 is PRO++: 500 diamonds on the body, 250 on the rims.
    EXPECT_EQ(c().carFeatureText->text(), "PRO++");
    EXPECT_EQ(c().carFeatureText->color, content::ProTierInfo(3).color);
    // The four screens of the loop are hidden again by now, so this holds only if the tier text
    // sits outside them.
    EXPECT_TRUE(c().carFeatureText->gameObject().activeInHierarchy());
    EXPECT_EQ(c().shopPriceTxt[9]->text(), "500");
    refs_.carProWheelCamouflageMenu->SetActive(true);
    // The same cell on the rim grid must lead to the rim price in label 3, not to the body price
    // shown in label 9.
    ASSERT_TRUE(Grid(refs_.carProWheelCamouflageMenu).cells[22]->Click());
    EXPECT_EQ(c().shopPriceTxt[3]->text(), "250");
}

TEST_F(CustomizeEditorsUiTest, StickerCellsStepToTheirStickerKeepingTheCounterAndButtons) {
    refs_.carDecalsMenu->SetActive(true);
    c().SetCarStickerValue();
    ChoiceGrid& grid = Grid(refs_.carDecalsMenu);
    // The cases below need cells 0, 2 and 5 and a last cell well away from them.
    ASSERT_GE(grid.count(), 20);
    Frames(1);
    EXPECT_EQ(grid.outlined(), -1);  // no sticker saved, none shown yet
    // With no sticker on show there is nothing to buy, so the button stays off until a cell is
    // pressed.
    EXPECT_FALSE(c().carStckButton->interactable());

    // The sticker already counted (0) still shows when its cell is pressed.
    ASSERT_TRUE(grid.cells[0]->Click());
    EXPECT_TRUE(c().carStckButton->interactable());
    Frames(1);
    EXPECT_EQ(grid.outlined(), 0);

    struct Case {
        int cell;
        bool prev, next;
    };
    const int last = grid.count() - 1;
    // Jumps forward, to the end, back into the middle and to the start. The previous button goes
    // off only at cell 0 and the next button only at the last cell, just as if the player had
    // stepped there one by one.
    for (const Case& k :
         {Case{5, true, true}, Case{last, true, false}, Case{2, true, true}, Case{0, false, true}}) {
        SCOPED_TRACE(k.cell);
        ASSERT_TRUE(grid.cells[std::size_t(k.cell)]->Click());
        EXPECT_EQ(c().stickerIndex, k.cell);
        EXPECT_EQ(c().stickerCountTxt->text(), "STCK-" + std::to_string(k.cell));
        EXPECT_EQ(c().prevStickerButton->interactable(), k.prev);
        EXPECT_EQ(c().nextStickerButton->interactable(), k.next);
        Frames(1);
        EXPECT_EQ(grid.outlined(), k.cell);
    }
}

// ---- the grid on its own

class ChoiceGridTest : public EngineFixture {
  protected:
    // Makes a grid with no customizer behind it: presses are recorded in chosen, and the outline
    // follows shown, which a test can set freely. The grid is returned inactive, so a test decides
    // when it is first shown.
    ChoiceGrid& Build(garage_ui::GridPrices prices, int count) {
        ui::Canvas& canvas = ui::CreateCanvas("Canvas");
        garage_ui::ChoiceGridOptions o;
        // A grid without prices uses hologram pictures and a priced one uses pro camouflage, since
        // only the pro patterns have tiers to take a price from.
        o.kind = prices == garage_ui::GridPrices::None ? content::DecalKind::Hologram
                                                       : content::DecalKind::ProCamouflage;
        o.count = count;
        o.prices = prices;
        o.onChoose = [this](int i) { chosen.push_back(i); };
        o.shownIndex = [this] { return shown; };
        ChoiceGrid& g = garage_ui::BuildChoiceGrid(canvas.transform(), "grid", o);
        g.gameObject().SetActive(false);
        return g;
    }
    std::vector<int> chosen;
    // A value of -1 means that nothing is chosen, so no cell is outlined at first.
    int shown = -1;
};

TEST_F(ChoiceGridTest, PicturesWaitForTheFirstShowThenFillWithinTheBudget) {
    ChoiceGrid& g = Build(garage_ui::GridPrices::None, 8);
    Frames(3);
    EXPECT_EQ(g.filled(), 0);  // nothing drawn while the grid was never shown
    for (const Ref<ui::Image>& p : g.pictures) EXPECT_FALSE(p->sprite);
    // A zero budget still moves on by one picture per frame.
    g.fillBudgetMs = 0.0f;
    g.gameObject().SetActive(true);
    Frames(1);
    EXPECT_EQ(g.filled(), 1);
    // A second is far more than the seven remaining pictures should need, so they are expected to
    // finish in a single frame.
    g.fillBudgetMs = 1000.0f;
    Frames(1);
    EXPECT_TRUE(g.complete());
    for (const Ref<ui::Image>& p : g.pictures) {
        ASSERT_TRUE(p->sprite);
        EXPECT_EQ(p->sprite.image->width, ChoiceGrid::kThumbnailPx);
    }
}

TEST_F(ChoiceGridTest, ProCellsShowTheirTierAndPriceAndPassTheirIndex) {
    ChoiceGrid& body = Build(garage_ui::GridPrices::ProBody, content::kProCamouflageCount);
    ChoiceGrid& rims = Build(garage_ui::GridPrices::ProRims, content::kProCamouflageCount);
    ASSERT_EQ(body.tierLabels.size(), std::size_t(content::kProCamouflageCount));
    // A sample of positions from the first cell to cell 51, near and far apart, so that tiers
    // assigned by position are tested at more than one place.
    for (int i : {0, 1, 4, 22, 51}) {
        const content::ProCamouflageTier& tier = content::ProTierInfo(content::ProCamouflageTierOf(i));
        EXPECT_EQ(body.tierLabels[std::size_t(i)]->text(), tier.name) << i;
        EXPECT_EQ(body.tierLabels[std::size_t(i)]->color, tier.color) << i;
        EXPECT_EQ(body.priceLabels[std::size_t(i)]->text(), Loc().FormatN0(tier.bodyPriceDiamonds)) << i;
        // Both grids are built from the same tier, but each must show its own price: for cell 22
        // that is 500 on the body and 250 on the rims.
        EXPECT_EQ(rims.priceLabels[std::size_t(i)]->text(), Loc().FormatN0(tier.rimPriceDiamonds)) << i;
    }
    EXPECT_EQ(body.tierLabels[22]->text(), "PRO++");
    EXPECT_EQ(rims.priceLabels[22]->text(), "250");

    body.gameObject().SetActive(true);
    ASSERT_TRUE(body.cells[22]->Click());
    ASSERT_TRUE(body.cells[0]->Click());
    // The full list is compared, so a press that reports twice, reports the wrong cell or arrives
    // out of order fails.
    EXPECT_EQ(chosen, (std::vector<int>{22, 0}));

    // Both grids show the same pictures: one copy of each.
    rims.gameObject().SetActive(true);
    body.fillBudgetMs = rims.fillBudgetMs = 1000.0f;
    // Drawing 52 pictures can outlast one frame's budget on a slow (sanitized, loaded) machine.
    for (int i = 0; i < 100 && !(body.complete() && rims.complete()); ++i) Frames(1);
    ASSERT_TRUE(body.complete() && rims.complete());
    // Compares the image handles and not the pixels, so two equal drawings made separately would
    // fail.
    for (int i = 0; i < body.count(); ++i)
        EXPECT_EQ(body.pictures[std::size_t(i)]->sprite.image, rims.pictures[std::size_t(i)]->sprite.image)
            << i;
}

TEST_F(ChoiceGridTest, TheOutlineFollowsTheIndexOnShow) {
    ChoiceGrid& g = Build(garage_ui::GridPrices::None, 8);
    g.gameObject().SetActive(true);
    // Gathers all active outlines rather than asking the grid for one index, so an old outline
    // left on beside the new one is caught.
    auto outlinedCells = [&] {
        std::vector<int> on;
        for (int i = 0; i < g.count(); ++i)
            if (g.outlines[std::size_t(i)]->gameObject().activeSelf()) on.push_back(i);
        return on;
    };
    Frames(1);
    EXPECT_TRUE(outlinedCells().empty());
    shown = 5;
    Frames(1);
    EXPECT_EQ(outlinedCells(), (std::vector<int>{5}));
    // Moving from 5 to 2 must switch the old outline off as well as the new one on.
    shown = 2;
    Frames(1);
    EXPECT_EQ(outlinedCells(), (std::vector<int>{2}));
    shown = 99;  // outside the grid: none
    Frames(1);
    EXPECT_TRUE(outlinedCells().empty());
}

// ---- the string table

TEST(CustomizeEditorsText, EveryCaptionHasAllSixLanguages) {
    // Reads the table from the source tree as plain text, without the game's own loader, so gaps
    // are seen as they stand in the file.
    std::ifstream in(std::filesystem::path(TARVANO_SOURCE_DIR) / "assets" / "localization" / "ui_table.tsv");
    ASSERT_TRUE(in);
    std::map<std::string, std::vector<std::string>> rows;
    std::string line;
    std::size_t columns = 0;
    while (std::getline(in, line)) {
        // Skips blank lines and comments. A line that gets past this has at least one cell, which
        // the front() calls below rely on.
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> cells;
        std::stringstream ss(line);
        // Reading cell by cell yields nothing after a final tab. A row whose last translation is
        // missing therefore has 6 cells instead of 7 and fails the size check further down.
        for (std::string cell; std::getline(ss, cell, '\t');) cells.push_back(cell);
        if (cells.front() == "key") {
            columns = cells.size();
            continue;
        }
        // Rows are stored by key, so if a key appears twice the later row is the one checked.
        rows[cells.front()] = cells;
    }
    // One key column and six languages. If the header row is not found, the count is still 0 and
    // the test stops here.
    ASSERT_EQ(columns, 7u);
    for (const std::string& key : garage_ui::CustomizeEditorTextKeys()) {
        auto it = rows.find(key);
        // Must stop the test, because the next check reads through the iterator and a missing key
        // has no row to read.
        ASSERT_NE(it, rows.end()) << key;
        ASSERT_EQ(it->second.size(), columns) << key;
        // Starts at 1 to pass over the key column.
        for (std::size_t i = 1; i < columns; ++i)
            EXPECT_FALSE(it->second[i].empty()) << key << " column " << i;
    }
}

}  // namespace
}  // namespace tv::test
