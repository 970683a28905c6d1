/*
 * Checks how a car's scores, number plate and ownership pass between the values set in its scene
 * and the preference store. A car is built through MakeCar, and its activation is the moment the
 * store is filled or read back. Keys are the car name followed by a suffix, such as ZETAspeed, so
 * a second car of the same name in one test sees what the first one left there.
 */
#include "core/CarStats.h"

#include <gtest/gtest.h>

#include "core/SavedKeys.h"
#include "platform/render/TextMesh3D.h"
#include "platform/store/PreferenceStore.h"
#include "platform/vehicle/Vehicle.h"
#include "support/TestEngine.h"

namespace tv::test {
namespace {

class CarStatsTest : public EngineFixture {
  protected:
    // The root stays inactive until the values and the plate reference are in place, because
    // activation loads the stats and needs the car's name to form its keys.
    CarStats& MakeCar(float speed) {
        GameObject& root = GameObject::Create("car");
        root.SetActive(false);
        GameObject& plate = GameObject::Create("numberPlateFront", &root.transform());
        CarStatsValues v;
        v.carName = "ZETA";
        v.speed = speed;
        v.handling = 61.0f;
        v.offroad = 12.0f;
        CarStats& stats = root.AddComponent<CarStats>();
        stats.Apply(v);
        stats.numberPlate = Ref<TextMesh3D>(plate.AddComponent<TextMesh3D>());
        root.SetActive(true);
        Frames(1);
        return *root.GetComponent<CarStats>();
    }
    static std::string Plate(CarStats& s) { return s.numberPlate->text(); }
};

TEST_F(CarStatsTest, FirstActivationWritesSceneScoresLaterOnesReadTheStore) {
    CarStats& first = MakeCar(40.0f);
    EXPECT_FLOAT_EQ(Prefs().GetFloat("ZETAspeed"), 40.0f);
    EXPECT_FLOAT_EQ(Prefs().GetFloat("ZETAhandling"), 61.0f);
    EXPECT_FLOAT_EQ(Prefs().GetFloat("ZETAoffroad"), 12.0f);
    EXPECT_EQ(Plate(first), "VELK");
    EXPECT_FALSE(first.isCarOpen);

    // A later build with other scene data keeps the saved scores, plate and ownership.
    Prefs().SetFloat("ZETAspeed", 55.5f);
    Prefs().SetString("ZETAnumberPlate", "TV 34");
    Prefs().SetInt("ZETAOpen", 1);
    CarStats& again = MakeCar(90.0f);
    // The scene value of 90 loses to the stored 55.5.
    EXPECT_FLOAT_EQ(again.GetSpeedScore(), 55.5f);
    EXPECT_EQ(Plate(again), "TV 34");
    EXPECT_TRUE(again.isCarOpen);

    // Re-activation re-reads (a purchase made while the copy was hidden shows at once).
    again.gameObject().SetActive(false);
    Prefs().DeleteKey("ZETAOpen");
    again.gameObject().SetActive(true);
    EXPECT_FALSE(again.isCarOpen);
}

TEST_F(CarStatsTest, ScoresAreCappedAtOneHundredAndAlwaysSaved) {
    CarStats& s = MakeCar(99.8f);
    // 99.8 + 0.35 would be 100.15, so a single add already meets the cap.
    s.AddSpeedScore(0.35f);
    EXPECT_FLOAT_EQ(s.GetSpeedScore(), 100.0f);
    Prefs().SetFloat("ZETAspeed", 3.0f);  // proves the next add writes even when already full
    s.AddSpeedScore(0.35f);
    EXPECT_FLOAT_EQ(Prefs().GetFloat("ZETAspeed"), 100.0f);
    // Without the cap these would end near 61 + 140 = 201 and 12 + 132 = 144.
    for (int i = 0; i < 400; ++i) {
        s.AddHandlingScore(0.35f);
        s.AddOffroadScore(0.33f);
    }
    EXPECT_FLOAT_EQ(s.GetHandlingScore(), 100.0f);
    EXPECT_FLOAT_EQ(Prefs().GetFloat("ZETAoffroad"), 100.0f);
}

}  // namespace
}  // namespace tv::test
