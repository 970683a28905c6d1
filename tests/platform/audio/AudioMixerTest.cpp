/*
 * Checks the mixer's arithmetic and its handling of bad input without opening an audio device.
 * Volumes are set in decibels by parameter name, turned into linear gains, and multiplied from a
 * group up to the master. Refused calls must leave earlier values alone and log an error.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/audio/AudioMixer.h"
#include "support/TestEngine.h"

namespace tv {
namespace {

TEST(AudioMixerTest, DecibelsMapToGain) {
    struct Case {
        float db;
        float gain;
    };
    // The gain is 10^(dB / 20), so -20 dB gives 0.1 and -6 dB gives 0.501. The far negative rows
    // have to end at zero.
    const Case cases[] = {
        {0.0f, 1.0f},
        {-6.0f, 0.501f},
        {-20.0f, 0.1f},
        {-9.12f, 0.35f},  // the settings' default slider value
        {6.0f, 1.995f},
        {-80.0f, 0.0f},
        {-200.0f, 0.0f},
        {-std::numeric_limits<float>::infinity(), 0.0f},  // 20 * log10(0) from a slider at zero
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(AudioMixer::DecibelsToGain(c.db), c.gain, 0.002f) << c.db << " dB";
    }
    EXPECT_NEAR(AudioMixer::GainToDecibels(0.5f), -6.02f, 0.01f);
    EXPECT_EQ(AudioMixer::GainToDecibels(0.0f), AudioMixer::kSilentDb);
}

TEST(AudioMixerTest, ParametersSetGroupsAndMultiplyDownTheTree) {
    AudioMixer mixer;
    AudioMixer::GroupId music = 0, sound = 0;
    ASSERT_TRUE(mixer.FindGroup("Music", music));
    ASSERT_TRUE(mixer.FindGroup("Sound", sound));
    EXPECT_TRUE(mixer.SetFloat("Music Volume", -6.0f));
    EXPECT_TRUE(mixer.SetFloat("Master Volume", -20.0f));
    // Music at -6 dB under a master at -20 dB is 0.501 * 0.1 = 0.0501. Sound was left at its
    // default and so shows the master's 0.1 alone.
    EXPECT_NEAR(mixer.GroupGain(music), 0.0501f, 1e-4f);
    EXPECT_NEAR(mixer.GroupGain(sound), 0.1f, 1e-4f);
    EXPECT_NEAR(mixer.GroupGain(AudioMixer::kMaster), 0.1f, 1e-4f);

    float db = 0.0f;
    ASSERT_TRUE(mixer.GetFloat("Music Volume", db));
    EXPECT_FLOAT_EQ(db, -6.0f);
    // Out-of-range values are held at the mixer's limits.
    mixer.SetFloat("Sound Volume", -std::numeric_limits<float>::infinity());
    mixer.GetFloat("Sound Volume", db);
    EXPECT_FLOAT_EQ(db, AudioMixer::kSilentDb);
    EXPECT_EQ(mixer.GroupGain(sound), 0.0f);
    mixer.SetFloat("Sound Volume", 50.0f);
    mixer.GetFloat("Sound Volume", db);
    EXPECT_FLOAT_EQ(db, AudioMixer::kMaxDb);
}

TEST(AudioMixerTest, BadParametersChangeNothingAndSayWhy) {
    AudioMixer mixer;
    mixer.SetFloat("Music Volume", -3.0f);
    test::LogCapture log;
    // A value no mixer call here would produce, so the check below proves that a failed GetFloat
    // leaves its output untouched.
    float db = 123.0f;
    EXPECT_FALSE(mixer.SetFloat("Musik Volume", -10.0f));
    EXPECT_FALSE(mixer.GetFloat("Voice Volume", db));
    EXPECT_FLOAT_EQ(db, 123.0f);
    EXPECT_FALSE(mixer.SetFloat("Music Volume", std::nanf("")));
    // One error each for the two unknown names and the NaN. The capture starts after the valid
    // call, and FindGroup runs after this count.
    EXPECT_EQ(log.errorCount(), 3);
    EXPECT_TRUE(log.Contains("Musik Volume"));
    mixer.GetFloat("Music Volume", db);
    EXPECT_FLOAT_EQ(db, -3.0f);
    AudioMixer::GroupId g = 99;
    EXPECT_FALSE(mixer.FindGroup("Voices", g));
}

}  // namespace
}  // namespace tv
