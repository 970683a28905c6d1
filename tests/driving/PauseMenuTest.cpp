/*
 * Runs the pause menu in a driving scene and checks distance texts, saved modes and assists,
 * freezing, advert rewards, leaving for the garage and empty references. The fixture builds the
 * real screen and puts plain objects where the pedals and HUD would be. The menu reads its saved
 * choices a short time after the scene starts, so tests write preferences first, create the menu,
 * and then let time pass before using it. Its effects are checked where they land: in the
 * preferences, the car's assist flags, the vehicle settings, the engine's time scale and the
 * master volume.
 */
#include <gtest/gtest.h>

#include "DriveFixture.h"
#include "ads/AdsManager.h"
#include "garage/GarageIcons.h"
#include "platform/audio/AudioService.h"
#include "platform/engine/SceneLoader.h"
#include "platform/input/InputService.h"
#include "support/ScriptedAds.h"

namespace tv::test {
namespace {

// Below 1000 the value is rounded to whole metres, and from there it is shown in kilometres with
// one decimal. The unit is chosen before rounding, so 999.6 gives "1000 m" and not "1.0 km". A
// half rounds up, and a negative distance shows as zero.
TEST(PauseMenuDistance, FormatsMetresAndKilometres) {
    const std::pair<float, const char*> cases[] = {
        {0.0f, "0 m"},       {0.5f, "1 m"},       {999.4f, "999 m"},     {999.6f, "1000 m"},
        {1000.0f, "1.0 km"}, {1999.9f, "2.0 km"}, {12345.9f, "12.3 km"}, {-3.0f, "0 m"},
    };
    for (auto [metres, shown] : cases) EXPECT_EQ(PauseMenu::Distance(metres), shown) << metres;
}

class PauseMenuTest : public DriveFixture {
  protected:
    // A reference member must be bound in the constructor, so the car exists before any test body
    // builds a menu.
    PauseMenuTest() : car(PlayerCar()) {}

    // The menu with its screen and stand-in pedal and HUD objects; not yet started.
    PauseMenu& Menu() {
        ui::Canvas& canvas = ui::CreateCanvas("PauseCanvas", 20);
        GameObject& host = GameObject::Create("PauseMenu");
        PauseMenu& menu = host.AddComponent<PauseMenu>();
        PauseMenu::Refs refs;
        BuildPauseScreen(ui::CreateSafeArea(canvas), menu, refs);
        BuildCover(canvas, refs);
        menu.Wire(refs);
        // The menu looks for empty references in its first frame, so these fields must be filled
        // before a test lets time run.
        for (auto* field : {&menu.manualGas, &menu.graDualGas, &menu.manualBrake, &menu.gradualBrake,
                            &menu.controls, &menu.dashboard}) {
            *field = Ref<GameObject>(GameObject::Create("stand-in"));
        }
        return menu;
    }
    // Reads through the reference without a check, so the label must be wired.
    static std::string Text(const Ref<ui::Label>& l) { return l->text(); }
    static bool Green(const Ref<ui::Label>& l) { return l->color == PauseMenu::kOnColor; }

