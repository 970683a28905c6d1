/*
 * Runs the music queue on simulated frames and records when each track starts. Tests build silent
 * clips with Track, give the queue a reference to their list and start LoopMusic on a host
 * component with Recorder as the play function. The recorded names and game times then show the
 * shuffled order, the gaps between tracks, and what pausing, empty lists or a disabled host do to
 * the loop.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "core/MusicQueue.h"
#include "platform/engine/Engine.h"
#include "support/TestEngine.h"

namespace tv {
namespace {

class Host : public Component {};

// At 1000 samples a second one sample is a millisecond, so 0.75 s becomes exactly 750 frames.
// Rounding keeps a product that lands just under a whole number from losing a frame.
AudioClipPtr Track(const std::string& name, double seconds) {
    constexpr int kRate = 1000;
    auto frames = static_cast<std::size_t>(std::lround(seconds * kRate));
    return AudioClip::FromFloat(name, 1, kRate, std::vector<float>(frames, 0.0f));
}

struct Play {
    std::string name;
    double time;
};

class MusicQueueTest : public test::EngineFixture {
  protected:
    Host& host = GameObject::Create("host").AddComponent<Host>();
    std::vector<Play> plays;
    MusicQueue::PlayFunction Recorder() {
        return [this](const AudioClipPtr& clip) { plays.push_back({clip->name(), GameTime().time}); };
    }
};

TEST_F(MusicQueueTest, RandomizeListLeavesItsInputAndMakesEveryOrderEquallyOften) {
    // The fixed seed gives the same counts on every run, so the limits below can't fail by chance.
    Random random(1234);
    const std::vector<int> list{0, 1, 2};
    std::map<std::vector<int>, int> seen;
    constexpr int kShuffles = 6000;
    for (int i = 0; i < kShuffles; ++i) ++seen[RandomizeList(list, random)];
    EXPECT_EQ(list, (std::vector<int>{0, 1, 2}));
    ASSERT_EQ(seen.size(), 6u) << "every order of three appears";
    for (const auto& [order, count] : seen) {
        // Expected 1000 each; a fair shuffle stays well within ±15 % at this count.
        EXPECT_GT(count, 850);
        EXPECT_LT(count, 1150);
    }
    EXPECT_TRUE(RandomizeList(std::vector<int>{}, random).empty());
    EXPECT_EQ(RandomizeList(std::vector<int>{7}, random), std::vector<int>{7});
}

TEST_F(MusicQueueTest, OneTrackRepeatsBackToBack) {
    std::vector<AudioClipPtr> clips{Track("only", 1.0)};
    MusicQueue queue(clips);
    queue.LoopMusic(host, 0.0, Recorder());
    // Starts fall at 0, 1, 2 and 3 s. Ending half a second after the last keeps the count away
    // from a boundary.
    Seconds(3.5);
    ASSERT_EQ(plays.size(), 4u);
    for (std::size_t i = 0; i < plays.size(); ++i) {
        EXPECT_EQ(plays[i].name, "only");
        EXPECT_NEAR(plays[i].time, static_cast<double>(i), 1e-6) << "no gap, in game time";
    }
}

TEST_F(MusicQueueTest, EachPassPlaysEveryTrackOnceAndTheNextStartsAfterTheLengthPlusDelay) {
    const std::map<std::string, double> lengths{{"a", 0.5}, {"b", 1.0}, {"c", 0.75}};
    std::vector<AudioClipPtr> clips;
    for (const auto& [name, length] : lengths) clips.push_back(Track(name, length));
    for (double delay : {0.0, 0.25}) {
        SCOPED_TRACE(delay);
        plays.clear();
        MusicQueue queue(clips);
        SequenceHandle loop = queue.LoopMusic(host, delay, Recorder());
        // One pass lasts 0.5 + 1.0 + 0.75 = 2.25 s plus three delays: 3 s at a delay of 0.25, so
        // three passes take 9 s. The extra 0.1 s leaves room for waits that end between frames.
        Seconds(3 * (2.25 + 3 * delay) + 0.1);
        // The host outlives this round's queue, so a loop left running would add its plays to the
        // next round.
        host.StopCoroutine(loop);
        ASSERT_GE(plays.size(), 9u);
        for (std::size_t pass = 0; pass < 3; ++pass) {
            std::vector<std::string> names;
            for (std::size_t i = 0; i < 3; ++i) names.push_back(plays[pass * 3 + i].name);
            // The order within a pass is random; sorting leaves only the question of whether each
            // track came once.
            std::sort(names.begin(), names.end());
            EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c"})) << "pass " << pass;
        }
        for (std::size_t i = 1; i < plays.size(); ++i) {
            // The wait belongs to the track before: after "c" with a delay of 0.25 it is 0.75 +
            // 0.25 = 1 s.
            double wanted = lengths.at(plays[i - 1].name) + delay;
            double gap = plays[i].time - plays[i - 1].time;
            EXPECT_GE(gap, wanted - 1e-6);
            EXPECT_LT(gap, wanted + test::kFrame) << "starts on the first frame the wait is over";
        }
    }
    EXPECT_EQ(clips.size(), 3u);
    EXPECT_EQ(clips[0]->name(), "a") << "the manager's list is never shuffled in place";
}

TEST_F(MusicQueueTest, TimeScaleZeroHoldsTheNextTrack) {
    std::vector<AudioClipPtr> clips{Track("x", 1.0)};
    MusicQueue queue(clips);
    queue.LoopMusic(host, 0.0, Recorder());
    Seconds(0.5);
    engine().time().timeScale = 0.0;
    Seconds(3.0);
    EXPECT_EQ(plays.size(), 1u) << "a paused drive does not start the next track";
    engine().time().timeScale = 1.0;
    // Game time stood at 0.5 s during the pause, so this brings it to about 1.05 s, just past the
    // end of the first track.
    Seconds(0.55);
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_NEAR(plays[1].time, 1.0, test::kFrame);
}

TEST_F(MusicQueueTest, AnEmptyListPlaysNothingAndPicksUpTracksAddedLater) {
    std::vector<AudioClipPtr> clips;
    MusicQueue queue(clips);
    queue.LoopMusic(host, 0.0, Recorder());
    Frames(30);  // would never return if the empty pass did not yield the frame
    EXPECT_TRUE(plays.empty());
    clips.push_back(Track("late", 1.0));  // the queue keeps the list itself
    Frames(2);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].name, "late");
}

TEST_F(MusicQueueTest, MissingClipsAreSkippedWithOneError) {
    std::vector<AudioClipPtr> clips{nullptr, nullptr};
    MusicQueue queue(clips);
    test::LogCapture log;
    queue.LoopMusic(host, 0.0, Recorder());
    Frames(20);
    EXPECT_TRUE(plays.empty());
    // Two missing clips over twenty frames still give a single error, so a broken list can't flood
    // the log.
    EXPECT_EQ(log.errorCount(), 1);
    clips.push_back(Track("real", 1.0));
    Frames(2);
    ASSERT_EQ(plays.size(), 1u);
}

TEST_F(MusicQueueTest, StopsWithItsHost) {
    std::vector<AudioClipPtr> clips{Track("x", 0.5)};
    MusicQueue queue(clips);
    queue.LoopMusic(host, 0.0, Recorder());
    Frames(1);
    // Two more seconds would have room for several 0.5 s tracks, so a count of one shows the loop
    // ended with the host.
    host.gameObject().SetActive(false);
    Seconds(2.0);
    EXPECT_EQ(plays.size(), 1u);
}

}  // namespace
}  // namespace tv
