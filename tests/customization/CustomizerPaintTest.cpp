/*
 * Follows the paint editors from opening to sale and checks which material is on the car, which
 * keys are saved and which are deleted. Opening an editor loads its slider and snapshot from the
 * material, previews then change the material directly, and applying compares the two before it
 * asks for money. Confirming writes the colour and removes what the new paint replaces, such as a
 * camouflage, its sticker or the colours of other rims. The last tests start from a save with
 * camouflages, where opening an editor also swaps the material shown.
 */
#include <gtest/gtest.h>

#include "CustomizerFixture.h"

namespace tv {
namespace {

class CustomizerPaintTest : public test::CustomizerFixture {
  protected:
    // These helpers look the material up on each call, because opening an editor can put another
    // one on the car. A reference kept across that step could describe a material no longer shown.
    Material& Body() { return *look()->bodyMaterial(); }
    Material& Glass() { return *look()->glassMaterial(); }
    Material& Rims() { return *wheels()->activeWheelRimsMaterial; }
    Material& Caliper() { return *wheels()->activeCaliperMaterial; }
    bool Stored(const char* suffix) { return Prefs().HasKey(Key(suffix)); }
};

TEST_F(CustomizerPaintTest, BodyColourAndGlossAreSoldAndSaved) {
    CarCustomizer& c = customizer();
    c.SetCarBodyColorValue();
    EXPECT_EQ(c.carBodyColorSlider->value(), Body().GetFloat("_Metallic"));
    // The alpha of 0.5 is there to tell the two results apart: the preview keeps it, while the
    // saved colour must come back with 1.0.
    look()->SetColorCarBody({0.2f, 0.4f, 0.6f, 0.5f});
    c.carBodyColorSlider->SetValue(0.8f);
    EXPECT_FLOAT_EQ(Body().GetFloat("_Metallic"), 0.8f) << "the slider previews the gloss";

    c.ApplyCarBodyColor();
    EXPECT_EQ(priceLabel().text(), "1,000");
    PressYes();
    EXPECT_EQ(Cash(), kStartCash - 1000);
    EXPECT_EQ(LoadColor(Prefs(), keys::CarBodyColor(carName())), (Color{0.2f, 0.4f, 0.6f, 1.0f}))
        << "saved without its alpha";
    EXPECT_FLOAT_EQ(Prefs().GetFloat(Key(keys::car::kBodyGloss)), 0.8f);
    EXPECT_EQ(Body().color().a, 0.5f) << "previewed with it";
    EXPECT_EQ(InfoText(), Loc().Get("ColorPositive"));
}

TEST_F(CustomizerPaintTest, EachPaintEditorSellsOnlyARealChange) {
    CarCustomizer& c = customizer();
    // The material is a function and not a reference, so it is looked up after the editor has
    // opened. The property differs by part: body and glass keep their gloss in _Metallic, caliper
    // and rims in _Highlight.
    struct Editor {
        const char* name;
        std::function<void()> open, apply;
        std::function<Material&()> material;
        const char* property;
        Ref<ui::Slider> slider;
    };
    const Editor editors[] = {
        {"body", [&] { c.SetCarBodyColorValue(); }, [&] { c.ApplyCarBodyColor(); },
         [&]() -> Material& { return Body(); }, "_Metallic", c.carBodyColorSlider},
        {"glass", [&] { c.SetCarGlassColorValue(); }, [&] { c.ApplyCarGlassColor(); },
         [&]() -> Material& { return Glass(); }, "_Metallic", c.glassSlider},
        {"caliper", [&] { c.SetCarCaliperColorValue(); }, [&] { c.ApplyCarCaliperColor(); },
         [&]() -> Material& { return Caliper(); }, "_Highlight", c.carCaliperColorSlider},
        {"rims", [&] { c.SetCarWheelColorValue(); }, [&] { c.ApplyCarWheelColor(); },
         [&]() -> Material& { return Rims(); }, "_Highlight", c.carWheelColorSlider},
    };
    for (const Editor& e : editors) {
        SCOPED_TRACE(e.name);
        e.open();
        const int opened = host().opened;
        e.apply();
        EXPECT_EQ(host().opened, opened) << "unchanged";
        EXPECT_EQ(InfoText(), Loc().Get("ColorNegative"));

        // A colour step far below what 8 bits show is no change; a gloss step is.
        const Color base = e.material().color();
        // One 8-bit step is about 0.0039, thousands of times more than this 0.000001. An exact
        // comparison of colours would ask money for it.
        e.material().SetColorMain(base + Color{1e-6f, 0, 0, 0});
        e.apply();
        EXPECT_EQ(host().opened, opened);
        // Puts the colour back, so the gloss is the one difference left when the dialog opens
        // below.
        e.material().SetColorMain(base);
        // Picks a value the slider does not already have: 0.25 becomes 0.75, and anything else
        // becomes 0.25. Setting the value it already holds would pass nothing on to the material.
        e.slider->SetValue(e.slider->value() == 0.25f ? 0.75f : 0.25f);
        EXPECT_FLOAT_EQ(e.material().GetFloat(e.property), e.slider->value());
        e.apply();
        EXPECT_EQ(host().opened, opened + 1);
        // Closes the dialog without pressing Yes, so the next editor starts with it closed and the
        // cash check after the loop can expect the full amount.
        host().dialogOpen = false;
    }
    EXPECT_EQ(Cash(), kStartCash);
}

TEST_F(CustomizerPaintTest, AGlassClearerThanHalfIsRaisedToHalfWhenTheEditorOpens) {
    CarCustomizer& c = customizer();
    c.glassSlider->SetValueWithoutNotify(0.5f);  // a slider already there passes nothing on
    Glass().SetFloat("_Metallic", 0.3f);
    c.SetCarGlassColorValue();
    // The 0.3 is raised to 0.5 in the snapshot, the material and the slider alike. Were the
    // snapshot left at 0.3, the apply below would see 0.3 against 0.5 and offer a sale.
    EXPECT_FLOAT_EQ(c.tempTintValue, 0.5f);
    EXPECT_FLOAT_EQ(Glass().GetFloat("_Metallic"), 0.5f);
    EXPECT_FLOAT_EQ(c.glassSlider->value(), 0.5f);
    c.ApplyCarGlassColor();
    EXPECT_EQ(host().opened, 0) << "opening the editor is not a change to pay for";
    // tempTintValue holds the raised 0.5 by now, so going back must rely on the 0.3 the glass had
    // before the editor opened.
    c.SetDefaultGlassColor();
    EXPECT_FLOAT_EQ(Glass().GetFloat("_Metallic"), 0.3f) << "leaving the editor darkens nothing";

    c.SetCarGlassColorValue();
    look()->SetColorGlass({0.1f, 0.5f, 0.1f, 0.7f});
    c.ApplyCarGlassColor();
    PressYes();
    EXPECT_EQ(Cash(), kStartCash - 500);
    EXPECT_EQ(LoadColor(Prefs(), keys::CarGlassColor(carName())), (Color{0.1f, 0.5f, 0.1f, 1.0f}));
    // The slider was not touched this time, so the gloss saved with the new colour is the raised
    // 0.5.
    EXPECT_FLOAT_EQ(Prefs().GetFloat(Key(keys::car::kGlassSpecular)), 0.5f);
}

TEST_F(CustomizerPaintTest, ConfirmingARimColourDeletesTheColoursOfTheOtherRims) {
    PreferenceStore& prefs = Prefs();
    const int installed = wheels()->activeWheelSelectedIndex;
    // Any rim but the installed one will do: 0 gives 1, and every other index gives 0.
    const int other = installed == 0 ? 1 : 0;
    SaveColor(prefs, keys::RimWheelColor(carName(), other), Color{1, 0, 0, 1});
    SaveColor(prefs, keys::RimCaliperColor(carName(), other), Color{0, 1, 0, 1});
    // This colour belongs to the installed rim and must survive, while the same kind of key for
    // the other rim is deleted.
    SaveColor(prefs, keys::RimCaliperColor(carName(), installed), Color{0, 0, 1, 1});
    prefs.SetInt(Key(keys::car::kCamouflageProWheelIndex), 4);

    CarCustomizer& c = customizer();
    c.SetCarWheelColorValue();
    // No colour or gloss has moved yet, so the stored pro wheel camouflage is the sole reason for
    // the dialog.
    c.ApplyCarWheelColor();
    EXPECT_TRUE(host().dialogOpen) << "plain rims over a pro wheel camouflage are a change";
    // The colour changes while the dialog is open. The saved value must be this one, so the
    // confirm reads the rims when Yes is pressed and not when the purchase was applied.
    wheels()->SetColorWheel({0.3f, 0.3f, 0.9f, 1});
    PressYes();
    EXPECT_EQ(Cash(), kStartCash - 500);
    EXPECT_EQ(LoadColor(prefs, keys::RimWheelColor(carName(), installed)), (Color{0.3f, 0.3f, 0.9f, 1}));
    EXPECT_TRUE(HasSavedColor(prefs, keys::RimCaliperColor(carName(), installed)));
    EXPECT_FALSE(HasSavedColor(prefs, keys::RimWheelColor(carName(), other)));
    EXPECT_FALSE(HasSavedColor(prefs, keys::RimCaliperColor(carName(), other)));
    EXPECT_FALSE(Stored(keys::car::kCamouflageProWheelIndex));
}

TEST_F(CustomizerPaintTest, ACaliperColourIsSavedForTheInstalledRim) {
    CarCustomizer& c = customizer();
    c.SetCarCaliperColorValue();
    wheels()->SetColorCaliper({0.9f, 0.5f, 0.1f, 1});
    c.ApplyCarCaliperColor();
    PressYes();
    EXPECT_EQ(Cash(), kStartCash - 500);
    // The key includes the rim index, so a caliper colour belongs to one rim and is looked up with
    // the rim now on the car.
    EXPECT_EQ(LoadColor(Prefs(), keys::RimCaliperColor(carName(), wheels()->activeWheelSelectedIndex)),
              (Color{0.9f, 0.5f, 0.1f, 1}));
}

// A returning player's VELKA: a camouflage with a sticker on it, and a pro camouflage on its rims.
class CamouflagedCarTest : public CustomizerPaintTest {
  protected:
    // The keys are written under kVelka but read back through carName(), so the two must name the
    // same car. The first test asserts that the camouflage is on the body, which keeps its later
    // checks for deleted keys from passing on an empty save.
    void SeedSave(PreferenceStore& prefs) override {
        prefs.SetInt(keys::PerCar(test::kVelka, keys::car::kCamouflageIndex), 3);
        prefs.SetInt(keys::PerCar(test::kVelka, keys::car::kStickerIndex), 2);
        prefs.SetInt(keys::PerCar(test::kVelka, keys::car::kStickerLocation), 1);
        SaveColor(prefs, keys::CarStickerColor(test::kVelka), Color{1, 0, 0, 1});
        prefs.SetInt(keys::PerCar(test::kVelka, keys::car::kCamouflageProWheelIndex), 5);
    }
};

TEST_F(CamouflagedCarTest, BodyPaintOverACamouflageAsksTheBodyPriceAndRemovesCamouflageAndSticker) {
    // Holds on to the camouflage itself, because the body will wear another material by the time
    // its sticker is checked.
    std::shared_ptr<Material> camouflage = look()->Camouflage(3);
    ASSERT_EQ(look()->bodyMaterial(), camouflage);
    ASSERT_NE(camouflage->GetTexture("_2Decal"), nullptr);

    CarCustomizer& c = customizer();
    c.SetCarBodyColorValue();
    EXPECT_EQ(look()->bodyMaterial(), look()->tempDefaultBodyMat)
        << "the plain paint while the editor is open";
    // Nothing was repainted, so replacing the camouflage with plain paint has to count as a change
    // by itself.
    c.ApplyCarBodyColor();
    ASSERT_TRUE(host().dialogOpen);
    EXPECT_EQ(priceLabel().text(), "1,000");
    PressYes();
    EXPECT_EQ(Cash(), kStartCash - 1000);
    EXPECT_FALSE(Stored(keys::car::kCamouflageIndex));
    EXPECT_FALSE(Stored(keys::car::kStickerIndex));
    EXPECT_FALSE(HasSavedColor(Prefs(), keys::CarStickerColor(carName())));
    EXPECT_TRUE(HasSavedColor(Prefs(), keys::CarBodyColor(carName())));
    EXPECT_EQ(camouflage->GetTexture("_2Decal"), nullptr) << "the camouflage lost its sticker";

    // Leaving now keeps the plain paint: nothing but it is saved.
    c.SetDefaultBodyColor();
    EXPECT_EQ(look()->bodyMaterial(), look()->tempDefaultBodyMat);
}

TEST_F(CamouflagedCarTest, BackingOutOfTheBodyEditorPutsTheCamouflageBack) {
    CarCustomizer& c = customizer();
    c.SetCarBodyColorValue();
    look()->SetColorCarBody({0, 0, 1, 1});
    c.SetDefaultBodyColor();
    EXPECT_EQ(look()->bodyMaterial(), look()->Camouflage(3));
    EXPECT_EQ(Cash(), kStartCash);
}

TEST_F(CamouflagedCarTest, BackingOutOfTheRimColourEditorPutsTheProCamouflageBackOnTheRims) {
    std::shared_ptr<Material> pro = look()->ProCamouflage(5);
    // The mounted material is what the rims wear, here the pro camouflage, and can differ from
    // activeWheelRimsMaterial, which carries the plain rim colour.
    ASSERT_EQ(wheels()->mountedRimsMaterial(), pro);
    CarCustomizer& c = customizer();
    c.SetCarWheelColorValue();
    EXPECT_NE(wheels()->mountedRimsMaterial(), pro);
    wheels()->SetColorWheel({0, 1, 0, 1});
    c.SetDefaultWheelColor();
    EXPECT_EQ(wheels()->mountedRimsMaterial(), pro);
    // The green preview must also be gone from the plain material, although the camouflage covers
    // it now. Otherwise it would show the next time the plain rims are mounted.
    EXPECT_EQ(wheels()->activeWheelRimsMaterial->color(), c.tempWheelColor);
}

}  // namespace
}  // namespace tv
