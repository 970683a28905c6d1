/*
 * Measures the game's built-in sounds for level, silent ends, offset and clean looping, and checks
 * when the shared library makes clips and whether it keeps them. The helpers boil a buffer of
 * samples down to one number, a peak, a level or a largest step, which the tests hold against
 * limits. Tests of the static functions run without an engine; those that go through
 * SoundLibrary::Get() run in EngineFixture. The measuring tests take their names from the
 * library's own lists, so a newly listed effect, loop or track is measured with no change here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "platform/audio/SoundLibrary.h"
#include "support/TestEngine.h"

namespace tv {
namespace {

using test::EngineFixture;
using test::LogCapture;

float Peak(std::span<const float> x) {
    float p = 0.0f;
    for (float v : x) p = std::max(p, std::abs(v));
    return p;
}

// Squares are summed in double, since a float total would lose small terms as a long clip adds up.
// Samples 0.3 and -0.4 give sqrt(0.25 / 2), about 0.354. Empty input gives 0 instead of dividing
// by zero.
float Rms(std::span<const float> x) {
    double s = 0.0;
    for (float v : x) s += static_cast<double>(v) * v;
    return x.empty() ? 0.0f : static_cast<float>(std::sqrt(s / static_cast<double>(x.size())));
}

// Largest step between neighbouring frames of one channel.
float MaxStep(std::span<const float> x, int channels, int channel) {
    float m = 0.0f;
    // Samples are interleaved, so a channel's previous frame lies `channels` places back. The loop
    // starts at the second frame: for channel 1 of stereo it compares x[3] with x[1], then x[5]
    // with x[3]. Fewer than two frames give 0.
    for (std::size_t i = static_cast<std::size_t>(channels + channel); i < x.size();
         i += static_cast<std::size_t>(channels)) {
        m = std::max(m, std::abs(x[i] - x[i - static_cast<std::size_t>(channels)]));
    }
    return m;
}

// The step from the last frame to the first, against the steps on either side of the seam: a loop
// that joins cleanly steps there no more than it does anywhere near.
void ExpectSeamless(const AudioClip& clip) {
    const int ch = clip.channels();
    // Counted in frames, not floats, hence n * ch for the buffers. A clip needs at least this many
    // frames, or the tail would start before frame 0.
    const std::int64_t n = 256;
    std::vector<float> tail(static_cast<std::size_t>(n * ch)), head(tail.size());
    clip.Read(clip.samples() - n, tail);
    clip.Read(0, head);
    for (int c = 0; c < ch; ++c) {
        float local = std::max(MaxStep(tail, ch, c), MaxStep(head, ch, c));
        // The last frame's sample for channel c sits ch - c places before the end: in stereo, size
        // - 2 for the left and size - 1 for the right.
        float seam = std::abs(head[static_cast<std::size_t>(c)] -
                              tail[tail.size() - static_cast<std::size_t>(ch - c)]);
        // With local steps of 0.02 the seam may be 0.0301. The small constant keeps a nearly flat
        // join, where the local step is close to 0, from failing on rounding.
        EXPECT_LE(seam, 1.5f * local + 1e-4f) << clip.name() << " channel " << c;
    }
}

TEST(SoundLibraryTest, EverySoundTheGameNamesExists) {
    const char* names[] = {"click",         "cash",       "countdownTick",    "go",        "buy",
                           "negative",      "positive",   "upgrade",          "paint",     "wheel",
                           "cameraShutter", "checkpoint", "trailerConnected", "prizeTick", "reverseWhine",
                           "tyreScreech",   "nitroWhoosh"};
    for (const char* n : names) EXPECT_TRUE(SoundLibrary::Has(n)) << n;
    for (const EngineSoundBand& band : SoundLibrary::EngineBands()) {
        EXPECT_TRUE(SoundLibrary::Has(band.onThrottleClip));
        EXPECT_TRUE(SoundLibrary::Has(band.offThrottleClip));
    }
    // Equal neighbours pass, so this proves only that nominalRpm never falls. The two iterators
    // come from separate calls, so EngineBands() must refer to the same storage each time.
    EXPECT_TRUE(std::is_sorted(SoundLibrary::EngineBands().begin(), SoundLibrary::EngineBands().end(),
                               [](const auto& a, const auto& b) { return a.nominalRpm < b.nominalRpm; }));
    EXPECT_GE(SoundLibrary::MusicNames().size(), 4u);
    EXPECT_FALSE(SoundLibrary::Has("nope"));
}

TEST(SoundLibraryTest, OneShotsAreShortBoundedAndStartAndEndSilent) {
    for (std::string_view name : SoundLibrary::EffectNames()) {
        AudioClipPtr clip = SoundLibrary::Make(name);
        ASSERT_TRUE(clip) << name;
        std::vector<float> x = clip->ReadAll();
        // Stops the test here because front() and back() below are undefined on an empty vector.
        ASSERT_FALSE(x.empty()) << name;
        EXPECT_EQ(clip->channels(), 1) << name;  // mono, so that it can be placed in 3-D
        EXPECT_EQ(clip->frequency(), 44100);
        EXPECT_LE(clip->length(), 1.5) << name;
        EXPECT_LE(Peak(x), 1.0f) << name;
        // A clip of pure silence would meet the peak and end limits, so a lower bound on level is
        // needed as well.
        EXPECT_GT(Rms(x), 0.02f) << name;
        EXPECT_LT(std::abs(x.front()), 1e-3f) << name;
        EXPECT_LT(std::abs(x.back()), 1e-3f) << name;
    }
}

TEST(SoundLibraryTest, LoopsAreBoundedCenteredAndSeamless) {
    for (std::string_view name : SoundLibrary::LoopNames()) {
        AudioClipPtr clip = SoundLibrary::Make(name);
        std::vector<float> x = clip->ReadAll();
        // 22050 samples is also far more than the 256 frames ExpectSeamless reads from each end.
        ASSERT_GT(x.size(), 44100u / 2) << name;
        EXPECT_LE(Peak(x), 1.0f) << name;
        EXPECT_GT(Rms(x), 0.05f) << name;
        // Starting a loop must not click, and pitching it must not thump: no offset.
        EXPECT_LT(std::abs(x.front()), 0.01f) << name;
        double mean = 0.0;
        for (float v : x) mean += v;
        EXPECT_LT(std::abs(mean / static_cast<double>(x.size())), 0.02) << name;
        ExpectSeamless(*clip);
    }
}

TEST(SoundLibraryTest, MusicTracksAreLongStereoLoopsThatJoinCleanly) {
    for (std::string_view name : SoundLibrary::MusicNames()) {
        AudioClipPtr clip = SoundLibrary::Make(name);
        EXPECT_TRUE(clip->isStreamed()) << name;
        EXPECT_EQ(clip->channels(), 2);
        EXPECT_GE(clip->length(), 60.0) << name;
        EXPECT_LE(clip->length(), 120.0) << name;
        // Only the two ends and the first second are read, so a long track need not be rendered
        // whole.
        ExpectSeamless(*clip);
        // Audible from its first second, and never beyond full scale.
        std::vector<float> start(44100 * 2);
        clip->Read(0, start);
        EXPECT_GT(Rms(start), 0.01f) << name;
        EXPECT_LE(Peak(start), 1.0f) << name;
    }
}

TEST(SoundLibraryTest, MusicRendersTheSameInAnyChunking) {
    // Streaming reads a track in chunks; no chunk boundary may be heard.
    for (std::string_view name : SoundLibrary::MusicNames()) {
        AudioClipPtr clip = SoundLibrary::Make(name);
        // Starts 123 frames past the 30 second mark and covers a quarter of a second, well inside
        // tracks that last at least 60 seconds.
        const std::int64_t start = 30 * 44100 + 123, frames = 11025;
        std::vector<float> whole(static_cast<std::size_t>(frames * 2)), pieces(whole.size());
        clip->Read(start, whole);
        std::int64_t done = 0;
        // These pieces add up to 9207 frames; the read after the loop fetches the remaining 1818.
        for (std::int64_t piece : {1, 1000, 777, 4096, 3333}) {
            std::int64_t n = std::min(piece, frames - done);
            // Read takes its position in frames, while the span is cut in floats, two to a frame.
            clip->Read(start + done, std::span<float>(pieces).subspan(static_cast<std::size_t>(done * 2),
                                                                      static_cast<std::size_t>(n * 2)));
            done += n;
        }
        clip->Read(start + done, std::span<float>(pieces).subspan(static_cast<std::size_t>(done * 2)));
        for (std::size_t i = 0; i < whole.size(); ++i)
            ASSERT_NEAR(whole[i], pieces[i], 1e-5f) << name << " at " << i;
    }
}

TEST_F(EngineFixture, TheLibraryMakesClipsOnFirstUseAndKeepsThem) {
    SoundLibrary& library = SoundLibrary::Get();
    AudioClipPtr go = library.Clip("go");
    ASSERT_TRUE(go);
    EXPECT_FALSE(go->isLoaded());  // asking is cheap; making waits for first use
    EXPECT_DOUBLE_EQ(go->length(), 0.9);
    // Compares pointers, so a second clip with equal content would fail.
    EXPECT_EQ(library.Clip("go"), go);
    go->Load();
    EXPECT_TRUE(go->isLoaded());
    EXPECT_EQ(library.MusicTracks().size(), SoundLibrary::MusicNames().size());

    LogCapture log;
    EXPECT_EQ(library.Clip("gong"), nullptr);
    EXPECT_EQ(log.errorCount(), 1);
}

TEST_F(EngineFixture, PreloadingInTheBackgroundMakesEveryClip) {
    SoundLibrary& library = SoundLibrary::Get();
    library.PreloadInBackground();
    // Asking meanwhile is safe: the clip is made here or waited for.
    AudioClipPtr click = library.Clip("click");
    EXPECT_FALSE(click->ReadAll().empty());
    std::vector<AudioClipPtr> all;
    // The braces need both lists to have the same type. Music is not waited for.
    for (auto names : {SoundLibrary::EffectNames(), SoundLibrary::LoopNames()}) {
        for (std::string_view n : names) all.push_back(library.Clip(n));
    }
    auto loaded = [&] {
        return std::all_of(all.begin(), all.end(), [](const auto& c) { return c->isLoaded(); });
    };
    // Waits up to about 20 seconds but leaves as soon as the last clip is ready. The loop only
    // looks at isLoaded(), so it does not make the clips itself.
    for (int i = 0; i < 4000 && !loaded(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(loaded());
}

}  // namespace
}  // namespace tv
