/*
 * Runs tweens frame by frame through the engine fixture and checks values, callback counts and
 * handle state after a known number of frames. A frame is 1/60 s, so the frame counts follow from
 * the durations: 0.5 s is 30 frames. Many of the tweens come from Value, which reads and writes
 * the fixture's own field, so a test sets that field first, runs frames and then reads it back.
 * Callbacks capture locals by reference, so those locals must live for as long as frames are run.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/tween/Tweens.h"
#include "support/TestEngine.h"

namespace tv {
namespace {

class TweenTest : public test::EngineFixture {
  protected:
    // A float property with no owning object: always alive.
    Tween Value(float end, float seconds) {
        // No start value is passed: the tween reads it through the getter, so value has to be set
        // before the tween starts. Both lambdas capture this and so work on the fixture's field,
        // not on a copy.
        return To(
            nullptr, [this] { return value; }, [this](float v) { value = v; }, end, seconds);
    }
    // Tweens made by Value at the same time all write here.
    float value = 0.0f;
    std::vector<std::string> events;
};

// 0.3 s is 18 frames, but 0.3f lies slightly above 0.3, so rounding must not push the end to frame
// 19.
TEST_F(TweenTest, ThreeTenthsOfASecondAtSixtyHzEndsOnFrame18WithTheExactEndValue) {
    value = 0.1f;
    int completes = 0;
    Tween t = Value(0.7f, 0.3f).OnComplete([&] { ++completes; });
    Frames(9);
    // Default ease is out-quad: half the time gives three quarters of the change.
    EXPECT_NEAR(value, 0.1f + 0.6f * 0.75f, 1e-5f);
    // Frame 17 of 18: out-quad still lacks (1/18)² of the 0.6 change, about 0.002, enough to tell
    // it from the end value.
    Frames(8);
    EXPECT_NE(value, 0.7f);
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(completes, 0);
    Frames(1);
    // Exact equality on purpose: start plus change need not round to 0.7f, so the last step has to
    // land on the end value itself.
    EXPECT_EQ(value, 0.7f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.IsActive());
    Frames(5);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, DelayThenStartUpdateCompleteInOrderAndOnce) {
    value = 1.0f;
    Value(2.0f, 0.1f)
        .SetDelay(0.5f)
        .SetEase(Ease::Linear)
        .OnStart([&] { events.push_back("start " + std::to_string(engine().time().frameCount)); })
        .OnUpdate([&] { events.push_back("update"); })
        .OnComplete([&] { events.push_back("complete " + std::to_string(value)); });
    Frames(29);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(value, 1.0f);  // the start value is read when the delay ends, not touched before
    Frames(1);
    // The delay of 0.5 s ends on frame 30, and start and the first update both fire in that tick.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], "start 30");
    Frames(20);
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events.back(), "complete " + std::to_string(2.0f));
    // Everything between the first and last event must be an update, hence size minus 2.
    EXPECT_EQ(std::count(events.begin(), events.end(), "update"), static_cast<long>(events.size()) - 2);
}

TEST_F(TweenTest, LoopsPlayTheRightNumberOfTimesAndEndWhereTheirTypeSays) {
    struct Case {
        int loops;
        LoopType type;
        float final;
        // Read at frame 45 of 30-frame loops. Restart is halfway up again and Yoyo halfway back,
        // both 0.5; Incremental has added one full loop, giving 1.5. A single loop takes the other
        // branch and does not check this.
        float valueAfterOneLoopAndAHalf;
    };
    // 0 -> 1 over 0.5 s, linear.
    const Case cases[] = {
        {3, LoopType::Restart, 1.0f, 0.5f}, {2, LoopType::Yoyo, 0.0f, 0.5f},
        {3, LoopType::Yoyo, 1.0f, 0.5f},    {3, LoopType::Incremental, 3.0f, 1.5f},
        {1, LoopType::Yoyo, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.loops) + " loops of type " + std::to_string(static_cast<int>(c.type)));
        value = 0.0f;
        int steps = 0, completes = 0;
        Tween t = Value(1.0f, 0.5f)
                      .SetEase(Ease::Linear)
                      .SetLoops(c.loops, c.type)
                      .OnStepComplete([&] { ++steps; })
                      .OnComplete([&] { ++completes; });
        EXPECT_FLOAT_EQ(t.Duration(), 0.5f * c.loops);
        if (c.loops > 1) {
            Frames(45);
            EXPECT_NEAR(value, c.valueAfterOneLoopAndAHalf, 1e-4f);
            EXPECT_EQ(steps, 1);
            // 45 + 30n - 46 = 30n - 1, so the next single frame is the one that must complete: 14
            // more frames for two loops, 44 for three.
            Frames(30 * c.loops - 46);
        } else {
            Frames(29);
        }
        EXPECT_EQ(completes, 0);
        Frames(1);
        EXPECT_EQ(completes, 1);
        // The last loop counts as a step too, besides firing the completion.
        EXPECT_EQ(steps, c.loops);
        EXPECT_FLOAT_EQ(value, c.final);
    }
}

TEST_F(TweenTest, InfiniteLoopsNeverCompleteUntilToldTo) {
    int completes = 0;
    Tween t = Value(1.0f, 0.25f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completes; });
    // -1 stands for a duration without end.
    EXPECT_EQ(t.Duration(), -1.0f);
    // 600 frames are 40 loops of 15 frames, an even number, so the yoyo is back at 0 and about to
    // go forward. Completing in a forward loop then ends at 1.
    Frames(600);
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(completes, 0);
    Frames(10);  // into the middle of a forward loop
    t.Complete();
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(value, 1.0f);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, TimeScaleZeroFreezesScaledTweensButNotUnscaledOnes) {
    float unscaled = 0.0f;
    int scaledStarts = 0;
    Value(1.0f, 0.5f).OnStart([&] { ++scaledStarts; });
    Tween u = To(
                  nullptr, [&] { return unscaled; }, [&](float v) { unscaled = v; }, 1.0f, 0.5f)
                  .SetUpdate(true);
    engine().time().timeScale = 0.0;
    Frames(30);
    EXPECT_EQ(value, 0.0f);
    // Not even the start callback may fire while scaled time stands still, although there is no
    // delay.
    EXPECT_EQ(scaledStarts, 0);
    EXPECT_EQ(unscaled, 1.0f);
    EXPECT_FALSE(u.IsActive());
    engine().time().timeScale = 2.0;  // twice as fast
    // At double speed 15 frames cover 0.5 s, the whole duration, which shows that the 30 frozen
    // frames added nothing.
    Frames(15);
    EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenTest, RelativeAndFromResolveAgainstTheCurrentValue) {
    value = 1.0f;
    // Relative makes the end an offset: 1 + 0.5 = 1.5.
    Value(0.5f, 0.2f).SetRelative();
    Frames(12);
    EXPECT_EQ(value, 1.5f);

    value = 2.0f;
    // From swaps the roles: 5 becomes the start, and the current 2 becomes the end.
    Value(5.0f, 0.2f).From();
    EXPECT_EQ(value, 5.0f);  // jumps at once so the old value never shows
    Frames(12);
    EXPECT_EQ(value, 2.0f);

    value = 2.0f;
    // Both together: the start is 2 + 1 = 3, and the tween runs back to 2.
    Value(1.0f, 0.2f).SetRelative().From();
    EXPECT_EQ(value, 3.0f);
    Frames(12);
    EXPECT_EQ(value, 2.0f);
}

TEST_F(TweenTest, PausePlayAndElapsedPercentage) {
    Tween t = Value(1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(2);
    Frames(30);
    // 30 of 120 frames over both loops is 0.25; passing false measures the current loop alone, 30
    // of 60.
    EXPECT_NEAR(t.ElapsedPercentage(), 0.25f, 1e-4f);
    EXPECT_NEAR(t.ElapsedPercentage(false), 0.5f, 1e-4f);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_TRUE(t.IsActive());
    const float paused = value;
    Frames(60);
    EXPECT_EQ(value, paused);
    t.Play();
    // 30 frames ran before the pause, so 90 of the 120 remain; the 60 paused ones do not count.
    Frames(90);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(t.ElapsedPercentage(), 0.0f);  // a finished tween reads as inactive
}

TEST_F(TweenTest, KillingAndCreatingInsideCallbacksIsSafe) {
    // Kills itself from its own update: no completion, value stays.
    int completes = 0;
    // Declared before it is assigned so that the callback can capture the handle by reference and
    // find the running tween in it later.
    Tween self;
    self = Value(1.0f, 1.0f).OnUpdate([&] { self.Kill(); }).OnComplete([&] { ++completes; });
    // Kills a tween later in the same tick, before it runs.
    float other = 0.0f;
    Tween victim;
    // Created before the victim and ticked before it, so the kill lands ahead of the victim's
    // first write and other stays 0.
    Value(1.0f, 1.0f).SetTarget(&other).OnStart([&] { victim.Kill(); });
    victim = To(
        nullptr, [&] { return other; }, [&](float v) { other = v; }, 1.0f, 1.0f);
    Frames(2);
    EXPECT_FALSE(self.IsActive());
    EXPECT_FALSE(victim.IsActive());
    EXPECT_EQ(other, 0.0f);
    EXPECT_EQ(completes, 0);

    // Chaining from OnComplete, the way a header flash runs two colour tweens back to back.
    EXPECT_EQ(TweenEngine::Get().KillAll(), 1);
    value = 0.0f;
    Value(1.0f, 0.1f).SetEase(Ease::InFlash).OnComplete([&] {
        events.push_back("first done");
        Value(0.5f, 0.2f).SetEase(Ease::Flash, 1.0f, 0.0f).OnComplete([&] {
            events.push_back("second done");
        });
    });
    // The first tween takes 6 frames. The second is created inside its completion and must not
    // move value in that same tick, so its own 12 frames follow.
    Frames(6);
    EXPECT_EQ(events, std::vector<std::string>{"first done"});
    EXPECT_EQ(value, 0.0f);  // two flashes: back at the start
    Frames(12);
    EXPECT_EQ(events.back(), "second done");
    EXPECT_EQ(value, 0.5f);  // one flash: at the end
}

TEST_F(TweenTest, CompleteAndKillWithCompleteFromACallbackFireOnce) {
    int completes = 0;
    Tween t;
    // Three ways to finish meet in one tick: the update kills with completion, which runs
    // OnComplete, which calls Complete again. Only one completion may come out, and the value
    // jumps to the end although the duration is 60 frames.
    t = Value(1.0f, 1.0f).OnUpdate([&] { t.Kill(true); }).OnComplete([&] {
        ++completes;
        t.Complete();  // already finishing: nothing more
    });
    Frames(3);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenTest, ACallbackMayReplaceItselfWhileRunning) {
    auto shared = std::make_shared<int>(0);
    Tween t;
    t = Value(1.0f, 0.5f).OnUpdate([&t, shared] {
        ++*shared;
        t.OnUpdate([shared] { *shared += 100; });
        ++*shared;  // its captures are still alive here
    });
    Frames(2);
    // The first frame runs the old callback to its end, adding 2; the second runs the replacement,
    // adding 100.
    EXPECT_EQ(*shared, 102);
    t.Kill();
    EXPECT_EQ(shared.use_count(), 1);  // killed tweens let go of what they captured
}

TEST_F(TweenTest, StaleHandlesDoNotReachANewTweenInTheSameSlot) {
    Tween old = Value(1.0f, 0.1f);
    old.Kill();
    Frames(1);
    Tween fresh = Value(1.0f, 0.5f);
    // Had Pause or Kill reached the new tween, it would not be playing below; had SetLoops reached
    // it, it would still be active after its 30 frames.
    old.Pause();
    old.Kill();
    old.SetLoops(-1);
    EXPECT_FALSE(old.IsActive());
    EXPECT_TRUE(fresh.IsPlaying());
    Frames(30);
    EXPECT_FALSE(fresh.IsActive());

    Tween none;
    // An empty handle accepts the whole chain, and each call does nothing.
    none.SetEase(Ease::InBack).SetDelay(1).OnComplete([] {}).Kill(true);
    EXPECT_FALSE(none.IsActive());
    EXPECT_EQ(none.ElapsedPercentage(), 0.0f);
}

TEST_F(TweenTest, ZeroNegativeAndNaNDurationsFinishOnTheFirstFrame) {
    // NaN compares false with everything, so a plain check for zero or less would miss it.
    for (float seconds : {0.0f, -1.0f, NAN}) {
        value = 0.0f;
        int completes = 0;
        Value(3.0f, seconds).OnComplete([&] { ++completes; });
        Frames(1);
        EXPECT_EQ(value, 3.0f);
        EXPECT_EQ(completes, 1);
    }
    // Looping forever with nothing to play holds the end value and does not hang.
    value = 0.0f;
    Tween t = Value(2.0f, 0.0f).SetLoops(-1);
    Frames(3);
    EXPECT_EQ(value, 2.0f);
    EXPECT_TRUE(t.IsActive());
}

TEST_F(TweenTest, VectorValuesAndMissingAccessors) {
    glm::vec4 colour(1.0f, 1.0f, 1.0f, 1.0f);
    To(
        nullptr, [&] { return colour; }, [&](glm::vec4 c) { colour = c; }, glm::vec4(0, 1, 1, 0.5f), 0.2f);
    glm::vec2 size(0.0f);
    To(
        nullptr, [&] { return size; }, [&](glm::vec2 s) { size = s; }, glm::vec2(3, 4), 0.2f);
    Frames(12);
    EXPECT_EQ(colour, glm::vec4(0, 1, 1, 0.5f));
    EXPECT_EQ(size, glm::vec2(3, 4));

    // Opened after the valid tweens, so the single error belongs to the empty getter.
    test::LogCapture log;
    Tween bad = To(
        nullptr, std::function<float()>{}, [](float) {}, 1.0f, 1.0f);
    EXPECT_FALSE(bad.IsActive());
    EXPECT_EQ(log.errorCount(), 1);
}

TEST_F(TweenTest, DelayedCallRunsOnceAfterItsTime) {
    int calls = 0;
    DelayedCall(nullptr, 0.25f, [&] { ++calls; });
    // 0.25 s is 15 frames, so frame 14 is the last quiet one.
    Frames(14);
    EXPECT_EQ(calls, 0);
    Frames(1);
    EXPECT_EQ(calls, 1);
    Frames(30);
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace tv
