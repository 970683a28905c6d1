/*
 * Plays smash levels frame by frame and checks how SmashGameManager handles score, popup, clock,
 * saved level and barrels. A test builds its area with SmashArea, lets the scene settle for 0.2 s
 * and calls EnterAndStart, which has to come before any hit because the items are hidden until the
 * level starts. Points then come either from Smash, which drives the real car through an item, or
 * from direct calls to AddPoint and SubstractPoint where exact amounts matter. The level data is
 * read back through smashLevelsData, whose references the manager shows, hides and refills.
 */
#include <gtest/gtest.h>

#include "SmashCarrierFixture.h"

namespace tv::test {
namespace {

class SmashGameManagerTest : public SmashCarrierFixture {
  protected:
    // Drives into the item and steps until it has been smashed; the frame that smashed it is the last.
    void Smash(const Ref<GameObject>& item) {
        // A failed ASSERT here leaves only this helper, and the calling test goes on. An item at
        // (30, 0.5, 100) puts the car at (30, 0.6, 95), 5 m short of it and facing +Z.
        ASSERT_TRUE(Shown(item));
        glm::vec3 at = item->transform().position();
        VehicleRegistry::Get().TransportPlayer({at.x, 0.6f, at.z - 5.0f}, glm::quat(1, 0, 0, 0));
        for (int i = 0; i < 90 && Shown(item); ++i) {
            // Set again before every frame so that drag or contact cannot slow the approach. At 10
            // m/s the 5 m take about half a second, and the 90 frames only bound the loop if the
            // car misses.
            car_->rigid()->SetVelocity({0, 0, 10});
            Frames(1);
        }
        ASSERT_FALSE(Shown(item)) << "the car did not smash " << item->name();
    }
    static ui::Color Green() { return {0, 1, 0, 1}; }
    static ui::Color Red() { return {1, 0, 0, 1}; }
};

TEST_F(SmashGameManagerTest, HitsWithinThePopupsTimeAddUpInGreenAndThePopupHidesAfterTheLast) {
    SmashGameManager& m = SmashArea({{true, true, true}}, 2000);
    Seconds(0.2);
    EnterAndStart(m);
    auto& items = m.smashLevelsData[0].gameItems;
    Smash(items[0]);
    // Less than the popup's 1.5 s, so the second hit joins the first: 250 + 250 gives "+500".
    Seconds(1.0);
    Smash(items[1]);
    EXPECT_EQ(Text(m.smashPointTextUi), "+500");
    EXPECT_EQ(m.smashPointTextUi->color, Green());
    EXPECT_EQ(m.currentSmashPoint, 500);
    EXPECT_EQ(effects_, 2);
    Seconds(1.3);
    EXPECT_TRUE(Shown(m.smashEffectUi)) << "1.5 s run from the last hit";
    // 1.3 + 0.4 = 1.7 s since the last hit, which is past the popup's 1.5 s.
    Seconds(0.4);
    EXPECT_FALSE(Shown(m.smashEffectUi));
    // smashPoint is the popup's running sum and drops to zero when the popup hides, while
    // currentSmashPoint keeps the level's score.
    EXPECT_EQ(m.smashPoint, 0);
    Smash(items[2]);
    EXPECT_EQ(Text(m.smashPointTextUi), "+250") << "a later hit starts a new sum";
    EXPECT_EQ(Text(m.currentSmashPointStatsText), "750");
    // 750 of 2000 is 37.5 percent, and the text drops the fraction.
    EXPECT_EQ(Text(m.smashPercentText), "%37");
    EXPECT_EQ(m.smashValueSliderFill->color, m.orange);
}

TEST_F(SmashGameManagerTest, APlusAndAMinusTogetherLeaveThePopupTextAsItWas) {
    SmashGameManager& m = SmashArea({{true}}, 2000);
    Seconds(0.2);
    EnterAndStart(m);
    m.AddPoint(250);
    ASSERT_EQ(Text(m.smashPointTextUi), "+250");
    // Brings the running sum from 250 back to 0. A sum of zero writes neither text nor colour, so
    // the earlier "+250" in green remains.
    m.SubstractPoint();
    EXPECT_EQ(m.smashPoint, 0);
    EXPECT_EQ(m.currentSmashPoint, 0);
    EXPECT_EQ(Text(m.smashPointTextUi), "+250");
    EXPECT_EQ(m.smashPointTextUi->color, Green());
}

TEST_F(SmashGameManagerTest, AMinusHitUnderTwoHundredFiftyKeepsTheScoreAndShowsTheDeduction) {
    SmashGameManager& m = SmashArea({{false, false}}, 2000);
    Seconds(0.2);
    EnterAndStart(m);
    m.AddPoint(100);
    // Lets the popup's sum run out first; otherwise the minus hit would join the +100 and the text
    // would not be a plain "-250".
    Seconds(1.6);
    Smash(m.smashLevelsData[0].gameItems[0]);
    EXPECT_EQ(m.currentSmashPoint, 100);
    EXPECT_EQ(Text(m.smashPointTextUi), "-250");
    EXPECT_EQ(m.smashPointTextUi->color, Red());
    // Raises the score from 100 to 400, above the limit of 250, so the next minus item does
    // deduct: 400 - 250 = 150.
    m.AddPoint(300);
    Seconds(1.6);
    Smash(m.smashLevelsData[0].gameItems[1]);
    EXPECT_EQ(m.currentSmashPoint, 150) << "from 250 on a minus item takes its points";
}

TEST_F(SmashGameManagerTest, TheWinningHitEndsTheLevelInItsOwnFrame) {
    // The second level is there so that winning the first has a level to move on to. Two hits of
    // 250 reach the required 500 exactly, so reaching the target is enough.
    SmashGameManager& m = SmashArea({{true, true}, {true}}, 500);
    Seconds(0.2);
    EXPECT_EQ(BaseText(m), "1");
    EnterAndStart(m);
    auto& level = m.smashLevelsData[0];
    Smash(level.gameItems[0]);
    EXPECT_TRUE(screens_->isGameNow);
    Smash(level.gameItems[1]);
    // Smash steps no further once the item is gone, so this sees the state left by the very frame
    // of the hit.
    EXPECT_FALSE(screens_->isGameNow) << "ended in the frame of the hit";
    EXPECT_EQ(Text(m.smashPercentText), "%100");
    EXPECT_FLOAT_EQ(m.smashStatsSlider->value(), 1.0f);
    EXPECT_EQ(m.currentLevel, 1);
    EXPECT_EQ(Prefs().GetInt("1smashGameLevel"), 1);
    EXPECT_EQ(BaseText(m), "2");
    EXPECT_FALSE(Shown(m.statsUI));
    for (const Ref<GameObject>& b : level.BarrelItems) EXPECT_FALSE(Shown(b));
    Seconds(0.5);
    EXPECT_TRUE(Shown(screens_->finishedScreen));
}

TEST_F(SmashGameManagerTest, RunningOutOfTimeFailsWithTheNitroOfferAndClearsTheScore) {
    SmashGameManager& m = SmashArea({{true, true, true}}, 1000, 3);
    Seconds(0.2);
    EnterAndStart(m);
    auto& level = m.smashLevelsData[0];
    Smash(level.gameItems[0]);
    // The drive to the item has already used part of the 3 s, so another 3.0 s surely runs the
    // clock out with only 250 of 1000 points scored.
    Away();
    Seconds(3.0);
    EXPECT_FALSE(screens_->isGameNow);
    EXPECT_EQ(m.currentSmashPoint, 0);
    EXPECT_EQ(m.currentTimeLeft, 0.0f);
    EXPECT_EQ(m.currentLevel, 0);
    EXPECT_TRUE(Shown(screens_->faildScreen));
    EXPECT_FALSE(Shown(m.statsUI));
    for (const Ref<GameObject>& item : level.gameItems) EXPECT_FALSE(Shown(item));
    for (const Ref<GameObject>& b : level.BarrelItems) EXPECT_FALSE(Shown(b));
    Seconds(2.5);
    EXPECT_TRUE(Shown(screens_->adNitroScreen));
    // The level key is written on a win, so a failed first level leaves no saved progress behind.
    EXPECT_FALSE(Prefs().HasKey("1smashGameLevel"));
}

TEST_F(SmashGameManagerTest, EveryLaterStartShowsAllBarrelsAtTheirPlaces) {
    SmashGameManager& m = SmashArea({{true}, {true}}, 1000, 3, 3);
    Seconds(0.2);
    auto& level = m.smashLevelsData[0];
    std::vector<glm::vec3> home;
    // Taken before the start, while the barrels still stand where SmashArea put them.
    for (const Ref<GameObject>& b : level.BarrelItems) home.push_back(b->transform().position());
    EnterAndStart(m);
    for (const Ref<GameObject>& b : level.BarrelItems) EXPECT_TRUE(Shown(b));
    for (const Ref<GameObject>& b : m.smashLevelsData[1].BarrelItems)
        EXPECT_FALSE(Shown(b)) << "another level's barrels stay away";
    EXPECT_NE(m.smashLevelsData[1].BarrelsPosition[0], home[0]) << "each level keeps its own places";

    // The two barrels cover different cases: this one is gone and must be made anew, while the
    // next still exists but stands far from its place.
    Destroy(*level.BarrelItems[0]);
    level.BarrelItems[2]->GetComponent<Rigidbody>()->Teleport({60, 0.45f, 60}, glm::quat(1, 0, 0, 0));
    Frames(1);
    EXPECT_FALSE(level.BarrelItems[0]);
    Away();
    Seconds(3.5);  // time runs out: the barrels are hidden
    ASSERT_FALSE(Shown(level.BarrelItems[1]));

    Press(screens_->retryButton);
    Frames(1);
    // The replacement takes over the empty slot instead of being appended, so the count stays at
    // three and the indices still match home.
    ASSERT_EQ(level.BarrelItems.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) ASSERT_TRUE(Shown(level.BarrelItems[i])) << "barrel " << i;
    GameObject& remade = *level.BarrelItems[0];
    EXPECT_EQ(&remade.transform().parent()->gameObject(), m.BarrelsParent.get());
    // A remade barrel is set 0.13 m above the recorded place, at about 0.58 instead of 0.45.
    EXPECT_NEAR(remade.transform().position().y, home[0].y + 0.13f, 0.02f);
    EXPECT_LT(glm::distance(level.BarrelItems[2]->transform().position(), home[2]), 0.05f)
        << "a pushed barrel stands at its place again";
    for (const Ref<GameObject>& item : level.gameItems) EXPECT_TRUE(Shown(item));
}

TEST_F(SmashGameManagerTest, LeavingMidLevelClearsTheArenaAndShowsTheBase) {
    SmashGameManager& m = SmashArea({{true, false}}, 1000);
    Seconds(0.2);
    EnterAndStart(m);
    auto& level = m.smashLevelsData[0];
    ASSERT_TRUE(Shown(level.gameGuardArea));
    Press(screens_->leaveButton);
    Frames(2);
    EXPECT_FALSE(Shown(level.gameGuardArea));
    for (const Ref<GameObject>& item : level.gameItems) EXPECT_FALSE(Shown(item));
    for (const Ref<GameObject>& b : level.BarrelItems) EXPECT_FALSE(Shown(b));
    EXPECT_FALSE(Shown(m.statsUI));
    EXPECT_TRUE(Shown(m.baseMarker));
    EXPECT_FALSE(m.isLevelRunning());
    // Its clock stopped with it: a level left is never failed later.
    Seconds(65);
    // 65 s is longer than the default level time of 60 s, so a clock still running would have
    // failed the level by now.
    EXPECT_FALSE(Shown(screens_->faildScreen));
}

}  // namespace
}  // namespace tv::test
