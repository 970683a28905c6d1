/*
 * Checks how a car's tuning moves between the catalogue, the saved preferences and the live
 * vehicle. Creating a car with no saved tuning writes the catalogue values; upgrades change the
 * live car and the saved values; creating the same car again restores them. The tests therefore
 * call Create more than once and compare the live fields with the keys that begin with the car's
 * name. They also cover the delayed read of the top speed, the nitro unlock, damaged saved values
 * and the showroom's sound switch.
 */
#include "garage/CarTuning.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

#include "GarageFixture.h"

namespace tv::test {
namespace {

class CarTuningTest : public EngineFixture {
  protected:
    // Each call builds another car object under the same catalogue name, so all of them share one
    // set of saved keys. That is how a test plays a later visit to the garage.
    VehicleController& Create() {
        GameObject& root = GameObject::Create("car");
        return BuildTestCar({"ZETA"}, root);
    }
    static CarTuning& Tuning(VehicleController& c) { return *c.gameObject().GetComponent<CarTuning>(); }
};

TEST_F(CarTuningTest, FirstCreationSavesTheBaseTuningAndSetsTheAutomaticGearbox) {
    // Starts from 0 so that the 1 expected below can only have been written by the creation.
    Prefs().SetInt("gear", 0);
    VehicleController& c = Create();
    EXPECT_EQ(Prefs().GetInt("gear"), 1);
    EXPECT_FLOAT_EQ(Prefs().GetFloat("ZETAmaxEngine"), 200.0f);
    EXPECT_FLOAT_EQ(Prefs().GetFloat("ZETAmaxspeed"), 180.0f);
    EXPECT_FLOAT_EQ(Prefs().GetFloat("ZETAfinalRatio"), 3.5f);
    EXPECT_FLOAT_EQ(Prefs().GetFloat("ZETAnosConsumption"), 25.0f);
    EXPECT_FLOAT_EQ(Prefs().GetFloat("ZETAnosRegeneratetime"), 4.0f);
    ASSERT_EQ(c.wheels().size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const SuspensionSpring& s = c.wheel(i)->suspensionSpring;
        EXPECT_FLOAT_EQ(Prefs().GetFloat("ZETAwheelSusSpring" + std::to_string(i)), s.spring);
        EXPECT_FLOAT_EQ(Prefs().GetFloat("ZETAwheelSusDamper" + std::to_string(i)), s.damper);
        EXPECT_FLOAT_EQ(Prefs().GetFloat("ZETAwheelSusTargetPos" + std::to_string(i)), s.targetPosition);
    }
    EXPECT_FALSE(c.useNOS);
}

TEST_F(CarTuningTest, UpgradesChangeTheCarAndAreRestoredWhenItIsCreatedAgain) {
    VehicleController& c = Create();
    const SuspensionSpring base = c.wheel(2)->suspensionSpring;
    CarTuning& t = Tuning(c);
    t.upGradeEngine();
    t.upGradeEngine();
    t.upGradeTurbo();
    t.upGradeSuspansiyon();
    t.UpGradeTires();
    t.upGradeNos();
    t.upGradeDiferansiyal();
    t.upGradeDiferansiyal();
    // The purchases above start from the saved base of 200 torque and 180 top speed, and together
    // bring them to 202.5 and 182.
    EXPECT_FLOAT_EQ(c.maxEngineTorque, 202.5f);
    EXPECT_FLOAT_EQ(c.maxspeed, 182.0f);
    EXPECT_FLOAT_EQ(c.finalRatio, 3.5f) << "the ratio in use changes only when the car is created again";
    EXPECT_FLOAT_EQ(c.wheel(2)->suspensionSpring.spring, base.spring + 250.0f);
    EXPECT_FLOAT_EQ(c.wheel(2)->suspensionSpring.damper, base.damper - 25.0f);
    EXPECT_FLOAT_EQ(c.wheel(2)->suspensionSpring.targetPosition, base.targetPosition - 0.0025f);
    EXPECT_FLOAT_EQ(c.NoSConsumption, 24.75f);
    EXPECT_FLOAT_EQ(c.tempNosRegenerateTime, 3.75f);

    Prefs().SetInt("gear", 0);  // the player chose the manual gearbox meanwhile
    VehicleController& again = Create();
    EXPECT_FLOAT_EQ(again.maxEngineTorque, 202.5f);
    EXPECT_FLOAT_EQ(again.maxspeed, 182.0f);
    // The two transmission steps add 0.002 to the base of 3.5. They were only saved at purchase,
    // so this second car is the first to drive with them.
    EXPECT_NEAR(again.finalRatio, 3.502f, 1e-5f);
    EXPECT_FLOAT_EQ(again.finalRatioTemp, 3.5f) << "transmission upgrades start again from the base ratio";
    EXPECT_FLOAT_EQ(again.wheel(2)->suspensionSpring.spring, base.spring + 250.0f);
    EXPECT_FLOAT_EQ(again.wheel(2)->suspensionSpring.damper, base.damper - 25.0f);
    EXPECT_FLOAT_EQ(again.NoSConsumption, 24.75f);
    // An upgrade shows in tempNosRegenerateTime on the live car, while a new creation loads the
    // saved value into NoSRegenerateTime. Both must say 3.75.
    EXPECT_FLOAT_EQ(again.NoSRegenerateTime, 3.75f);
    EXPECT_FALSE(VehicleSettings::Get().automaticGearbox);
    EXPECT_EQ(Prefs().GetInt("gear"), 0) << "only a first creation resets the gearbox";
}

TEST_F(CarTuningTest, MaxSpeedIsReadAgainAQuarterSecondAfterCreation) {
    VehicleController& c = Create();
    // Changed behind the car's back after creation. The checks at 0.2 s and 0.3 s bracket the
    // moment of the second read.
    Prefs().SetFloat("ZETAmaxspeed", 150.0f);
    Seconds(0.2);
    EXPECT_FLOAT_EQ(c.maxspeed, 180.0f);
    Seconds(0.1);
    EXPECT_FLOAT_EQ(c.maxspeed, 150.0f);
}

TEST_F(CarTuningTest, NitroNeedsEngineSevenAndTurboFive) {
    struct Case {
        int engine, turbo;
        bool unlocked;
    };
    // The first two cases each miss one requirement, turbo by one level and engine by one level.
    // The third sits exactly on both thresholds and the fourth is far past them.
    for (Case k : {Case{7, 4, false}, Case{6, 9, false}, Case{7, 5, true}, Case{20, 20, true}}) {
        Prefs().SetInt("ZETAenginelvl", k.engine);
        Prefs().SetInt("ZETAturbolvl", k.turbo);
        // The preferences outlive each pass, so without this the last case would find the key that
        // the case before it had written.
        Prefs().DeleteKey("ZETANOS");
        VehicleController& c = Create();
        EXPECT_EQ(c.useNOS, k.unlocked) << k.engine << "/" << k.turbo;
        EXPECT_EQ(Prefs().HasKey("ZETANOS"), k.unlocked) << k.engine << "/" << k.turbo;
    }
}

TEST_F(CarTuningTest, NitroUpgradesNeverGoBelowZero) {
    VehicleController& c = Create();
    // Each step takes 0.25 off both values. The regenerate time of 4 is used up after 16 steps and
    // has to stop at 0, while the consumption goes on down to 25 - 40 * 0.25 = 15.
    for (int i = 0; i < 40; ++i) Tuning(c).upGradeNos();
    EXPECT_FLOAT_EQ(c.tempNosRegenerateTime, 0.0f);
    EXPECT_FLOAT_EQ(Prefs().GetFloat("ZETAnosRegeneratetime"), 0.0f);
    EXPECT_FLOAT_EQ(c.NoSConsumption, 15.0f);
}

TEST_F(CarTuningTest, SavedTuningOutsideWhatUpgradesReachFallsBackToTheCatalogueWithOneError) {
    // This first creation supplies the catalogue springs to compare with, and it runs before the
    // log capture starts.
    const SuspensionSpring base = Create().wheel(1)->suspensionSpring;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // One entry for each way a value can be wrong: far too large, not a number, infinite in both
    // directions, and negative.
    const std::map<std::string, float> bad{{"ZETAmaxEngine", 1e30f},      {"ZETAmaxspeed", nan},
                                           {"ZETAfinalRatio", inf},       {"ZETAnosConsumption", -5.0f},
                                           {"ZETAwheelSusSpring1", 1e9f}, {"ZETAwheelSusDamper1", -inf}};
    // Every level of every row bought: the far ends of what the upgrades can make.
    const std::map<std::string, float> reachable{{"ZETAnosRegeneratetime", 0.0f},
                                                 {"ZETAwheelSusTargetPos1", base.targetPosition - 0.0475f},
                                                 {"ZETAwheelSusSpring0", base.spring + 4750.0f},
                                                 {"ZETAwheelSusDamper0", base.damper - 475.0f}};
    for (const auto& [key, value] : bad) Prefs().SetFloat(key, value);
    for (const auto& [key, value] : reachable) Prefs().SetFloat(key, value);
    Prefs().SetInt("ZETAwheelSusTargetPos2", 7);  // another type reads as 0.0f
    test::LogCapture log;
    VehicleController& c = Create();
    EXPECT_FLOAT_EQ(c.maxEngineTorque, 200.0f);
    EXPECT_FLOAT_EQ(c.finalRatio, 3.5f);
    EXPECT_FLOAT_EQ(c.NoSConsumption, 25.0f);
    EXPECT_FLOAT_EQ(c.NoSRegenerateTime, 0.0f);
    EXPECT_FLOAT_EQ(c.wheel(1)->suspensionSpring.spring, base.spring);
    EXPECT_FLOAT_EQ(c.wheel(1)->suspensionSpring.damper, base.damper);
    EXPECT_FLOAT_EQ(c.wheel(1)->suspensionSpring.targetPosition, base.targetPosition - 0.0475f);
    // A row goes from level 1 to 20 in 19 purchases: 19 * 250 = 4750 for the spring, 19 * 25 = 475
    // for the damper and 19 * 0.0025 = 0.0475 for the position. Values at these ends must be kept,
    // not replaced.
    EXPECT_FLOAT_EQ(c.wheel(0)->suspensionSpring.spring, base.spring + 4750.0f);
    EXPECT_FLOAT_EQ(c.wheel(0)->suspensionSpring.damper, base.damper - 475.0f);
    EXPECT_FLOAT_EQ(c.wheel(2)->suspensionSpring.targetPosition, base.targetPosition);
    // This says something about the entries that were NaN or infinite. The finite bad ones are
    // covered by the second Create below, which would report them again if they were still saved.
    for (const auto& [key, value] : bad) EXPECT_TRUE(std::isfinite(Prefs().GetFloat(key))) << key;
    // All the bad keys of one creation are gathered into a single message, so the count is 1 and
    // not one per key.
    ASSERT_EQ(log.errorCount(), 1) << ::testing::PrintToString(log.errors());
    EXPECT_TRUE(log.Contains("ZETAmaxEngine")) << ::testing::PrintToString(log.errors());
    Seconds(0.3);
    EXPECT_FLOAT_EQ(c.maxspeed, 180.0f) << "the delayed re-read of the top speed is checked too";
    Create();
    EXPECT_EQ(log.errorCount(), 1) << "the catalogue values were saved in place of the bad ones";
}

// The exterior engine sound is a driving-scene sound: a car spawned into the showroom is told so.
TEST_F(CarTuningTest, AShowroomCopyKeepsItsExteriorEngineSoundOff) {
    VehicleController& c = Create();
    GameObject& audio = GameObject::Create("AdvancedEngineAudio");
    audio.transform().SetParent(&c.transform());
    c.gameObject().GetComponent<CarStats>()->AdvancedEngineAudio = Ref<GameObject>(audio);
    // The restore alone leaves the sound object on, which shows that the later change comes from
    // ShowInShowroom and not from the restore.
    Tuning(c).InitGetStartCarProperty();
    EXPECT_TRUE(audio.activeSelf());
    Tuning(c).ShowInShowroom();
    EXPECT_FALSE(audio.activeSelf());
    Tuning(c).InitGetStartCarProperty();
    EXPECT_FALSE(audio.activeSelf()) << "a later restore keeps the showroom's choice";
}

}  // namespace
}  // namespace tv::test
