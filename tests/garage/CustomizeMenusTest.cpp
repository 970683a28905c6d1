// The customize screen's levels in the real garage, with catalogue cars that carry their look: what back
// (the button or Esc) does at each level, the camera each level asks for, the panels' moves and the
// plate editor's field.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "GarageFixture.h"
#include "customization/CustomizerFixture.h"
#include "garage/CameraRotate.h"
#include "platform/input/InputService.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh3D.h"
#include "platform/ui/InputField.h"

namespace tv::test {
namespace {

// Runs the real garage over two shipped cars whose look can be edited. The tests click entries by
// object name, let frames pass, then compare the screens' flags, the panels' scales and the
// camera's requested view.
class CustomizeMenusTest : public GarageFixture {
  protected:
    void SetUp() override {
        VehicleCatalogue& catalogue = VehicleCatalogue::Get();
        catalogue.vehicles.clear();
        // Each factory lambda copies its car description, because it runs later, when the garage
        // builds a car, and by then the loop's local is gone.
        for (const char* name : {kVelka, kKayra}) {
            const content::CarDescription car = ShippedCar(name);
            catalogue.vehicles.push_back({car.name, [car](GameObject& root) -> VehicleController& {
                                              return BuildLookTestCar(car, root);
                                          }});
        }
        LoadScene("garage");
        // Lets the garage's delayed start-up steps finish, so they can't change a screen or the
        // camera in the middle of a test.
        Seconds(0.5);
    }

