#include "ViewFixture.h"

namespace tv::test {
namespace {

class TouchTest : public ViewFixture {
  protected:
    TouchDriveButtons& Build(int controlType = 0, int gasType = 0) {
        settings().mobileControlType = controlType;
        TouchDriveButtons& t = BuildTouchDriveButtons(Canvas().transform());
        t.SetGasType(gasType);
        Frames(1);
        return t;
    }
    const DriveControls& drive() { return input().driveControls(); }
};

TEST_F(TouchTest, HeldButtonsDriveAndReleaseToZero) {
    TouchDriveButtons& t = Build();
    ASSERT_TRUE(t.gasButton->gameObject().activeInHierarchy());
    glm::vec2 gas = CentreOf(*t.gasButton);
    glm::vec2 handbrake = CentreOf(*t.handbrakeButton);
    glm::vec2 right = CentreOf(*t.rightButton);

    Press(gas, 0);
    Press(handbrake, 1);
    Press(right, 2);
    Seconds(0.5);
    EXPECT_FLOAT_EQ(drive().throttle, 1.0f);
    EXPECT_FLOAT_EQ(drive().handbrake, 1.0f);
    EXPECT_FLOAT_EQ(drive().steer, 1.0f);  // eased in over 0.2 s
    EXPECT_FLOAT_EQ(drive().brake, 0.0f);

    // A finger that slides off a held pedal keeps it held until lifted.
    Move(gas + glm::vec2(0, -400), 0);
    EXPECT_FLOAT_EQ(drive().throttle, 1.0f);
    Release(gas + glm::vec2(0, -400), 0);
    Release(handbrake, 1);
    Release(right, 2);
    Frames(1);
    EXPECT_FLOAT_EQ(drive().throttle, 0.0f);
    EXPECT_FLOAT_EQ(drive().handbrake, 0.0f);
    Seconds(0.3);
    EXPECT_FLOAT_EQ(drive().steer, 0.0f);

    // Hiding the controls (the pause screen does) releases everything at once.
    Press(gas, 0);
    EXPECT_FLOAT_EQ(drive().throttle, 1.0f);
    t.gameObject().SetActive(false);
    Frames(1);
    EXPECT_FLOAT_EQ(drive().throttle, 0.0f);
    Release(gas, 0);
}

TEST_F(TouchTest, GradualPedalRampsWithTimeAndHeight) {
    TouchDriveButtons& t = Build(0, 1);
    ASSERT_TRUE(t.gradualGasButton->gameObject().activeInHierarchy());
    ASSERT_FALSE(t.gasButton->gameObject().activeInHierarchy());
    GradualPedal& pedal = *t.gradualGasButton;
    glm::vec2 centre = CentreOf(pedal);

    Press(centre);
    Seconds(0.4);
    EXPECT_GT(drive().throttle, 0.4f);
    EXPECT_LT(drive().throttle, 0.65f);
    Seconds(0.6);
    EXPECT_FLOAT_EQ(drive().throttle, 1.0f);
    EXPECT_NEAR(pedal.levelBar->fillAmount, 1.0f, 1e-6f);

    // Sliding down to the pedal's bottom edge eases off to the shallow ceiling.
    ui::Rect r = ui::RectOf(pedal).screenBounds();
    Move({centre.x, r.min.y + r.size.y - 2.0f});
    Frames(2);
    EXPECT_NEAR(drive().throttle, pedal.minDepth, 0.03f);
    Release({centre.x, r.min.y + r.size.y - 2.0f});
    Frames(1);
    EXPECT_FLOAT_EQ(drive().throttle, 0.0f);
    EXPECT_FLOAT_EQ(pedal.value(), 0.0f);

    // The gradual brake works the same way.
    Press(CentreOf(*t.gradualBrakeButton));
    Seconds(1.0);
    EXPECT_FLOAT_EQ(drive().brake, 1.0f);
    Release(CentreOf(*t.gradualBrakeButton));
    EXPECT_FLOAT_EQ(drive().brake, 0.0f);
}

// The rule on a minimal set of objects: enabling shows the gas button the gas type asks for and leaves
// the other one as it was; with no normal gas button the gradual one shows.
TEST_F(TouchTest, GasTypeRule) {
    struct Case {
        int gasType;
        bool normalExists;
        bool normalBefore, gradualBefore;
        bool normalAfter, gradualAfter;
    };
    const Case cases[] = {
        {0, true, false, false, true, false},  {1, true, false, false, false, true},
        {2, true, false, false, false, true},  {1, true, true, false, true, true},
        {0, true, false, true, true, true},    {0, false, false, false, false, true},
        {1, false, false, false, false, true},
    };
    for (const Case& c : cases) {
        GameObject& root = GameObject::Create("controls", &Canvas().transform());
        ui::EnsureRect(root);
        GameObject& all = GameObject::Create("buttons", &root.transform());
        GameObject& normal = GameObject::Create("gasButton", &all.transform());
        GameObject& gradual = GameObject::Create("gradualGasButton", &all.transform());
        ui::Button& n = normal.AddComponent<ui::Button>();
        GradualPedal& g = gradual.AddComponent<GradualPedal>();
        normal.SetActive(c.normalBefore);
        gradual.SetActive(c.gradualBefore);
        TouchDriveButtons& t = root.AddComponent<TouchDriveButtons>();
        t.buttons = &all;
        t.gasButton = c.normalExists ? &n : nullptr;
        t.gradualGasButton = &g;
        t.SetGasType(c.gasType);
        t.EnableButtons();
        if (c.normalExists) {
            EXPECT_EQ(normal.activeSelf(), c.normalAfter) << c.gasType;
        }
        EXPECT_EQ(gradual.activeSelf(), c.gradualAfter) << c.gasType << c.normalExists;
        Destroy(root);
        Frames(1);
    }
}

TEST_F(TouchTest, ControlTypesShowTheirSteering) {
    TouchDriveButtons& t = Build(0);
    struct Case {
        int type;
        bool mobile;
        bool buttons, wheel, tilt;
    };
    const Case cases[] = {
        {1, true, false, false, true},   {2, true, false, true, false}, {0, true, true, false, false},
        {5, true, true, false, false},  // stored but not a known type: buttons
        {2, false, false, false, false},
    };
    for (const Case& c : cases) {
        settings().mobileControlType = c.type;
        DriveViewSettings::Get().mobileControlsEnabled = c.mobile;
        Frames(1);
        EXPECT_EQ(t.buttons->activeSelf(), c.mobile) << c.type;
        EXPECT_EQ(t.steerButtons->activeInHierarchy(), c.buttons) << c.type;
        EXPECT_EQ(t.steeringWheel->gameObject().activeInHierarchy(), c.wheel) << c.type;
        EXPECT_EQ(t.tiltHint->activeInHierarchy(), c.tilt) << c.type;
        EXPECT_EQ(input().tiltSteering, c.tilt) << c.type;
    }
    // Tilt steering goes through InputService's accelerometer.
    DriveViewSettings::Get().mobileControlsEnabled = true;
    settings().mobileControlType = 1;
    input().InjectAccelerometer({0.0f, 9.81f * std::sin(glm::radians(15.0f)), 0.0f});
    Frames(2);
    EXPECT_NEAR(drive().steer, 0.5f, 0.02f);
}

TEST_F(TouchTest, SteeringWheelAngleSteers) {
    TouchDriveButtons& t = Build(2);
    SteeringWheelControl& wheel = *t.steeringWheel;
    ASSERT_TRUE(wheel.gameObject().activeInHierarchy());
    glm::vec2 c = CentreOf(wheel);
    const float r = 120.0f;

    // From the top of the wheel a quarter turn clockwise, past the drag threshold in small steps.
    Press(c + glm::vec2(0, -r));
    for (int i = 1; i <= 9; ++i) {
        float a = glm::radians(-90.0f + 10.0f * i);
        Move(c + r * glm::vec2(std::cos(a), std::sin(a)));
    }
    EXPECT_NEAR(wheel.angleDeg(), 90.0f, 0.5f);
    EXPECT_NEAR(drive().steer, 90.0f / wheel.maxAngleDeg, 0.01f);
    EXPECT_NEAR(std::remainder(wheel.wheelGraphic->transform().localEulerAngles().z, 360.0f), -90.0f, 0.5f);

    // Winding on past full lock stops there; a drag across the wheel's centre is ignored.
    for (int i = 1; i <= 18; ++i) {
        float a = glm::radians(10.0f * i);
        Move(c + r * glm::vec2(std::cos(a), std::sin(a)));
    }
    EXPECT_FLOAT_EQ(drive().steer, 1.0f);
    Move(c + glm::vec2(2, 1));
    EXPECT_FLOAT_EQ(drive().steer, 1.0f);

    // Let go: it centres itself.
    Release(c + glm::vec2(2, 1));
    Seconds(0.5);
    EXPECT_FLOAT_EQ(wheel.angleDeg(), 0.0f);
    EXPECT_FLOAT_EQ(drive().steer, 0.0f);
}

TEST_F(TouchTest, EveryControlIsAFullSizeTouchTarget) {
    TouchDriveButtons& t = Build(0);
    ui::UiSystem::Get().Layout();
    for (Component* c : std::initializer_list<Component*>{t.gasButton.get(), t.brakeButton.get(),
                                                          t.leftButton.get(), t.rightButton.get(),
                                                          t.handbrakeButton.get(), t.nitroButton.get()}) {
        ui::Rect r = ui::RectOf(*c).screenBounds();
        EXPECT_GE(r.size.x, 110.0f) << c->name();
        EXPECT_GE(r.size.y, 110.0f) << c->name();
        // Nothing overlaps: each centre hits its own control.
        EXPECT_EQ(ui::UiSystem::Get().Raycast(r.center()), &c->gameObject()) << c->name();
    }
    // Pedals in the right half, steering in the left.
    EXPECT_GT(CentreOf(*t.gasButton).x, 1920.0f * 0.75f);
    EXPECT_LT(CentreOf(*t.leftButton).x, 1920.0f * 0.25f);
}

}  // namespace
}  // namespace tv::test
