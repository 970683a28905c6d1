/*
 * Checks coroutine sequences, delayed calls and scene loading, frame by frame. A host component
 * starts the sequences, which report back by writing to the test's local variables, and Frames()
 * advances the clock. Waits are therefore measured in whole frames of 1/60 s.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneLoader.h"
#include "support/TestEngine.h"

namespace tv {
namespace {

using test::EngineFixture;

struct Host : Component {};

class SequenceTest : public EngineFixture {
  protected:
    // The base fixture is constructed before this member, so the host is created after it.
    Host& host = GameObject::Create("host").AddComponent<Host>();
};

// Writes the frame number on which the wait ended; tests start the variable at 0, which then means
// "still waiting". The pointed-to variable must outlive the sequence.
Sequence WaitThenMark(double seconds, std::uint64_t* frameOut, bool realtime = false) {
    if (realtime) {
        co_await WaitSecondsRealtime(seconds);
    } else {
        co_await WaitSeconds(seconds);
    }
    *frameOut = Engine::Current().time().frameCount;
}

TEST_F(SequenceTest, WaitSecondsEndsOnTheExactFrame) {
    Frames(1);  // a sequence started on frame 1
    std::uint64_t frame = 0;
    host.StartCoroutine(WaitThenMark(1.5, &frame));
    Frames(89);
    EXPECT_EQ(frame, 0u);
    Frames(1);
    EXPECT_EQ(frame, 91u) << "started on frame 1, 1.5 s at 1/60 s is 90 frames later";
}

TEST_F(SequenceTest, ScaledWaitsFreezeAtTimeScaleZeroButRealtimeOnesRun) {
    std::uint64_t scaled = 0, real = 0;
    host.StartCoroutine(WaitThenMark(0.5, &scaled));
    host.StartCoroutine(WaitThenMark(0.5, &real, true));
    engine().time().timeScale = 0.0;
    Frames(120);
    EXPECT_EQ(scaled, 0u);
    EXPECT_NE(real, 0u);
    engine().time().timeScale = 1.0;
    // 0.5 s is 30 frames at 1/60 s; one more leaves room for rounding.
    Frames(31);
    EXPECT_NE(scaled, 0u);
}

Sequence Steps(std::vector<int>* out) {
    out->push_back(1);
    co_await NextFrame();
    out->push_back(2);
    // The condition already holds when it is reached, yet the sequence still gives up the rest of
    // the frame: 3 appears one frame after 2.
    co_await WaitUntil([out] { return out->size() >= 2; });
    out->push_back(3);
    // Resumes at the end of the same frame, so 4 follows 3 without another frame.
    co_await WaitEndOfFrame();
    out->push_back(4);
}

Sequence Outer(std::vector<int>* out) {
    out->push_back(0);
    // The inner sequence starts at once, and this one continues in the frame in which the inner
    // one ends.
    co_await Steps(out);
    out->push_back(5);
}

TEST_F(SequenceTest, NestedSequencesRunStepByStep) {
    std::vector<int> out;
    host.StartCoroutine(Outer(&out));
    EXPECT_EQ(out, (std::vector<int>{0, 1})) << "runs at once up to its first wait";
    Frames(1);
    EXPECT_EQ(out, (std::vector<int>{0, 1, 2}));
    Frames(1);
    EXPECT_EQ(out, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(engine().runningSequenceCount(), 0u);
}

TEST_F(SequenceTest, DeactivatingOrDestroyingTheHostStopsItsSequences) {
    std::uint64_t a = 0;
    host.StartCoroutine(WaitThenMark(0.1, &a));
    host.gameObject().SetActive(false);
    // The wait needs 6 frames, so 30 would be plenty if the sequence were still alive.
    Frames(30);
    EXPECT_EQ(a, 0u);
    // Deactivation removes the sequence rather than pausing it.
    EXPECT_EQ(engine().runningSequenceCount(), 0u);
    host.gameObject().SetActive(true);
    std::uint64_t b = 0;
    host.StartCoroutine(WaitThenMark(0.1, &b));
    Destroy(host.gameObject());
    Frames(30);
    EXPECT_EQ(b, 0u);
}

TEST_F(SequenceTest, InvokeRunsInScaledTimeAndCanBeCancelled) {
    int calls = 0;
    host.Invoke([&] { ++calls; }, 0.05);
    // Adding 100 makes a cancelled call that still runs stand out from the expected single count.
    InvokeHandle cancelled = host.Invoke([&] { calls += 100; }, 0.05);
    host.CancelInvoke(cancelled);
    Frames(2);
    EXPECT_EQ(calls, 0);
    Frames(1);
    EXPECT_EQ(calls, 1) << "0.05 s after frame 0 is frame 3 at 1/60 s";
    host.Invoke([&] { ++calls; }, 0.1);
    engine().time().timeScale = 0.0;
    Frames(60);
    EXPECT_EQ(calls, 1);
    // At time scale zero the call stays pending instead of being dropped.
    EXPECT_TRUE(host.IsInvoking());
}

struct Survivor : Component {};
struct Marker : Component {};

TEST_F(SequenceTest, SceneLoadKeepsSurvivorsAndWakesTheNewScene) {
    std::vector<std::string> built;
    engine().SetBuildList({
        {"boot", [&](SceneBuild&) { built.push_back("boot"); }},
        {"garage",
         [&](SceneBuild& b) {
             built.push_back("garage");
             GameObject::Create("GarageThing").AddComponent<Marker>();
             // Queues further building work, which must also be done by the time loading ends.
             b.AddStep([] { GameObject::Create("Second").AddComponent<Marker>(); });
         }},
    });
    GameObject& s = GameObject::Create("Survivor");
    s.AddComponent<Survivor>();
    DontDestroyOnLoad(s);
    GameObject::Create("Doomed");
    ASSERT_TRUE(SceneLoader::Load("garage"));
    EXPECT_TRUE(engine().GetService<SceneLoader>().isLoading());
    int frames = 0;
    while (engine().GetService<SceneLoader>().isLoading() && frames < 20) {
        Frames(1);
        ++frames;
    }
    EXPECT_EQ(engine().activeScene().name, "garage");
    // The index is the scene's position in the build list, counted from 0.
    EXPECT_EQ(engine().activeScene().buildIndex, 1);
    EXPECT_GE(frames, 3) << "behind a loading screen, over several frames";
    EXPECT_NE(FindObject("Survivor"), nullptr);
    EXPECT_EQ(FindObject("Doomed"), nullptr);
    // One marker comes from the build function and one from its added step.
    EXPECT_EQ(FindObjectsOfType<Marker>().size(), 2u);
    // A name that is not in the build list is refused by the return value.
    EXPECT_FALSE(SceneLoader::Load("nowhere"));
}

}  // namespace
}  // namespace tv
