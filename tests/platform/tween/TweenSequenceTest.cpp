/*
 * Checks when a TweenSequence plays its tweens and callbacks, and how looping, killing,
 * completing, misuse and a time scale of zero affect that. The fixture's tweens drive its float
 * members and log their completion with the frame number, so one list of events proves both order
 * and time. Frames advances 1/60 s per frame, which turns 0.2 s into 12 frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/tween/Tweens.h"
#include "support/TestEngine.h"

namespace tv {
namespace {

class TweenSequenceTest : public test::EngineFixture {
  protected:
    // The tween holds v by reference, so v must outlive it; the fixture's members do. With linear
    // easing from 0 to 1 the value equals the share of the duration that has passed.
    Tween Linear(float& v, float end, float seconds, const char* name) {
        return To(
                   nullptr, [&v] { return v; }, [&v](float x) { v = x; }, end, seconds)
            .SetEase(Ease::Linear)
            .OnComplete([this, name] { Log(std::string(name) + " done"); });
    }
    void Log(const std::string& what) {
        events.push_back(what + " @" + std::to_string(engine().time().frameCount));
    }
    float a = 0, b = 0, c = 0, d = 0;
    std::vector<std::string> events;
};

TEST_F(TweenSequenceTest, AppendJoinInsertIntervalAndCallbacksKeepTheirTimes) {
    TweenSequence s = TweenSequence::Create();
    // The timeline is a at 0 to 0.2 s, b joined at 0 to 0.1, an interval to 0.3, the callback at
    // 0.3 and c at 0.3 to 0.5. Insert places d at 0.05 to 0.15 without shifting the others, so the
    // total stays 0.5.
    s.Append(Linear(a, 1, 0.2f, "a"))
        .Join(Linear(b, 1, 0.1f, "b"))
        .AppendInterval(0.1f)
        .AppendCallback([&] { Log("callback"); })
        .Append(Linear(c, 1, 0.2f, "c"))
        .Insert(0.05f, Linear(d, 1, 0.1f, "d"));
    s.OnComplete([&] { Log("sequence done"); });
    EXPECT_FLOAT_EQ(s.Duration(), 0.5f);
    Frames(6);
    EXPECT_NEAR(a, 0.5f, 1e-4f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(c, 0.0f);  // not started: untouched
    Frames(24);
    const std::vector<std::string> expected = {"b done @6",    "d done @9",  "a done @12",
                                               "callback @18", "c done @30", "sequence done @30"};
    EXPECT_EQ(events, expected);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenSequenceTest, RestartLoopsRewindChildrenAndCompleteOnce) {
    int callbacks = 0, completes = 0;
    TweenSequence s = TweenSequence::Create();
    s.Append(Linear(a, 1, 0.2f, "a")).AppendCallback([&] { ++callbacks; }).Append(Linear(b, 1, 0.2f, "b"));
    s.SetLoops(2).OnComplete([&] { ++completes; });
    // One loop is 0.4 s or 24 frames, so 3 frames of the second loop have run and a stands at 0.05
    // / 0.2 = 0.25.
    Frames(27);  // 0.05 s into the second loop
    EXPECT_NEAR(a, 0.25f, 1e-4f);
    EXPECT_EQ(b, 0.0f);  // rewound to its start
    Frames(21);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(callbacks, 2);
    EXPECT_EQ(completes, 1);
    // A child's OnComplete runs in each loop, while the sequence's own runs once after the last.
    EXPECT_EQ(std::count_if(events.begin(), events.end(), [](auto& e) { return e.starts_with("b done"); }),
              2);
}

TEST_F(TweenSequenceTest, YoyoPlaysBackToTheStart) {
    TweenSequence s = TweenSequence::Create();
    s.Append(Linear(a, 1, 0.2f, "a")).Append(Linear(b, 1, 0.2f, "b"));
    s.SetLoops(2, LoopType::Yoyo);
    // 24 frames forward and 6 back: b, which played last, is undone first and a has not started
    // back yet.
    Frames(30);  // 0.1 s into playing back
    EXPECT_EQ(a, 1.0f);
    EXPECT_NEAR(b, 0.5f, 1e-4f);
    Frames(18);
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(b, 0.0f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenSequenceTest, KillStopsChildrenAndCompleteRunsEverythingToTheEnd) {
    TweenSequence killed = TweenSequence::Create();
    Tween child = Linear(a, 1, 0.2f, "a");
    killed.Append(child).Append(Linear(b, 1, 0.2f, "b"));
    Frames(3);
    killed.Kill();
    EXPECT_FALSE(child.IsActive());
    const float stopped = a;
    Frames(30);
    EXPECT_EQ(a, stopped);
    // A plain kill skips the OnComplete of the children too.
    EXPECT_TRUE(events.empty());

    int callbacks = 0;
    TweenSequence done = TweenSequence::Create();
    done.Append(Linear(c, 1, 0.2f, "c")).AppendCallback([&] { ++callbacks; }).Append(Linear(d, 1, 0.2f, "d"));
    // Complete does not wait for the delay: no frame runs before the checks.
    done.SetDelay(1.0f);
    done.Complete();
    EXPECT_EQ(c, 1.0f);
    EXPECT_EQ(d, 1.0f);
    EXPECT_EQ(callbacks, 1);
}

TEST_F(TweenSequenceTest, AChildKilledOnItsOwnLeavesTheRestPlaying) {
    TweenSequence s = TweenSequence::Create();
    Tween first = Linear(a, 1, 0.2f, "a");
    s.Append(first).Append(Linear(b, 1, 0.2f, "b"));
    Frames(3);
    first.Kill();
    // With the 3 frames above this makes 24, the full planned length, so b has had its whole turn
    // after the killed child's.
    Frames(21);
    EXPECT_LT(a, 1.0f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenSequenceTest, MisuseIsReportedAndIgnored) {
    test::LogCapture log;
    Tween running = Linear(a, 1, 1.0f, "a");
    Frames(1);
    TweenSequence s = TweenSequence::Create();
    s.Append(running);                               // already started
    s.Append(Linear(b, 1, 0.1f, "b").SetLoops(-1));  // plays once inside a sequence
    s.Append(s);                                     // itself
    // One error for each misuse, though only the first and third are refused; the endless tween is
    // still added, with a single play.
    EXPECT_EQ(log.errorCount(), 3);
    // One frame more than the 0.1 s of b needs.
    Frames(7);
    EXPECT_EQ(b, 1.0f);
    EXPECT_FALSE(s.IsActive());
    s.Append(Linear(c, 1, 0.1f, "c"));  // finished sequence: the tween plays on its own
    EXPECT_EQ(log.errorCount(), 4);
    Frames(6);
    EXPECT_EQ(c, 1.0f);
}

TEST_F(TweenSequenceTest, UnscaledSequenceRunsAtTimeScaleZero) {
    TweenSequence s = TweenSequence::Create();
    // Set on the sequence alone, this also lets its child advance on unscaled time.
    s.Append(Linear(a, 1, 0.2f, "a")).SetUpdate(true);
    engine().time().timeScale = 0.0;
    Frames(12);
    EXPECT_EQ(a, 1.0f);
}

}  // namespace
}  // namespace tv
