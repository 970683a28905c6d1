/*
 * Checks browsing, buying and backing out of wheel rims on the shown car. Browsing mounts a rim
 * and shows its price without touching the save; installing goes through the dialog and writes the
 * active rim index. Backing out mounts the installed rim again with its saved camber.
 */
#include <gtest/gtest.h>

#include "CustomizerFixture.h"

namespace tv {
namespace {

class CustomizerRimsTest : public test::CustomizerFixture {
  protected:
    int SavedRim() { return Prefs().GetInt(Key(keys::car::kActiveWheel)); }
};

TEST_F(CustomizerRimsTest, BrowsingShowsEachRimsPriceAndInstallingSellsIt) {
    CarWheels& w = *wheels();
    ASSERT_GE(w.rimCount(), 3);
    ASSERT_EQ(w.activeWheelSelectedIndex, 0);
    // Seeded so the purchase below can be seen to delete this key.
    Prefs().SetInt(Key(keys::car::kCamouflageProWheelIndex), 7);
    CarCustomizer& c = customizer();

    c.ChangeWheelsNext();
    c.ChangeWheelsNext();
    // Mounting follows the selected index a little later, so frames must pass before mountedEntry
    // is read.
    Frames(2);
    EXPECT_EQ(w.wheelSelectedIndex, 2);
    EXPECT_EQ(w.mountedEntry(), 2);
    EXPECT_EQ(c.wheelRimsPriceTxt->text(), CarCustomizer::CashPriceText(w.wheelRimsPrices[2]));
    c.ChangeWheelsPrev();
    EXPECT_EQ(c.wheelRimsPriceTxt->text(), CarCustomizer::CashPriceText(w.wheelRimsPrices[1]));

    const int price = w.wheelRimsPrices[1];
    // The wallet holds exactly the price, so a balance equal to the price must be enough and end
    // at 0.
    SetWallet(price, 0);
    c.SetInstallWheelRims();
    ASSERT_TRUE(host().dialogOpen);
    EXPECT_EQ(priceLabel().text(), CarCustomizer::DiamondPriceText(price));
    PressYes();
    EXPECT_EQ(Cash(), 0);
    EXPECT_EQ(SavedRim(), 1);
    EXPECT_EQ(w.activeWheelSelectedIndex, 1);
    EXPECT_FALSE(Prefs().HasKey(Key(keys::car::kCamouflageProWheelIndex)));
    EXPECT_EQ(InfoText(), Loc().Get("WheelPositive"));

    SetWallet(100000, 0);
    c.SetInstallWheelRims();
    EXPECT_FALSE(host().dialogOpen) << "the rim on show is the installed one";
    EXPECT_EQ(InfoText(), Loc().Get("WheelNegative"));
}

TEST_F(CustomizerRimsTest, BackMountsTheInstalledRimAndItsSavedCamberAgain) {
    CarCustomizer& c = customizer();
    const float camber = Prefs().GetFloat(Key(keys::car::kFrontCamberAngle));
    c.ChangeWheelsNext();
    // Moves the camber off its saved value without saving, so the restore has something to undo.
    car().SetFrontCamber(camber + 3.0f);
    Frames(2);
    ASSERT_EQ(wheels()->mountedEntry(), 1);
    c.SetDefaultWheelRims();
    Seconds(0.1);
    EXPECT_EQ(wheels()->wheelSelectedIndex, 0);
    EXPECT_EQ(wheels()->mountedEntry(), 0);
    EXPECT_FLOAT_EQ(car().wheel(0)->camber, camber);
    EXPECT_EQ(SavedRim(), 0);
    EXPECT_EQ(Cash(), kStartCash);
}

}  // namespace
}  // namespace tv
