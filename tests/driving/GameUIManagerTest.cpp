/*
 * Plays the mission screens on a small driving scene: countdown, start, failed, nitro offer,
 * finished and prize, and then leave or retry. Most of them are timed sequences, so the tests step
 * frames and compare the moment something shows with the sum of the delays before it. The manager
 * also acts on things outside its screens: the car's gear, brake and nitro, the dashboard, the
 * wallet, the pause menu and the other mission areas. The checks follow those too, and look for
 * anything that a leave or a late advert reward might wrongly bring back.
 */
#include <gtest/gtest.h>

#include <functional>

#include "DriveFixture.h"
#include "ads/AdsManager.h"
#include "driving/GameUIManager.h"
#include "driving/GameUIScreens.h"
#include "driving/MissionArea.h"
#include "platform/vehicleview/DashboardDisplay.h"

namespace tv::test {
namespace {

// An area that only says what kind it is: the screens hide and show it, nothing more.
class StandInArea : public MissionArea {
  public:
    // gameKind hands out a pointer into this string, so set it once, before the manager looks at
    // the areas.
    std::string kind;
    const char* gameKind() const override { return kind.c_str(); }
    const char* levelKeySuffix() const override { return "StandInLevel"; }
    int nitroRewardCode() const override { return 5; }
    int levelCount() const override { return 1; }
    int levelReward(int) const override { return 100; }
    void StartGame() override {}
    // Empty overrides keep the mission area's own start and frame work out of these tests.
    void Start() override {}
    void Update() override {}
};

class GameUIManagerTest : public DriveFixture {
  protected:
    // The base fixture is built first, so the ground is there when the car is made.
    GameUIManagerTest() : car(PlayerCar()) {}

    // The manager with its screens, a dashboard and a nitro button, started.
    GameUIManager& Screens(bool withWallet = true) {
        // One test calls Screens twice; the check keeps it from making a second wallet.
        if (withWallet && !PlayerManager::instance())
            GameObject::Create("PlayerManager").AddComponent<PlayerManager>();
        ui::Canvas& hud = ui::CreateCanvas("DriveCanvas", 10);
        dashboard = &BuildDashboard(ui::CreateSafeArea(hud).transform());
        GameObject& host = GameObject::Create("GameUIManager");
        host.AddComponent<AudioSource>().playOnAwake = false;
        GameUIManager& m = host.AddComponent<GameUIManager>();
        GameUIRefs refs;
        // The builder fills refs, the nitro button is added by hand, and Wire then passes them to
        // the manager, so Wire has to come last. Areas and a pause menu that the manager should
        // find are created before Screens is called.
        BuildGameUIScreens(ui::CreateCanvas("GameUICanvas", kGameUICanvasOrder),
                           ui::CreateCanvas("GameUIFadeCanvas", kGameUIFadeCanvasOrder), m, refs);
        refs.nosButton = Ref<GameObject>(GameObject::Create("nosButton"));
        m.Wire(refs);
        Frames(1);
        return m;
    }

    StandInArea& Area(const std::string& kind) {
        StandInArea& a = GameObject::Create(kind).AddComponent<StandInArea>();
        a.kind = kind;
        return a;
    }

    // Seconds from now until `shown` first holds, stepping frames; -1 if not within `limit`.
    double Until(const std::function<bool()>& shown, double limit = 15.0) {
        // Unscaled time keeps counting when game time is slowed or stopped. The condition is
        // tested before the first step, so something already true gives 0.
        double start = engine().time().unscaledTime;
        while (engine().time().unscaledTime - start < limit) {
            if (shown()) return engine().time().unscaledTime - start;
            Frames(1);
        }
        // A negative result fails the EXPECT_NEAR and greater-than-zero checks of the callers, so
        // a timeout is not taken for a very early moment.
        return -1.0;
    }

    // Many parts of these screens are hidden by a scale of 0 and grow to 1, so the scale tells
    // whether they show while their objects stay active.
    static float ScaleX(const Ref<ui::RectTransform>& r) { return r->transform().localScale().x; }
    static float ScaleY(const Ref<ui::RectTransform>& r) { return r->transform().localScale().y; }
    // Owned nitro is the saved key for this car's name; car.useNOS alone may be nitro lent by an
    // advert.
    void OwnNitro() { Prefs().SetInt(keys::CarNos(car.carName), 1); }

