/*
 * Checks how keys, gamepad, touches, tilt and outside sources become one set of drive controls.
 * Tests inject input or pass in SDL events, run a frame so the service takes them in, and then
 * read its state. Several checks depend on how long something lasts: presses and deltas live for
 * one frame, while held keys and analogue values stay. Keyboard steering also builds up over time,
 * so its frame counts matter.
 */
#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/input/InputService.h"
#include "support/TestEngine.h"

namespace tv {
namespace {

// Reads the controls in Update, as a vehicle does.
class ControlsProbe : public Component {
  public:
    // Keeps a copy of what a component sees during the frame, which can differ from what the
    // service reports after it.
    void Update() override { seen = InputService::Get().driveControls(); }
    DriveControls seen;
};

class InputTest : public test::EngineFixture {
  protected:
    InputService& in() { return InputService::Get(); }
    // Returns with the release injected but not yet processed, so the press of that last frame can
    // still be read; the release arrives with the next frame.
    void Tap(SDL_Scancode k) {
        in().InjectKey(k, true);
        Frames(1);
        in().InjectKey(k, false);
    }
};

TEST_F(InputTest, KeyStatesFollowFramesAndAPressInsideOneFrameStillCounts) {
    in().InjectKey(SDL_SCANCODE_W, true);
    Frames(1);
    EXPECT_TRUE(in().GetKey(SDL_SCANCODE_W));
    EXPECT_TRUE(in().GetKeyDown(SDL_SCANCODE_W));
    Frames(1);
    EXPECT_TRUE(in().GetKey(SDL_SCANCODE_W));
    EXPECT_FALSE(in().GetKeyDown(SDL_SCANCODE_W)) << "pressed for one frame only";
    in().InjectKey(SDL_SCANCODE_W, true, true);  // key repeat: not a new press
    Frames(1);
    EXPECT_FALSE(in().GetKeyDown(SDL_SCANCODE_W));
    // The repeat flag separates this query from GetKeyDown: text-style repeats count here only.
    EXPECT_TRUE(in().GetKeyDownOrRepeat(SDL_SCANCODE_W));
    in().InjectKey(SDL_SCANCODE_W, false);
    Frames(1);
    EXPECT_FALSE(in().GetKey(SDL_SCANCODE_W));
    EXPECT_TRUE(in().GetKeyUp(SDL_SCANCODE_W));

    // Press and release both arrive before the frame. Down and up must each be reported, although
    // the key is not held at its end.
    in().InjectKey(SDL_SCANCODE_E, true);
    in().InjectKey(SDL_SCANCODE_E, false);
    Frames(1);
    EXPECT_TRUE(in().GetKeyDown(SDL_SCANCODE_E));
    EXPECT_TRUE(in().GetKeyUp(SDL_SCANCODE_E));
    EXPECT_FALSE(in().GetKey(SDL_SCANCODE_E));
    EXPECT_TRUE(in().driveControls().gearUp) << "a tap shorter than a frame still shifts";
}

TEST_F(InputTest, CapturedKeysReachNobodyAndHeldOnesReadReleased) {
    in().InjectKey(SDL_SCANCODE_W, true);
    Frames(1);
    ASSERT_GT(in().driveControls().throttle, 0.0f);
    in().SetKeysCaptured(true);
    in().InjectKey(SDL_SCANCODE_ESCAPE, true);
    Frames(1);
    EXPECT_FALSE(in().GetKeyDown(SDL_SCANCODE_ESCAPE)) << "the back key must not act under the cover";
    // W was never released; capture alone makes it read as up, and its throttle drops to 0 with
    // it.
    EXPECT_FALSE(in().GetKey(SDL_SCANCODE_W));
    EXPECT_FALSE(in().driveControls().pause);
    EXPECT_EQ(in().driveControls().throttle, 0.0f);
    // Escape is released while still captured, so no held key is left over when capture ends.
    in().InjectKey(SDL_SCANCODE_ESCAPE, false);
    in().SetKeysCaptured(false);
    Tap(SDL_SCANCODE_E);
    EXPECT_TRUE(in().GetKeyDown(SDL_SCANCODE_E)) << "keys work again once uncovered";
}

// A row gives one key and the expected pedals, handbrake and buttons, so a key that also triggers
// a neighbouring control fails.
TEST_F(InputTest, KeyboardMapping) {
    struct Case {
        SDL_Scancode key;
        float throttle, brake, handbrake;
        bool nitro, gearUp, gearDown, camera, reset, pause;
    };
    const Case cases[] = {
        {SDL_SCANCODE_UP, 1, 0, 0, false, false, false, false, false, false},
        {SDL_SCANCODE_W, 1, 0, 0, false, false, false, false, false, false},
        {SDL_SCANCODE_DOWN, 0, 1, 0, false, false, false, false, false, false},
        {SDL_SCANCODE_S, 0, 1, 0, false, false, false, false, false, false},
        {SDL_SCANCODE_SPACE, 0, 0, 1, false, false, false, false, false, false},
        {SDL_SCANCODE_LSHIFT, 0, 0, 0, true, false, false, false, false, false},
        {SDL_SCANCODE_E, 0, 0, 0, false, true, false, false, false, false},
        {SDL_SCANCODE_Q, 0, 0, 0, false, false, true, false, false, false},
        {SDL_SCANCODE_C, 0, 0, 0, false, false, false, true, false, false},
        {SDL_SCANCODE_R, 0, 0, 0, false, false, false, false, true, false},
        {SDL_SCANCODE_ESCAPE, 0, 0, 0, false, false, false, false, false, true},
        {SDL_SCANCODE_P, 0, 0, 0, false, false, false, false, false, true},
    };
    for (const Case& c : cases) {
        // Names the key in a failure message, since the rows share the same checks.
        SCOPED_TRACE(SDL_GetScancodeName(c.key));
        in().InjectKey(c.key, true);
        Frames(1);
        const DriveControls& d = in().driveControls();
        EXPECT_EQ(d.throttle, c.throttle);
        EXPECT_EQ(d.brake, c.brake);
        EXPECT_EQ(d.handbrake, c.handbrake);
        EXPECT_EQ(d.nitro, c.nitro);
        EXPECT_EQ(d.gearUp, c.gearUp);
        EXPECT_EQ(d.gearDown, c.gearDown);
        EXPECT_EQ(d.changeCamera, c.camera);
        EXPECT_EQ(d.resetCar, c.reset);
        EXPECT_EQ(d.pause, c.pause);
        in().InjectKey(c.key, false);
        // The release needs a frame of its own, or this key would leak into the next row.
        Frames(1);
        EXPECT_FALSE(in().driveControls().gearUp || in().driveControls().pause);
    }
}

TEST_F(InputTest, KeyboardSteeringEasesInOutAndSnapsOnReverse) {
    in().InjectKey(SDL_SCANCODE_RIGHT, true);
    Frames(1);
    float first = in().driveControls().steer;
    EXPECT_GT(first, 0.0f);
    // At 4/s one frame of 1/60 s moves the steering by about 0.07.
    EXPECT_LT(first, 0.2f) << "a key press does not jerk the wheel to full lock";
    Frames(20);  // 1/3 s at 4/s
    EXPECT_FLOAT_EQ(in().driveControls().steer, 1.0f);

    in().InjectKey(SDL_SCANCODE_RIGHT, false);
    in().InjectKey(SDL_SCANCODE_A, true);
    Frames(1);
    float reversed = in().driveControls().steer;
    // Easing back from full right lock would still leave about 0.93 after one frame; a negative
    // value shows that the old side was dropped at once.
    EXPECT_LT(reversed, 0.0f) << "steering the other way starts from centre";
    EXPECT_GT(reversed, -0.2f);

    in().InjectKey(SDL_SCANCODE_A, false);
    Frames(30);
    EXPECT_FLOAT_EQ(in().driveControls().steer, 0.0f);
}

TEST_F(InputTest, HeldKeyAsksForLessLockAtSpeedWhileTheStickStaysProportional) {
    struct Case {
        float kmh, lock;
    };
    // Full lock holds up to 30 km/h and falls evenly to 0.6 at 150, where it stays. 90 is halfway
    // between, hence 0.8.
    for (Case c :
         {Case{0.0f, 1.0f}, Case{30.0f, 1.0f}, Case{90.0f, 0.8f}, Case{150.0f, 0.6f}, Case{260.0f, 0.6f}}) {
        in().SetSteeredSpeed(c.kmh);
        in().InjectKey(SDL_SCANCODE_D, true);
        // A full second lets the easing settle, so only the limit is measured.
        Frames(60);
        EXPECT_NEAR(in().driveControls().steer, c.lock, 1e-4f) << c.kmh << " km/h";
        in().InjectKey(SDL_SCANCODE_D, false);
        Frames(30);
        EXPECT_FLOAT_EQ(in().driveControls().steer, 0.0f);
    }
    // Turning in takes longer at speed: a quarter second reaches full lock at walking pace only.
    in().SetSteeredSpeed(150.0f);
    in().InjectKey(SDL_SCANCODE_LEFT, true);
    // 9 frames are 0.15 s. At the low-speed rate of 4/s that would already reach 0.6, so staying
    // under 0.4 shows the slower turn-in.
    Frames(9);
    EXPECT_GT(in().driveControls().steer, -0.4f);
    in().InjectKey(SDL_SCANCODE_LEFT, false);
    Frames(30);

    // The speed is still 150 km/h here, yet a full stick gives full lock.
    in().InjectGamepadAxis(SDL_CONTROLLER_AXIS_LEFTX, 1.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(in().driveControls().steer, 1.0f) << "analogue steering is the driver's own";
}

TEST_F(InputTest, GamepadEventsMapToControls) {
    // Builds a raw SDL event, so the service's own scaling of the 16-bit range is tested as well.
    auto axis = [&](SDL_GameControllerAxis a, Sint16 v) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = static_cast<Uint8>(a);
        e.caxis.value = v;
        in().HandleEvent(e);
    };
    auto button = [&](SDL_GameControllerButton b, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.button = static_cast<Uint8>(b);
        in().HandleEvent(e);
    };
    axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    // 16384 of 32767 is a hair over one half, hence the tolerance below.
    axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 16384);
    // The negative end of the range is one unit longer than the positive, but must still read as
    // exactly -1.
    axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    button(SDL_CONTROLLER_BUTTON_A, true);
    button(SDL_CONTROLLER_BUTTON_B, true);
    button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
    Frames(1);
    DriveControls d = in().driveControls();
    EXPECT_FLOAT_EQ(d.throttle, 1.0f);
    EXPECT_NEAR(d.brake, 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(d.steer, -1.0f);
    EXPECT_EQ(d.handbrake, 1.0f);
    EXPECT_TRUE(d.nitro);
    EXPECT_TRUE(d.gearUp);
    Frames(1);
    EXPECT_FALSE(in().driveControls().gearUp) << "held shoulder shifts once";

    // About 0.09 of full travel, which has to read as exactly 0 and not merely as something small.
    axis(SDL_CONTROLLER_AXIS_LEFTX, 3000);  // inside the dead zone
    for (auto b : {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_Y, SDL_CONTROLLER_BUTTON_BACK,
                   SDL_CONTROLLER_BUTTON_START})
        button(b, true);
    Frames(1);
    d = in().driveControls();
    EXPECT_EQ(d.steer, 0.0f);
    EXPECT_TRUE(d.gearDown && d.changeCamera && d.resetCar && d.pause);
}

TEST_F(InputTest, InjectedControlsWinOverDevicesUntilCleared) {
    in().InjectKey(SDL_SCANCODE_UP, true);
    Frames(1);
    // Throttle stays at its default, so a zero reading later proves that the held key was shut
    // out.
    DriveControls bot;
    bot.brake = 0.7f;
    bot.steer = 0.3f;
    bot.gearUp = true;
    auto& probe = GameObject::Create("car").AddComponent<ControlsProbe>();
    in().SetInjected(bot);
    Frames(1);
    EXPECT_TRUE(in().isInjected());
    EXPECT_EQ(probe.seen.throttle, 0.0f) << "the held key is ignored while injected";
    EXPECT_FLOAT_EQ(probe.seen.brake, 0.7f);
    EXPECT_TRUE(probe.seen.gearUp) << "seen in the frame after it was set";
    Frames(1);
    EXPECT_FALSE(probe.seen.gearUp) << "one-frame flags last one frame";
    EXPECT_FLOAT_EQ(probe.seen.steer, 0.3f) << "analogue values stay";
    in().ClearInjected();
    // Clearing takes effect without a new frame, and the Up key, held the whole time, counts
    // again.
    EXPECT_EQ(in().driveControls().throttle, 1.0f);
}

TEST_F(InputTest, DriveSourcesMergeWithDevices) {
    int pedals = in().AddDriveSource();
    int wheel = in().AddDriveSource();
    DriveControls a;
    a.throttle = 0.6f;
    a.steer = -0.4f;
    DriveControls b;
    b.throttle = 0.2f;
    b.steer = 0.9f;
    b.nitro = true;
    in().SetDriveSource(pedals, a);
    in().SetDriveSource(wheel, b);
    // One frame of the left key gives only a slight steer, which loses to both sources.
    in().InjectKey(SDL_SCANCODE_LEFT, true);
    Frames(1);
    DriveControls d = in().driveControls();
    EXPECT_FLOAT_EQ(d.throttle, 0.6f) << "strongest pedal";
    // Compared by distance from centre: 0.9 beats -0.4, whatever the sign.
    EXPECT_FLOAT_EQ(d.steer, 0.9f) << "steer furthest from centre";
    EXPECT_TRUE(d.nitro);
    in().RemoveDriveSource(wheel);
    // Removing a source merges the rest again at once, leaving -0.4 as the furthest.
    EXPECT_FLOAT_EQ(in().driveControls().steer, -0.4f);
}

TEST_F(InputTest, MouseAndFingersAreTouches) {
    // SDL reports fingers as fractions of the screen, so the size is needed to get pixels: 0.5 x
    // 1000 and 0.25 x 500 give (500, 125).
    in().SetScreenSize({1000, 500});
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 100;
    down.button.y = 50;
    in().HandleEvent(down);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.touchId = 7;
    finger.tfinger.fingerId = 1234;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    in().HandleEvent(finger);
    SDL_Event fromMouse = finger;
    fromMouse.tfinger.touchId = SDL_MOUSE_TOUCHID;  // SDL's copy of the mouse: already counted
    in().HandleEvent(fromMouse);
    Frames(1);
    // Two, not three: the event carrying the mouse touch id is ignored.
    ASSERT_EQ(in().touchCount(), 2);
    const Touch* mouse = in().FindTouch(kMousePointerId);
    ASSERT_NE(mouse, nullptr);
    EXPECT_TRUE(mouse->isMouse);
    EXPECT_EQ(mouse->phase, TouchPhase::Began);
    const Touch* f = in().FindTouch(0);
    ASSERT_NE(f, nullptr) << "fingers get small ids from 0";
    EXPECT_EQ(f->position, glm::vec2(500, 125));

    SDL_Event move = finger;
    move.type = SDL_FINGERMOTION;
    move.tfinger.x = 0.6f;
    in().HandleEvent(move);
    Frames(1);
    EXPECT_EQ(in().FindTouch(0)->phase, TouchPhase::Moved);
    // From 0.5 to 0.6 of a 1000 pixel width is 100 pixels.
    EXPECT_NEAR(in().FindTouch(0)->deltaPosition.x, 100.0f, 1e-3f);
    // The mouse button is still down but has not moved.
    EXPECT_EQ(in().FindTouch(kMousePointerId)->phase, TouchPhase::Stationary);
    Frames(1);
    EXPECT_EQ(in().FindTouch(0)->phase, TouchPhase::Stationary);

    // A tap that begins and ends inside one frame shows as Began, then Ended.
    in().InjectPointerDown(5, {10, 10});
    in().InjectPointerUp(5, {10, 10});
    Frames(1);
    ASSERT_NE(in().FindTouch(5), nullptr);
    EXPECT_EQ(in().FindTouch(5)->phase, TouchPhase::Began);
    // Both raw events are listed in the first frame, even though the touch's phase shows the end
    // one frame later.
    EXPECT_EQ(in().pointerEventsThisFrame().size(), 2u);
    Frames(1);
    ASSERT_NE(in().FindTouch(5), nullptr);
    EXPECT_EQ(in().FindTouch(5)->phase, TouchPhase::Ended);
    Frames(1);
    // An ended touch can be found for one frame and is then gone.
    EXPECT_EQ(in().FindTouch(5), nullptr);
}

TEST_F(InputTest, PinchMeasuresTheChangeOfDistance) {
    in().InjectPointerDown(0, {100, 100});
    in().InjectPointerDown(1, {200, 100});
    Frames(1);
    // There is no earlier distance to compare with when the second pointer lands.
    EXPECT_EQ(in().pinchDeltaPixels(), 0.0f);
    in().InjectPointerMove(1, {250, 100});
    Frames(1);
    // The distance grows from 100 to 150 pixels.
    EXPECT_FLOAT_EQ(in().pinchDeltaPixels(), 50.0f);
    Frames(1);
    EXPECT_EQ(in().pinchDeltaPixels(), 0.0f);
    in().InjectPointerMove(0, {140, 100});
    Frames(1);
    // Moving the other pointer closer takes the distance from 150 to 110, so the sign turns
    // negative.
    EXPECT_FLOAT_EQ(in().pinchDeltaPixels(), -40.0f);
}

TEST_F(InputTest, AxesHeldPerFrameAndWheel) {
    in().SetVirtualAxis("CameraX", 0.5f);
    in().AddVirtualAxisDelta("CameraX", 0.25f);
    // Both calls can be read back at once, before a frame runs: 0.5 + 0.25.
    EXPECT_FLOAT_EQ(in().GetAxis("CameraX"), 0.75f);
    Frames(1);
    EXPECT_FLOAT_EQ(in().GetAxis("CameraX"), 0.5f) << "a delta lasts for its frame";
    // An unknown axis name reads as zero.
    EXPECT_EQ(in().GetAxis("Nothing"), 0.0f);

    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = 2.0f;
    wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    in().HandleEvent(wheel);
    Frames(1);
    EXPECT_FLOAT_EQ(in().GetAxis("Mouse ScrollWheel"), 2.0f);
    Frames(1);
    EXPECT_EQ(in().GetAxis("Mouse ScrollWheel"), 0.0f);

    in().InjectKey(SDL_SCANCODE_D, true);
    Frames(1);
    // This axis jumps to its end within one frame, unlike the eased steering of the drive
    // controls.
    EXPECT_EQ(in().GetAxis("Horizontal"), 1.0f);
}

TEST_F(InputTest, TiltSteersOnlyWhenEnabled) {
    in().InjectAccelerometer({0.0f, 9.81f * 0.25f, 9.0f});  // tilted about half of 30°
    Frames(1);
    EXPECT_EQ(in().driveControls().steer, 0.0f);
    in().tiltSteering = true;
    Frames(1);
    // Full lock is reached at half of gravity, the sine of 30 degrees, so a quarter of it gives
    // 0.25 / 0.5 = 0.5.
    EXPECT_NEAR(in().driveControls().steer, 0.5f, 1e-3f);
    in().tiltInvert = true;
    in().InjectAccelerometer({0.0f, 9.81f, 0.0f});
    Frames(1);
    // Gravity entirely on this axis would give 2; it is limited to 1 and then inverted.
    EXPECT_FLOAT_EQ(in().driveControls().steer, -1.0f);
}

}  // namespace
}  // namespace tv
