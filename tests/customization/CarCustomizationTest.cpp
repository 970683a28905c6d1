/*
 * Checks how a car's saved look is put back on its materials. Tests write preferences under keys
 * that begin with the car's name, then build and show the car, and read the restored body and
 * glass materials. Where a test needs something on a material before the restore, it calls Build
 * and Show separately. The finish decides the sticker's slot: slot 1 on plain paint and holograms,
 * slot 2 on camouflages. Materials are shared by copies of one car but not between cars, so a
 * restore on one copy also shows on the other.
 */
#include "customization/CarCustomization.h"

#include <gtest/gtest.h>

#include "LookFixture.h"
#include "content/Decals.h"
#include "customization/CarLook.h"
#include "platform/render/MeshRenderer.h"

namespace tv::test {
namespace {

constexpr char kCar[] = "VELKA";

class CarCustomizationTest : public LookFixture {
  protected:
    // A null colour leaves the colour keys unwritten, which stands for a sticker saved without
    // one. The location is a sign: 1 places the sticker at stickerPos and -1 at its negative.
    static void SaveSticker(int index, int location, const Color* color) {
        SetInt(kCar, keys::car::kStickerIndex, index);
        SetInt(kCar, keys::car::kStickerLocation, location);
        if (color) SaveColor(P(), keys::CarStickerColor(kCar), *color);
    }
};

TEST_F(CarCustomizationTest, HologramWinsOverACamouflageAndCarriesTheStickerInSlotOne) {
    // Both finishes are saved so that their priority shows: the hologram must be worn although a
    // valid camouflage index is present.
    SetInt(kCar, keys::car::kCamouflageIndex, 2);
    SetInt(kCar, keys::car::kHologramIndex, 3);
    const Color tint{0.2f, 0.4f, 0.6f, 1.0f};
    SaveSticker(4, 1, &tint);
    VehicleController& car = BuildAndShow(kCar);
    CarCustomization& look = Look(car);

    ASSERT_TRUE(look.Hologram(3));
    EXPECT_EQ(look.bodyMaterial(), look.Hologram(3));
    EXPECT_EQ(look.bodyMaterial()->GetTexture("_1Decal"), look.Sticker(4));
    EXPECT_EQ(look.bodyMaterial()->GetColor("_1DecalColor"), tint);
    EXPECT_EQ(look.bodyMaterial()->GetTextureOffset("_1Decal"), look.stickerPos);
    EXPECT_EQ(look.bodyMaterial()->GetTexture("_2Decal"), nullptr);
    EXPECT_EQ(look.SavedStickerSlot(), 1);
}

TEST_F(CarCustomizationTest, CamouflageCarriesTheStickerInSlotTwoAndLeavesSlotOneAlone) {
    SetInt(kCar, keys::car::kCamouflageIndex, 5);
    // Saved with an alpha the store does not keep: it comes back opaque.
    const Color tint{1.0f, 0.5f, 0.0f, 0.25f};
    SaveSticker(7, -1, &tint);
    VehicleController& car = Build(kCar);
    CarCustomization& look = Look(car);
    const auto other = look.Sticker(1);
    // Put on the material between Build and Show, so the restore has something in slot 1 that it
    // could wrongly clear. With a camouflage it may write slot 2 only.
    look.Camouflage(5)->SetTexture("_1Decal", other);
    Show(car);

    std::shared_ptr<Material> body = look.bodyMaterial();
    ASSERT_EQ(body, look.Camouflage(5));
    EXPECT_EQ(body->GetTexture("_2Decal"), look.Sticker(7));
    EXPECT_EQ(body->GetColor("_2DecalColor"), Color(1.0f, 0.5f, 0.0f, 1.0f));
    EXPECT_EQ(body->GetTextureOffset("_2Decal"), -look.stickerPos);
    EXPECT_EQ(body->GetTexture("_1Decal"), other);
    EXPECT_EQ(look.SavedStickerSlot(), 2);
    // The finish is the car's own copy, placed like a sticker on the plain paint.
    EXPECT_NE(body, content::DecalCatalogue::Get().GetFinishMaterial(content::DecalKind::Camouflage, 5));
    EXPECT_EQ(body->GetTextureScale("_2Decal"), look.tempDefaultBodyMat->GetTextureScale("_2Decal"));
}

TEST_F(CarCustomizationTest, PlainPaintRestoresColourGlossAndGlass) {
    SaveColor(P(), keys::CarBodyColor(kCar), Color(0.1f, 0.2f, 0.3f, 0.5f));
    SaveColor(P(), keys::CarGlassColor(kCar), Color(0.0f, 0.1f, 0.2f, 0.4f));
    SetFloat(kCar, keys::car::kGlassSpecular, 0.8f);
    SetFloat(kCar, keys::car::kBodyGloss, 0.35f);
    VehicleController& car = Build(kCar);
    CarCustomization& look = Look(car);
    // These two values differ from what the store asks for. Without them the checks could pass on
    // a material that the restore never touched.
    look.tempDefaultBodyMat->SetFloat("_Highlight", 0.9f);
    look.tempDefaultBodyMat->SetTexture("_1Decal", look.Sticker(0));
    Show(car);

    std::shared_ptr<Material> body = look.bodyMaterial();
    EXPECT_EQ(body, look.tempDefaultBodyMat);
    // The colour was saved with alpha 0.5 but returns with 1, as alpha is not kept; the glass
    // colour below goes from 0.4 to 1 in the same way.
    EXPECT_EQ(body->color(), Color(0.1f, 0.2f, 0.3f, 1.0f));
    // The saved gloss and tint come back where the editors sold them as well, so a bought look survives.
    EXPECT_EQ(body->GetFloat("_Highlight"), 0.35f);
    EXPECT_EQ(body->GetFloat("_Metallic"), 0.35f);
    EXPECT_EQ(body->GetTexture("_1Decal"), nullptr) << "no saved sticker empties slot 1";
    EXPECT_EQ(body->GetColor("_1DecalColor"), colors::kWhite);
    EXPECT_EQ(look.glassMaterial()->color(), Color(0.0f, 0.1f, 0.2f, 1.0f));
    EXPECT_EQ(look.glassMaterial()->GetFloat("_Specular"), 0.8f);
    EXPECT_EQ(look.glassMaterial()->GetFloat("_Metallic"), 0.8f);
}

TEST_F(CarCustomizationTest, AColourSavedWithoutGlossGetsGlossZero) {
    SaveColor(P(), keys::CarBodyColor(kCar), Color(0.1f, 0.2f, 0.3f, 1.0f));
    VehicleController& car = Build(kCar);
    CarCustomization& look = Look(car);
    // Starts at 0.9 so that the 0 expected below must have been written: a missing gloss key
    // counts as 0 and does not mean "leave the gloss as it is".
    look.tempDefaultBodyMat->SetFloat("_Highlight", 0.9f);
    Show(car);
    EXPECT_EQ(look.bodyMaterial()->GetFloat("_Highlight"), 0.0f);
}

TEST_F(CarCustomizationTest, StickerWithoutItsColourShowsBlack) {
    SaveSticker(2, 1, nullptr);
    VehicleController& car = BuildAndShow(kCar);
    EXPECT_EQ(Look(car).bodyMaterial()->GetTexture("_1Decal"), Look(car).Sticker(2));
    // Black marks a sticker whose colour is missing, whereas a slot with no sticker is reset to
    // white.
    EXPECT_EQ(Look(car).bodyMaterial()->GetColor("_1DecalColor"), colors::kBlack);
}

TEST_F(CarCustomizationTest, WithoutAGlassRendererTheBodyRendererSlotIsTinted) {
    SaveColor(P(), keys::CarGlassColor(kCar), Color(0.9f, 0.0f, 0.0f, 1.0f));
    VehicleController& car = Build(kCar);
    CarCustomization& look = Look(car);
    look.carGlassMesh = {};
    // With the glass renderer gone, this index is looked up in the body renderer's materials
    // instead.
    look.glassIndex = 1;  // the trim slot of the body renderer
    // Fetched before the restore, so the check is that this very material gets tinted, not that
    // another one takes its place.
    const std::shared_ptr<Material> glass = look.carBodyMesh->material(1);
    Show(car);
    EXPECT_EQ(look.carGlassMesh.get(), look.carBodyMesh.get());
    EXPECT_EQ(glass->color(), Color(0.9f, 0.0f, 0.0f, 1.0f));
}

TEST_F(CarCustomizationTest, SavedIndexOutsideItsListIsLoggedAndTreatedAsAbsent) {
    SetInt(kCar, keys::car::kHologramIndex, 99);
    SetInt(kCar, keys::car::kCamouflageIndex, 1);
    SetInt(kCar, keys::car::kStickerIndex, -3);
    // Must exist before the car is built, or errors logged during the build or the restore would
    // be missed.
    LogCapture log;
    VehicleController& car = BuildAndShow(kCar);
    CarCustomization& look = Look(car);
    // The unusable hologram index does not end the search for a finish: the valid camouflage is
    // worn next. The sticker index -3 leaves slot 2 empty, and each of the two bad indices logs
    // one error.
    EXPECT_EQ(look.bodyMaterial(), look.Camouflage(1));
    EXPECT_EQ(look.bodyMaterial()->GetTexture("_2Decal"), nullptr);
    EXPECT_EQ(log.errorCount(), 2);
    EXPECT_TRUE(log.Contains("VELKAhologramIndex"));
}

TEST_F(CarCustomizationTest, MaterialsAreTheCarsOwnForTheRunAndShowTheLastRestore) {
    SetInt(kCar, keys::car::kCamouflageIndex, 0);
    VehicleController& first = BuildAndShow(kCar);
    VehicleController& other = BuildAndShow("KAYRA");
    // A second copy of the same car (the drive scene's) shares its materials, finishes included.
    const Color tint{0.0f, 1.0f, 0.0f, 1.0f};
    // Saved only after the first copy was shown. When the second copy restores it, the sticker
    // appears on the first as well, because both use the same material.
    SaveSticker(3, 1, &tint);
    VehicleController& second = BuildAndShow(kCar);
    EXPECT_EQ(Look(second).tempDefaultBodyMat, Look(first).tempDefaultBodyMat);
    EXPECT_EQ(Look(second).bodyMaterial(), Look(first).Camouflage(0));
    EXPECT_EQ(Look(first).Camouflage(0)->GetTexture("_2Decal"), Look(first).Sticker(3));
    // Another car wearing the same camouflage has its own copy, without this car's sticker.
    EXPECT_NE(Look(other).Camouflage(0), Look(first).Camouflage(0));
    EXPECT_EQ(Look(other).Camouflage(0)->GetTexture("_2Decal"), nullptr);
    EXPECT_NE(Look(other).tempDefaultBodyMat, Look(first).tempDefaultBodyMat);
}

TEST_F(CarCustomizationTest, StickerDeletionsEmptyTheRightSlotAndDeleteTheStickerKeys) {
    const Color tint{1, 1, 0, 1};
    // Counts the sticker's index and its three colour channels, so 4 means untouched and 0 means
    // fully deleted. There is no alpha key to look for.
    auto stickerKeysLeft = [] {
        int n = 0;
        for (const std::string& k : {Key(kCar, keys::car::kStickerIndex), keys::CarStickerColor(kCar) + "R",
                                     keys::CarStickerColor(kCar) + "G", keys::CarStickerColor(kCar) + "B"})
            n += P().HasKey(k) ? 1 : 0;
        return n;
    };
    // Pro camouflages follow the same rule as the plain ones, so the sticker is expected in slot
    // 2.
    SetInt(kCar, keys::car::kCamouflageProIndex, 22);
    SaveSticker(5, 1, &tint);
    VehicleController& car = BuildAndShow(kCar);
    CarCustomization& look = Look(car);
    ASSERT_EQ(look.ProCamouflage(22)->GetTexture("_2Decal"), look.Sticker(5));
    look.DeleteNotDefultSticker();
    EXPECT_EQ(look.ProCamouflage(22)->GetTexture("_2Decal"), nullptr);
    EXPECT_EQ(look.ProCamouflage(22)->GetColor("_2DecalColor"), colors::kWhite);
    EXPECT_EQ(stickerKeysLeft(), 0);

    // The first deletion removed the keys, so they are saved again for the second one to have
    // something to delete.
    SaveSticker(5, 1, &tint);
    // The car wears a finish, so its restore put no sticker on the plain paint; the decal is set
    // by hand to give the deletion a filled slot 1.
    look.tempDefaultBodyMat->SetTexture("_1Decal", look.Sticker(5));
    look.DeleteDefaultMaterialSticker();
    EXPECT_EQ(look.tempDefaultBodyMat->GetTexture("_1Decal"), nullptr);
    EXPECT_EQ(stickerKeysLeft(), 0);
    EXPECT_TRUE(P().HasKey(Key(kCar, keys::car::kCamouflageProIndex))) << "the finish itself stays";
}

TEST_F(CarCustomizationTest, ColourPickerEntriesOpenOnTheItemAndPaintItLive) {
    SetInt(kCar, keys::car::kCamouflageIndex, 1);
    const Color tint{0.2f, 0.2f, 0.2f, 1.0f};
    SaveSticker(0, 1, &tint);
    // Called before the car is built, so the editors and their picker are already there when the
    // car is shown.
    WithEditors();
    VehicleController& car = BuildAndShow(kCar);
    CarCustomization& look = Look(car);
    LogCapture log;

    look.ChooseCarStickerButtonClick();
    EXPECT_TRUE(picker().gameObject().activeSelf());
    // The picker holds a quantized colour, so the tint has to go through the same rounding before
    // the two can be equal.
    EXPECT_EQ(picker().color(), ui::ColorPicker::Quantize(tint)) << "starts from the slot 2 tint";
    EXPECT_TRUE(picker().alphaEnabled());
    EXPECT_TRUE(log.Contains("You chose the color 333333FF"));
    // Hue 0 with full saturation and value is pure red. It must reach slot 2 only, the one a
    // camouflage uses, and leave the slot 1 colour white.
    picker().SetHsv({0.0f, 1.0f, 1.0f});
    EXPECT_EQ(look.bodyMaterial()->GetColor("_2DecalColor"), Color(1, 0, 0, 1));
    EXPECT_EQ(look.bodyMaterial()->GetColor("_1DecalColor"), colors::kWhite);

    look.ChooseCarGlassColorButtonClick();
    // From here on the picker must drive the glass. The expected alpha is read back from the
    // material itself, so only red, green and blue are checked.
    picker().SetHsv({0.0f, 0.0f, 0.0f});
    EXPECT_EQ(look.glassMaterial()->color(), Color(0, 0, 0, look.glassMaterial()->color().a));
    look.ChooseCarBodyColorButtonClick();
    picker().SetHsv({0.0f, 0.0f, 1.0f});
    EXPECT_EQ(look.bodyMaterial()->color(), Color(1, 1, 1, look.bodyMaterial()->color().a));
}

TEST(ColorChoiceLogLine, EightUpperCaseHexDigitsRgba) {
    // Each channel is scaled to 255 and rounded: 0.5 gives 127.5 and prints as 80, where cutting
    // off would print 7F; 0.2 gives 51, which is 33.
    EXPECT_EQ(ColorChoiceLogLine({1.0f, 0.5f, 0.0f, 0.2f}), "You chose the color FF800033");
    EXPECT_EQ(ColorChoiceLogLine({0.0f, 0.0f, 0.0f, 1.0f}), "You chose the color 000000FF");
}

}  // namespace
}  // namespace tv::test
