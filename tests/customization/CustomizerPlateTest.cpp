/*
 * Drives the garage's number plate editor from typing to purchase and checks the car, the Apply
 * button, the wallet and the save together. Text goes through the input field and the update
 * handler, which shows it on both plates and compares it with the saved text. Buying opens the
 * host's dialog, and only a yes changes cash and the saved key. Going back shows the saved plate,
 * or the car's default when none is saved.
 */
#include <gtest/gtest.h>

#include "CustomizerFixture.h"

namespace tv {
namespace {

class CustomizerPlateTest : public test::CustomizerFixture {
  protected:
    std::string Plate() { return stats()->numberPlate->text(); }
    std::string RearPlate() { return stats()->extraNumberPlates.at(0)->text(); }
    // Calls the update handler by hand after setting the field, so plates and button are current
    // when Type returns.
    void Type(const std::string& text) {
        customizer().numberPlateinputField->SetText(text);
        customizer().UpdateNumberPlateText();
    }
    bool ApplyEnabled() { return customizer().carNumberPlateButton->interactable(); }
    std::string PlateKey() { return keys::CarNumberPlate(carName()); }
};

TEST_F(CustomizerPlateTest, TheDefaultPlateUnchangedIsStillANewPlateToBuy) {
    CarCustomizer& c = customizer();
    c.SetCarNumberPlateValue();
    EXPECT_EQ(Plate(), "VELK");
    EXPECT_FALSE(ApplyEnabled());
    // Called directly, since the button is disabled here. With no key saved, the default text
    // still counts as different from the save and is sold for 500.
    c.ApplyCarNumberPlateText();
    ASSERT_TRUE(host().dialogOpen);
    EXPECT_EQ(priceLabel().text(), "500");
    PressYes();
    EXPECT_EQ(Cash(), kStartCash - 500);
    EXPECT_EQ(Prefs().GetString(PlateKey()), "VELK");
    EXPECT_EQ(InfoText(), Loc().Get("numberPlatePositive"));
}

TEST_F(CustomizerPlateTest, AnEmptyPlateCanBeBoughtAndStaysEmpty) {
    CarCustomizer& c = customizer();
    c.SetCarNumberPlateValue();
    Type("");
    EXPECT_EQ(Plate(), "");
    EXPECT_EQ(RearPlate(), "") << "the rear plate repeats the front one";
    EXPECT_FALSE(ApplyEnabled()) << "nothing saved reads as the empty text";
    c.ApplyCarNumberPlateText();
    EXPECT_FALSE(host().dialogOpen);
    EXPECT_EQ(InfoText(), Loc().Get("numberPlateNegative"));

    Type("AB 12");
    EXPECT_TRUE(ApplyEnabled());
    Type("");
    c.SetDefaultNumberPlate();
    EXPECT_EQ(Plate(), "VELK");

    // Bought as a change from a saved plate, the empty text sticks.
    Prefs().SetString(PlateKey(), "OLD");
    c.SetCarNumberPlateValue();
    Type("");
    c.ApplyCarNumberPlateText();
    PressYes();
    EXPECT_TRUE(Prefs().HasKey(PlateKey()));
    EXPECT_EQ(Prefs().GetString(PlateKey()), "");
    // Rebuilding reads the plate from the save: an existing key with empty text must win over the
    // default "VELK".
    RebuildShownCar();
    EXPECT_EQ(Plate(), "");
}

TEST_F(CustomizerPlateTest, TypingTheSavedTextBackDisablesApplyAndBackShowsTheSavedPlate) {
    Prefs().SetString(PlateKey(), "Tv 42");
    RebuildShownCar();
    CarCustomizer& c = customizer();
    c.SetCarNumberPlateValue();
    EXPECT_EQ(Plate(), "Tv 42");
    Type("TV 42");
    EXPECT_TRUE(ApplyEnabled()) << "compared case by case";
    Type("Tv 42");
    EXPECT_FALSE(ApplyEnabled());
    Type("NEW");
    c.SetDefaultNumberPlate();
    EXPECT_EQ(Plate(), "Tv 42");
    EXPECT_EQ(RearPlate(), "Tv 42");
    EXPECT_EQ(Cash(), kStartCash);
}

}  // namespace
}  // namespace tv