    VehicleController& car;
};

TEST_F(PauseMenuTest, FirstDriveWritesTheFiveAssistDefaults) {
    // All three start switched off, so finding them on at the end proves that the menu applied its
    // defaults to the car.
    car.ABS = car.TCS = car.ESP = false;
    PauseMenu& menu = Menu();
    Seconds(0.2);
    EXPECT_FALSE(Prefs().HasKey(keys::kDriveMode)) << "the menu starts 0.3 s after the scene";
    Seconds(0.2);
    // The fallback of -1 tells a key that was written as 0 from one that was never written.
    for (const char* key : {keys::kDriveMode, keys::kGasType}) EXPECT_EQ(Prefs().GetInt(key, -1), 0) << key;
    for (const char* key : {keys::kAbsMode, keys::kTcsMode, keys::kEspMode})
        EXPECT_EQ(Prefs().GetInt(key), 1) << key;
    EXPECT_EQ(Text(menu.driveModeTXT), "NORMAL");
    EXPECT_EQ(Text(menu.gasTypeTxt), "NORMAL");
    for (auto* l : {&menu.absOnOff, &menu.tcsOnOff, &menu.espOnOff}) {
        EXPECT_EQ(Text(*l), "ON");
        EXPECT_TRUE(Green(*l));
    }
    EXPECT_TRUE(car.ABS && car.TCS && car.ESP);
    EXPECT_EQ(VehicleSettings::Get().selectedBehavior, kBehaviorNormal);
    EXPECT_TRUE(menu.manualGas->activeSelf());
    EXPECT_FALSE(menu.graDualGas->activeSelf());
    Seconds(2.0);
    EXPECT_FALSE(menu.FadeImage->gameObject().activeSelf()) << "the cover has faded out and gone";
}

TEST_F(PauseMenuTest, SavedChoicesAreRestoredAndTogglesSaveAtOnce) {
    // Written before the menu exists, because it reads them once at its start. The ESP key is left
    // out on purpose: it has to come up with its default, on.
    Prefs().SetInt(keys::kDriveMode, 2);
    Prefs().SetInt(keys::kGasType, 1);
    Prefs().SetInt(keys::kAbsMode, 2);  // only 1 reads as on
    Prefs().SetInt(keys::kTcsMode, 0);
    PauseMenu& menu = Menu();
    Seconds(0.4);
    EXPECT_EQ(Text(menu.driveModeTXT), "DRIFT");
    for (auto* mode : {&menu.driveModeTXT, &menu.gasTypeTxt})
        EXPECT_EQ((*mode)->color, PauseMenu::kModeColor) << "a mode is a choice, never shown as an error";
    EXPECT_EQ(VehicleSettings::Get().selectedBehavior, kBehaviorDrift);
    EXPECT_EQ(Text(menu.gasTypeTxt), "GRADUAL");
    EXPECT_TRUE(menu.graDualGas->activeSelf() && menu.gradualBrake->activeSelf());
    EXPECT_FALSE(menu.manualGas->activeSelf() || menu.manualBrake->activeSelf());
    EXPECT_FALSE(car.ABS);
    EXPECT_EQ(Text(menu.absOnOff), "OFF");
    EXPECT_FALSE(car.TCS);
    EXPECT_TRUE(car.ESP);

    // The drive mode switches between the saved values 2 (drift) and 0 (normal), so two calls
    // return to drift.
    menu.SetDriveMode();
    EXPECT_EQ(Prefs().GetInt(keys::kDriveMode), 0);
    EXPECT_EQ(VehicleSettings::Get().selectedBehavior, kBehaviorNormal);
    menu.SetDriveMode();
    EXPECT_EQ(Prefs().GetInt(keys::kDriveMode), 2);
    menu.SetGasType();
    EXPECT_EQ(Prefs().GetInt(keys::kGasType), 0);
    EXPECT_TRUE(menu.manualGas->activeSelf());
    // ABS was saved as 2, which counts as off, so the toggle turns it on and stores a proper 1.
    menu.setABS();
    EXPECT_TRUE(car.ABS);
    EXPECT_EQ(Prefs().GetInt(keys::kAbsMode), 1);
    menu.setESP();
    EXPECT_FALSE(car.ESP);
    EXPECT_EQ(Prefs().GetInt(keys::kEspMode), 0);
    EXPECT_EQ(Text(menu.espOnOff), "OFF");
}

TEST_F(PauseMenuTest, TheScreenFollowsTheStyle) {
    PauseMenu& menu = Menu();
    Seconds(0.4);
    // The label is checked in both states, first on by default and then off after the toggle.
    EXPECT_NE(menu.absOnOff->color, ui::style::kWarning);
    menu.setABS();
    EXPECT_NE(menu.absOnOff->color, ui::style::kWarning) << "an assist switched off is not an error";
    // Objects are found by name, so renaming one in the screen builder has to be matched here. The
    // panel is dereferenced at once, while the children below are asserted first.
    Transform& panel = *menu.pausedScreen->transform().Find("pausePanel");
    Transform* garage = panel.Find("pauseGarage/Text");
    Transform* resume = panel.Find("GamePausedClose/Text");
    ASSERT_TRUE(garage && resume);
    EXPECT_EQ(garage->gameObject().GetComponent<ui::Label>()->text(), "GARAGE") << "cased like RESUME";
    EXPECT_EQ(resume->gameObject().GetComponent<ui::Label>()->text(), "RESUME");
    Transform* gem = panel.Find("diamondIcon");
    ASSERT_NE(gem, nullptr);
    ASSERT_NE(gem->gameObject().GetComponent<GarageIcon>(), nullptr) << "the garage's gem";
    EXPECT_EQ(gem->gameObject().GetComponent<GarageIcon>()->shape, IconShape::Gem);
}

TEST_F(PauseMenuTest, PausingWithoutAnAdvertLogsNoError) {
    PauseMenu& menu = Menu();
    Seconds(0.4);
    // Capturing starts after the menu is running, so only messages from opening and closing are
    // counted.
    LogCapture log;
    menu.GamePausedOpen();
    menu.GamePausedClose();
    EXPECT_EQ(log.errorCount(), 0);
}

TEST_F(PauseMenuTest, PauseFreezesTheGameAndShowsBalancesAndDistances) {
    CarGameManager& m = Manager();
    PauseMenu& menu = Menu();
    Seconds(0.5);
    // Both units are covered: 1234 shows as "1.2 km" and 99.6 rounds to "100 m".
    car.GetComponent<TotalDistance>()->totalDistance = 1234.0f;
    car.GetComponent<TotalDistance>()->totalDriftDistance = 99.6f;
    Prefs().SetInt(keys::kCashAmount, 12500);
    // Starts the skid timer, which serves below as a clock that must stop during the pause.
    m.CarSkidAddCash(1.0f);

    // Reports that no mission is being played, in which case the button for leaving one must stay
    // hidden.
    menu.isGameNow = [] { return false; };
    menu.GamePausedOpen();
    Frames(1);  // the time scale follows the pause flag from the menu's next update
    // Read after the frame that applies the freeze, so the time that ran before it does not count
    // as drift.
    float skidTimer = m.skidTimeLeft;
    EXPECT_EQ(engine().time().timeScale, 0.0);
    EXPECT_EQ(AudioService::Get().masterVolume(), 0.0f);
    EXPECT_TRUE(menu.pausedScreen->activeSelf());
    EXPECT_FALSE(menu.controls->activeSelf() || menu.dashboard->activeSelf());
    EXPECT_FALSE(menu.gameLeaveButton->activeSelf());
    EXPECT_EQ(Text(menu.cashTxt), "12,500");
    EXPECT_EQ(Text(menu.driveDistanceTxt), "1.2 km");
    EXPECT_EQ(Text(menu.driftDistanceTxt), "100 m");
    Seconds(2.0);
    EXPECT_FLOAT_EQ(m.skidTimeLeft, skidTimer) << "a paused drift timer does not run";

    // Changed behind the menu's back, so a return to normal can only come from closing it.
    VehicleSettings::Get().SetBehavior(kBehaviorSport);
    menu.GamePausedClose();
    // No frame runs between closing and these checks: time and sound come back at once, while the
    // freeze waits for the next update.
    EXPECT_EQ(engine().time().timeScale, 1.0);
    EXPECT_EQ(AudioService::Get().masterVolume(), 1.0f);
    EXPECT_FALSE(menu.pausedScreen->activeSelf());
    EXPECT_TRUE(menu.controls->activeSelf());
    EXPECT_EQ(VehicleSettings::Get().selectedBehavior, kBehaviorNormal)
        << "closing re-applies the drive mode";
    // The timer must also run again, since one that stayed stopped would have passed the check
    // made during the pause.
    Frames(3);
    EXPECT_LT(m.skidTimeLeft, skidTimer);
}

TEST_F(PauseMenuTest, ARewardedCashAdvertShowsTheNewBalanceOnTheOpenScreen) {
    Prefs().SetInt(keys::kCashAmount, 1000);
    Prefs().SetInt(keys::kDiamondAmount, 7);
    GameObject::Create("PlayerManager").AddComponent<PlayerManager>();
    // The scripted SDK has to be in place before the first call to Instance(), which starts the
    // service and loads adverts.
    ScriptedAdSdk& sdk = InstallScriptedAds().sdk;
    AdsManager::Instance();  // the service starts and loads its adverts
    PauseMenu& menu = Menu();
    Seconds(0.5);
    menu.GamePausedOpen();
    ASSERT_EQ(Text(menu.cashTxt), "1,000");

    menu.PauseMenuRewardedReklamGoster();
    Frames(2);
    // Ends the advert as rewarded. The assertion also makes sure that one was really showing.
    ASSERT_TRUE(sdk.EndShowing(true));
    Frames(1);
    // The reward is 2,500 on top of the 1,000 saved at the beginning.
    EXPECT_EQ(Text(menu.cashTxt), "3,500") << "the reward shows while the screen is open";
    EXPECT_EQ(Text(menu.diamondTxt), "7");

    // A menu that is gone is not told any more.
    engine().Destroy(menu.gameObject());
    Frames(1);
    // The wallet changes after the menu is destroyed, so a listener left behind would be called
    // here. The balance still goes from 7 to 8.
    PlayerManager::instance()->AddDiamond(1);
    EXPECT_EQ(Prefs().GetInt(keys::kDiamondAmount), 8);
}

// A reward that pays nothing still refreshes the counters (a balance changed behind the wallet shows).
TEST_F(PauseMenuTest, EveryRewardRefreshesTheCountersEvenOneThatPaysNothing) {
    ScriptedAdSdk& sdk = InstallScriptedAds().sdk;
    AdsManager::Instance();  // the service starts and loads its adverts
    PauseMenu& menu = Menu();
    Seconds(0.5);
    menu.GamePausedOpen();
    // Written straight to the preferences with the screen already open, so nothing announces the
    // change and only the refresh after the reward can show it.
    Prefs().SetInt(keys::kCashAmount, 4321);
    AdsManager::Instance().RewardedReklamGoster(0);
    Frames(1);
    ASSERT_TRUE(sdk.EndShowing(true));
    Frames(1);
    EXPECT_EQ(Text(menu.cashTxt), "4,321");
}

TEST_F(PauseMenuTest, EscapeOpensAndClosesAndTheGarageButtonLeavesUnfrozen) {
    // Gives the garage button a scene to load; its builder is empty because only the change of
    // scene matters.
    engine().SetBuildList({{"0_boot", nullptr}, {"1_garage", [](SceneBuild&) {}}, {"drive", nullptr}});
    PauseMenu& menu = Menu();
    Seconds(0.5);
    InputService::Get().InjectKey(SDL_SCANCODE_ESCAPE, true);
    Frames(1);
    // The key is let go for a frame, so the next injection counts as a new press and not as the
    // same key still held.
    InputService::Get().InjectKey(SDL_SCANCODE_ESCAPE, false);
    Frames(1);
    EXPECT_TRUE(menu.isOpenPause);
    InputService::Get().InjectKey(SDL_SCANCODE_ESCAPE, true);
    Frames(1);
    InputService::Get().InjectKey(SDL_SCANCODE_ESCAPE, false);
    EXPECT_FALSE(menu.isOpenPause);

    menu.GamePausedOpen();
    Frames(1);
    // Leaving has to begin from a frozen game, or the time scale check at the end would prove
    // nothing.
    ASSERT_EQ(engine().time().timeScale, 0.0);
    menu.OpenGarage();
    // The scene change takes some frames, so it is polled for at most 30. If it never happens, the
    // next check fails.
    for (int i = 0; i < 30 && engine().activeScene().name != "1_garage"; ++i) Frames(1);
    EXPECT_EQ(engine().activeScene().name, "1_garage");
    // Time scale and volume outlive the scene, so a pause that was not undone would leave the
    // garage frozen and silent.
    EXPECT_EQ(engine().time().timeScale, 1.0);
    EXPECT_EQ(AudioService::Get().masterVolume(), 1.0f);
}

TEST_F(PauseMenuTest, AnEmptyReferenceIsAnErrorWhenTheMenuStartsNamingObjectAndField) {
    // Pairs each field's name with a pointer to the member. The two must match, since the name is
    // expected in the logged message.
    const std::pair<const char*, Ref<ui::Label> PauseMenu::*> cases[] = {
        {"cashTxt", &PauseMenu::cashTxt},
        {"absOnOff", &PauseMenu::absOnOff},
    };
    for (auto [field, member] : cases) {
        // A new capture for each case starts the error count at zero, so exactly one error is
        // expected every time.
        LogCapture log;
        PauseMenu& menu = Menu();
        // Emptied after the wiring but before the first frame, which is when the menu checks its
        // references.
        menu.*member = {};
        Frames(1);
        const std::string message = std::string("PauseMenu on 'PauseMenu': '") + field + "' is not wired";
        EXPECT_TRUE(log.Contains(message)) << ::testing::PrintToString(log.errors());
        EXPECT_EQ(log.errorCount(), 1) << ::testing::PrintToString(log.errors());
        EXPECT_FALSE(menu.wired());
        // An unwired menu has to ignore its buttons. In the second case the label that setABS
        // would update is the missing one.
        menu.GamePausedOpen();
        menu.setABS();
        Seconds(0.5);
        EXPECT_FALSE(menu.isOpenPause);
        // Removed before the next round, so two menus never run side by side.
        Destroy(menu.gameObject());
        Frames(1);
    }
}

}  // namespace
}  // namespace tv::test
