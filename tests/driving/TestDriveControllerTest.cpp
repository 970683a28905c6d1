/*
 * Runs TestDriveController from wake to finish, continuation and garage exit, and checks the
 * countdown, the frozen game and the panel's tweens. Drive() stores the key, builds the screen and
 * wakes the controller, and Finish() takes it on to the open finish panel. Two clocks matter
 * throughout: GameSeconds follows game time, which stands still once the finish freezes the time
 * scale, while Seconds is what lets the panel tweens and pauses run on in unscaled time. Tests
 * that go past the finish must therefore wait with Seconds or Frames until the game runs again.
 */
#include "driving/TestDriveController.h"

#include <gtest/gtest.h>

#include <optional>

#include "DriveFixture.h"
#include "ads/AdsManager.h"
#include "core/CarStats.h"
#include "core/SceneNames.h"
#include "driving/TestDriveScreen.h"
#include "platform/audio/AudioService.h"
#include "platform/engine/SceneLoader.h"
#include "platform/input/InputService.h"
#include "platform/ui/UiSystem.h"
#include "support/ScriptedAds.h"

namespace tv::test {
namespace {

// The time is rounded up to whole seconds before it is split into minutes: 59.01 becomes 60 and
// reads "1:00", not "0:60". "0:00" thus appears only when nothing is left, and negative time is
// held there.
TEST(TestDriveTimeLeft, ShowsMinutesAndSecondsRoundedUp) {
    const std::pair<double, const char*> cases[] = {
        {150.0, "2:30"}, {149.2, "2:30"}, {60.0, "1:00"}, {59.01, "1:00"},
        {9.5, "0:10"},   {0.4, "0:01"},   {0.0, "0:00"},  {-3.0, "0:00"},
    };
    for (auto [seconds, shown] : cases)
        EXPECT_EQ(TestDriveController::FormatTimeLeft(seconds), shown) << seconds;
}

// A driving scene built in code: the car with its stats, the real pause menu with its screen, and the
// test drive as the driving scene adds it. The garage is only a name in the build list.
class TestDriveControllerTest : public DriveFixture {
  protected:
    TestDriveControllerTest() {
        // The garage needs an entry in the build list so that the loader can find it by name; the
        // null builder leaves the scene empty.
        engine().SetBuildList({{"drive", nullptr}, {scenes::kGarage, nullptr}});
        VehicleController& car = PlayerCar();
        CarStats& stats = car.gameObject().AddComponent<CarStats>();
        // These values come back on the finish screen, the price as "45,000".
        stats.Apply({.carName = "KORVA", .price = 45000});
    }

    // The test drive as the driving scene adds it, woken and past its first frame; "testDrive" as the
    // garage left it (none: the key is absent). Without the pause menu its reference stays empty.
    TestDriveController& Drive(std::optional<int> testDriveKey = 1, bool withPauseMenu = true) {
        // Stored before the host is activated, so the controller finds it on waking. The other
        // branch deletes the key, because absent and 0 are separate cases.
        if (testDriveKey) {
            Prefs().SetInt(keys::kTestDrive, *testDriveKey);
        } else {
            Prefs().DeleteKey(keys::kTestDrive);
        }
        if (withPauseMenu) menu = &Menu();
        GameObject& host = GameObject::Create("TestDriveController");
        // Kept inactive while the component is added and its references are filled in, so that
        // waking happens only at SetActive(true) below. Otherwise the controller would wake with
        // empty fields.
        host.SetActive(false);
        TestDriveController& c = host.AddComponent<TestDriveController>();
        BuildTestDriveScreen(ui::CreateCanvas("TestDriveCanvas", kTestDriveCanvasOrder), c);
        if (withPauseMenu) c.pauseMenu = Ref<PauseMenu>(*menu);
        host.SetActive(true);
        Frames(1);
        return c;
    }

    PauseMenu& Menu() {
        ui::Canvas& canvas = ui::CreateCanvas("PauseCanvas", 20);
        GameObject& host = GameObject::Create("PauseMenu");
        PauseMenu& m = host.AddComponent<PauseMenu>();
        PauseMenu::Refs refs;
        BuildPauseScreen(ui::CreateSafeArea(canvas), m, refs);
        BuildCover(canvas, refs);
        m.Wire(refs);
        // These six fields are not set by the screen builders, so each gets an empty object to
        // keep the menu from meeting an empty reference.
        for (auto* field :
             {&m.manualGas, &m.graDualGas, &m.manualBrake, &m.gradualBrake, &m.controls, &m.dashboard}) {
            *field = Ref<GameObject>(GameObject::Create("stand-in"));
        }
        return m;
    }

