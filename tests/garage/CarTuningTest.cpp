#include "garage/CarTuning.h"

#include <gtest/gtest.h>

#include "GarageFixture.h"

namespace tv::test {
namespace {

class CarTuningTest : public EngineFixture {
  protected:
    VehicleController& Create() {
        GameObject& root = GameObject::Create("car");
        return BuildTestCar({"ZETA"}, root);
    }
    static CarTuning& Tuning(VehicleController& c) { return *c.gameObject().GetComponent<CarTuning>(); }
};

TEST_F(CarTuningTest, FirstCreationSavesTheBaseTuningAndSetsTheAutomaticGearbox) {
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
    EXPECT_NEAR(again.finalRatio, 3.502f, 1e-5f);
    EXPECT_FLOAT_EQ(again.finalRatioTemp, 3.5f) << "transmission upgrades start again from the base ratio";
    EXPECT_FLOAT_EQ(again.wheel(2)->suspensionSpring.spring, base.spring + 250.0f);
    EXPECT_FLOAT_EQ(again.wheel(2)->suspensionSpring.damper, base.damper - 25.0f);
    EXPECT_FLOAT_EQ(again.NoSConsumption, 24.75f);
    EXPECT_FLOAT_EQ(again.NoSRegenerateTime, 3.75f);
    EXPECT_FALSE(VehicleSettings::Get().automaticGearbox);
    EXPECT_EQ(Prefs().GetInt("gear"), 0) << "only a first creation resets the gearbox";
}

TEST_F(CarTuningTest, MaxSpeedIsReadAgainAQuarterSecondAfterCreation) {
    VehicleController& c = Create();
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
    for (Case k : {Case{7, 4, false}, Case{6, 9, false}, Case{7, 5, true}, Case{20, 20, true}}) {
        Prefs().SetInt("ZETAenginelvl", k.engine);
        Prefs().SetInt("ZETAturbolvl", k.turbo);
        Prefs().DeleteKey("ZETANOS");
        VehicleController& c = Create();
        EXPECT_EQ(c.useNOS, k.unlocked) << k.engine << "/" << k.turbo;
        EXPECT_EQ(Prefs().HasKey("ZETANOS"), k.unlocked) << k.engine << "/" << k.turbo;
    }
}

TEST_F(CarTuningTest, NitroUpgradesNeverGoBelowZero) {
    VehicleController& c = Create();
    for (int i = 0; i < 40; ++i) Tuning(c).upGradeNos();
    EXPECT_FLOAT_EQ(c.tempNosRegenerateTime, 0.0f);
    EXPECT_FLOAT_EQ(Prefs().GetFloat("ZETAnosRegeneratetime"), 0.0f);
    EXPECT_FLOAT_EQ(c.NoSConsumption, 15.0f);
}

}  // namespace
}  // namespace tv::test
