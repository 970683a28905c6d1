/*
 * Exercises audio sources against a real OpenAL context whose output goes nowhere and advances
 * only with engine frames. Tests set up sources through the fixture, run frames or seconds of
 * engine time, and then compare the component's own view with what OpenAL reports for the native
 * source. Most clips are short generated tones, and a computed stream covers the path where
 * samples are rendered on request. Two tests at the end use the plain engine fixture instead, to
 * cover a service with no output and the default service.
 */
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/efx.h>
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "support/TestEngine.h"

namespace tv {
namespace {

using test::EngineFixture;
using test::LogCapture;

// A mono sine of seconds * 44100 samples, so 0.1 s is 4410 of them. The step of 0.05 radians per
// sample makes a tone of about 351 Hz.
AudioClipPtr Tone(double seconds, const char* name = "tone") {
    std::vector<float> s(static_cast<std::size_t>(seconds * 44100));
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * static_cast<float>(std::sin(i * 0.05));
    return AudioClip::FromFloat(name, 1, 44100, std::move(s));
}

// A streamed clip whose every frame is known.
struct Ramp final : ClipStream {
    // Each sample depends only on its absolute frame number, so any part can be rendered in any
    // order with the same result, as looping and seeking need. Frame 1500 gives 500 / 2000 = 0.25.
    void Render(std::int64_t start, std::span<float> out) const override {
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] = static_cast<float>((start + static_cast<std::int64_t>(i)) % 1000) / 2000.0f;
    }
};

// Only the length is stated up front; the samples come from Ramp when they are asked for.
AudioClipPtr Stream(double seconds) {
    return AudioClip::Streamed("ramp", 1, 44100, static_cast<std::int64_t>(seconds * 44100),
                               std::make_shared<Ramp>());
}

// Plays into the null output, which only advances as frames run: playback follows the frame clock
// exactly, with no sleeping.
class AudioSourceTest : public EngineFixture {
  protected:
    // The engine owns the service and the fixture keeps a plain pointer to it. The voice count is
    // a parameter so that a derived fixture can run the same setup with a small pool.
    explicit AudioSourceTest(int voices = 48) {
        audio_ = &engine().SetService(std::make_unique<AudioService>(
            AudioServiceOptions{.useDefaultDevice = false, .useNullOutput = true, .voiceLimit = voices}));
    }
    AudioService& audio() { return *audio_; }
    AudioSource& MakeSource(const char* name, AudioClipPtr clip = nullptr) {
        auto& s = GameObject::Create(name).AddComponent<AudioSource>();
        // Turned off before a frame can run, so that a source made here starts only when the test
        // calls Play.
        s.playOnAwake = false;
        s.clip = std::move(clip);
        return s;
    }
    static float AlGain(const AudioSource& s) {
        // No real gain is negative, so a query that failed to write its result would be noticed.
        ALfloat g = -1.0f;
        alGetSourcef(s.nativeSource(), AL_GAIN, &g);
        return g;
    }
    static glm::vec3 AlPosition(const AudioSource& s) {
        glm::vec3 p{-99.0f};
        alGetSource3f(s.nativeSource(), AL_POSITION, &p.x, &p.y, &p.z);
        return p;
    }

