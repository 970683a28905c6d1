/*
 * Takes drift and time-race areas from the start offer to a win, a retry or a leave, with the car
 * teleported into volumes and gates instead of driven. The areas in a test share one set of
 * screens, so many checks are about which area holds them and when they are let go. Progress and
 * prizes are read back from the saved preferences, while visible results come from the screens and
 * the area's own objects. Order matters: an area needs a moment of simulated time before it can
 * offer a start, and gates are passed only after the countdown. The last two tests call static
 * formatting helpers and need no scene.
 */
#include <gtest/gtest.h>

#include "MissionFixture.h"
#include "ads/AdsManager.h"

namespace tv::test {
namespace {

class MissionAreaTest : public MissionFixture {};

TEST_F(MissionAreaTest, FirstStartPlaysLevelZeroShowsOneAndRunsTheSharedStartSteps) {
    // Two entries in the gate list make two levels of three gates each. maxLevel is that count, 2,
    // while currentLevel counts from 0 and the base shows it plus one.
    DriftGameManager& m = DriftArea("drift1", 1, {0, 0, 100}, {3, 3});
    Seconds(0.2);
    EXPECT_EQ(m.currentLevel, 0);
    EXPECT_EQ(m.maxLevel, 2);
    EXPECT_EQ(BaseText(m), "1");

    TeleportTo(m.transform().position());
    Seconds(0.3);
    EXPECT_TRUE(screens_->isGameScreenActive);
    EXPECT_TRUE(Shown(screens_->gameStartScreen));
    // The fixture pays 1000 * (n + 1) for drift level n, so level 0 offers 1,000, shown with a
    // thousands separator.
    EXPECT_EQ(TextOf(screens_->gameRewardAmountText), "1,000");

    // Set to true first, so the check after the press proves that starting clears the brake.
    car_->gameFinishBrakeInput = true;
    Press(screens_->GameStartButton);
    EXPECT_FALSE(car_->gameFinishBrakeInput);
    EXPECT_FALSE(Shown(screens_->gameStartScreen));
    EXPECT_FALSE(Shown(m.baseMarker));
    EXPECT_FALSE(m.areaTrigger->enabled());
    EXPECT_TRUE(m.isDriftGameActive());
    EXPECT_TRUE(Shown(m.statsUI));
    EXPECT_TRUE(Shown(m.startSignAndHumans));
    EXPECT_EQ(screens_->cashAmount, 1000);
    EXPECT_TRUE(Shown(m.DriftLevelsData[0].checkPoints[0]));
    EXPECT_FALSE(Shown(m.DriftLevelsData[0].checkPoints[1]));
    EXPECT_TRUE(Shown(m.DriftLevelsData[0].roadGuards[0]));

    Seconds(0.7);  // the fade has covered the screen: the car stands on the start pose
    // The base is at z = 100 and the start pose at z = 40, so a car still standing at the base
    // would be 60 m off and fail the 2 m tolerance.
    EXPECT_LT(glm::distance(car_->transform().position(), m.startPose->transform().position()), 2.0f);
    // The car leaving the volume on its way to the start does not free the screens of a started level.
    EXPECT_TRUE(screens_->isGameScreenActive);
    // The countdown constant is measured from the press. With the 0.7 s already spent, 9.2 s have
    // passed here, which is past "GO!".
    Seconds(kCountdownSeconds);
    EXPECT_TRUE(screens_->isGameNow);
}

TEST_F(MissionAreaTest, WinningTheLastLevelSavesItAndRetiresTheAreaForGood) {
    DriftGameManager& m = DriftArea("drift1", 1, {0, 0, 100}, {1, 1});
    // The save holds the number of levels won, which is also the index of the next one: 1 means
    // play index 1, shown as "2". It has to be written before the area reads it during the wait
    // below.
    Prefs().SetInt(keys::DriftGameLevel(1), 1);  // level 1 of 2 already won
    Seconds(0.2);
    EXPECT_EQ(BaseText(m), "2");
    EnterAndStart(m);
    // The fixture asks for 100 by default, so this amount just meets the goal. Without it the last
    // gate would fail the level instead of winning it.
    m.AddDriftValue(100.0f);
    PassGate(m.DriftLevelsData[1].checkPoints[0]);
    EXPECT_EQ(Prefs().GetInt(keys::DriftGameLevel(1)), 2);
    EXPECT_EQ(m.currentLevel, 2);
    Seconds(12.0);  // the finished screen's sequence
    EXPECT_TRUE(Shown(screens_->finishedScreen));
    Press(screens_->finishedContinueButton);
    // With currentLevel equal to maxLevel there is no next level to continue to, so the whole area
    // object is switched off.
    EXPECT_FALSE(m.gameObject().activeSelf());
    EXPECT_FALSE(screens_->isGameNow);
    EXPECT_FALSE(screens_->isGameScreenActive) << "the retired area frees the screens";
    DriftGameManager& other = DriftArea("drift2", 2, {0, 0, 500}, {1});
    Seconds(0.2);
    TeleportTo(other.transform().position());
    Seconds(0.3);
    EXPECT_TRUE(Shown(screens_->gameStartScreen)) << "another area can offer its start";

    // The next load: a fresh area with the same id reads the saved level and never shows.
    DriftGameManager& again = DriftArea("drift1", 1, {0, 0, 300}, {1, 1});
    Seconds(0.2);
    EXPECT_FALSE(again.gameObject().activeSelf());
}

TEST_F(MissionAreaTest, AWonPrizeIsOwedInTheSaveUntilTheFinishedScreenPaysIt) {
    GameObject::Create("PlayerManager").AddComponent<PlayerManager>();
    DriftGameManager& m = DriftArea("drift1", 1, {0, 0, 100}, {1, 1});
    Seconds(0.2);
    // Read after the start-up wait, so whatever the wallet does at its start is already in the
    // baseline and only the prize can move it.
    const int before = Prefs().GetInt(keys::kCashAmount);
    EnterAndStart(m);
    m.AddDriftValue(100.0f);
    PassGate(m.DriftLevelsData[0].checkPoints[0]);
    // A kill from here on restarts with the level won and the prize owed (the wallet pays it at start).
    EXPECT_EQ(Prefs().GetInt(keys::DriftGameLevel(1)), 1);
    EXPECT_EQ(Prefs().GetInt(keys::kMissionPrizeOwed), 1000) << "saved with the level";
    EXPECT_EQ(Prefs().GetInt(keys::kCashAmount), before);
    Seconds(5.0);  // past the finished screen's payment
    EXPECT_EQ(Prefs().GetInt(keys::kCashAmount), before + 1000);
    EXPECT_FALSE(Prefs().HasKey(keys::kMissionPrizeOwed)) << "the debt is settled with the payment";
}

TEST_F(MissionAreaTest, ACarAlreadyInsideWhenTheSceneStartsIsOfferedTheStartOnceTheAreaIsReady) {
    // The area is built around the standing car, so no later entry will prompt the offer. It has
    // to come from the contact reported before the area was ready.
    DriftGameManager& m = DriftArea("drift1", 1, car_->transform().position(), {2});
    Frames(2);  // the volume reports the car before the area has read its level
    EXPECT_FALSE(screens_->isGameScreenActive);
    Seconds(0.3);
    EXPECT_TRUE(screens_->isGameScreenActive);
    EXPECT_TRUE(Shown(screens_->gameStartScreen));
    Press(screens_->GameStartButton);
    EXPECT_TRUE(m.isDriftGameActive());
}

TEST_F(MissionAreaTest, LeavingTheVolumeClosesTheStartScreenAndFreesItForAnotherArea) {
    DriftGameManager& a = DriftArea("drift1", 1, {0, 0, 100}, {2});
    // The bases are 100 m apart and each volume has a radius of 8 m, so the car is never in both.
    TimeRaceGameManager& b = TimeRaceArea("timeRace1", 1, {100, 0, 100}, {2});
    Seconds(0.2);
    TeleportTo(a.transform().position());
    Seconds(0.3);
    ASSERT_TRUE(Shown(screens_->gameStartScreen));
    Away();
    EXPECT_FALSE(screens_->isGameScreenActive);
    EXPECT_FALSE(Shown(screens_->gameStartScreen));

    TeleportTo(b.transform().position());
    EXPECT_TRUE(screens_->isGameScreenActive);
    // Both areas use the same start button, so the press must reach only the area that opened the
    // screen last.
    Press(screens_->GameStartButton);
    EXPECT_TRUE(b.isTimeRaceGameActive());
    EXPECT_FALSE(a.isDriftGameActive());
}

TEST_F(MissionAreaTest, AnotherAreaEnteredOrLeftWhileOneOwnsTheScreenChangesNothing) {
    // Two volumes (8 m round their bases) overlapping between x = 2 and x = 8.
    DriftGameManager& a = DriftArea("drift1", 1, {0, 0, 100}, {2});
    TimeRaceGameManager& b = TimeRaceArea("timeRace1", 1, {10, 0, 100}, {2});
    Seconds(0.2);
    // This is 4 m from a's base and 14 m from b's. At x = 4 the distances are 4 m and 6 m, so the
    // car is then inside both volumes.
    TeleportTo({-4, 0, 100});  // in a only
    ASSERT_TRUE(screens_->isGameScreenActive);
    TeleportTo({4, 0, 100});  // into b as well: b does not take the screen
    Seconds(0.3);
    EXPECT_EQ(TextOf(screens_->gameRewardAmountText), "1,000");  // a's prize, not b's 500
    TeleportTo({-4, 0, 100});  // out of b again: b's exit does not close a's screen
    EXPECT_TRUE(screens_->isGameScreenActive);
    EXPECT_TRUE(Shown(screens_->gameStartScreen));
    Press(screens_->GameStartButton);
    EXPECT_TRUE(a.isDriftGameActive());
    EXPECT_FALSE(b.isTimeRaceGameActive());
}

TEST_F(MissionAreaTest, RetryReplaysTheSameLevelAndContinuePlaysTheNext) {
    TimeRaceGameManager& m = TimeRaceArea("timeRace1", 1, {0, 0, 100}, {2, 2}, 5);
    Seconds(0.2);
    EnterAndStart(m);
    // The clock starts at "GO!", which has already passed, so six more seconds outlast the
    // five-second limit.
    Seconds(6.0);  // out of time
    // Running out of time may lead to either of these screens, so both are accepted.
    ASSERT_TRUE(Shown(screens_->faildScreen) || Shown(screens_->adNitroScreen));
    Press(screens_->retryButton);
    EXPECT_EQ(m.currentLevel, 0);
    EXPECT_TRUE(Shown(m.timeRaceLevelsData[0].checkPoints[0]));
    // The clock reads one second ahead, so a fresh limit of 5 s shows as six seconds.
    EXPECT_EQ(TextOf(m.currentTimeRaceStatsText), "00:06:00");
    Seconds(kCountdownSeconds);
    PassGate(m.timeRaceLevelsData[0].checkPoints[0]);
    // PassGate asserts that its gate is active, so this call also checks that the first gate
    // switched on the second.
    PassGate(m.timeRaceLevelsData[0].checkPoints[1]);
    EXPECT_EQ(m.currentLevel, 1);
    Seconds(12.0);
    Press(screens_->finishedContinueButton);
    EXPECT_TRUE(Shown(m.timeRaceLevelsData[1].checkPoints[0]));
    // Time-race level n pays 500 * (n + 1), so the second level offers 1000.
    EXPECT_EQ(screens_->cashAmount, 1000);
    EXPECT_TRUE(m.gameObject().activeSelf());
}

TEST_F(MissionAreaTest, TheNitroRetryRewardTurnsNitroOnAndRestartsTheLevel) {
    for (bool timeRace : {false, true}) {
        MissionArea* area = nullptr;
        Ref<GameObject> firstGate;
        if (timeRace) {
            // The drift area from the first round is still in the scene, so this one stands 200 m
            // away, where the car cannot touch both.
            auto& m = TimeRaceArea("timeRace1", 1, {200, 0, 100}, {2}, 2);
            area = &m;
            firstGate = m.timeRaceLevelsData[0].checkPoints[0];
        } else {
            auto& m = DriftArea("drift1", 1, {0, 0, 100}, {1});
            area = &m;
            firstGate = m.DriftLevelsData[0].checkPoints[0];
        }
        Seconds(0.2);
        EnterAndStart(*area);
        if (timeRace) {
            // The limit is 2 s, so the level has failed by now.
            Seconds(3.0);
        } else {
            PassGate(firstGate);  // short of the drift
        }
        Seconds(0.5);
        // A failed level hides its gate, so the gate showing again below is evidence of a restart.
        ASSERT_FALSE(Shown(firstGate));
        car_->useNOS = false;
        // Reward codes belong to the kind of game: drift registers 5, time race registers 8 and 9.
        // The handlers are called directly, so no advert has to play.
        std::vector<int> codes = timeRace ? std::vector<int>{8, 9} : std::vector<int>{5};
        for (int code : codes) {
            auto& handlers = AdsState::Get().rewardHandlers;
            ASSERT_TRUE(handlers.count(code)) << code;
            handlers[code]();
            EXPECT_TRUE(car_->useNOS);
            EXPECT_FALSE(Shown(screens_->faildScreen));
            EXPECT_TRUE(Shown(firstGate)) << code;
            EXPECT_EQ(area->currentLevel, 0);
        }
        // Closes the screens, ends the area's game and moves the car out, so the next round can
        // get its own start offer.
        screens_->Leave();
        area->GameLeave();
        Away();
    }
}

TEST_F(MissionAreaTest, TheRetryRewardRestartsTheAreaStartedLastAndTheRetryButtonHoldsInterstitials) {
    DriftGameManager& a = DriftArea("drift1", 1, {0, 0, 100}, {1});
    DriftGameManager& b = DriftArea("drift2", 2, {200, 0, 100}, {1});
    Seconds(0.2);
    // Starting a and leaving it first gives code 5 an earlier owner, which b's start then has to
    // replace.
    EnterAndStart(a);
    screens_->Leave();
    a.GameLeave();
    Away();
    Seconds(0.5);
    EnterAndStart(b);
    const Ref<GameObject>& aGate = a.DriftLevelsData[0].checkPoints[0];
    const Ref<GameObject>& bGate = b.DriftLevelsData[0].checkPoints[0];
    PassGate(bGate);  // short of the drift: failed
    Seconds(0.5);
    // Both gates must be hidden before the reward, or the checks after it could not tell which
    // area restarted.
    ASSERT_FALSE(Shown(aGate));
    ASSERT_FALSE(Shown(bGate));
    AdsState::Get().rewardHandlers.at(5)();
    EXPECT_TRUE(Shown(bGate)) << "the area started last restarts";
    EXPECT_FALSE(Shown(aGate)) << "the earlier area is left alone";

    // Capturing begins just before the press, so the message can only come from the interstitial
    // request that follows a retry.
    LogCapture log;
    Press(screens_->retryButton);
    AdsManager::InsterstitialGoster();
    EXPECT_TRUE(log.Contains("Interstitial ad held back: the player has just asked for a retry."));
}

// One second is added and the sum stops at zero: 125.75 becomes 126.75, shown as 02:06:75, while
// -0.5 becomes 0.5 and -1 gives 00:00:00. The fractions are exact in binary, so rounding cannot
// shift the hundredths.
TEST(MissionAreaTimer, ReadsOneSecondAheadInMinutesSecondsAndHundredths) {
    struct Case {
        float seconds;
        const char* text;
    } cases[] = {{59.5f, "01:00:50"},   {60.0f, "01:01:00"}, {0.0f, "00:01:00"}, {0.25f, "00:01:25"},
                 {125.75f, "02:06:75"}, {-1.0f, "00:00:00"}, {-0.5f, "00:00:50"}};
    for (const Case& c : cases) EXPECT_EQ(MissionArea::TimerText(c.seconds), c.text) << c.seconds;
}

// Each limit belongs to the band above it: 30 is already orange and 60 already green. The caller
// supplies the orange; red and green are fixed.
TEST(MissionAreaBands, RedBelowThirtyOrangeBelowSixtyGreenAbove) {
    ui::Color orange{1.0f, 0.5f, 0.0f, 1.0f};
    EXPECT_EQ(MissionArea::BandColor(29.9f, orange), ui::Color(1, 0, 0, 1));
    EXPECT_EQ(MissionArea::BandColor(30.0f, orange), orange);
    EXPECT_EQ(MissionArea::BandColor(59.9f, orange), orange);
    EXPECT_EQ(MissionArea::BandColor(60.0f, orange), ui::Color(0, 1, 0, 1));
}

}  // namespace
}  // namespace tv::test
