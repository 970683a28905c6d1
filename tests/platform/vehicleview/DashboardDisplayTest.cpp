/*
 * Checks what the driving dashboard shows, first through the plain functions that turn a speed or
 * a gear into a reading, then through a dashboard built on a canvas. The display takes its car
 * from the registry on each frame, or from the caller when Refresh is called directly. Unit,
 * gearbox and mobile-control switches live in shared settings objects, so a test sets them before
 * the call or frame that reads them.
 */
#include "ViewFixture.h"

namespace tv::test {
namespace {

class DashboardTest : public ViewFixture {
  protected:
    DashboardDisplay& Build() { return BuildDashboard(Canvas().transform()); }
};

// Uses plain TEST because these functions work on their arguments alone and need no engine.
TEST(DashboardValues, SpeedInTheChosenUnit) {
    struct Case {
        float kmh;
        SpeedUnit unit;
        int shown;
    };
    // The speed is converted first and then rounded to the nearest whole number: 243 km/h is
    // 150.99 mph and shows 151, while 99.5 km/h shows 100. A negative speed shows its size without
    // the sign, and NaN shows 0.
    const Case cases[] = {
        {0.0f, SpeedUnit::Kmh, 0},     {0.4f, SpeedUnit::Kmh, 0},        {99.5f, SpeedUnit::Kmh, 100},
        {100.0f, SpeedUnit::Mph, 62},  {160.9344f, SpeedUnit::Mph, 100}, {243.0f, SpeedUnit::Kmh, 243},
        {243.0f, SpeedUnit::Mph, 151}, {-30.0f, SpeedUnit::Kmh, 30},     {std::nanf(""), SpeedUnit::Mph, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(DisplaySpeedValue(c.kmh, c.unit), c.shown) << c.kmh;
    EXPECT_STREQ(SpeedUnitText(SpeedUnit::Kmh), "KM/H");
    EXPECT_STREQ(SpeedUnitText(SpeedUnit::Mph), "MPH");
}

TEST_F(DashboardTest, GearLetters) {
    VehicleController& car = Car();
    struct Case {
        bool neutral;
        int direction;
        int gear;
        const char* letter;
    };
    // Neutral wins over direction, and reverse wins over the gear number. Gears count from 0
    // inside and from 1 on the display, so gear 4 reads "5".
    const Case cases[] = {
        {false, 1, 0, "1"}, {false, 1, 4, "5"}, {false, -1, 0, "R"}, {true, 1, 2, "N"}, {true, -1, 0, "N"},
    };
    for (const Case& c : cases) {
        // No frame runs between these writes and the check, so the controller cannot overwrite
        // them.
        car.NGear = c.neutral;
        car.direction = c.direction;
        car.currentGear = c.gear;
        EXPECT_EQ(GearLetter(car), c.letter);
    }
}

TEST_F(DashboardTest, ShowsThePlayerCarEveryFrame) {
    DashboardDisplay& d = Build();
    VehicleController& car = Car();
    Frames(1);
    EXPECT_EQ(d.speedText->text(), "0");
    EXPECT_EQ(d.gearText->text(), "1");

    // The controller recomputes speed every step, so show a car by hand.
    car.speed = 100.0f;
    car.currentGear = 2;
    car.engineRPM = 3500.0f;
    car.maxEngineRPM = 7000.0f;
    settings().speedUnit = SpeedUnit::Mph;
    d.Refresh(&car);
    EXPECT_EQ(d.speedText->text(), "62");
    EXPECT_EQ(d.unitText->text(), "MPH");
    EXPECT_EQ(d.gearText->text(), "3");
    // The needle covers only part of the circle: 3500 of 7000 rpm is half of the sweep, not half
    // of a full fill.
    EXPECT_NEAR(d.rpmGauge->fillAmount, 0.5f * d.rpmGaugeSweep, 1e-5f);

    // Nitro shows only for a car that has it.
    EXPECT_FALSE(d.nosGauge->activeSelf());
    car.useNOS = true;
    car.NoS = 40.0f;
    d.Refresh(&car);
    EXPECT_TRUE(d.nosGauge->activeSelf());
    // The tank is counted up to 100, so 40 fills 0.4 of the bar.
    EXPECT_NEAR(d.nosBar->fillAmount, 0.4f, 1e-5f);

    // Without a player vehicle the dial rests.
    VehicleRegistry::Get().SetActivePlayerVehicle(nullptr);
    // The car still exists, with gear 2 and nitro set. The resting dial therefore shows that the
    // display follows the registry and does not hold on to the last car.
    Frames(1);
    EXPECT_EQ(d.speedText->text(), "0");
    EXPECT_EQ(d.gearText->text(), "N");
    EXPECT_FALSE(d.nosGauge->activeSelf());
}

// The gear buttons depend on the gearbox setting alone, and the dropdown on the mobile-controls
// switch alone. The cases cover all four combinations, plus one without a dropdown.
TEST_F(DashboardTest, CheckControllerFollowsGearboxAndMobileControls) {
    DashboardDisplay& d = Build();
    ui::Dropdown& dropdown =
        ui::CreateDropdown(Canvas().transform(), "controllerTypeDropdown", {"Buttons", "Tilt", "Wheel"});
    struct Case {
        bool automatic;
        bool mobile;
        bool withDropdown;
    };
    const Case cases[] = {
        {true, true, true},   {false, true, true},   {true, false, true},
        {false, false, true}, {false, false, false},
    };
    for (const Case& c : cases) {
        settings().automaticGearbox = c.automatic;
        DriveViewSettings::Get().mobileControlsEnabled = c.mobile;
        d.controllerTypeDropdown = c.withDropdown ? &dropdown : nullptr;
        // One dropdown serves all cases, so it is switched on again each time. Without this the
        // fourth case would leave it off, and the fifth, where the display has no dropdown to
        // touch, would fail.
        dropdown.SetInteractable(true);
        d.CheckController();
        EXPECT_EQ(d.gearUpButton->gameObject().activeSelf(), !c.automatic);
        EXPECT_EQ(d.gearDownButton->gameObject().activeSelf(), !c.automatic);
        // A missing dropdown is skipped; a present one follows the mobile-controls switch.
        EXPECT_EQ(dropdown.interactable(), c.withDropdown ? c.mobile : true);
    }
}

TEST_F(DashboardTest, ButtonsAndDisplayModes) {
    DashboardDisplay& d = Build();
    GameObject& camObject = GameObject::Create("MainCamera");
    VehicleCamera& cam = camObject.AddComponent<VehicleCamera>();
    settings().automaticGearbox = false;
    Car();
    Frames(1);  // Start binds the buttons

    EXPECT_EQ(ui::UiSystem::Get().ClickObject(d.cameraButton->gameObject()), "");
    // The camera gets a frame to run before its mode is read.
    Frames(1);
    EXPECT_EQ(cam.mode, VehicleCameraMode::FarChase);

    d.SetDisplayType(DisplayType::Customization);
    EXPECT_FALSE(d.fullPanel->activeSelf());
    EXPECT_TRUE(d.customizationPanel->activeSelf());
    EXPECT_NE(ui::UiSystem::Get().ClickObject(d.cameraButton->gameObject()), "");  // hidden with its panel
    d.SetDisplayType(0);
    EXPECT_TRUE(d.fullPanel->activeSelf());
    EXPECT_FALSE(d.customizationPanel->activeSelf());

    // A scene may route the camera button elsewhere.
    int routed = 0;
    d.onChangeCamera = [&] { ++routed; };
    EXPECT_EQ(ui::UiSystem::Get().ClickObject(d.cameraButton->gameObject()), "");
    EXPECT_EQ(routed, 1);
    // The mode has not moved on, so the handler replaces the built-in camera change and does not
    // run beside it.
    EXPECT_EQ(cam.mode, VehicleCameraMode::FarChase);
}

TEST_F(DashboardTest, GaugesMakeRoomForThePedals) {
    DashboardDisplay& d = Build();
    DriveViewSettings::Get().mobileControlsEnabled = true;
    Frames(1);
    // The cluster moves left by the pedal width and returns to exactly 0 below, so the offset is
    // set outright and does not add up over frames.
    EXPECT_FLOAT_EQ(d.gaugeCluster->anchoredPosition.x, -d.pedalRoomWidth);
    DriveViewSettings::Get().mobileControlsEnabled = false;
    Frames(1);
    EXPECT_FLOAT_EQ(d.gaugeCluster->anchoredPosition.x, 0.0f);
    // Everything pressed while driving is a full-size touch target.
    settings().automaticGearbox = false;
    // The gear buttons are hidden with an automatic gearbox, so they are brought up first. Layout
    // then has to run before the rectangles are measured.
    d.CheckController();
    ui::UiSystem::Get().Layout();
    for (ui::Button* b :
         {d.resetButton.get(), d.cameraButton.get(), d.gearUpButton.get(), d.gearDownButton.get()}) {
        EXPECT_GE(ui::RectOf(*b).size().x, 110.0f);
        EXPECT_GE(ui::RectOf(*b).size().y, 110.0f);
    }
}

}  // namespace
}  // namespace tv::test