    AudioService* audio_;
};

TEST_F(AudioSourceTest, GainIsVolumeTimesGroupTimesMaster) {
    ASSERT_EQ(audio().output(), AudioOutput::NullOutput);
    struct Case {
        const char* group;
        float musicDb, soundDb, masterDb, masterVolume, volume;
        bool mute;
        float gain;
    };
    // The gain is volume * group * master * listener volume. The third row is 0.8 * 0.501 * 0.501
    // * 0.5, about 0.1; the sound group's -20 dB has no part in it because the source plays
    // through Music.
    const Case cases[] = {
        {"Master", 0, 0, 0, 1, 1, false, 1.0f},
        {"Music", -6, 0, 0, 1, 0.8f, false, 0.8f * 0.501f},
        {"Music", -6, -20, -6, 0.5f, 0.8f, false, 0.8f * 0.501f * 0.501f * 0.5f},
        {"Sound", -6, -20, -6, 0.5f, 0.8f, false, 0.8f * 0.1f * 0.501f * 0.5f},
        {"Sound", 0, -80, 0, 1, 1, false, 0.0f},
        {"Music", 0, 0, 0, 0, 1, false, 0.0f},  // the game pausing
        {"Master", 0, 0, 0, 1, 1, true, 0.0f},
    };
    AudioSource& s = MakeSource("src", Tone(1.0));
    // Keeps the one-second tone alive through all the rows, since each of them runs another frame.
    s.loop = true;
    s.Play();
    for (const Case& c : cases) {
        ASSERT_TRUE(s.SetOutputGroup(c.group));
        audio().mixer().SetFloat("Music Volume", c.musicDb);
        audio().mixer().SetFloat("Sound Volume", c.soundDb);
        audio().mixer().SetFloat("Master Volume", c.masterDb);
        AudioListener::SetVolume(c.masterVolume);
        s.volume = c.volume;
        s.mute = c.mute;
        // The changed settings reach the OpenAL source when a frame runs, so the gain is read only
        // after one.
        Frames(1);
        EXPECT_NEAR(AlGain(s), c.gain, 0.002f)
            << c.group << " " << c.musicDb << " " << c.soundDb << " " << c.masterDb;
    }
    EXPECT_EQ(s.outputGroup(), "Master");
}

TEST_F(AudioSourceTest, TheContextHasNoEffectSendsSinceNothingUsesThem) {
    ASSERT_EQ(audio().output(), AudioOutput::NullOutput);
    ALCdevice* device = alcGetContextsDevice(alcGetCurrentContext());
    ASSERT_NE(device, nullptr);
    ALCint sends = -1;
    alcGetIntegerv(device, ALC_MAX_AUXILIARY_SENDS, 1, &sends);
    EXPECT_EQ(sends, 0);
    auto& s = MakeSource("tone", Tone(0.2));
    s.Play();
    engine().RunFrame(0.05);
    EXPECT_TRUE(s.isPlaying()) << "a source still plays without sends";
}

TEST_F(AudioSourceTest, OneShotsEndAndFreeTheirVoice) {
    AudioSource& s = MakeSource("src");
    s.PlayOneShot(Tone(0.1), 0.7f);
    s.PlayOneShot(Tone(0.2), 0.7f);
    Frames(1);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(audio().activeVoiceCount(), 2);
    // With the first frame, a little over 0.15 s has passed: the 0.1 s tone is over and the 0.2 s
    // one still plays. Another 0.15 s ends that too.
    Seconds(0.15);
    EXPECT_EQ(s.activeOneShotCount(), 1);
    Seconds(0.15);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.activeOneShotCount(), 0);
    EXPECT_EQ(audio().activeVoiceCount(), 0);
}

TEST_F(AudioSourceTest, ClipPlaysOnceOrLoops) {
    AudioSource& once = MakeSource("once", Tone(0.1));
    AudioSource& looped = MakeSource("looped", Tone(0.1));
    looped.loop = true;
    once.Play();
    looped.Play();
    Seconds(1.0);
    EXPECT_FALSE(once.isPlaying());
    EXPECT_TRUE(looped.isPlaying());
    // The reported time wraps with the loop, so after a second of playing it still lies within the
    // 0.1 s clip.
    EXPECT_LT(looped.time(), 0.1);
    EXPECT_EQ(audio().activeVoiceCount(), 1);
    looped.Stop();
    EXPECT_FALSE(looped.isPlaying());
    EXPECT_EQ(audio().activeVoiceCount(), 0);
}

TEST_F(AudioSourceTest, DestroyingTheSourceStopsAndFreesItsAlSource) {
    AudioSource& a = MakeSource("a", Tone(1.0));
    AudioSource& b = MakeSource("b", Tone(1.0));
    a.loop = b.loop = true;
    a.Play();
    b.Play();
    b.PlayOneShot(Tone(1.0));
    // Noted while the component still exists, because the native source is examined after the
    // component is gone.
    unsigned sourceA = a.nativeSource();
    ASSERT_NE(sourceA, 0u);
    Frames(1);
    // Three voices: the clip on a, the clip on b, and the one-shot on b, which takes a voice of
    // its own.
    ASSERT_EQ(audio().activeVoiceCount(), 3);
    Destroy(a.gameObject());
    // The cast selects destruction of the component instead of its object, so both ways of ending
    // a source are covered.
    Destroy(static_cast<Component&>(b));  // the component alone
    Frames(1);
    EXPECT_EQ(audio().activeVoiceCount(), 0);
    // Both start at values that would fail the checks, so the queries have to overwrite them. A
    // buffer of 0 means that nothing is attached any more.
    ALint state = AL_PLAYING, buffer = -1;
    alGetSourcei(sourceA, AL_SOURCE_STATE, &state);
    alGetSourcei(sourceA, AL_BUFFER, &buffer);
    EXPECT_NE(state, AL_PLAYING);
    EXPECT_EQ(buffer, 0);
}

