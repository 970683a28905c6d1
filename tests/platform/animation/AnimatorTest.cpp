/*
 * Checks key sampling, state playback, parameter bones and arm IK on small hand-built figures.
 * Clips are added and played, then Evaluate moves the time on and writes the pose to the bones,
 * which the tests read back from the transforms. IK goals are set in the onAnimatorIK callback,
 * which runs during Evaluate, so a test installs the callback first and evaluates afterwards.
 * Angles are compared as the size of the turn between two rotations.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/animation/Animator.h"
#include "support/TestEngine.h"

namespace tv::test {
namespace {

// For a turn by angle t the vector part has length sin(t/2) and w is cos(t/2), so 90 degrees gives
// atan2(0.707, 0.707) = 45, doubled to 90. The absolute w is needed because q and -q are the same
// rotation.
float AngleDeg(glm::quat a, glm::quat b) {
    const glm::quat d = glm::inverse(a) * b;
    return glm::degrees(2.0f * std::atan2(glm::length(glm::vec3(d.x, d.y, d.z)), std::abs(d.w)));
}

// A one-bone clip turning "arm" about X from 0 to 90 degrees and back over 2 s.
AnimationClip Swing(bool loop) {
    AnimationClip c;
    c.name = "swing";
    c.lengthS = 2.0f;
    c.loop = loop;
    c.tracks.push_back({"arm", {{0.0f, {0, 0, 0}}, {1.0f, {90, 0, 0}}, {2.0f, {0, 0, 0}}}});
    return c;
}

class AnimatorTest : public EngineFixture {
  protected:
    // A figure root with a shoulder at (0.2, 1.4, 0), a 0.3 m upper arm and a 0.25 m forearm hanging down.
    struct Arm {
        GameObject *root, *upper, *lower, *hand;
        Animator* animator;
    };
    // With the bones unrotated the hand hangs at (0.2, 0.85, 0), as 1.4 - 0.3 - 0.25 = 0.85, and
    // the arm can reach 0.55 m from the shoulder.
    Arm MakeArm() {
        Arm a{};
        a.root = &GameObject::Create("figure");
        a.upper = &GameObject::Create("upperArmR", &a.root->transform());
        a.upper->transform().SetLocalPosition({0.2f, 1.4f, 0});
        a.lower = &GameObject::Create("lowerArmR", &a.upper->transform());
        a.lower->transform().SetLocalPosition({0, -0.3f, 0});
        a.hand = &GameObject::Create("handR", &a.lower->transform());
        a.hand->transform().SetLocalPosition({0, -0.25f, 0});
        a.animator = &a.root->AddComponent<Animator>();
        a.animator->rightArm = {Ref<GameObject>(*a.upper), Ref<GameObject>(*a.lower),
                                Ref<GameObject>(*a.hand)};
        return a;
    }
    // Only installs the goal; the pose changes at the next Evaluate. The callback keeps a
    // reference to the arm, so the arm must outlive that call.
    void Reach(Arm& a, glm::vec3 target, float weight = 1.0f) {
        a.animator->onAnimatorIK = [&a, target, weight] {
            a.animator->SetIKPositionWeight(AvatarIKGoal::RightHand, weight);
            a.animator->SetIKPosition(AvatarIKGoal::RightHand, target);
        };
    }
};

TEST(AnimatorSampling, KeysAreSlerpedAndHeldPastTheEnds) {
    const BoneTrack track = Swing(true).tracks[0];
    // Between keys the angle grows evenly: a quarter of the way from 0 to 90 is 22.5. Times before
    // the first key and after the last one take that key's value.
    struct Case {
        float t, deg;
    } cases[] = {{-1.0f, 0}, {0.0f, 0},  {0.25f, 22.5f}, {0.5f, 45},
                 {1.0f, 90}, {1.5f, 45}, {2.0f, 0},      {9.0f, 0}};
    for (const Case& c : cases)
        EXPECT_NEAR(AngleDeg(SampleTrack(track, c.t), glm::quat(1, 0, 0, 0)), c.deg, 0.01f) << "t=" << c.t;
    // A track without keys gives the identity rotation.
    EXPECT_EQ(SampleTrack(BoneTrack{"none", {}}, 0.5f), glm::quat(1, 0, 0, 0));
}

TEST_F(AnimatorTest, ALoopingStateWrapsAndAOneShotHoldsItsLastKey) {
    for (bool loop : {true, false}) {
        SCOPED_TRACE(loop ? "loop" : "once");
        GameObject& root = GameObject::Create("figure");
        GameObject& arm = GameObject::Create("arm", &root.transform());
        // A rest pose that is not identity shows that the clip turns the bone relative to its rest
        // rotation instead of replacing it.
        const glm::quat rest = QuatFromEuler({0, 0, 30});
        arm.transform().SetLocalRotation(rest);
        Animator& anim = root.AddComponent<Animator>();
        AnimationClip clip = Swing(loop);
        // Gives the last key its own angle, so that holding it (20 degrees) cannot be mistaken for
        // wrapping round to 0.5 s (45 degrees).
        clip.tracks[0].keys.back().eulerDeg = {20, 0, 0};
        anim.AddClip(clip);
        ASSERT_TRUE(anim.Play("swing"));
        anim.Evaluate(2.5f);  // looping: 0.5 s in; once: held at 2 s
        const glm::quat want = rest * QuatFromEuler({loop ? 45.0f : 20.0f, 0, 0});
        EXPECT_NEAR(AngleDeg(arm.transform().localRotation(), want), 0.0f, 0.05f);
        EXPECT_NEAR(anim.stateTime(), loop ? 0.5f : 2.0f, 1e-4f);
    }
}

TEST_F(AnimatorTest, UnknownStatesAreLoggedAndTheCurrentOneKeepsPlaying) {
    GameObject& root = GameObject::Create("figure");
    GameObject::Create("arm", &root.transform());
    Animator& anim = root.AddComponent<Animator>();
    anim.AddClip(Swing(true));
    ASSERT_TRUE(anim.Play("swing"));
    anim.Evaluate(0.5f);
    LogCapture log;
    // A failed Play must leave both the state and its time alone, which is why 0.5 s is checked
    // again below.
    EXPECT_FALSE(anim.Play("dance"));
    EXPECT_TRUE(log.Contains("no state 'dance'"));
    EXPECT_EQ(anim.currentState(), "swing");
    EXPECT_NEAR(anim.stateTime(), 0.5f, 1e-5f);
    // Replaying the running state does not restart it; a clip naming a missing bone only logs.
    EXPECT_TRUE(anim.Play("swing"));
    EXPECT_NEAR(anim.stateTime(), 0.5f, 1e-5f);
    AnimationClip ghost{"ghost", 1.0f, true, {{"tail", {{0, {10, 0, 0}}}}}, {}};
    anim.AddClip(ghost);
    anim.Play("ghost");
    anim.Evaluate(0.1f);
    EXPECT_TRUE(log.Contains("no bone 'tail'"));
}

TEST_F(AnimatorTest, AFloatParameterTurnsItsBoneOnTopOfTheClip) {
    GameObject& root = GameObject::Create("figure");
    GameObject& head = GameObject::Create("head", &root.transform());
    Animator& anim = root.AddComponent<Animator>();
    AnimationClip clip{"drive", 1.0f, true, {}, {{"head", "Steer", {0, 20, 0}}}};
    anim.AddClip(clip);
    anim.Play("drive");
    EXPECT_EQ(anim.GetFloat("Steer"), 0.0f);
    // The binding turns the head 20 degrees about Y for each unit, so -0.5 gives -10.
    anim.SetFloat("Steer", -0.5f);
    anim.Evaluate(0.1f);
    EXPECT_NEAR(AngleDeg(head.transform().localRotation(), QuatFromEuler({0, -10, 0})), 0.0f, 0.05f);
}

TEST_F(AnimatorTest, TheHandReachesAReachableTargetWithTheElbowDownAndOut) {
    // The targets lie about 0.45, 0.29 and 0.54 m from the shoulder, all within the arm's 0.55 m.
    for (glm::vec3 target :
         {glm::vec3(0.15f, 1.2f, 0.4f), glm::vec3(0.45f, 1.3f, 0.1f), glm::vec3(0.0f, 1.0f, 0.3f)}) {
        Arm a = MakeArm();
        Reach(a, target);
        a.animator->Evaluate(0.0f);
        EXPECT_LT(glm::distance(a.hand->transform().position(), target), 0.01f);
        // The bones keep their lengths, and the elbow is below the shoulder-to-hand line, to the outside.
        EXPECT_NEAR(glm::distance(a.lower->transform().position(), a.upper->transform().position()), 0.3f,
                    1e-4f);
        EXPECT_NEAR(glm::distance(a.hand->transform().position(), a.lower->transform().position()), 0.25f,
                    1e-4f);
        const glm::vec3 s = a.upper->transform().position(), e = a.lower->transform().position();
        // The point on the shoulder-to-target line that divides it in the ratio of the bone
        // lengths, 0.3 / 0.55 or about 0.55 of the way. From there the elbow must lean towards +x
        // and -y, which is outward and down for this arm.
        const glm::vec3 mid = glm::mix(s, target, 0.3f / (0.3f + 0.25f));
        EXPECT_GT(glm::dot(e - mid, glm::vec3(0.6f, -1.0f, 0.0f)), 0.0f);
    }
}

TEST_F(AnimatorTest, AnUnreachableTargetGetsAStraightArmPointingAtIt) {
    Arm a = MakeArm();
    // Straight ahead of the shoulder and 2 m away, so the hand can only get 0.3 + 0.25 = 0.55 m
    // along the line.
    const glm::vec3 target{0.2f, 1.4f, 2.0f};
    Reach(a, target);
    a.animator->Evaluate(0.0f);
    const glm::vec3 s = a.upper->transform().position();
    const glm::vec3 h = a.hand->transform().position();
    EXPECT_NEAR(glm::distance(s, h), 0.55f, 1e-3f);
    EXPECT_GT(glm::dot(glm::normalize(h - s), glm::normalize(target - s)), 0.9999f);
}

TEST_F(AnimatorTest, WeightsZeroLeaveTheClipPoseEvenAfterASolve) {
    Arm a = MakeArm();
    // The clip has a single key, so its pose is the same at any time and the hand positions from
    // different Evaluate calls can be compared.
    AnimationClip clip{"wave", 1.0f, true, {{"upperArmR", {{0, {0, 0, 40}}}}}, {}};
    a.animator->AddClip(clip);
    a.animator->Play("wave");
    a.animator->Evaluate(0.1f);
    const glm::vec3 clipHand = a.hand->transform().position();
    Reach(a, {0.1f, 1.2f, 0.4f}, 1.0f);
    a.animator->Evaluate(0.1f);
    // Makes sure the solve really moved the hand, otherwise the weight 0 check below would prove
    // nothing.
    ASSERT_GT(glm::distance(a.hand->transform().position(), clipHand), 0.1f);
    Reach(a, {0.1f, 1.2f, 0.4f}, 0.0f);
    a.animator->Evaluate(0.1f);
    // Each Evaluate has to start from the clip's pose again; building on the last solved pose
    // would leave the hand near the old target.
    EXPECT_LT(glm::distance(a.hand->transform().position(), clipHand), 1e-5f);
    // Half weight lands between the clip's hand and the target.
    Reach(a, {0.1f, 1.2f, 0.4f}, 0.5f);
    a.animator->Evaluate(0.1f);
    EXPECT_LT(
        glm::distance(a.hand->transform().position(), glm::mix(clipHand, glm::vec3(0.1f, 1.2f, 0.4f), 0.5f)),
        0.01f);
}

TEST_F(AnimatorTest, TheRotationGoalTurnsTheHandAndArmsWithoutBonesOnlyLog) {
    Arm a = MakeArm();
    const glm::quat goal = QuatFromEuler({0, 90, 0});
    a.animator->onAnimatorIK = [&] {
        a.animator->SetIKRotationWeight(AvatarIKGoal::RightHand, 1.0f);
        a.animator->SetIKRotation(AvatarIKGoal::RightHand, goal);
        // The left arm was never given bones, so asking for it must log a message and leave the
        // right hand's goal working.
        a.animator->SetIKPositionWeight(AvatarIKGoal::LeftHand, 1.0f);
    };
    LogCapture log;
    a.animator->Evaluate(0.0f);
    // The goal is a world rotation, so it is compared with the hand's world rotation and not its
    // local one.
    EXPECT_NEAR(AngleDeg(a.hand->transform().rotation(), goal), 0.0f, 0.05f);
    EXPECT_TRUE(log.Contains("arms' bones are not set"));
}

}  // namespace
}  // namespace tv::test