    VehicleController& car;
    DashboardDisplay* dashboard = nullptr;
};

TEST_F(GameUIManagerTest, CountdownHoldsTheCarInNeutralUntilGo) {
    GameUIManager& m = Screens();
    // Starts from an opaque cover, so the fade has something to remove and its switching off can
    // be seen.
    m.gameStartFadeImage->gameObject().SetActive(true);
    m.gameStartFadeImage->color.a = 1.0f;
    m.StartCounterAndGoScreen("drift");
    EXPECT_EQ(m.gameType, "drift");
    EXPECT_TRUE(car.NGear);

    // 0.82 s, then the fade out over 1.32 s and 1.35 s more before "3".
    double three = Until([&] { return m.countDownBG->gameObject().activeSelf(); });
    // 0.82 + 1.35 = 2.17: the 1.35 s run alongside the 1.32 s fade, which is over just before "3"
    // appears.
    EXPECT_NEAR(three, 2.17, 0.05);
    EXPECT_FALSE(m.gameStartFadeImage->gameObject().activeSelf());
    EXPECT_EQ(m.countDownText->text(), "3");
    EXPECT_TRUE(m.countDownBG->GetComponent<ui::Image>()->enabled());
    Seconds(0.3);
    EXPECT_FLOAT_EQ(ScaleX(m.countDownBG), 1.0f) << "the badge grows to full size in 0.25 s";
    // With the 0.3 s already stepped this makes 1.5 s, the time between the later numbers too.
    EXPECT_NEAR(Until([&] { return m.countDownText->text() == "2"; }), 1.2, 0.05);
    EXPECT_NEAR(Until([&] { return m.countDownText->text() == "1"; }), 1.5, 0.05);
    EXPECT_TRUE(car.NGear);
    EXPECT_FALSE(m.isGameNow);

    EXPECT_NEAR(Until([&] { return m.countDownText->text() == "GO!"; }), 1.5, 0.05);
    EXPECT_FALSE(car.NGear) << "the car may drive at GO!";
    EXPECT_FALSE(m.isGameNow) << "the mission runs once the GO! badge has gone";
    EXPECT_EQ(m.countDownText->color, (ui::Color{0.0f, 1.0f, 0.0f, 1.0f}));
    EXPECT_FALSE(m.countDownBG->GetComponent<ui::Image>()->enabled()) << "GO! is shown without the badge";
    // From the call to here is 2.17 + 4 x 1.5 = 8.17 s.
    EXPECT_NEAR(Until([&] { return m.isGameNow; }), 1.5, 0.05);
    EXPECT_FALSE(m.countDownBG->gameObject().activeSelf());
}

TEST_F(GameUIManagerTest, LeavingDuringTheCountdownGivesTheCarItsDriveBack) {
    GameUIManager& m = Screens();
    m.StartCounterAndGoScreen("timeRace");
    // Between "3" at 2.17 s and "2" at 3.67 s, while the car is held in neutral.
    Seconds(3.0);
    m.Leave();
    EXPECT_FALSE(car.NGear);
    EXPECT_FALSE(m.countDownBG->gameObject().activeSelf());
    // 3 + 6 = 9 s, past the 8.17 s at which an undisturbed countdown starts the mission.
    Seconds(6.0);
    EXPECT_FALSE(m.isGameNow) << "a countdown that was left never starts the mission";
}

TEST_F(GameUIManagerTest, AFailureOnACarWithItsOwnNitroGoesStraightToTheButtons) {
    // Both are needed: the saved key makes the nitro the player's own, and useNOS below is the
    // state that the failure must leave alone.
    OwnNitro();
    car.useNOS = true;
    GameUIManager& m = Screens();
    m.OpenFailedScreen(true);
    EXPECT_TRUE(car.gameFinishBrakeInput);
    EXPECT_EQ(dashboard->displayType, DisplayType::Customization);
    EXPECT_TRUE(m.faildScreen->activeSelf());
    // 0.3 s, 0.06 s, a frame, 0.175 s, then the row grows; no 2 s wait for an offer.
    double buttons = Until([&] { return ScaleX(m.fldScreenButtons) > 0.0f; });
    // The delays add up to about 0.55 s with the one frame, so the range leaves room for frame
    // steps but not for the 2 s wait.
    EXPECT_GT(buttons, 0.5);
    EXPECT_LT(buttons, 0.65);
    // Well past 2.3 s, when a car without nitro would get the offer.
    Seconds(3.0);
    EXPECT_FALSE(m.adNitroScreen->activeSelf());
    EXPECT_FLOAT_EQ(ScaleY(m.failedLineTrns), 1.0f);
    EXPECT_TRUE(car.useNOS) << "nitro the player owns stays";
}

TEST_F(GameUIManagerTest, AFailureWithoutNitroOffersItAfterTwoSecondsAndNoThanksComesLater) {
    car.useNOS = true;  // lent by an earlier advert: gone with the failure
    GameUIManager& m = Screens();
    m.OpenFailedScreen(true);
    EXPECT_FALSE(car.useNOS);
    EXPECT_FALSE(m.nosButton->activeSelf());
    double offer = Until([&] { return m.adNitroScreen->activeSelf(); });
    // The 0.3 s opening delay plus the 2 s wait.
    EXPECT_NEAR(offer, 2.3, 0.05);
    EXPECT_FALSE(m.faildScreen->activeSelf());
    EXPECT_FLOAT_EQ(ScaleX(m.fldScreenButtons), 0.0f) << "the failed screen's buttons wait";

    double tryAgain = Until([&] { return ScaleX(m.nitroTryAgainButTrns) > 0.0f; });
    // Starts counting when the first Until returns, so it measures the gap between the two buttons
    // and not the time since the offer opened.
    double noThanks = Until([&] { return ScaleY(m.nitroNoTnksButTrns) > 0.0f; });
    EXPECT_NEAR(noThanks, 1.88, 0.05) << "the no-thanks button shows 1.88 s after try-again";
    // Also rules out the -1 of a timeout, which would make the gap above meaningless.
    EXPECT_GT(tryAgain, 0.0);

    Seconds(0.5);
    m.noThanksButtonNitro->onClick.Invoke();
    EXPECT_FALSE(m.adNitroScreen->activeSelf());
    // Refusing the offer brings the failed screen back and lets its buttons grow, which they had
    // not done while the offer was pending.
    EXPECT_GT(Until([&] { return ScaleX(m.fldScreenButtons) > 0.0f; }), 0.0);
    EXPECT_TRUE(m.faildScreen->activeSelf());
    EXPECT_FLOAT_EQ(ScaleX(m.nitroTxtTrns), 0.0f) << "the offer is reset for the next time";
    EXPECT_FLOAT_EQ(ScaleY(m.nitroNoTnksButTrns), 0.0f);
}

TEST_F(GameUIManagerTest, ThePrizeIsPaidAtTheCountAndDoubleCashPaysItOnceMore) {
    GameUIManager& m = Screens();
    int before = Cash();
    m.GameStartInit(1200);
    m.OpenFinishedScreen(1200);
    EXPECT_EQ(m.currentCashTxt->text(), Loc().FormatN0(before));
    // Together with the 0.3 s below this places the payment between 3.8 and 4.1 s after the
    // finished screen opens.
    Seconds(3.8);
    EXPECT_EQ(Cash(), before) << "not before the prize panel's count";
    EXPECT_TRUE(m.rewardScreenChild->activeSelf());
    EXPECT_FALSE(m.finishedScreenChild->activeSelf());
    Seconds(0.3);
    // The wallet gets the full sum at once; the number counting up on the panel is display and
    // does not decide what is paid.
    EXPECT_EQ(Cash(), before + 1200) << "paid as the count starts, before the player chooses";
    EXPECT_TRUE(m.isCountPrize);
    EXPECT_TRUE(m.rewardedCashValueText->isCounting());
    Seconds(2.8);
    EXPECT_FALSE(m.isCountPrize) << "the punch has ended and the ticks with it";
    EXPECT_EQ(m.rewardedCashValueText->GetComponent<ui::Label>()->text(), "$ 1,200");
    EXPECT_TRUE(m.doubleCashOffered());
    Seconds(2.5);
    EXPECT_FLOAT_EQ(ScaleY(m.rewardedNoThnksTrns), 1.0f);
    EXPECT_EQ(m.currentCashTxt->text(), Loc().FormatN0(before + 1200));

    // The advert service's reward code 6.
    auto handler = AdsState::Get().rewardHandlers.find(GameUIManager::kDoubleCashRewardCode);
    ASSERT_NE(handler, AdsState::Get().rewardHandlers.end());
    handler->second();
    EXPECT_EQ(Cash(), before + 2400) << "twice the prize in all";
    // An advert service may report a reward twice, so the offer has to be used up by the first
    // call.
    handler->second();
    EXPECT_EQ(Cash(), before + 2400) << "a second reward for the same prize pays nothing";
    Seconds(2.4);
    EXPECT_EQ(m.rewardedCashValueText->GetComponent<ui::Label>()->text(), "$ 2,400");
    EXPECT_EQ(m.currentCashTxt->text(), Loc().FormatN0(before + 2400));
    double back = Until([&] { return m.finishedScreenChild->activeSelf(); });
    // The steps after the reward add up to 4.61 s; 2.4 s have passed already, which leaves 2.21 s.
    EXPECT_NEAR(back, 0.2 + 0.1 + 2.0 + 2.25 + 0.06 - 2.4, 0.1);
    EXPECT_FALSE(m.rewardScreenChild->activeSelf());
    Seconds(1.0);
    EXPECT_FLOAT_EQ(ScaleX(m.finishedButtons), 1.0f);
    EXPECT_FLOAT_EQ(ScaleY(m.finishedButtonsLine), 1.0f);
}

TEST_F(GameUIManagerTest, NoThanksEndsTheOfferAndALateRewardPaysNothing) {
    GameUIManager& m = Screens();
    int before = Cash();
    m.GameStartInit(500);
    m.OpenFinishedScreen(500);
    Seconds(9.0);
    m.noThanksButtonReward->onClick.Invoke();
    // The handler is still registered after the refusal, and at() would throw if it were not, so
    // the refusal has to be remembered by the manager itself.
    AdsState::Get().rewardHandlers.at(GameUIManager::kDoubleCashRewardCode)();
    EXPECT_EQ(Cash(), before + 500);
    EXPECT_GT(Until([&] { return ScaleY(m.finishedButtonsLine) >= 1.0f; }), 0.0);
    EXPECT_FALSE(m.rewardScreenChild->activeSelf());
}

TEST_F(GameUIManagerTest, WithoutAWalletThePrizeIsShownButNotPaid) {
    GameUIManager& m = Screens(false);
    m.OpenFinishedScreen(800);
    Seconds(7.0);
    EXPECT_EQ(m.rewardedCashValueText->GetComponent<ui::Label>()->text(), "$ 800");
    EXPECT_EQ(PlayerManager::instance(), nullptr) << "no wallet is made for it";
    // Cash must not reach the saved value by a way round the wallet either.
    EXPECT_FALSE(Prefs().HasKey(keys::kCashAmount));
}

TEST_F(GameUIManagerTest, NitroLentByAnAdvertEndsWithTheFinishedScreen) {
    // The order matters: OwnNitro writes a saved key that lasts for the rest of the test, so the
    // lent case has to run first.
    for (bool owned : {false, true}) {
        SCOPED_TRACE(owned ? "nitro bought" : "nitro lent");
        if (owned) OwnNitro();
        GameUIManager& m = Screens();
        car.useNOS = true;
        m.OpenFinishedScreen(100);
        // Still lent at 8.5 s and gone by 9 s, which places the moment it ends between the two.
        Seconds(8.5);
        EXPECT_TRUE(car.useNOS) << "kept until the prize panel has settled";
        Seconds(0.5);
        EXPECT_EQ(car.useNOS, owned);
        EXPECT_EQ(m.nosButton->activeSelf(), owned);
        m.Leave();
        // The first manager is destroyed and a frame stepped before the next pass builds its own,
        // so two of them do not act on the same car.
        Destroy(m.gameObject());
        Frames(1);
    }
}

TEST_F(GameUIManagerTest, LeaveRestoresTheDrivingView) {
    GameUIManager& m = Screens();
    m.OpenFinishedScreen(300);
    Seconds(9.0);
    // Set by hand, because this test opens the finished screen without running a countdown first.
    m.isGameNow = true;
    // There is no pause menu in this scene, so a plain button takes the place of the one that
    // Leave hides.
    m.pauseMenuLeaveButton = Ref<ui::Button>(ui::CreateButton(m.transform(), "pauseMenuLeaveButton", ""));
    m.Leave();
    EXPECT_FALSE(m.isGameNow);
    EXPECT_FALSE(car.gameFinishBrakeInput);
    EXPECT_EQ(dashboard->displayType, DisplayType::Full);
    EXPECT_FALSE(m.pauseMenuLeaveButton->gameObject().activeSelf());
    for (auto* screen :
         {&m.finishedScreen, &m.finishedScreenChild, &m.rewardScreenChild, &m.faildScreen, &m.adNitroScreen})
        EXPECT_FALSE((*screen)->activeSelf()) << (*screen)->name();
    for (auto* image : {&m.finishBG, &m.finishBGradient, &m.rewardedScreenBG, &m.failedBG})
        EXPECT_FLOAT_EQ((*image)->color.a, 0.0f) << (*image)->name();
    EXPECT_FLOAT_EQ(ScaleX(m.finishTXTrns), 0.0f);
    EXPECT_FLOAT_EQ(ScaleX(m.finishGoodJobTrns), 0.0f);
    EXPECT_EQ(m.finishGoodJobTrns->transform().localEulerAngles().z, 0.0f) << "the wobble stops";
    EXPECT_FLOAT_EQ(ScaleY(m.rewardedNoThnksTrns), 0.0f);
    EXPECT_FLOAT_EQ(ScaleX(m.rewardedDoubleCshTrns), 0.0f);
    // Long enough for a delayed step or animation that Leave failed to stop to show itself.
    Seconds(4.0);
    EXPECT_FLOAT_EQ(ScaleX(m.finishGoodJobTrns), 0.0f) << "nothing left running brings it back";
}

TEST_F(GameUIManagerTest, RetryClosesTheFailedScreenAndReleasesTheBrake) {
    GameUIManager& m = Screens();
    m.OpenFailedScreen(false);
    Seconds(2.0);
    m.Retry();
    // Retry clears the screen, the brake and the dashboard, but isGameNow stays false: starting
    // the mission again is a separate step.
    EXPECT_FALSE(m.faildScreen->activeSelf());
    EXPECT_FALSE(car.gameFinishBrakeInput);
    EXPECT_EQ(dashboard->displayType, DisplayType::Full);
    EXPECT_FLOAT_EQ(ScaleX(m.fldScreenButtons), 0.0f);
    EXPECT_FALSE(m.isGameNow);
}

TEST_F(GameUIManagerTest, AMissionHidesTheOtherKindsOnly) {
    const char* kinds[] = {"drift", "timeRace", "smash", "carrier"};
    std::vector<StandInArea*> areas;
    // The areas come before Screens, since the manager sorts those it finds into one list per
    // kind.
    for (const char* kind : kinds) areas.push_back(&Area(kind));
    GameUIManager& m = Screens();
    ASSERT_EQ(m.driftGames.size(), 1u);
    ASSERT_EQ(m.timeRaceGames.size(), 1u);
    ASSERT_EQ(m.smashGames.size(), 1u);
    ASSERT_EQ(m.carrierGames.size(), 1u);
    EXPECT_TRUE(m.speedGames.empty() && m.jumpGames.empty());
    for (const char* running : kinds) {
        SCOPED_TRACE(running);
        m.OtherGameDeactive(true, running);
        // One comparison covers both sides: the running kind stays visible and the other three are
        // hidden. The second call brings them back, so the next kind starts with the four of them
        // active.
        for (StandInArea* a : areas) EXPECT_EQ(a->gameObject().activeSelf(), a->kind == running) << a->kind;
        m.OtherGameDeactive(false, running);
        for (StandInArea* a : areas) EXPECT_TRUE(a->gameObject().activeSelf()) << a->kind;
    }
    m.OtherGameDeactive(true, "speed");
    for (StandInArea* a : areas)
        EXPECT_TRUE(a->gameObject().activeSelf()) << "an unknown kind switches nothing";
}

TEST_F(GameUIManagerTest, AnAreaRetiredMeanwhileStaysHidden) {
    StandInArea& drift = Area("drift");
    StandInArea& smash = Area("smash");
    GameUIManager& m = Screens();
    // Hidden before the mission starts, so ending the mission may bring back the areas it hid
    // itself but not this one.
    smash.gameObject().SetActive(false);  // its last level was won earlier
    m.OtherGameDeactive(true, "drift");
    m.OtherGameDeactive(false, "drift");
    EXPECT_FALSE(smash.gameObject().activeSelf());
    EXPECT_TRUE(drift.gameObject().activeSelf());
}

TEST_F(GameUIManagerTest, ThePauseMenuShowsItsLeaveButtonWhileAMissionRuns) {
    ui::Canvas& canvas = ui::CreateCanvas("PauseCanvas", 20);
    // Created before Screens, so that the manager can pick up the menu's leave button.
    PauseMenu& menu = GameObject::Create("PauseMenu").AddComponent<PauseMenu>();
    PauseMenu::Refs refs;
    BuildPauseScreen(ui::CreateSafeArea(canvas), menu, refs);
    BuildCover(canvas, refs);
    refs.controls = Ref<GameObject>(GameObject::Create("controls"));
    refs.dashboard = Ref<GameObject>(GameObject::Create("dashboard"));
    menu.Wire(refs);
    GameUIManager& m = Screens();
    ASSERT_TRUE(m.pauseMenuLeaveButton);
    EXPECT_EQ(&m.pauseMenuLeaveButton->gameObject(), menu.gameLeaveButton.get());
    Seconds(0.5);
    menu.GamePausedOpen();
    EXPECT_FALSE(menu.gameLeaveButton->activeSelf());
    // The button is set when the menu opens, so the menu is closed and opened again after
    // isGameNow changes.
    menu.GamePausedClose();
    m.isGameNow = true;
    menu.GamePausedOpen();
    EXPECT_TRUE(menu.gameLeaveButton->activeSelf());
    m.Leave();
    EXPECT_FALSE(menu.gameLeaveButton->activeSelf());
    EXPECT_FALSE(menu.isOpenPause) << "leaving from the pause screen returns to the world";
}

TEST_F(GameUIManagerTest, TheStartScreenShowsHeaderAndPrizeAndTheLineSwitchesTexture) {
    GameUIManager& m = Screens();
    // The first argument is a text key: the English table loaded by the fixture turns it into
    // "Reward", and the level number is added after a dash.
    m.OpenGameStartScreenAndUpdate("missionReward", "3", "1,500");
    EXPECT_TRUE(m.gameStartBGImage->gameObject().activeSelf());
    EXPECT_FALSE(m.gameStartScreen->activeSelf()) << "the panel follows the dimming";
    Seconds(0.2);
    EXPECT_TRUE(m.gameStartScreen->activeSelf());
    EXPECT_NEAR(m.gameStartBGImage->color.a, GameUIManager::kStartScreenDim, 1e-4);
    EXPECT_EQ(m.gameNameHeaderText->text(), "Reward - 3");
    EXPECT_EQ(m.gameRewardAmountText->text(), "1,500");
    m.CloseGameStartScreen();
    EXPECT_FALSE(m.gameStartScreen->activeSelf());
    EXPECT_FALSE(m.gameStartBGImage->gameObject().activeSelf());

    m.StartFinishLine = Material::Create(ShaderKind::Unlit, "StartFinishLine");
    // Index 0 is the start texture and index 1 the finish one, so SetGameStartFinishLine(true)
    // picks the first.
    m.startFinishTextures = {Texture::Solid({1, 1, 1, 1}, "start"), Texture::Solid({0, 0, 0, 1}, "finish")};
    m.SetGameStartFinishLine(false);
    EXPECT_EQ(m.StartFinishLine->mainTexture(), m.startFinishTextures[1]);
    m.SetGameStartFinishLine(true);
    EXPECT_EQ(m.StartFinishLine->mainTexture(), m.startFinishTextures[0]);
}

}  // namespace
}  // namespace tv::test