TEST_F(AudioSourceTest, PauseHoldsThePlaceAndDisableStops) {
    AudioSource& s = MakeSource("src", Tone(2.0));
    s.Play();
    Seconds(0.5);
    s.Pause();
    // Read after the pause; the half second that follows must not move it, and playback must go on
    // from this point.
    double held = s.time();
    EXPECT_FALSE(s.isPlaying());
    Seconds(0.5);
    EXPECT_NEAR(s.time(), held, 1e-3);
    s.UnPause();
    Seconds(0.25);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), held + 0.25, 0.03);

    s.SetEnabled(false);
    EXPECT_EQ(audio().activeVoiceCount(), 0);
    LogCapture log;
    // Playing a disabled source is an error that takes no voice, and it is reported for the first
    // of the two calls only.
    s.Play();
    s.Play();
    EXPECT_EQ(audio().activeVoiceCount(), 0);
    EXPECT_EQ(log.errorCount(), 1);  // once, not per call
}

TEST_F(AudioSourceTest, TimeSetBeforePlayIsWhereItStarts) {
    AudioSource& s = MakeSource("src", Tone(1.0));
    s.SetTime(0.6);
    s.Play();
    Frames(1);
    EXPECT_NEAR(s.time(), 0.6 + test::kFrame, 0.02);
    s.SetTime(0.2);
    EXPECT_NEAR(s.time(), 0.2, 0.02);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsAtTheFirstFrameAndOnEveryEnable) {
    auto& s = GameObject::Create("music").AddComponent<AudioSource>();
    s.clip = Tone(1.0);  // set after AddComponent, as code-built scenes do
    s.loop = true;
    // Nothing starts inside AddComponent, which leaves room to assign the clip before the first
    // frame.
    EXPECT_FALSE(s.isPlaying());
    Frames(1);
    EXPECT_TRUE(s.isPlaying());
    s.gameObject().SetActive(false);
    EXPECT_FALSE(s.isPlaying());
    s.gameObject().SetActive(true);
    Frames(1);
    EXPECT_TRUE(s.isPlaying());
}

TEST_F(AudioSourceTest, SpatialBlendPlacesTheVoiceBetweenListenerAndObject) {
    GameObject& ears = GameObject::Create("camera");
    ears.AddComponent<AudioListener>();
    ears.transform().SetPosition({10, 0, 0});
    AudioSource& s = MakeSource("car", Tone(1.0));
    s.loop = true;
    s.transform().SetPosition({13, 0, 4});
    s.Play();
    struct Case {
        float blend;
        glm::vec3 expected;  // OpenAL's frame: Z mirrored
    };
    // The blend runs from the listener at 0 to the object at 1. Halfway between (10, 0, 0) and
    // (13, 0, 4) is (11.5, 0, 2), and mirroring Z makes it (11.5, 0, -2).
    for (const Case& c : {Case{1.0f, {13, 0, -4}}, Case{0.0f, {10, 0, 0}}, Case{0.5f, {11.5f, 0, -2}}}) {
        s.spatialBlend = c.blend;
        Frames(1);
        glm::vec3 p = AlPosition(s);
        EXPECT_NEAR(glm::distance(p, c.expected), 0.0f, 1e-4f) << c.blend;
    }
    // Facing +Z in the game is facing -Z in OpenAL, so +X stays on the right.
    float orientation[6] = {};
    // OpenAL returns six floats, the forward vector and then the up vector, so index 2 is forward
    // z and index 4 is up y.
    alGetListenerfv(AL_ORIENTATION, orientation);
    EXPECT_NEAR(orientation[2], -1.0f, 1e-5f);
    EXPECT_NEAR(orientation[4], 1.0f, 1e-5f);
}

TEST_F(AudioSourceTest, StreamedClipsPlayThroughLoopAndSeek) {
    AudioSource& once = MakeSource("once", Stream(1.0));
    AudioSource& looped = MakeSource("looped", Stream(1.0));
    looped.loop = true;
    once.Play();
    looped.Play();
    Seconds(0.5);
    EXPECT_TRUE(once.isPlaying());
    EXPECT_NEAR(once.time(), 0.5, 0.03);
    Seconds(0.7);
    EXPECT_FALSE(once.isPlaying());
    EXPECT_TRUE(looped.isPlaying());
    // After 1.2 s in total the one-second loop is 0.2 s into its second pass. The seek to 0.8
    // followed by 0.3 s crosses the end again and lands at 0.1.
    EXPECT_NEAR(looped.time(), 0.2, 0.03);
    looped.SetTime(0.8);
    EXPECT_NEAR(looped.time(), 0.8, 0.01);
    Seconds(0.3);
    EXPECT_NEAR(looped.time(), 0.1, 0.03);
    EXPECT_EQ(audio().activeVoiceCount(), 1);
}