    VehicleController& car() { return *VehicleRegistry::Get().playerVehicle(); }
    template <class T>
    T& On() {
        // EXPECT is used because ASSERT returns from a void function and can't stand in one that
        // returns a reference.
        T* c = car().gameObject().GetComponent<T>();
        EXPECT_NE(c, nullptr);
        return *c;
    }
    CameraRotate& cam() { return CameraRotate::Instance(); }
    CarCustomizer& customizer() { return CarCustomizer::Instance(); }
    // Panels open and close by their vertical scale, 0 for closed and 1 for open. The index is the
    // child order under the customize menu: 0 main, 1 paint, 2 decals. Reordering those children
    // breaks the tests here.
    float PanelScale(int k) { return screens().customizeMenu->transform().GetChild(k).localScale().y; }
    // Which panels stand open, as a string of 0 and 1 (main, paint, decals).
    std::string OpenPanels() {
        std::string s;
        // A panel caught between the two ends gives '~', so a half-open main panel reads "~00" and
        // fails a comparison with either "100" or "000".
        for (int k = 0; k < 3; ++k) s += PanelScale(k) > 0.99f ? '1' : (PanelScale(k) < 0.01f ? '0' : '~');
        return s;
    }
    // The key stays down for one frame so the screens see a press, and is then released so a later
    // call counts as a new one. The 30 frames match the default settling time of Click.
    void Escape() {
        InputService::Get().InjectKey(SDL_SCANCODE_ESCAPE, true);
        Frames(1);
        InputService::Get().InjectKey(SDL_SCANCODE_ESCAPE, false);
        Frames(30);
    }
    std::string Header() { return TextOf("headerText"); }
};

TEST_F(CustomizeMenusTest, BackOnASubPanelWaitsForItsOpeningThenReturnsToTheMainPanelAndHome) {
    Click("OpenCustomizeMenu");
    EXPECT_EQ(OpenPanels(), "100");
    EXPECT_EQ(Header(), "Customization");
    EXPECT_FALSE(cam().isRotating) << "the main panel holds the orbit";
    EXPECT_TRUE(screens().isCamSetPosition);

    struct Row {
        const char* entry;
        const char* open;
    };
    for (const Row& row : {Row{"OpenPaintMenu", "010"}, Row{"OpenDecalsMenu", "001"}}) {
        SCOPED_TRACE(row.entry);
        // Two frames leave the panel still opening. The assertion after it proves that; without it
        // the two back steps could arrive late and test nothing.
        Click(row.entry, 2);
        ASSERT_FALSE(screens().isCompleteProcess);
        EXPECT_TRUE(screens().Back()) << "the back step is taken, and does nothing";
        // The second back also arrives during the opening, and its 30 frames then let the panel
        // finish, so the next check sees the settled state.
        Escape();
        EXPECT_EQ(OpenPanels(), row.open) << "neither back undid the opening";
        EXPECT_TRUE(screens().isCompleteProcess);
        EXPECT_EQ(Header(), "Customization");
        Click("backButton");
        EXPECT_EQ(OpenPanels(), "100");
        EXPECT_TRUE(screens().isCompleteProcess);
    }
    // With only the main panel open, the same key now leaves the menu altogether, and the home
    // screen's header, stats card and free orbit return.
    Escape();
    EXPECT_FALSE(IsActive("customizeMenu"));
    EXPECT_TRUE(IsActive("homeScreen"));
    EXPECT_TRUE(IsActive("carStats"));
    EXPECT_FALSE(IsActive("backButton"));
    EXPECT_EQ(Header(), "Garage");
    EXPECT_FALSE(screens().isCamSetPosition);
    EXPECT_TRUE(cam().isRotating);
    EXPECT_TRUE(screens().isOpenScreen) << "as the flow leaves it";
    EXPECT_EQ(cam().coveringPanel.get(), nullptr);
}

TEST_F(CustomizeMenusTest, APanelMoveStartedWhileAnotherRunsReplacesIt) {
    Click("OpenCustomizeMenu");
    // After a single frame the main panel has hardly begun to close, so its decals entry can still
    // be hit. The paint panel's opening must then give way, or two panels would end up open.
    Click("OpenPaintMenu", 1);
    Click("OpenDecalsMenu");
    EXPECT_EQ(OpenPanels(), "001");
    // Back to the main panel and at once back home: the main panel's reopening stops with the menu.
    Click("backButton", 1);
    // Unlike the opening of a sub-panel, the reopening of the main panel doesn't hold back up:
    // this second press goes home one frame into it.
    Click("backButton");
    EXPECT_TRUE(IsActive("homeScreen"));
    EXPECT_EQ(OpenPanels(), "000") << "the menu opens from closed panels next time";
}

// Every editor: where it opens from, the camera it asks for, and where back takes the player.
TEST_F(CustomizeMenusTest, EachEditorsBackReturnsToTheLevelThatOpenedIt) {
    // The view an editor should request: whether it is fixed, its pitch, its distance, and one of
    // two yaws picked by the side the camera is on when the editor opens.
    struct Camera {
        bool fixed;
        int pitch, yawAbove180, yawOtherwise;
        float distance;
        bool preset = true;  // false: the view leaves the preset to the editor
    };
    // One editor and the way to it. The parent number is used twice: as the child index for
    // PanelScale and as the index into the expected panel strings.
    struct Row {
        const char* panelEntry;  // nullptr: on the main panel
        const char* entry;
        // A pointer to member lets the static table name an editor's reference, which is then read
        // from the live ScreenManager for each row.
        Ref<GameObject> ScreenManagerRefs::*editor;
        int parent;
        Camera view;
    };
    // Editors on the main panel hold their view, while those under paint and decals leave the
    // orbit free. The zeros in the decals rows are fillers that are not compared, since their
    // preset flag is false.
    const Row rows[] = {
        {nullptr, "OpenCustomizeRimsEdit", &ScreenManagerRefs::rimsMenu, 0, {true, -6, 270, 90, 4.2f}},
        {nullptr,
         "OpenCustomizeGlassTintEdit",
         &ScreenManagerRefs::carGlassMenu,
         0,
         {true, 16, 215, 145, 4.0f}},
        {nullptr,
         "OpenCustomizeSuspansionEdit",
         &ScreenManagerRefs::suspansionMenu,
         0,
         {true, 1, 230, 130, 5.3f}},
        {"OpenPaintMenu",
         "OpenCarPaint",
         &ScreenManagerRefs::carBodyColorMenu,
         1,
         {false, 16, -180, 140, 5.25f}},
        {"OpenPaintMenu",
         "OpenCarProCamouflagePaint",
         &ScreenManagerRefs::carProCamouflageMenu,
         1,
         {false, 11, 215, 151, 6.0f}},
        {"OpenPaintMenu",
         "OpenCarProWheelPaint",
         &ScreenManagerRefs::carProWheelCamouflageMenu,
         1,
         {false, -6, 270, 90, 4.2f}},
        {"OpenPaintMenu",
         "CaliperMenuButton",
         &ScreenManagerRefs::carCaliperMenu,
         1,
         {false, -3, 295, 60, 3.9f}},
        {"OpenPaintMenu",
         "OpenCarWheelColorPaint",
         &ScreenManagerRefs::carWheelColorMenu,
         1,
         {false, -6, 270, 90, 4.2f}},
        {"OpenDecalsMenu",
         "OpenCarStickerPaint",
         &ScreenManagerRefs::carDecalsMenu,
         2,
         {false, 0, 0, 0, 0, false}},
        {"OpenDecalsMenu",
         "OpenCarHologramPaint",
         &ScreenManagerRefs::carHologramMenu,
         2,
         {false, 0, 0, 0, 0, false}},
        {"OpenDecalsMenu",
         "OpenCarCamouflagePaint",
         &ScreenManagerRefs::carCamouflageMenu,
         2,
         {false, 0, 0, 0, 0, false}},
    };
    const std::string open[] = {"100", "010", "001"};
    // The stock rim has no caliper entry in the garage; rim 2 does.
    prefs().SetInt(keys::PerCar(On<CarStats>().carName, keys::car::kActiveWheel), 2);
    // The preference is written first because the wheels are set from it; changing the saved
    // number alone would leave the old rim on the car.
    On<CarWheels>().SetWheel();
    On<CarWheels>().SetCarWheelColor();
    // Each pass starts and ends on the home screen, so a row doesn't depend on the panel or editor
    // used by the one before.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.entry);
        Click("OpenCustomizeMenu");
        if (row.panelEntry) Click(row.panelEntry);
        GameObject* editor = (screens().*row.editor).get();
        ASSERT_NE(editor, nullptr);
        // Several rows share a preset, such as -6, 270 or 90, and 4.2 for the rims and the wheel
        // paints. Overwriting it with values no row expects keeps a leftover from passing as a new
        // request.
        cam().SetCameraRotation(99, 99, 9.0f);
        // Read before the click, since the editor picks its side from the yaw at that moment and
        // the camera may turn while frames settle. For the rims, a yaw of 200 expects 270 and a
        // yaw of 100 expects 90; exactly 180 counts as the lower side.
        const float yaw = cam().CurrentYaw();
        Click(row.entry);
        EXPECT_TRUE(editor->activeSelf());
        EXPECT_FALSE(IsActive("customizeMenu"));
        EXPECT_EQ(PanelScale(row.parent), 0.0f) << "its panel is closed under the editor";
        EXPECT_EQ(Header(), "Customization");
        EXPECT_EQ(screens().isCamSetPosition, row.view.fixed);
        if (!row.view.fixed) {
            EXPECT_TRUE(cam().isRotating);
        }
        if (row.view.preset) {
            EXPECT_EQ(cam().rotationX, static_cast<float>(row.view.pitch));
            // The requested angle is compared as stored, without wrapping: the body paint's -180
            // must stay -180 and not become 180.
            EXPECT_EQ(cam().rotationY,
                      static_cast<float>(yaw > 180.0f ? row.view.yawAbove180 : row.view.yawOtherwise));
            EXPECT_FLOAT_EQ(cam().setDesiredDistance, row.view.distance);
        }

        Click("backButton");
        EXPECT_FALSE(editor->activeSelf());
        EXPECT_TRUE(IsActive("customizeMenu"));
        EXPECT_EQ(OpenPanels(), open[row.parent]);
        // A sub-panel keeps the editor's camera; the main panel and the decals panel hold their view.
        EXPECT_EQ(screens().isCamSetPosition, row.parent != 1 || row.view.fixed);
        // Editors under paint or decals need one more back than those on the main panel to reach
        // the level checked next.
        if (row.parent != 0) Click("backButton");
        EXPECT_EQ(OpenPanels(), "100");
        Click("backButton");
        ASSERT_TRUE(IsActive("homeScreen"));
    }
    // The path form searches beneath the paint panel, so the customizer must hold that panel's own
    // button and not merely one with the same name.
    EXPECT_EQ(customizer().CaliperMenuButton.get(), FindAnywhere("customizePaintPanel/CaliperMenuButton"));
}

TEST_F(CustomizeMenusTest, BackingOutOfAnEditorPutsTheSavedLookBack) {
    CarWheels& wheels = On<CarWheels>();
    CarCustomization& look = On<CarCustomization>();
    CarStats& stats = On<CarStats>();
    prefs().SetInt(keys::PerCar(stats.carName, keys::car::kActiveWheel), 2);
    wheels.SetWheel();
    // Moves the selection off the installed rim on purpose, so the editor has to bring it back to
    // 2 for the next check to pass.
    wheels.wheelSelectedIndex = 0;

    Click("OpenCustomizeMenu");
    Click("OpenCustomizeRimsEdit");
    EXPECT_EQ(wheels.wheelSelectedIndex, 2) << "the rims editor starts on the installed rim";
    EXPECT_EQ(customizer().wheelRimsPriceTxt->text(), "$ " + Loc().FormatN0(wheels.activeWheelRimsPrice));
    // Only steps the preview from rim 2 to 3; nothing is bought, so leaving must return to 2.
    customizer().ChangeWheelsNext();
    ASSERT_EQ(wheels.wheelSelectedIndex, 3);
    Escape();
    EXPECT_EQ(wheels.wheelSelectedIndex, 2);
    EXPECT_EQ(OpenPanels(), "100");

    Click("OpenPaintMenu");
    // Copied by value before the editor opens, because the material itself is about to change.
    const Color saved = look.bodyMaterial()->color();
    Click("OpenCarPaint");
    // Writing to the material stands in for picking a colour: the car shows green but no purchase
    // has stored it.
    look.bodyMaterial()->SetColorMain({0.0f, 1.0f, 0.0f, 1.0f});
    Click("backButton");
    EXPECT_TRUE(CarCustomizer::SameColor(look.bodyMaterial()->color(), saved));
    EXPECT_EQ(OpenPanels(), "010");
    Click("backButton");

    Click("OpenDecalsMenu");
    Click("OpenCarNumberPlateEdit");
    stats.numberPlate->SetText("ZZZ");
    Click("backButton");
    // No plate has been saved in this test, so back restores the car's own text.
    EXPECT_EQ(stats.numberPlate->text(), "VELK");
}

// The customizer reaches the dialog, the bank and the wallet through the garage: a purchase made on
// the screens, and back closing the dialog before it leaves the editor.
TEST_F(CustomizeMenusTest, AnEditorsPurchaseGoesThroughTheGaragesDialogAndBank) {
    // Exactly the price of one change: the first purchase leaves 0, and the second can't be paid
    // for.
    wallet().cashAmount = 1000;
    CarCustomization& look = On<CarCustomization>();
    Click("OpenCustomizeMenu");
    Click("OpenPaintMenu");
    Click("OpenCarPaint");
    look.bodyMaterial()->SetColorMain({0.0f, 0.2f, 1.0f, 1.0f});
    Click("bodyColorApplyButton");
    EXPECT_TRUE(IsActive("confirmationMenu"));
    EXPECT_EQ(TextOf("confirmPriceTxt"), "1,000");
    EXPECT_EQ(TextOf("questionText"), "Buy this change?") << "the dialog asks about the look, not a car";
    // Back closes only the top layer here. The editor stays open with the unsaved blue, so the
    // same apply button can ask again.
    Escape();
    EXPECT_FALSE(IsActive("confirmationMenu")) << "back closes the dialog first";
    EXPECT_TRUE(IsActive("carBodyColorMenu"));
    Click("bodyColorApplyButton");
    Click("YesConfirmButton");
    EXPECT_FALSE(IsActive("confirmationMenu"));
    EXPECT_EQ(wallet().cashAmount, 0);

    // With an empty wallet the apply button leads straight to the bank, with no confirmation in
    // between, and closing the bank must return to this editor and not to home.
    look.bodyMaterial()->SetColorMain({1.0f, 0.2f, 0.0f, 1.0f});
    Click("bodyColorApplyButton");
    EXPECT_TRUE(IsActive("bankScreen")) << "too little cash";
    Click("BankScreenClose");
    EXPECT_TRUE(IsActive("carBodyColorMenu"));
    EXPECT_FALSE(IsActive("homeScreen"));
}

TEST_F(CustomizeMenusTest, ThePlateFieldGrowsLateAndShrinksBeforeItsEditorHides) {
    GameObject& field = *screens().numberField;
    GameObject& plateMenu = *screens().carNumberPlateMenu;
    auto fieldScale = [&] { return field.transform().localScale().y; };
    CarStats& stats = On<CarStats>();
    Click("OpenCustomizeMenu");
    Click("OpenDecalsMenu");
    // Settles for one frame only, so the waits below are measured almost from the moment the
    // editor opens.
    Click("OpenCarNumberPlateEdit", 1);
    EXPECT_TRUE(plateMenu.activeSelf());
    EXPECT_EQ(OpenPanels(), "000");
    Seconds(1.2);
    EXPECT_EQ(fieldScale(), 0.0f) << "the field waits 1.3 s";
    // About 1.6 s have now passed since the click, enough for the 1.3 s wait and the growth that
    // follows it. The field's full scale is 1.7, not 1.
    Seconds(0.4);
    EXPECT_FLOAT_EQ(fieldScale(), 1.7f);

    // No plate saved: the prompt is the field's hint, and neither the car nor the apply button take it.
    ui::InputField& input = *screens().numberPlateTextInput;
    EXPECT_EQ(input.text(), "");
    EXPECT_EQ(input.placeholder->text(), "Enter plate text");
    EXPECT_EQ(stats.numberPlate->text(), "VELK");
    EXPECT_FALSE(customizer().carNumberPlateButton->interactable());

    // Called directly, because Click would run 30 settling frames and the shrinking would be over
    // before it could be seen.
    screens().Back();
    // Catches the field partway, strictly between 0 and 1.7. Hiding the editor at once would cut
    // the animation off, so the editor must remain active until the field reaches 0.
    Seconds(0.07);
    EXPECT_TRUE(plateMenu.activeSelf()) << "still shrinking";
    EXPECT_GT(fieldScale(), 0.0f);
    EXPECT_LT(fieldScale(), 1.7f);
    Seconds(0.2);
    EXPECT_FALSE(plateMenu.activeSelf());
    EXPECT_EQ(fieldScale(), 0.0f);
    EXPECT_EQ(OpenPanels(), "001");

    // Back while the field still waits: it never grows behind the hidden editor.
    prefs().SetString(keys::PerCar(stats.carName, keys::car::kNumberPlate), "ABC12");
    stats.numberPlate->SetText("ABC12");
    Click("OpenCarNumberPlateEdit");
    EXPECT_EQ(input.text(), "ABC12");
    Click("backButton");
    // Longer than the 1.3 s wait, so a growth that back had failed to cancel would have shown up
    // by now.
    Seconds(2.0);
    EXPECT_FALSE(plateMenu.activeSelf());
    EXPECT_EQ(fieldScale(), 0.0f);
}

TEST_F(CustomizeMenusTest, ThePlateViewTakesItsPitchFromTheBodysWorldBox) {
    Transform& root = car().transform();
    // Both passes shift from this saved position, so the offsets don't add up.
    const glm::vec3 home = root.position();
    // Where the box's right edge passes 1.51 the pitch comes from its top instead.
    for (float shiftX : {0.0f, 2.0f}) {
        SCOPED_TRACE(shiftX);
        root.SetPosition(home + glm::vec3(shiftX, 0.0f, 0.0f));
        // Created inside the loop, so the second pass can't be satisfied by a line logged during
        // the first.
        LogCapture log;
        Click("OpenCustomizeMenu");
        Click("OpenDecalsMenu");
        Click("OpenCarNumberPlateEdit");
        const Bounds box = On<CarCustomization>().carBodyMesh->bounds();
        ASSERT_FALSE(box.empty());
        EXPECT_TRUE(log.Contains(" deger: " + fmt::format("{}", box.max.x)));
        // With a right edge at 0.9 the pitch source is 0.9, which truncates to 0. With the edge at
        // 2.9 and the top at 1.4 the source is 1.4, which gives 1. An edge of exactly 1.51 already
        // uses the top.
        const float from = box.max.x < 1.51f ? box.max.x : box.max.y;
        EXPECT_EQ(shiftX > 0.0f, box.max.x >= 1.51f) << "the fixture reaches both sides of the rule";
        EXPECT_TRUE(screens().isCamSetPosition);
        EXPECT_EQ(cam().rotationX, std::trunc(from));
        EXPECT_EQ(cam().rotationY, 360.0f);
        EXPECT_FLOAT_EQ(cam().setDesiredDistance, 4.15f);
        // Three steps lead home: from the editor to the decals panel, to the main panel, and out
        // of the menu.
        for (int i = 0; i < 3; ++i) Click("backButton");
        ASSERT_TRUE(IsActive("homeScreen"));
    }
}

TEST_F(CustomizeMenusTest, APresetStoredInFreeOrbitIsFollowedOnlyOnceAFixedViewAsksWithoutItsOwn) {
    Click("OpenCustomizeMenu");
    Click("OpenPaintMenu");
    Click("OpenCarPaint");
    ASSERT_FALSE(screens().isCamSetPosition);
    const glm::vec3 target = cam().targetObject->transform().position();
    // Measures the camera's present distance on each call, while the look point was read once
    // above.
    auto distance = [&] { return glm::length(cam().transform().position() - target); };
    Seconds(4.0);
    EXPECT_GT(std::abs(distance() - 5.25f), 0.2f) << "the stored preset is not followed in free orbit";
    // As the sticker editor's location switch does: a fixed view with no preset of its own.
    customizer().host.SetCamSetPosition(true);
    // Gives the easing time to settle within the tolerances. The distance 5.25 and pitch 16 are
    // the body paint editor's preset, stored earlier and still waiting.
    Seconds(12.0);
    EXPECT_NEAR(distance(), 5.25f, 0.05f);
    EXPECT_NEAR(EulerFromQuat(cam().transform().rotation()).x, 16.0f, 0.5f);
}

TEST_F(CustomizeMenusTest, ThePanelsFitBesideTheCarBelowTheHeaderOnEveryScreen) {
    for (glm::vec2 size : {glm::vec2(1280, 720), glm::vec2(2400, 1080), glm::vec2(800, 600)}) {
        SCOPED_TRACE(size.x);
        ui::UiSystem::Get().SetScreenSize(size);
        Click("OpenCustomizeMenu");
        // Headless runs lay the screen out only on demand, so without this call the bounds would
        // still belong to the previous size.
        ui::UiSystem::Get().Layout();
        const ui::Rect header = screens().headerBar->GetComponent<ui::RectTransform>()->screenBounds();
        for (const char* panel : {"customizeMainPanel", "customizePaintPanel", "customizeDecalsPanel"}) {
            for (Transform* entry : FindAnywhere(panel)->transform().children()) {
                // Only visible buttons are measured; labels, decoration and hidden entries may lie
                // anywhere.
                if (!entry->gameObject().activeSelf() || !entry->gameObject().GetComponent<ui::Button>())
                    continue;
                const ui::Rect r = entry->gameObject().GetComponent<ui::RectTransform>()->screenBounds();
                EXPECT_GE(r.min.x, 0.0f) << entry->gameObject().name();
                EXPECT_LE(r.max().x, size.x) << entry->gameObject().name();
                EXPECT_GE(r.min.y, header.max().y) << entry->gameObject().name() << " under the header";
                EXPECT_LE(r.max().y, size.y) << entry->gameObject().name();
            }
        }
        Seconds(12.0);
        const ui::Rect free = cam().FreeScreenRect();
        // The free rectangle is in fractions of the screen and the panel area in pixels, hence the
        // product: a right edge of 0.6 on a 1280 wide screen is 768. One pixel is allowed for
        // rounding.
        EXPECT_LT(free.max().x * size.x, screens().customizePanelArea->screenBounds().min.x + 1.0f)
            << "the car is framed left of the panels";
        Click("backButton");
    }
}

}  // namespace
}  // namespace tv::test
