/*
 * Covers the camber and suspension sliders: their ranges, the values saved for a car, live
 * preview, going back and buying. CarSliderSet opens the editor for the shown car, storing values
 * it has none of and narrowing the sliders to that car's range. Moving a slider changes the wheels
 * at once, but only an accepted purchase updates the save. The last test checks the percentage
 * text by itself.
 */
#include <gtest/gtest.h>

#include "CustomizerFixture.h"

namespace tv {
namespace {

class CustomizerSuspensionTest : public test::CustomizerFixture {
  protected:
    float Saved(const char* suffix) { return Prefs().GetFloat(Key(suffix)); }
    UpdateTextSlider& Percent(const Ref<ui::Slider>& s) {
        return *s->gameObject().GetComponent<UpdateTextSlider>();
    }
    std::string PercentText(const Ref<ui::Slider>& s) { return Percent(s).sliderValueTXT->text(); }
    // Removes the four saved values so the next CarSliderSet has to read the car itself, as on a
    // first visit.
    void ForgetSaved() {
        for (const char* k : {keys::car::kFrontCamberAngle, keys::car::kRearCamberAngle,
                              keys::car::kFrontSuspensionValue, keys::car::kRearSuspensionValue})
            Prefs().DeleteKey(Key(k));
    }
};

TEST_F(CustomizerSuspensionTest, TheShownCarGetsItsValuesSavedAtStartUp) {
    CarCustomizer& c = customizer();
    EXPECT_TRUE(Prefs().HasKey(Key(keys::car::kFrontCamberAngle)));
    EXPECT_FLOAT_EQ(Saved(keys::car::kFrontSuspensionValue), car().wheel(0)->suspensionSpring.targetPosition);
    EXPECT_FLOAT_EQ(Saved(keys::car::kRearSuspensionValue), c.rearSuspansionSlider->value());
    EXPECT_FLOAT_EQ(c.tempFrontSuspansionValue, c.frontSuspansionSlider->value());
    EXPECT_FLOAT_EQ(c.frontSuspansionSlider->maxValue(), 0.7f);
    // Values are saved when a car is first shown, so a car not yet shown must have no key.
    EXPECT_FALSE(Prefs().HasKey(keys::PerCar(test::kKayra, keys::car::kFrontCamberAngle))) << "not shown yet";
}

TEST_F(CustomizerSuspensionTest, AFrontSpringAboveTheRangeOpensAtItsTopAndIsSavedThere) {
    ForgetSaved();
    car().SetFrontSuspensionTarget(0.8f);
    CarCustomizer& c = customizer();
    // A slider already at 0.7 does not change when 0.8 is clamped to 0.7, so the car and the save
    // cannot depend on a change notification.
    c.frontSuspansionSlider->SetValueWithoutNotify(0.7f);  // already at the top: no notification
    c.CarSliderSet();
    EXPECT_FLOAT_EQ(c.frontSuspansionSlider->value(), 0.7f);
    EXPECT_FLOAT_EQ(Saved(keys::car::kFrontSuspensionValue), 0.7f);
    EXPECT_FLOAT_EQ(car().wheel(0)->suspensionSpring.targetPosition, 0.7f) << "the car shows what is saved";
    EXPECT_FLOAT_EQ(car().wheel(1)->suspensionSpring.targetPosition, 0.7f);
}

TEST_F(CustomizerSuspensionTest, AnOffRoadCarsSuspensionRunsFromPointTwoToPointFiveFive) {
    CarCustomizer& c = customizer();
    const float sceneMin = c.frontSuspansionSlider->minValue();
    Show(test::kKayra);
    c.CarSliderSet();
    for (const Ref<ui::Slider>* s : {&c.frontSuspansionSlider, &c.rearSuspansionSlider}) {
        EXPECT_FLOAT_EQ((*s)->minValue(), 0.2f);
        EXPECT_FLOAT_EQ((*s)->maxValue(), 0.55f);
        // The percentage text keeps its own copy of the range, which has to change along with the
        // slider or the shown percentage would be wrong.
        EXPECT_FLOAT_EQ(Percent(*s).min, 0.2f);
        EXPECT_FLOAT_EQ(Percent(*s).max, 0.55f);
    }
    c.frontSuspansionSlider->SetValue(0.55f);
    c.rearSuspansionSlider->SetValue(0.2f);
    Frames(1);
    EXPECT_EQ(PercentText(c.frontSuspansionSlider), "%100");
    EXPECT_EQ(PercentText(c.rearSuspansionSlider), "%0");
    EXPECT_FLOAT_EQ(car().wheel(0)->suspensionSpring.targetPosition, 0.55f);

    // Back on a road car the sliders get their own minimum again.
    c.SetDefaultCamberAndSuspansion();
    Show(test::kVelka);
    c.CarSliderSet();
    EXPECT_FLOAT_EQ(c.frontSuspansionSlider->minValue(), sceneMin);
    EXPECT_FLOAT_EQ(Percent(c.frontSuspansionSlider).min, sceneMin);
    EXPECT_FLOAT_EQ(c.frontSuspansionSlider->maxValue(), 0.7f);
}

TEST_F(CustomizerSuspensionTest, ACarFirstOpenedIsReadBeforeTheSlidersNarrowToItsRange) {
    CarCustomizer& c = customizer();
    // Narrowing the range to 0.55 first would clamp this left-over 0.65 and could write it onto
    // the new car. Its own spring must be read before that.
    c.frontSuspansionSlider->SetValue(0.65f);  // VELKA's, outside the off-road range
    Show(test::kKayra);
    const float own = car().wheel(0)->suspensionSpring.targetPosition;
    ASSERT_LT(own, 0.55f);
    c.CarSliderSet();
    // Only the lower bound matters here, as the assertion above has already put the car's own
    // value below 0.55.
    EXPECT_FLOAT_EQ(Saved(keys::car::kFrontSuspensionValue), std::max(own, 0.2f));
    EXPECT_FLOAT_EQ(car().wheel(0)->suspensionSpring.targetPosition, std::max(own, 0.2f));
}

TEST_F(CustomizerSuspensionTest, BackPutsTheCarBackAndOnlyARealMoveIsSold) {
    CarCustomizer& c = customizer();
    const float camber = c.frontCamberSlider->value();
    const float ride = c.rearSuspansionSlider->value();
    c.frontCamberSlider->SetValue(camber + 2.0f);
    c.rearSuspansionSlider->SetValue(ride - 0.1f);
    // Wheels 0 and 1 are the front pair, 2 and 3 the rear pair; checking the second of each shows
    // that both sides follow.
    EXPECT_FLOAT_EQ(car().wheel(1)->camber, camber + 2.0f) << "both front wheels move live";
    EXPECT_FLOAT_EQ(car().wheel(3)->suspensionSpring.targetPosition, ride - 0.1f);

    c.SetDefaultCamberAndSuspansion();
    EXPECT_FLOAT_EQ(car().wheel(0)->camber, camber);
    EXPECT_FLOAT_EQ(car().wheel(2)->suspensionSpring.targetPosition, ride);
    c.CarSliderSet();
    EXPECT_FLOAT_EQ(c.frontCamberSlider->value(), camber) << "opening again shows the saved values";

    // Moves away and returns to the same value: the sale depends on the final difference from the
    // saved value, not on the slider having been touched.
    c.frontCamberSlider->SetValue(camber + 1.0f);
    c.frontCamberSlider->SetValue(camber);
    c.SetInstallCamberAndSuspansion();
    EXPECT_FALSE(host().dialogOpen);
    EXPECT_EQ(InfoText(), Loc().Get("CamberNegative"));

    c.rearCamberSlider->SetValue(c.rearCamberSlider->value() - 1.5f);
    c.SetInstallCamberAndSuspansion();
    PressYes();
    EXPECT_FLOAT_EQ(Saved(keys::car::kRearCamberAngle), c.rearCamberSlider->value());
    // The remembered value must follow the purchase, as it is what later changes are measured
    // against.
    EXPECT_FLOAT_EQ(c.tempRearCamberValue, c.rearCamberSlider->value());
    EXPECT_EQ(Cash(), kStartCash - 2500);
}

TEST(UpdateTextSliderText, TruncatesThePlaceBetweenMinAndMax) {
    struct Case {
        float value, min, max, carpan;
        const char* text;
    } cases[] = {
        {0.55f, 0.2f, 0.55f, 100, "%100"}, {0.2f, 0.2f, 0.55f, 100, "%0"}, {0.999f, 0, 1, 100, "%99"},
        {0.5f, 0, 1, 100, "%50"},          {-1, 0, 1, 100, "%0"},          {3, 0, 1, 100, "%100"},
        {0.5f, 0.5f, 0.5f, 100, "%0"},     {0.25f, 0, 1, 10, "%2"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UpdateTextSlider::Text(c.value, c.min, c.max, c.carpan), c.text)
            << c.value << " in " << c.min << ".." << c.max;
    }
}

}  // namespace
}  // namespace tv