TEST_F(AudioSourceTest, BadCallsSayWhatIsWrong) {
    AudioSource& s = MakeSource("src");
    LogCapture log;
    s.Play();  // no clip: nothing to do, and nothing wrong
    s.PlayOneShot(nullptr);
    EXPECT_FALSE(s.SetOutputGroup("Voices"));
    AudioListener::SetVolume(std::nanf(""));
    // The three are the null one-shot, the unknown group and the NaN volume. Play without a clip
    // does not count.
    EXPECT_EQ(log.errorCount(), 3);
    EXPECT_EQ(s.outputGroup(), "Master");
    // Too large a volume is held at 1, unlike NaN, which is reported as an error above.
    AudioListener::SetVolume(2.0f);
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    EXPECT_FALSE(s.isPlaying());
}

class AudioVoiceLimitTest : public AudioSourceTest {
  protected:
    // Three voices are few enough for a test to fill the pool with one sound per source.
    AudioVoiceLimitTest() : AudioSourceTest(3) {}
};

TEST_F(AudioVoiceLimitTest, AFullPoolStealsTheQuietestOneShotOnly) {
    AudioSource& quiet = MakeSource("quiet");
    AudioSource& loud1 = MakeSource("loud1");
    AudioSource& loud2 = MakeSource("loud2");
    quiet.PlayOneShot(Tone(2.0), 0.1f);
    loud1.PlayOneShot(Tone(2.0), 0.9f);
    loud2.PlayOneShot(Tone(2.0), 0.9f);
    Frames(1);
    AudioSource& late = MakeSource("late");
    // The fourth sound for three voices. The one-shot at volume 0.1 has to give way, and the two
    // at 0.9 keep playing.
    late.PlayOneShot(Tone(2.0));
    Frames(1);
    EXPECT_FALSE(quiet.isPlaying());
    EXPECT_TRUE(loud1.isPlaying());
    EXPECT_TRUE(loud2.isPlaying());
    EXPECT_TRUE(late.isPlaying());

    // Clips that are not one-shots are never cut for a one-shot.
    for (AudioSource* s : {&loud1, &loud2, &late}) {
        // Stop gives back the one-shot voices, so the three looping clips started here can fill
        // the pool.
        s->Stop();
        s->clip = Tone(2.0);
        s->loop = true;
        s->Play();
    }
    // With no one-shot left to take a voice from, the new sound is dropped and the three clips
    // play on.
    quiet.PlayOneShot(Tone(2.0));
    Frames(1);
    EXPECT_FALSE(quiet.isPlaying());
    EXPECT_EQ(audio().activeVoiceCount(), 3);
}

TEST_F(EngineFixture, WithNoDeviceEverythingIsAQuietNoOp) {
    LogCapture log;
    // With neither a device nor the null output allowed, the service has nothing to open and falls
    // silent, logging a single error.
    AudioService& audio = engine().SetService(std::make_unique<AudioService>(
        AudioServiceOptions{.useDefaultDevice = false, .useNullOutput = false}));
    EXPECT_TRUE(audio.isSilent());
    EXPECT_EQ(log.errorCount(), 1);
    auto& s = GameObject::Create("src").AddComponent<AudioSource>();
    s.clip = Tone(0.5);
    s.loop = true;
    Frames(2);
    s.Play();
    s.PlayOneShot(Tone(0.5));
    s.Pause();
    s.UnPause();
    s.SetTime(0.2);
    // Groups and mixer settings still work without any output, so game code need not check for a
    // device first.
    EXPECT_TRUE(s.SetOutputGroup("Music"));
    audio.mixer().SetFloat("Music Volume", -10.0f);
    AudioListener::SetVolume(0.0f);
    Frames(2);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.nativeSource(), 0u);
    EXPECT_EQ(audio.activeVoiceCount(), 0);
    Destroy(s.gameObject());
    Frames(1);
    // Still the one error from the start: none of the calls in between, nor destroying the object,
    // added another.
    EXPECT_EQ(log.errorCount(), 1);
}

TEST_F(EngineFixture, TheDefaultServiceOpensAnOutputWithOneInfoLine) {
    LogCapture log;
    // No service was set up in this test, so Get has to provide one itself, and the log shows what
    // that did.
    AudioService& audio = AudioService::Get();
    EXPECT_FALSE(audio.isSilent());
    EXPECT_EQ(log.errorCount(), 0);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.Contains("Audio:"));
}

}  // namespace
}  // namespace tv