    // Game time at the headless frame rate; stops early when the game freezes.
    void GameSeconds(double s) {
        // A frozen game never reaches this end time, so the loop also has a frame limit of the
        // requested time plus two frames. The 1e-9 absorbs rounding in the summed frame times,
        // which could otherwise cost an extra frame.
        const double end = engine().time().time + s;
        for (int frame = 0; frame < static_cast<int>(s / kFrame) + 2 && engine().time().time + 1e-9 < end;
             ++frame)
            Frames(1);
    }

    // Relies on the panel being the second child of the screen; a new child before it would make
    // this read the wrong object.
    static float PanelScaleY(TestDriveController& c) {
        return c.testDriveScreen->transform().GetChild(1).localScale().y;
    }
    static bool Shown(TestDriveController& c) { return c.testDriveScreen->activeSelf(); }
    // Time scale and master volume must both be zero, since the finish silences the game as well
    // as stopping it.
    bool Frozen() const {
        return engine_->time().timeScale == 0.0 && AudioService::Get().masterVolume() == 0.0f;
    }
    bool Loading() { return engine().GetService<SceneLoader>().isLoading(); }

    // Runs the period out and lets the finish panel open.
    void Finish(TestDriveController& c) {
        // The extra frame lets the controller act on the period that has just ended. The 0.3 s is
        // unscaled time, long enough for the opening tween.
        GameSeconds(TestDriveController::kPeriodSeconds);
        Frames(1);
        ASSERT_EQ(c.state(), TestDriveController::State::Finished);
        Seconds(0.3);
    }

