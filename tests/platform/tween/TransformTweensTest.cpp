/*
 * Runs the Transform tweens (scale, move, rotate, punch, shake) on real GameObjects, then checks
 * how tweens are killed by target and what happens when their object is destroyed. Time moves only
 * through Frames, at 60 frames a second, so a duration of 0.1 s takes 6 frames. End values are
 * compared exactly where the tween writes them itself, and with a tolerance where parent or
 * quaternion maths lies in between.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/GameObject.h"
#include "platform/tween/Tweens.h"
#include "support/TestEngine.h"

namespace tv {
namespace {

using TransformTweens = test::EngineFixture;

// inverse(a) * b is the rotation that leads from a to b, so the tolerances in the checks are in
// degrees.
float AngleBetween(glm::quat a, glm::quat b) {
    return glm::degrees(glm::angle(glm::inverse(a) * b));
}

TEST_F(TransformTweens, ScaleMoveAndSingleAxisTweensEndExactlyAndLeaveOtherAxesAlone) {
    GameObject& panel = GameObject::Create("panel");
    Transform& t = panel.transform();
    t.SetLocalScale({1, 0, 1});
    // 0.33 s is 19.8 frames, so this ends on the 20th. OutBack overshoots on the way, yet the last
    // value written is exactly 1.1.
    DOScaleY(t, 1.1f, 0.33f).SetEase(Ease::OutBack);
    DOScaleX(t, 2.0f, 0.2f);  // runs alongside without undoing the other axis
    Frames(20);
    EXPECT_EQ(t.localScale(), glm::vec3(2.0f, 1.1f, 1.0f));

    DOScale(t, 0.0f, 0.3f);
    Frames(18);
    EXPECT_EQ(t.localScale(), glm::vec3(0.0f));

    GameObject& parent = GameObject::Create("parent");
    parent.transform().SetPosition({10, 0, 0});
    GameObject& child = GameObject::Create("child", &parent.transform());
    // A world target: with the parent at x = 10, world x = 12 becomes local x = 2. The parent
    // moves along z only, so its own tween does not affect that x.
    DOMove(child.transform(), {12, 3, 4}, 0.3f);
    DOLocalMoveZ(parent.transform(), 5.0f, 0.3f);
    Frames(18);
    EXPECT_EQ(parent.transform().localPosition(), glm::vec3(10, 0, 5));
    // The child's world move was planned while its parent moved, so it ends relative to the parent.
    EXPECT_NEAR(child.transform().localPosition().x, 2.0f, 1e-5f);

    // Relative adds the vector to the current local position: y goes from 3 to 3 + 2 = 5.
    DOLocalMove(child.transform(), {1, 2, 3}, 0.1f).SetRelative();
    Frames(6);
    EXPECT_NEAR(child.transform().localPosition().y, 5.0f, 1e-5f);
}

TEST_F(TransformTweens, RotationsTakeTheShortWayOrSpinByRelativeAngles) {
    Transform& t = GameObject::Create("wheel").transform();
    t.SetLocalEulerAngles({0, 350, 0});
    // From 350 to 10 the short way is 20 degrees through 0, so half the time lands on 0. Going the
    // long way round would put it at 180.
    Tween r = DOLocalRotate(t, {0, 10, 0}, 0.2f).SetEase(Ease::Linear);
    Frames(6);
    EXPECT_NEAR(AngleBetween(t.localRotation(), QuatFromEuler({0, 0, 0})), 0.0f,
                0.05f);  // through 0, not 180
    Frames(6);
    EXPECT_FALSE(r.IsActive());
    EXPECT_NEAR(AngleBetween(t.localRotation(), QuatFromEuler({0, 10, 0})), 0.0f, 0.01f);

    // A full turn ends where it began, so only the relative form can show it: 10 + 180 = 190
    // halfway, then 10 again.
    DOLocalRotate(t, {0, 360, 0}, 0.4f).SetRelative().SetEase(Ease::Linear);
    Frames(12);
    EXPECT_NEAR(AngleBetween(t.localRotation(), QuatFromEuler({0, 190, 0})), 0.0f, 0.05f);
    Frames(12);
    EXPECT_NEAR(AngleBetween(t.localRotation(), QuatFromEuler({0, 10, 0})), 0.0f, 0.05f);

    GameObject& parent = GameObject::Create("parent");
    parent.transform().SetLocalEulerAngles({0, 90, 0});
    Transform& c = GameObject::Create("child", &parent.transform()).transform();
    // The target is a world rotation. Under a parent turned by 90 the child needs a local turn of
    // 90 to face 180, so the check reads rotation() and not localRotation().
    DORotate(c, {0, 180, 0}, 0.1f);
    Frames(6);
    EXPECT_NEAR(AngleBetween(c.rotation(), QuatFromEuler({0, 180, 0})), 0.0f, 0.05f);
}

TEST_F(TransformTweens, PunchesSwingAroundTheStartAndReturnExactlyToIt) {
    Transform& t = GameObject::Create("button").transform();
    t.SetLocalScale({1, 1, 1});
    t.SetLocalPosition({0.3f, 0.7f, 0.0f});
    t.SetLocalEulerAngles({0, 30, 0});
    // Read back from the Transform, so the later comparison uses the rotation as stored and not
    // the Euler angles it was set from.
    const glm::quat rotation = t.localRotation();
    int completes = 0;
    DOPunchScale(t, glm::vec3(0.1f), 0.2f, 20, 0.5f).OnComplete([&] { ++completes; });
    DOPunchPosition(t, {0, 1, 0}, 0.3f);
    DOPunchRotation(t, {0, 0, 20}, 0.3f, 4);
    // Each extreme begins at the start value, so it changes only if the punch really swings that
    // way. A maxY above 1.3 means the move covered at least 0.6 of its strength of 1.
    float maxScale = 1.0f, minScale = 1.0f, maxY = 0.7f;
    for (int i = 0; i < 17; ++i) {
        Frames(1);
        maxScale = std::max(maxScale, t.localScale().x);
        minScale = std::min(minScale, t.localScale().x);
        maxY = std::max(maxY, t.localPosition().y);
    }
    EXPECT_GT(maxScale, 1.05f);
    EXPECT_LT(minScale, 1.0f);  // elasticity 0.5 swings back past the start
    EXPECT_GT(minScale, 0.95f);
    EXPECT_GT(maxY, 1.3f);
    Frames(1);
    EXPECT_EQ(t.localScale(), glm::vec3(1.0f));
    EXPECT_EQ(completes, 1);
    EXPECT_NE(t.localRotation(), rotation);
    Frames(1);
    EXPECT_EQ(t.localPosition(), glm::vec3(0.3f, 0.7f, 0.0f));
    // The start rotation is written back as read; Transform renormalises it, which may move the last bit.
    EXPECT_NEAR(AngleBetween(t.localRotation(), rotation), 0.0f, 1e-3f);
}

TEST_F(TransformTweens, ShakeStaysWithinItsStrengthAndReturnsToTheStart) {
    Transform& t = GameObject::Create("camera").transform();
    t.SetLocalPosition({1, 2, 3});
    DOShakePosition(t, 0.5f, {0.2f, 0.2f, 0.0f}, 20);
    // Without this flag a shake that never moved anything would pass every bound in the loop.
    bool moved = false;
    // 0.5 s is 30 frames; the loop stops one short so that the return to the start is checked on
    // its own.
    for (int i = 0; i < 29; ++i) {
        Frames(1);
        const glm::vec3 d = t.localPosition() - glm::vec3(1, 2, 3);
        moved = moved || glm::length(d) > 0.02f;
        EXPECT_LE(std::abs(d.x), 0.2f + 1e-5f);
        // Exact, because a strength of 0 on z must leave that axis untouched.
        EXPECT_EQ(d.z, 0.0f);
    }
    EXPECT_TRUE(moved);
    Frames(1);
    EXPECT_EQ(t.localPosition(), glm::vec3(1, 2, 3));
}

TEST_F(TransformTweens, KillByTransformObjectOrKeyWithAndWithoutCompleting) {
    GameObject& g = GameObject::Create("menu");
    Transform& t = g.transform();
    TweenEngine& tweens = TweenEngine::Get();
    int completes = 0;
    auto count = [&] { ++completes; };

    DOScaleY(t, 0.0f, 1.0f).OnComplete(count);
    DOLocalMoveX(t, 5.0f, 1.0f).OnComplete(count);
    EXPECT_EQ(tweens.TweensOf(t), 2);
    Frames(3);
    // Kill returns how many tweens matched. Without the second argument it neither runs OnComplete
    // nor moves the value to its end, so the scale stays where 3 of 60 frames had brought it.
    EXPECT_EQ(tweens.Kill(t), 2);
    EXPECT_EQ(tweens.TweensOf(t), 0);
    EXPECT_EQ(completes, 0);
    EXPECT_GT(t.localScale().y, 0.0f);  // left where it was

    DOScaleY(t, 0.0f, 1.0f).OnComplete(count);
    // Completing happens inside the call: the end value and the callback are checked with no frame
    // run in between.
    EXPECT_EQ(tweens.Kill(t, true), 1);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(t.localScale().y, 0.0f);

    // The object matches its Transform's tweens and tweens of its components' properties.
    float alpha = 1.0f;
    auto& label = g.AddComponent<Component>();
    To(
        label, [&] { return alpha; }, [&](float a) { alpha = a; }, 0.0f, 1.0f);
    DOScale(t, 2.0f, 1.0f);
    // Any address can serve as a target key. This tween is tied to alpha and not to the object, so
    // it is left out of the count for g and survives Kill(g).
    To(
        nullptr, [&] { return alpha; }, [&](float a) { alpha = a; }, 0.5f, 1.0f)
        .SetTarget(&alpha);
    EXPECT_EQ(tweens.TweensOf(g), 2);
    EXPECT_EQ(tweens.TweensOf(&label), 1);
    EXPECT_EQ(tweens.Kill(g), 2);
    EXPECT_EQ(tweens.TweensOf(&alpha), 1);
    EXPECT_EQ(tweens.Kill(&alpha, true), 1);
    EXPECT_EQ(alpha, 0.5f);
    // Null matches nothing; it does not mean every tween.
    EXPECT_EQ(tweens.Kill(nullptr), 0);
    EXPECT_EQ(tweens.activeCount(), 0);
}

// Writes through a raw pointer on purpose: if a tween outlived it, ASan would report it.
class Gauge : public Component {
  public:
    float fill = 0.0f;
};

TEST_F(TransformTweens, ATweenOnADestroyedObjectDiesWithoutTouchingIt) {
    GameObject& g = GameObject::Create("bar");
    Gauge& gauge = g.AddComponent<Gauge>();
    Gauge* raw = &gauge;
    int calls = 0;
    // The target is a Ref to the component, while the getter and setter hold only the raw pointer.
    // They must therefore not be called once the Gauge is gone.
    Tween fill = To(
                     Ref<Gauge>(gauge), [raw] { return raw->fill; },
                     [raw, &calls](float v) {
                         raw->fill = v;
                         ++calls;
                     },
                     1.0f, 1.0f)
                     .OnUpdate([&calls] { ++calls; })
                     .OnComplete([&calls] { ++calls; });
    Tween scale = DOScale(g.transform(), 3.0f, 1.0f).OnComplete([&calls] { ++calls; });
    // Its 0.5 s delay is 30 frames, so the object dies while this tween is still waiting. The 60
    // frames run later would reach OnStart if it had survived.
    Tween delayed = DOScaleX(g.transform(), 3.0f, 1.0f).SetDelay(0.5f).OnStart([&calls] { ++calls; });
    Frames(3);
    Destroy(g);
    Frames(1);  // destroyed at the end of this frame
    // Taken after the frame of the destruction, since tweens may still write during that frame.
    const int before = calls;
    Frames(60);
    EXPECT_EQ(calls, before);
    EXPECT_FALSE(fill.IsActive());
    EXPECT_FALSE(scale.IsActive());
    EXPECT_FALSE(delayed.IsActive());
    fill.Complete();  // harmless on the dead tween
    EXPECT_EQ(TweenEngine::Get().activeCount(), 0);
}

}  // namespace
}  // namespace tv
