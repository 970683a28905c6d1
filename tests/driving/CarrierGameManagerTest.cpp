/*
 * Plays the trailer delivery mission: start a level, hitch the trailer, bring it to the bay, then
 * win, run out of time or leave. Hitching shows the bay, whose four corner sensors each set a flag
 * while a body tagged Trailer touches them. All four flags together win the level and save the
 * progress. The tests shorten the work by moving the car or trailer directly, or by placing small
 * tagged blocks on single sensors. They also follow the trailer's lifetime, which ends differently
 * for a win, a timeout and an early leave.
 */
#include <gtest/gtest.h>

#include "SmashCarrierFixture.h"

namespace tv::test {
namespace {

class CarrierGameManagerTest : public SmashCarrierFixture {
  protected:
    // Puts the car's hitch on the trailer's, as backing onto it does, and lets the trailer hitch.
    void Hitch(CarrierGameManager& m) {
        ASSERT_TRUE(m.tempTrailer);
        TrailerLink* link = m.tempTrailer->GetComponent<TrailerLink>();
        ASSERT_TRUE(link);
        glm::vec3 hitch = m.tempTrailer->transform().TransformPoint(link->hitchPoint);
        glm::quat rot = m.tempTrailer->transform().rotation();
        // Gives the car the trailer's rotation and moves it back by its own rotated hitch offset,
        // so that the two hitch points meet exactly.
        VehicleRegistry::Get().TransportPlayer(hitch - rot * link->carHitchPoint, rot);
        // The trailer notices the hitch by itself in a later frame, so this waits up to ten frames
        // and fails if nothing happened.
        for (int i = 0; i < 10 && !m.isHitched(); ++i) Frames(1);
        ASSERT_TRUE(m.isHitched());
    }
    // A small block tagged "Trailer" on sensor `corner` of the bay.
    GameObject& Block(CarrierGameManager& m, int corner) {
        GameObject& g = GameObject::Create("block");
        g.SetTag("Trailer");
        g.transform().SetPosition(m.trailerFinishArea->transform().TransformPoint(Corner(corner)) +
                                  glm::vec3(0, 0.6f, 0));
        // Small enough to touch a single corner sensor, so each block stands for one corner.
        g.AddComponent<BoxCollider>().size = {0.4f, 0.4f, 0.4f};
        // Without gravity the block stays at the height where it was placed.
        g.AddComponent<Rigidbody>().useGravity = false;
        return g;
    }
    static float HintScale(CarrierGameManager& m) { return m.attentionObj->transform().localScale().y; }
};

// Fills the corners one at a time. Three must leave the level running even after a full second,
// and the fourth must end it with no frame in between where all four are set and the game goes on.
TEST_F(CarrierGameManagerTest, ThreeCornersDoNotWinAndTheFourthWinsInTheNextFrame) {
    CarrierGameManager& m = CarrierArea({true, true});
    Seconds(0.2);
    EnterAndStart(m);
    EXPECT_FALSE(Shown(m.trailerFinishArea)) << "the bay shows once the trailer is hitched";
    Hitch(m);
    ASSERT_TRUE(Shown(m.trailerFinishArea));
    EXPECT_LT(glm::distance(m.trailerFinishArea->transform().position(), kBay), 1e-3f);
    EXPECT_FALSE(Shown(m.trailerStartArea));
    for (int corner = 0; corner < 3; ++corner) Block(m, corner);
    Seconds(1.0);
    EXPECT_TRUE(m.isCollFrontLeft && m.isCollFrontRight && m.isCollRearLeft);
    EXPECT_FALSE(m.isCollRearRight);
    EXPECT_TRUE(screens_->isGameNow);
    EXPECT_EQ(m.currentLevel, 0);

    Block(m, 3);
    // The frame whose physics step sets the fourth corner ends the level in its own rule.
    for (int i = 0; i < 60 && screens_->isGameNow; ++i) {
        // Checked before each frame: the flag being set here would mean that an earlier frame saw
        // the fourth corner and did not end the level.
        ASSERT_FALSE(m.isCollRearRight) << "the fourth corner was set while the level ran on";
        Frames(1);
    }
    EXPECT_FALSE(screens_->isGameNow) << "won with blocks: any body tagged Trailer counts";
    EXPECT_EQ(m.currentLevel, 1);
    EXPECT_EQ(Prefs().GetInt("1carrierGameLevel"), 1);
    EXPECT_EQ(BaseText(m), "2");
    EXPECT_FALSE(Shown(m.trailerFinishArea));
    EXPECT_FALSE(Shown(m.statsUI));
    // Read after the win, so it is empty because the manager has dropped its reference, whether or
    // not the trailer object still exists.
    Ref<GameObject> trailer = m.tempTrailer;
    EXPECT_FALSE(trailer) << "the level lets go of its trailer";
}

TEST_F(CarrierGameManagerTest, TheMissionsOwnTrailerParkedInTheBayWinsAndGoesASecondLater) {
    CarrierGameManager& m = CarrierArea({true});
    Seconds(0.2);
    EnterAndStart(m);
    // A reference of the test's own, because the manager lets go of its one on winning and the
    // object must still be followed after that.
    Ref<GameObject> trailer = m.tempTrailer;
    Hitch(m);
    // Let go where it stands, then put it half a metre off centre in the bay: still inside, all four
    // sensors feel its body.
    trailer->GetComponent<TrailerLink>()->DetachTrailer();
    // Moves the body after detaching, so the car is not pulled along. The quaternion is no
    // rotation, with w given first.
    trailer->GetComponent<Rigidbody>()->Teleport(kBay + glm::vec3(0.3f, 0.5f, -0.5f), glm::quat(1, 0, 0, 0));
    for (int i = 0; i < 60 && screens_->isGameNow; ++i) Frames(1);
    EXPECT_FALSE(screens_->isGameNow);
    EXPECT_EQ(m.currentLevel, 1);
    ASSERT_TRUE(trailer);
    // Still there after 0.8 s and gone after 1.1 s, which brackets the one second delay.
    Seconds(0.8);
    EXPECT_TRUE(trailer);
    Seconds(0.3);
    EXPECT_FALSE(trailer);
}

// Two tagged blocks share one corner, so the sensor has to keep track of how many shapes are
// inside. Clearing the flag when the first one leaves would lose a corner that is still covered.
TEST_F(CarrierGameManagerTest, ParkTriggerKeepsItsCornerUntilTheLastTrailerShapeLeaves) {
    CarrierGameManager& m = CarrierArea({true});
    Seconds(0.2);
    EnterAndStart(m);
    Hitch(m);
    GameObject& a = Block(m, 0);
    GameObject& b = Block(m, 0);
    GameObject& stranger = Block(m, 1);
    // The tag is changed before any frame has run, so the sensor never meets this block as a
    // trailer.
    stranger.SetTag("Untagged");
    Seconds(0.2);
    EXPECT_TRUE(m.isCollFrontLeft);
    EXPECT_FALSE(m.isCollFrontRight) << "only bodies tagged Trailer count";
    MoveTo(a, {0, 0.6f, -300});
    Seconds(0.2);
    EXPECT_TRUE(m.isCollFrontLeft);
    MoveTo(b, {0, 0.6f, -310});
    Seconds(0.2);
    EXPECT_FALSE(m.isCollFrontLeft);
}

// The sign is active from the start but has a height scale of 0 until its delay is over, so being
// shown and being visible are checked separately.
TEST_F(CarrierGameManagerTest, TheHintGrowsAfterItsDelayUnlessTheTrailerIsHitchedFirst) {
    CarrierGameManager& m = CarrierArea({true, true}, 120);
    Seconds(0.2);
    TeleportTo(m.transform().position());
    Press(screens_->GameStartButton);
    EXPECT_TRUE(Shown(m.attentionObj));
    EXPECT_EQ(Text(m.attentionText), Loc().Get("attentionTextSet"));
    Seconds(8.1);
    EXPECT_EQ(HintScale(m), 0.0f);
    // Nothing at 8.1 s and full size at 8.7 s: the sign waits about eight seconds and then grows
    // quickly.
    Seconds(0.6);
    EXPECT_FLOAT_EQ(HintScale(m), 1.0f);

    // The next level: hitched at once, the sign never shows.
    m.currentLevel = 1;
    Press(screens_->retryButton);
    Seconds(1.0);
    Hitch(m);
    EXPECT_FALSE(Shown(m.attentionObj));
    // Waits past the eight second delay, to show that hitching cancelled the growth and did not
    // merely hide the sign.
    Seconds(9.0);
    EXPECT_EQ(HintScale(m), 0.0f);
    EXPECT_FALSE(Shown(m.attentionObj));

    // Coming loose shows it again with the other hint.
    m.tempTrailer->GetComponent<TrailerLink>()->onHitch.Invoke(false);
    EXPECT_TRUE(Shown(m.attentionObj));
    EXPECT_EQ(Text(m.attentionText), Loc().Get("attentionTextTake"));
    Seconds(0.7);
    EXPECT_FLOAT_EQ(HintScale(m), 1.0f);
}

// The level is given 5 seconds but marked as untimed, so the limit must have no effect: ten
// seconds after the countdown it still runs, with the prize undiminished.
TEST_F(CarrierGameManagerTest, AnUntimedLevelShowsTheFullPrizeOnAFullGreenBar) {
    CarrierGameManager& m = CarrierArea({false}, 5);
    Seconds(0.2);
    TeleportTo(m.transform().position());
    Press(screens_->GameStartButton);
    Seconds(1.0);
    ASSERT_FALSE(screens_->isGameNow);
    EXPECT_EQ(Text(m.currentRewardTxt), "2,000") << "the bar reads right during the countdown";
    EXPECT_EQ(Text(m.maxRewardTxt), "2,000");
    Seconds(kCountdownSeconds);
    EXPECT_TRUE(Shown(m.rewardUiObj));
    EXPECT_FALSE(Shown(m.timeUIbj));
    Seconds(10.0);
    EXPECT_TRUE(screens_->isGameNow) << "an untimed level does not run out";
    EXPECT_FLOAT_EQ(m.rewardSlider->value(), 1.0f);
    EXPECT_EQ(m.rewardSliderBG->color, (ui::Color{0, 1, 0, 1}));
    EXPECT_EQ(Text(m.currentRewardTxt), "2,000");
    EXPECT_EQ(Text(m.maxRewardTxt), "2,000");
}

TEST_F(CarrierGameManagerTest, RunningOutOfTimeRemovesTheTrailerASecondLaterAndRetryMakesANewOne) {
    CarrierGameManager& m = CarrierArea({true}, 3);
    Seconds(0.2);
    EnterAndStart(m);
    EXPECT_TRUE(Shown(m.timeUIbj));
    EXPECT_FALSE(Shown(m.rewardUiObj));
    // Kept to follow the first trailer, as the manager's reference moves on to a new one at the
    // retry.
    Ref<GameObject> first = m.tempTrailer;
    Hitch(m);
    Seconds(3.2);
    ASSERT_FALSE(screens_->isGameNow);
    EXPECT_TRUE(Shown(screens_->faildScreen));
    EXPECT_EQ(m.currentTimeLeft, 0.0f);
    EXPECT_FALSE(Shown(m.statsUI));
    ASSERT_TRUE(first);
    // Running out of time releases the trailer from the car at once, while the object itself stays
    // for another second.
    EXPECT_FALSE(first->GetComponent<TrailerLink>()->isAttached());
    Seconds(1.05);
    EXPECT_FALSE(first);
    Seconds(1.5);
    EXPECT_TRUE(Shown(screens_->adNitroScreen));

    Press(screens_->retryButton);
    // One frame is enough for the retry to make the new trailer at the pick-up point.
    Frames(1);
    ASSERT_TRUE(m.tempTrailer);
    EXPECT_EQ(trailersMade_, 2);
    EXPECT_LT(glm::distance(m.tempTrailer->transform().position(), kPickUp), 0.5f);
    EXPECT_TRUE(Shown(m.trailerStartArea));
    EXPECT_EQ(m.currentLevel, 0);
    // The car is still close to the new trailer's hitch, so a second passes to show that they do
    // not join by themselves.
    Seconds(1.0);
    EXPECT_FALSE(m.isHitched())
        << "the car still standing at the pick-up must not drag the new trailer along";
    EXPECT_LT(glm::distance(m.tempTrailer->transform().position(), kPickUp), 0.5f);
}

// Leaving differs from losing: the trailer is gone within two frames, although it was hitched, and
// not after a second. The base marker comes back and the level does not advance.
TEST_F(CarrierGameManagerTest, LeavingEarlyTakesTheTrailerAndTheMarkingsAway) {
    CarrierGameManager& m = CarrierArea({true, true});
    Seconds(0.2);
    EnterAndStart(m);
    Ref<GameObject> trailer = m.tempTrailer;
    Hitch(m);
    ASSERT_TRUE(Shown(m.trailerFinishArea));
    Press(screens_->leaveButton);
    Frames(2);
    EXPECT_FALSE(trailer);
    EXPECT_FALSE(Shown(m.trailerFinishArea));
    EXPECT_FALSE(Shown(m.trailerStartArea));
    EXPECT_FALSE(Shown(m.attentionObj));
    EXPECT_TRUE(Shown(m.baseMarker));
    EXPECT_EQ(m.currentLevel, 0);
}

}  // namespace
}  // namespace tv::test