    PauseMenu* menu = nullptr;
};

TEST_F(TestDriveControllerTest, OnlyADriveMarkedExactlyOneIsLimited) {
    // 0 and 2 sit on either side of the one value that counts, so a check for "not zero" or "key
    // present" would be caught.
    for (std::optional<int> key : {std::optional<int>(), std::optional<int>(0), std::optional<int>(2)}) {
        SCOPED_TRACE(key ? std::to_string(*key) : "absent");
        TestDriveController& c = Drive(key);
        GameSeconds(TestDriveController::kPeriodSeconds + 5.0);
        EXPECT_EQ(c.state(), TestDriveController::State::Inactive);
        EXPECT_FALSE(Shown(c));
        EXPECT_FALSE(c.timeLeftPanel->activeSelf());
        EXPECT_EQ(engine().time().timeScale, 1.0);
        // Each round builds its own controller and menu, so both go before the next key is tried;
        // the frame lets the destruction take effect.
        Destroy(c.gameObject());
        Destroy(menu->gameObject());
        Frames(1);
    }
}

TEST_F(TestDriveControllerTest, TheFinishComesAfter150SecondsOfUnpausedDriving) {
    TestDriveController& c = Drive();
    EXPECT_TRUE(c.timeLeftPanel->activeSelf());
    EXPECT_EQ(c.timeLeftTxt->text(), "2:30");
    // 150 - 100 = 50 s left.
    GameSeconds(100.0);
    EXPECT_EQ(c.timeLeftTxt->text(), "0:50");

    menu->GamePausedOpen();
    Seconds(30.0);  // paused: unscaled time passes, game time does not
    EXPECT_EQ(c.state(), TestDriveController::State::Driving);
    EXPECT_EQ(c.timeLeftTxt->text(), "0:50");
    EXPECT_FALSE(c.timeLeftPanel->activeSelf()) << "not over the pause screen";
    menu->GamePausedClose();
    Frames(1);
    EXPECT_TRUE(c.timeLeftPanel->activeSelf());

    // 100 + 49.9 = 149.9 s of game time, and the 30 s spent paused do not count. The next 0.2 s
    // brings it to 150.1 and over the limit.
    GameSeconds(49.9);
    EXPECT_FALSE(Shown(c)) << "0.1 s of the period is left";
    GameSeconds(0.2);
    Frames(1);
    EXPECT_TRUE(Shown(c));
    // The finish holds the game through the pause menu's own open flag while the menu's screen
    // stays hidden.
    EXPECT_TRUE(menu->isOpenPause);
    EXPECT_TRUE(Frozen());
    EXPECT_FALSE(c.timeLeftPanel->activeSelf());
    EXPECT_FALSE(menu->pausedScreen->activeSelf()) << "the finish screen, not the pause screen";
    EXPECT_EQ(c.carNameTxt->text(), "KORVA");
    EXPECT_EQ(c.carPriceTxt->text(), "45,000");
}

TEST_F(TestDriveControllerTest, TheFinishPanelOpensAtTimeScaleZero) {
    TestDriveController& c = Drive();
    GameSeconds(TestDriveController::kPeriodSeconds);
    // Two frames catch the panel partway, taller than zero but not yet fully open, which shows
    // that the tween moves although the time scale is zero.
    Frames(2);
    ASSERT_EQ(engine().time().timeScale, 0.0);
    const double gameTime = engine().time().time;
    EXPECT_GT(PanelScaleY(c), 0.0f);
    EXPECT_LT(PanelScaleY(c), TestDriveController::kOpenScaleY);
    Seconds(0.2);
    EXPECT_FLOAT_EQ(PanelScaleY(c), TestDriveController::kOpenScaleY);
    EXPECT_EQ(engine().time().time, gameTime) << "the game stays frozen";
}

TEST_F(TestDriveControllerTest, TheEarnedRewardClosesTheScreenAndGivesAnotherPeriod) {
    // The scripted SDK has to be in place before AdsManager is added, because the manager starts
    // the SDK it finds.
    ScriptedAdSdk& sdk = InstallScriptedAds().sdk;
    GameObject::Create("AdsManager").AddComponent<AdsManager>();  // starts the SDK and loads an advert
    TestDriveController& c = Drive();
    Finish(c);
    GameObject& more =
        c.testDriveScreen->transform().Find("testDrivePanel/content/glass/ShowTestDriveAds")->gameObject();

    ASSERT_EQ(ui::UiSystem::Get().ClickObject(more), "");
    Frames(1);
    // The false argument ends the advert without a reward, the true one further down ends it with
    // the reward earned. Only the second may move the state on from Finished.
    ASSERT_TRUE(sdk.EndShowing(false));
    Seconds(0.5);
    EXPECT_EQ(c.state(), TestDriveController::State::Finished) << "closed early: nothing is given";
    EXPECT_TRUE(Frozen());

    ASSERT_EQ(ui::UiSystem::Get().ClickObject(more), "") << "the next advert is loaded";
    Frames(1);
    ASSERT_TRUE(sdk.EndShowing(true));
    // The reward first leads to Closing. Time scale and volume return only after the panel has
    // shut, so the car does not drive on behind it.
    Frames(2);
    EXPECT_EQ(c.state(), TestDriveController::State::Closing);
    EXPECT_TRUE(Frozen()) << "the game waits for the panel";
    Seconds(0.2);
    EXPECT_FALSE(Shown(c));
    EXPECT_FLOAT_EQ(PanelScaleY(c), 0.0f);
    EXPECT_FALSE(menu->isOpenPause);
    // The game is released a frame after the panel is gone.
    Frames(1);
    EXPECT_EQ(engine().time().timeScale, 1.0);
    EXPECT_EQ(AudioService::Get().masterVolume(), 1.0f);
    EXPECT_EQ(c.timeLeftTxt->text(), "2:30");

    // 149 s into the new period nothing shows yet; 1.1 s more makes 150.1 and brings the next
    // finish.
    GameSeconds(TestDriveController::kPeriodSeconds - 1.0);
    EXPECT_FALSE(Shown(c));
    GameSeconds(1.1);
    Frames(1);
    EXPECT_TRUE(Shown(c)) << "the next finish comes 150 s later";
    EXPECT_TRUE(Frozen());
}

TEST_F(TestDriveControllerTest, ALateOrRepeatedRewardStartsNoSecondPeriod) {
    TestDriveController& c = Drive();
    GameObject& service = GameObject::Create("AdsManager");
    AdsManager& ads = service.AddComponent<AdsManager>();
    // The coroutine runs on the ads object, not on the controller. The controller's state alone
    // decides whether the reward counts, and in Driving it does nothing.
    ads.StartCoroutine(c.TestDriveContiuneReward());  // while driving: nothing to continue
    Frames(2);
    EXPECT_EQ(c.state(), TestDriveController::State::Driving);
    Finish(c);
    ads.StartCoroutine(c.TestDriveContiuneReward());
    // Started while the first is already closing the screen, so it no longer finds the state
    // Finished and must not add a period.
    ads.StartCoroutine(c.TestDriveContiuneReward());
    Seconds(0.3);
    Frames(1);
    EXPECT_EQ(c.state(), TestDriveController::State::Driving);
    // Counted twice, the reward would move this finish or reopen the panel; one finish just after
    // 150 s with the panel fully open rules out both.
    GameSeconds(TestDriveController::kPeriodSeconds + 0.1);
    Frames(1);
    EXPECT_TRUE(Shown(c));
    EXPECT_EQ(c.state(), TestDriveController::State::Finished);
    Seconds(0.3);
    EXPECT_FLOAT_EQ(PanelScaleY(c), TestDriveController::kOpenScaleY) << "one period, one finish";
}

TEST_F(TestDriveControllerTest, TheGarageLoadsOnlyAfterBothCloseTweens) {
    TestDriveController& c = Drive();
    Finish(c);
    // A copy of the reference, because c is destroyed when the garage replaces this scene and must
    // not be read after that.
    const Ref<GameObject> screen = c.testDriveScreen;  // the controller goes with the scene
    c.GoToGarage();
    c.GoToGarage();  // a second press changes nothing
    // Unscaled time, since game time stands still on the finish screen.
    const double pressed = engine().time().unscaledTime;
    double hiddenAt = -1.0, loadingAt = -1.0;
    for (int frame = 0; frame < 60 && loadingAt < 0.0; ++frame) {
        Frames(1);
        const double now = engine().time().unscaledTime - pressed;
        // Keeps only the first frame in which the screen is hidden. The check of screen itself
        // covers the case that the scene has already gone.
        if (hiddenAt < 0.0 && screen && !screen->activeSelf()) hiddenAt = now;
        if (Loading()) loadingAt = now;
    }
    EXPECT_GE(hiddenAt, TestDriveController::kCloseSeconds - 1e-6) << "the first close tween hides it";
    EXPECT_GT(loadingAt, hiddenAt) << "the second tween starts a frame after the first";
    // Only four frames beyond a single close time are allowed: the two tweens overlap, the second
    // ending shortly after the first, and do not run back to back.
    EXPECT_LE(loadingAt, TestDriveController::kCloseSeconds + 4 * kFrame + 1e-6);
    EXPECT_EQ(engine().GetService<SceneLoader>().target(), scenes::kGarage);
    // Gives the loader a few frames to swap the scenes before the active one is checked.
    Frames(4);
    EXPECT_EQ(engine().activeScene().name, scenes::kGarage);
}

TEST_F(TestDriveControllerTest, ThePauseKeyCannotUnfreezeTheFinishScreen) {
    TestDriveController& c = Drive();
    Finish(c);
    // Two presses, because a toggle could pass one of the checks by chance: if the first closed
    // the pause, the second would open it again.
    for (int press = 0; press < 2; ++press) {
        InputService::Get().InjectKey(SDL_SCANCODE_ESCAPE, true);
        Frames(1);
        InputService::Get().InjectKey(SDL_SCANCODE_ESCAPE, false);
        Frames(1);
        EXPECT_TRUE(menu->isOpenPause) << press;
        EXPECT_TRUE(Frozen()) << press;
        EXPECT_FALSE(menu->pausedScreen->activeSelf()) << press;
    }
    const double gameTime = engine().time().time;
    Seconds(1.0);
    // A full second of unscaled time passes without game time moving, so the freeze holds and is
    // not just a flag.
    EXPECT_EQ(engine().time().time, gameTime);
}

TEST_F(TestDriveControllerTest, TheScreenButtonsWorkAtTimeScaleZero) {
    TestDriveController& c = Drive();
    Finish(c);
    ASSERT_EQ(engine().time().timeScale, 0.0);
    // Both buttons are direct children of this object, so it is looked up once by its path.
    Transform& glass = *c.testDriveScreen->transform().Find("testDrivePanel/content/glass");
    LogCapture log;
    EXPECT_EQ(ui::UiSystem::Get().ClickObject(glass.Find("ShowTestDriveAds")->gameObject()), "");
    Frames(1);
    EXPECT_TRUE(log.Contains("Rewarded ad is not ready yet.")) << "no advert here: the screen stays";
    EXPECT_EQ(c.state(), TestDriveController::State::Finished);
    // The failed advert request must leave the screen usable, so the same open panel still takes
    // the way to the garage.
    EXPECT_EQ(ui::UiSystem::Get().ClickObject(glass.Find("GoToGarage")->gameObject()), "");
    Frames(1);
    EXPECT_EQ(c.state(), TestDriveController::State::Leaving);
}

TEST_F(TestDriveControllerTest, AMissingPauseMenuAtWakeIsAnErrorNamingIt) {
    // Starts listening before Drive(), since the error is logged while the controller wakes.
    LogCapture log;
    TestDriveController& c = Drive(1, false);
    ASSERT_GE(log.errorCount(), 1);
    const std::string first = log.errors().front();
    EXPECT_NE(first.find("TestDriveController"), std::string::npos) << first;
    EXPECT_NE(first.find("pauseMenu"), std::string::npos) << first;
    // One second past the period: a controller that had kept counting would have finished and
    // frozen the game by now.
    GameSeconds(TestDriveController::kPeriodSeconds + 1.0);
    EXPECT_EQ(c.state(), TestDriveController::State::Inactive) << "no crash, no frozen game";
    EXPECT_EQ(engine().time().timeScale, 1.0);
}

}  // namespace
}  // namespace tv::test
