/*
 * Runs drift and time race missions end to end, from driving into the area and pressing start to
 * winning, failing, retrying or leaving. A level is a row of gates shown one after another, and
 * the last gate decides it: a drift mission wins there if the required drift is reached, a race if
 * it comes before the clock runs out. The mission and the game screens share the running state, so
 * the checks look at both, along with the saved level, the cash, and the gates and road guards
 * left in the world.
 */
#include <gtest/gtest.h>

#include "MissionFixture.h"

namespace tv::test {
namespace {

class DriftMissionTest : public MissionFixture {};

TEST_F(DriftMissionTest, StartDrivesWithTheDriftPresetFeedsTheDriveManagerAndLeaveRestoresIt) {
    // The list gives the gates per level and the last number the drift required, so this is one
    // level of three gates that needs 1500.
    DriftGameManager& m = DriftArea("drift1", 1, {0, 0, 100}, {3}, 1500);
    Seconds(0.2);
    EnterAndStart(m);
    EXPECT_EQ(car_->behaviorIndex(), DriftGameManager::kDriftBehavior);
    EXPECT_EQ(drive_->driftGameManager.get(), &m);
    EXPECT_EQ(TextOf(m.requiredDriftStatsText), "1,500");
    // The gates find their mission through this back reference, so it must point at the area that
    // was started.
    for (const auto& cp : m.DriftLevelsData[0].checkPoints)
        EXPECT_EQ(cp->GetComponent<CheckPoint>()->gameManager.get(), &m);

    // 300 of the required 1500 is 0.2, which gives both the percentage and the slider. The texts
    // are read after a frame has passed.
    m.AddDriftValue(300.0f);  // 20 %: red
    Frames(1);
    EXPECT_EQ(TextOf(m.driftPercentText), "%20");
    EXPECT_EQ(TextOf(m.currentDriftStatsText), "300");
    EXPECT_EQ(m.driftValueSliderFill->color, ui::Color(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(m.driftStatsSlider->value(), 0.2f);
    // Drift adds up: 300 + 600 = 900, and 900 / 1500 is 60 %.
    m.AddDriftValue(600.0f);  // 60 %: green
    Frames(1);
    EXPECT_EQ(m.currentDriftStatsText->color, ui::Color(0, 1, 0, 1));

    screens_->Leave();  // the pause menu's leave button: screens first, then the mission
    m.GameLeave();
    EXPECT_EQ(car_->behaviorIndex(), DriftGameManager::kNormalBehavior);
    EXPECT_TRUE(Shown(m.baseMarker));
    EXPECT_FALSE(Shown(m.statsUI));
    EXPECT_FALSE(screens_->isGameScreenActive);
}

TEST_F(DriftMissionTest, DriftReachedEarlyStopsAtTheRequirementAndWinsAtTheLastGate) {
    DriftGameManager& m = DriftArea("drift1", 1, {0, 0, 100}, {5, 5}, 100);
    Seconds(0.2);
    EnterAndStart(m);
    const auto& gates = m.DriftLevelsData[0].checkPoints;
    PassGate(gates[0]);
    PassGate(gates[1]);
    // The counter is also the index of the gate on show: with two passed, gates[2] is up and
    // gates[1] is gone.
    EXPECT_EQ(TextOf(m.checkPointStatsText), "<#21F600>2</color> / 5");
    EXPECT_TRUE(Shown(gates[2]));
    EXPECT_FALSE(Shown(gates[1]));

    // 250 against a requirement of 100 is cut to 100, so neither the percentage nor the slider can
    // go past full.
    m.AddDriftValue(250.0f);
    Frames(1);
    EXPECT_EQ(TextOf(m.driftPercentText), "%100");
    EXPECT_FLOAT_EQ(m.currentDriftValue, 100.0f);
    EXPECT_FLOAT_EQ(m.driftStatsSlider->value(), 1.0f);

    // Read before the last gate, because the win pays its prize some seconds later, while the
    // finished screen runs.
    int cash = Cash();
    PassGate(gates[2]);
    PassGate(gates[3]);
    PassGate(gates[4]);
    EXPECT_FALSE(Shown(m.DriftLevelsData[0].roadGuards[0]));
    EXPECT_FALSE(Shown(m.statsUI));
    // Levels count from 0 inside and from 1 on the base marker, so index 1 reads "2".
    EXPECT_EQ(m.currentLevel, 1);
    EXPECT_EQ(BaseText(m), "2");
    EXPECT_TRUE(screens_->isGameNow);  // the drift mission leaves it to Leave()
    Seconds(12.0);
    EXPECT_EQ(Cash(), cash + 1000);
}

TEST_F(DriftMissionTest, OneGateCourseEndsAtOnceAndShortOfTheDriftFails) {
    DriftGameManager& m = DriftArea("drift1", 1, {0, 0, 100}, {1}, 100);
    Seconds(0.2);
    EnterAndStart(m);
    // One short of the 100 required. The level's single gate is both first and last, so passing it
    // settles the result at once.
    m.AddDriftValue(99.0f);
    PassGate(m.DriftLevelsData[0].checkPoints[0]);
    EXPECT_FALSE(Shown(m.statsUI));
    EXPECT_EQ(m.currentLevel, 0);
    // A failure must leave no saved level behind; the key is written on a win.
    EXPECT_FALSE(Prefs().HasKey(keys::DriftGameLevel(1)));
    Seconds(0.5);
    EXPECT_TRUE(Shown(screens_->faildScreen));

    // Retry: from the first gate with the total at 0.
    Press(screens_->retryButton);
    EXPECT_FLOAT_EQ(m.currentDriftValue, 0.0f);
    EXPECT_TRUE(Shown(m.DriftLevelsData[0].checkPoints[0]));
    EXPECT_TRUE(Shown(m.DriftLevelsData[0].roadGuards[0]));
}

TEST_F(DriftMissionTest, LeavingHalfWayHidesTheLevelsGatesAndGuards) {
    DriftGameManager& m = DriftArea("drift1", 1, {0, 0, 100}, {4}, 100);
    Seconds(0.2);
    EnterAndStart(m);
    PassGate(m.DriftLevelsData[0].checkPoints[0]);
    // Without this the hidden checks below could pass for a gate that had not come up at all.
    ASSERT_TRUE(Shown(m.DriftLevelsData[0].checkPoints[1]));
    screens_->Leave();
    m.GameLeave();
    for (const auto& cp : m.DriftLevelsData[0].checkPoints) EXPECT_FALSE(Shown(cp));
    EXPECT_FALSE(Shown(m.DriftLevelsData[0].roadGuards[0]));
}

class TimeRaceMissionTest : public MissionFixture {};

TEST_F(TimeRaceMissionTest, TheClockStandsStillUntilGoThenTimeOutFailsAndLaterGatesAreIgnored) {
    TimeRaceGameManager& m = TimeRaceArea("timeRace1", 1, {0, 0, 100}, {3}, 60);
    Seconds(0.2);
    // Entered and started by hand, so the test can stop in the middle of the countdown.
    TeleportTo(m.transform().position());
    Press(screens_->GameStartButton);
    Seconds(3.0);  // mid-countdown
    EXPECT_EQ(TextOf(m.currentTimeRaceStatsText), "01:01:00");
    EXPECT_FLOAT_EQ(m.currentTimeLeft, 60.0f);
    // A gate passed before "GO!" does not count in a race.
    const auto& gates = m.timeRaceLevelsData[0].checkPoints;
    TeleportTo(gates[0]->transform().position());
    Away();
    EXPECT_EQ(m.currentCheckPointValue, 0);

    Seconds(6.0);  // past "GO!"
    PassGate(gates[0]);
    EXPECT_EQ(TextOf(m.checkPointStatsText), "<#21F600>1</color> / 3");
    // 61 s is more than the full limit of 60, so the clock runs out however much was spent on the
    // first gate.
    Seconds(61.0);
    EXPECT_FALSE(screens_->isGameNow);
    EXPECT_FLOAT_EQ(m.currentTimeLeft, 0.0f);
    // Running out of time also takes back the gate already passed: the count goes from 1 to 0.
    EXPECT_EQ(m.currentCheckPointValue, 0);
    EXPECT_FALSE(Shown(m.statsUI));
    for (const auto& cp : gates) EXPECT_FALSE(Shown(cp));
    EXPECT_TRUE(Shown(m.timeRaceLevelsData[0].roadGuards[0]));  // up until retry or leave
    // For a car without nitro the offer replaces the failed screen about 2.3 s after the failure,
    // so either may be up by now.
    EXPECT_TRUE(Shown(screens_->faildScreen) || Shown(screens_->adNitroScreen));

    // Even a gate somehow still in the world counts for nothing after the time is up.
    gates[1]->SetActive(true);
    m.UpdateCheckPointSystem();
    EXPECT_EQ(m.currentCheckPointValue, 0);
    EXPECT_EQ(m.currentLevel, 0);
}

TEST_F(TimeRaceMissionTest, WinningWithTimeLeftStopsTheClockAndLeavingHalfWayClearsTheCourse) {
    // Two levels, of two and three gates, so that continuing after the first win has somewhere to
    // go.
    TimeRaceGameManager& m = TimeRaceArea("timeRace1", 1, {0, 0, 100}, {2, 3}, 60);
    Seconds(0.2);
    EnterAndStart(m);
    PassGate(m.timeRaceLevelsData[0].checkPoints[0]);
    PassGate(m.timeRaceLevelsData[0].checkPoints[1]);
    EXPECT_FALSE(screens_->isGameNow);
    // The saved number is the index of the level to play next, so winning level 0 stores 1.
    EXPECT_EQ(Prefs().GetInt(keys::TimeRaceGameLevel(1)), 1);
    float left = m.currentTimeLeft;
    Seconds(3.0);
    EXPECT_FLOAT_EQ(m.currentTimeLeft, left);

    Seconds(10.0);
    Press(screens_->finishedContinueButton);
    // Continuing runs a new countdown, and a race gate passed before its end would not count.
    Seconds(kCountdownSeconds);
    PassGate(m.timeRaceLevelsData[1].checkPoints[0]);
    // The pause menu's button is set when the scene has a pause menu; otherwise the screens' own
    // leave button does the job.
    Press(screens_->pauseMenuLeaveButton ? screens_->pauseMenuLeaveButton : screens_->leaveButton);
    for (const auto& cp : m.timeRaceLevelsData[1].checkPoints) EXPECT_FALSE(Shown(cp));
    EXPECT_FALSE(Shown(m.timeRaceLevelsData[1].roadGuards[0]));
    EXPECT_TRUE(Shown(m.baseMarker));
    EXPECT_FALSE(screens_->isGameNow);
}

TEST_F(TimeRaceMissionTest, AnEndedAreasClockStaysStillWhileAnotherAreaOfItsKindRaces) {
    TimeRaceGameManager& a = TimeRaceArea("timeRace1", 1, {0, 0, 100}, {1, 1}, 60);
    // b gets 90 s so that the 65 s below cannot time it out, while they outlast the whole 60 s of
    // a.
    TimeRaceGameManager& b = TimeRaceArea("timeRace2", 2, {200, 0, 100}, {2}, 90);
    Seconds(0.2);
    EnterAndStart(a);
    PassGate(a.timeRaceLevelsData[0].checkPoints[0]);  // won with time left
    Seconds(12.0);
    Press(screens_->finishedLeaveButton);
    float left = a.currentTimeLeft;
    // A clock already at 0 could not show whether it went on running.
    ASSERT_GT(left, 0.0f);

    EnterAndStart(b);
    Seconds(65.0);  // longer than a had left
    EXPECT_FLOAT_EQ(a.currentTimeLeft, left);
    EXPECT_TRUE(screens_->isGameNow);  // b still races; nothing failed it
    EXPECT_FALSE(Shown(screens_->faildScreen));
}

}  // namespace
}  // namespace tv::test
