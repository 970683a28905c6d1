/*
 * Plays the customizer's decal editors through as a player would: open, choose, then buy with Yes
 * or leave with back, for stickers, holograms, camouflages and pro camouflages on body and rims.
 * Each step is checked in three places: the materials on the shown car, the saved keys, and the
 * recording host that counts dialogs and notes the last icon. Opening an editor must come before
 * choosing in it, because it takes the snapshot that apply compares against. Rebuilding the car
 * from its save shows whether the purchase and the preview agree.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "CustomizerFixture.h"

namespace tv {
namespace {

using content::DecalKind;

// One camera request as the customizer made it, recorded in place of moving a real camera.
struct CameraCall {
    int rotX;
    int rotY;
    float distance;
};

class CustomizerDecalsTest : public test::CustomizerFixture {
  protected:
    void SetUp() override {
        // Comes first because the customizer and its host, whose callbacks are replaced below, are
        // built in there.
        CustomizerFixture::SetUp();
        CustomizerHost& h = customizer().host;
        // Reads the member at call time, so a test can change yaw_ between two openings without
        // setting the callback again.
        h.CameraYaw = [this] { return yaw_; };
        h.SetCameraRotation = [this](int x, int y, float d) { camera_.push_back({x, y, d}); };
    }

    // Follows whatever material the body wears at the moment. Once a finish is on, this is the
    // finish's material and no longer the plain paint, so hold the shared pointer when a test
    // needs to compare across a change.
    Material& Body() { return *look()->bodyMaterial(); }
    std::shared_ptr<Material> Rims() { return wheels()->mountedRimsMaterial(); }
    bool Interactable(const Ref<ui::Button>& b) { return b->interactable(); }
    bool FeatureShown() { return customizer().carFeatureText->gameObject().activeSelf(); }

    // Apply then Yes: what a player does to buy the preview.
    void Buy(void (CarCustomizer::*apply)()) {
        (customizer().*apply)();
        // Pressed whether or not apply opened the dialog, so tests look at the money, the keys or
        // the dialog count to learn whether a sale took place.
        PressYes();
    }

    // What the garage flow does when the sticker editor opens: snapshot, then the picker on the tint.
    void OpenStickerEditor() {
        // Each opening also flips the sticker's location, so a test that opens the editor twice
        // ends up on the other side.
        customizer().SetCarStickerValue();
        look()->ChooseCarStickerButtonClick();
    }
    // The player moves the picker: its live callback tints whichever slot holds the sticker.
    void Tint(Color c) {
        colorPicker().SetColor(c);
        // Reported after the colour is set, so that the callback receives the new colour and not
        // the previous one.
        colorPicker().ReportCurrentColor();
    }

    // Sticker 1 bought, tinted, at the location of this opening.
    void BuyStickerOne(Color tint) {
        OpenStickerEditor();
        // Gives sticker 1 only on a car without a saved sticker, where the index goes from 0 to 1.
        // With one already saved it would move on to the next image.
        customizer().NextSticker();
        Tint(tint);
        Buy(&CarCustomizer::ApplyCarSticker);
    }

    float yaw_ = 0.0f;
    std::vector<CameraCall> camera_;
};

// ---------------------------------------------------------------- sticker

TEST_F(CustomizerDecalsTest, EachOpeningOfTheStickerEditorFlipsTheLocationAndFacesThatSide) {
    // {yaw of the orbit when opening, label, camera yaw asked for}
    const std::vector<std::tuple<float, std::string, int>> openings = {
        {0.0f, "BACK", -23}, {0.0f, "FRONT", 170}, {200.0f, "BACK", 350}, {200.0f, "FRONT", -180}};
    for (const auto& [yaw, label, rotY] : openings) {
        yaw_ = yaw;
        // No location is saved, so the openings alternate from BACK. The flip carries over from
        // one row to the next, which makes the order of the table matter.
        customizer().SetCarStickerValue();
        EXPECT_EQ(customizer().stickerLocationText->text(), label);
        ASSERT_FALSE(camera_.empty());
        EXPECT_EQ(camera_.back().rotX, 24);
        EXPECT_EQ(camera_.back().rotY, rotY) << label << " at yaw " << yaw;
        EXPECT_FLOAT_EQ(camera_.back().distance, 5.5f);
    }
    EXPECT_EQ(camera_.size(), 4u);
    // The host is told once per opening, always with true.
    EXPECT_EQ(host().camSetPosition, std::vector<bool>(4, true));
}

TEST_F(CustomizerDecalsTest, WithoutASavedStickerTheEditorShowsNoneUntilNextAndTheButtonsFollowTheIndex) {
    CarCustomizer& c = customizer();
    c.SetCarStickerValue();
    EXPECT_EQ(c.stickerCountTxt->text(), "STCK-0");
    // Index 0 stands for no sticker, so the decal slot is empty and there is nothing to apply or
    // to step back to.
    EXPECT_EQ(Body().GetTexture("_1Decal"), nullptr);
    EXPECT_FALSE(Interactable(c.carStckButton));
    EXPECT_FALSE(Interactable(c.prevStickerButton));
    EXPECT_TRUE(Interactable(c.nextStickerButton));

    c.NextSticker();
    EXPECT_EQ(c.stickerCountTxt->text(), "STCK-1");
    EXPECT_EQ(Body().GetTexture("_1Decal"), look()->Sticker(1));
    EXPECT_TRUE(Interactable(c.carStckButton));
    EXPECT_TRUE(Interactable(c.prevStickerButton));

    // The count includes entry 0, so the last usable index is one less. The check below makes sure
    // there is at least one further step to take after sticker 1.
    const int last = look()->StickerCount() - 1;
    ASSERT_GT(last, 1);
    while (c.stickerIndex < last) c.NextSticker();
    EXPECT_FALSE(Interactable(c.nextStickerButton));
    c.NextSticker();  // past the end stays on the last
    EXPECT_EQ(c.stickerIndex, last);
    EXPECT_EQ(c.stickerCountTxt->text(), "STCK-" + std::to_string(last));

    // Apply with nothing on the car sells nothing.
    c.SetDefaultSticker();
    c.ApplyCarSticker();
    EXPECT_EQ(host().opened, 0);
}

TEST_F(CustomizerDecalsTest, ABoughtStickerIsSavedAsShownAndOnlyARealChangeSellsAgain) {
    // Both parts are non-zero so that the mirrored side can be told apart. BACK is saved as -1 and
    // turns (0.25, -0.1) into (-0.25, 0.1), while FRONT is saved as 1 and leaves it as it is.
    look()->stickerPos = {0.25f, -0.1f};
    const Color red{1.0f, 0.0f, 0.0f, 1.0f};
    BuyStickerOne(red);  // first opening: BACK
    EXPECT_EQ(priceLabel().text(), "500");
    EXPECT_EQ(Cash(), kStartCash - 500);
    EXPECT_EQ(Prefs().GetInt(Key(keys::car::kStickerIndex)), 1);
    EXPECT_EQ(Prefs().GetInt(Key(keys::car::kStickerLocation)), -1);
    // Comparing with an optional makes a missing colour fail as well as a wrong one.
    EXPECT_EQ(LoadColor(Prefs(), keys::CarStickerColor(carName())), std::optional<glm::vec4>(red));
    EXPECT_EQ(Body().GetTextureOffset("_1Decal"), glm::vec2(-0.25f, 0.1f));

    // The same sticker, tint and location again: refused without a dialog.
    customizer().ApplyCarSticker();
    // Still the one dialog of the purchase itself.
    EXPECT_EQ(host().opened, 1);
    EXPECT_EQ(Cash(), kStartCash - 500);

    // Each of tint, location and image on its own is a change worth a dialog; undone, it is not.
    struct Change {
        const char* what;
        std::function<void()> make, undo;
    };
    const std::vector<Change> changes = {
        {"tint",
         [&] {
             Tint(Color{0, 0, 1, 1});
         },
         [&] { Tint(red); }},
        {"location", [&] { customizer().SetStickerLocation(); }, [&] { customizer().SetStickerLocation(); }},
        {"image", [&] { customizer().NextSticker(); }, [&] { customizer().PreviousSticker(); }},
    };
    for (const Change& change : changes) {
        change.make();
        customizer().ApplyCarSticker();
        // The count starts each round at 1. The change lifts it to 2, and after the undo it must
        // stay at 2, since the preview matches the purchase again.
        EXPECT_EQ(host().opened, 2) << change.what;
        change.undo();
        customizer().ApplyCarSticker();
        EXPECT_EQ(host().opened, 2) << change.what << " undone";
        // Back to the count after the purchase, so the next change is judged on its own.
        host().opened = 1;
    }
    // Yes was not pressed in the loop, so the dialogs it opened cost nothing.
    EXPECT_EQ(Cash(), kStartCash - 500);

    // A location bought without spawning the sticker there moves it at once, and the next build of the
    // car shows exactly what was bought.
    customizer().SetStickerLocation();  // FRONT
    Buy(&CarCustomizer::ApplyCarSticker);
    EXPECT_EQ(Prefs().GetInt(Key(keys::car::kStickerLocation)), 1);
    EXPECT_EQ(Body().GetTextureOffset("_1Decal"), glm::vec2(0.25f, -0.1f));
    // A fresh car knows only the save, so image, tint and side must all have been written by the
    // purchase.
    RebuildShownCar();
    EXPECT_EQ(Body().GetTexture("_1Decal"), look()->Sticker(1));
    EXPECT_EQ(Body().GetColor("_1DecalColor"), red);
    EXPECT_EQ(Body().GetTextureOffset("_1Decal"), look()->stickerPos);
}

TEST_F(CustomizerDecalsTest, OnACamouflagedCarTheStickerIsPreviewedAndSavedInSlotTwo) {
    customizer().SetCarCamouflageValue();
    customizer().SetCarCamouflage(2);
    Buy(&CarCustomizer::ApplyCarCamouflage);
    // The camouflage has its own material, and the sticker goes into its second decal slot. The
    // first slot has to stay empty.
    std::shared_ptr<Material> camo = look()->Camouflage(2);
    ASSERT_EQ(look()->bodyMaterial(), camo);
    EXPECT_EQ(Cash(), kStartCash - 2500);

    const Color green{0.0f, 1.0f, 0.0f, 1.0f};
    BuyStickerOne(green);
    EXPECT_EQ(camo->GetTexture("_2Decal"), look()->Sticker(1));
    EXPECT_EQ(camo->GetColor("_2DecalColor"), green);
    EXPECT_EQ(camo->GetTexture("_1Decal"), nullptr);
    EXPECT_EQ(LoadColor(Prefs(), keys::CarStickerColor(carName())), std::optional<glm::vec4>(green));

    // Back with another sticker, tint and side on show puts the saved one back in slot 2, where it was.
    const glm::vec2 savedOffset = camo->GetTextureOffset("_2Decal");
    OpenStickerEditor();  // the other side
    customizer().NextSticker();
    Tint(Color{1, 1, 0, 1});
    // Makes sure the preview really moved the sticker. Otherwise finding the old offset after back
    // would prove nothing.
    ASSERT_NE(camo->GetTextureOffset("_2Decal"), savedOffset);
    customizer().SetDefaultSticker();
    EXPECT_EQ(camo->GetTexture("_2Decal"), look()->Sticker(1));
    EXPECT_EQ(camo->GetColor("_2DecalColor"), green);
    EXPECT_EQ(camo->GetTextureOffset("_2Decal"), savedOffset);
    EXPECT_EQ(customizer().stickerCountTxt->text(), "STCK-1");
}

// ---------------------------------------------------------------- body finishes

TEST_F(CustomizerDecalsTest, BuyingAHologramTakesTheStickerAndTheOtherFinishesAway) {
    customizer().SetCarCamouflageValue();
    customizer().SetCarCamouflage(2);
    Buy(&CarCustomizer::ApplyCarCamouflage);
    BuyStickerOne(Color{0, 1, 0, 1});
    std::shared_ptr<Material> camo = look()->Camouflage(2);
    // The sticker must be there first, or its removal further down would go unnoticed.
    ASSERT_NE(camo->GetTexture("_2Decal"), nullptr);
    const int cash = Cash();

    customizer().SetCarHologramValue();
    EXPECT_FALSE(Interactable(customizer().carHlgrmButton));
    // Hologram 0 is a real choice and not a sign for none, so it has to enable the apply button.
    customizer().SetCarHologram(0);
    EXPECT_TRUE(Interactable(customizer().carHlgrmButton));
    Buy(&CarCustomizer::ApplyCarHologram);

    EXPECT_EQ(Cash(), cash - 2500);
    EXPECT_EQ(look()->bodyMaterial(), look()->Hologram(0));
    EXPECT_EQ(Prefs().GetInt(Key(keys::car::kHologramIndex)), 0);
    for (const char* gone :
         {keys::car::kCamouflageIndex, keys::car::kCamouflageProIndex, keys::car::kStickerIndex})
        EXPECT_FALSE(Prefs().HasKey(Key(gone))) << gone;
    EXPECT_FALSE(HasSavedColor(Prefs(), keys::CarStickerColor(carName())));
    // The camouflage is no longer on the body, but its material lives on and would bring the old
    // sticker back when worn again.
    EXPECT_EQ(camo->GetTexture("_2Decal"), nullptr);
    // The plain paint is cleared for the same reason: it is off the car now but can return.
    EXPECT_EQ(look()->tempDefaultBodyMat->GetTexture("_1Decal"), nullptr);

    // The same hologram again is refused.
    customizer().ApplyCarHologram();
    // Three dialogs in all: camouflage, sticker and hologram. The repeated apply must not add a
    // fourth.
    EXPECT_EQ(host().opened, 3);
}

TEST_F(CustomizerDecalsTest, ALeftoverChoiceOfAnEarlierOpeningIsNotSold) {
    customizer().SetCarHologramValue();
    customizer().SetCarHologram(3);
    customizer().SetDefaultHologram();
    // Opening again must forget hologram 3 from the first visit. Without that, apply would offer
    // something the car is not showing.
    customizer().SetCarHologramValue();  // the car shows its plain paint again
    customizer().ApplyCarHologram();
    EXPECT_EQ(host().opened, 0);
    EXPECT_EQ(Cash(), kStartCash);
}

TEST_F(CustomizerDecalsTest, BackFromEveryDecalEditorPutsTheSavedLookBack) {
    customizer().SetCarHologramValue();
    customizer().SetCarHologram(1);
    Buy(&CarCustomizer::ApplyCarHologram);
    // Kept as pointers, so the checks below ask for the very same materials and not just similar
    // ones.
    const std::shared_ptr<Material> saved = look()->bodyMaterial();
    const std::shared_ptr<Material> rims = Rims();
    ASSERT_EQ(saved, look()->Hologram(1));

    // The steps of one editor. The pro flag marks the two editors that also show the tier label,
    // which back has to hide.
    struct Editor {
        const char* name;
        std::function<void()> open, choose, back;
        bool pro = false;
    };
    CarCustomizer& c = customizer();
    const std::vector<Editor> editors = {
        {"sticker", [&] { OpenStickerEditor(); }, [&] { c.NextSticker(); }, [&] { c.SetDefaultSticker(); }},
        {"hologram", [&] { c.SetCarHologramValue(); }, [&] { c.SetCarHologram(2); },
         [&] { c.SetDefaultHologram(); }},
        {"camouflage", [&] { c.SetCarCamouflageValue(); }, [&] { c.SetCarCamouflage(1); },
         [&] { c.SetDefaultCamouflage(); }},
        {"pro camouflage", [&] { c.SetCarProCamouflageValue(); }, [&] { c.SetCarProCamouflage(5); },
         [&] { c.SetDefaultProCamouflage(); }, true},
        {"pro wheel", [&] { c.SetCarProWheelCamouflageValue(); }, [&] { c.SetCarProWheelCamouflage(5); },
         [&] { c.SetDefaultProWheelCamouflage(); }, true},
    };
    for (const Editor& e : editors) {
        e.open();
        e.choose();
        // Editors preview in different places: a finish replaces the body material, the rim editor
        // replaces the rims' material, and the sticker editor fills a slot on the material already
        // there. One of the three is enough.
        EXPECT_TRUE(look()->bodyMaterial() != saved || Rims() != rims || saved->GetTexture("_1Decal"))
            << e.name << " shows no preview";
        e.back();
        EXPECT_EQ(look()->bodyMaterial(), saved) << e.name;
        EXPECT_EQ(saved->GetTexture("_1Decal"), nullptr) << e.name;
        EXPECT_EQ(Rims(), rims) << e.name;
        if (e.pro) {
            EXPECT_FALSE(FeatureShown()) << e.name;
        }
    }
    // Only the hologram at the start was paid for. The five visits that ended with back were free.
    EXPECT_EQ(Cash(), kStartCash - 2500);
}

TEST_F(CustomizerDecalsTest, BackShowsTheFinishTheNextSpawnWouldShow) {
    // An old save with two finish keys: the spawn shows the hologram, and so must back from any editor.
    Prefs().SetInt(Key(keys::car::kHologramIndex), 2);
    Prefs().SetInt(Key(keys::car::kCamouflageIndex), 3);
    RebuildShownCar();
    ASSERT_EQ(look()->bodyMaterial(), look()->Hologram(2));
    customizer().SetCarCamouflageValue();
    customizer().SetCarCamouflage(1);
    // Back must not simply restore the editor's own saved value. That would put camouflage 3 on,
    // although the next spawn shows hologram 2.
    customizer().SetDefaultCamouflage();
    EXPECT_EQ(look()->bodyMaterial(), look()->Hologram(2));
    customizer().SetCarProCamouflageValue();
    customizer().SetCarProCamouflage(1);
    customizer().SetDefaultProCamouflage();
    EXPECT_EQ(look()->bodyMaterial(), look()->Hologram(2));
}

// ---------------------------------------------------------------- pro camouflages

TEST_F(CustomizerDecalsTest, AProCamouflageChoiceShowsItsTierAndPriceForBodyAndRims) {
    CarCustomizer& c = customizer();
    // A different red for each tier, so a matching colour also proves that the right tier was
    // looked up.
    c.categoryColors = {Color{0.1f, 0, 0, 1}, Color{0.2f, 0, 0, 1}, Color{0.3f, 0, 0, 1},
                        Color{0.4f, 0, 0, 1}};
    // {index, tier, tier name, body price, rim price}
    const std::vector<std::tuple<int, int, std::string, std::string, std::string>> cases = {
        {22, 3, "PRO++", "500", "250"},
        {0, 0, "BASIC", "100", "50"},
        {1, 1, "ELITE", "200", "100"},
        {51, 2, "PRO", "300", "150"}};
    // Rims cost half the body price in each row, for example 250 against 500 for index 22. Label 9
    // carries the body price and label 3 the rim price.
    for (const auto& [index, tier, name, body, rim] : cases) {
        c.SetCarProCamouflageValue();
        c.SetCarProCamouflage(index);
        EXPECT_TRUE(FeatureShown());
        EXPECT_EQ(c.carFeatureText->text(), name);
        EXPECT_EQ(c.carFeatureText->color, c.categoryColors[static_cast<std::size_t>(tier)]) << name;
        EXPECT_EQ(c.shopPriceTxt[9]->text(), body) << index;
        EXPECT_EQ(look()->bodyMaterial(), look()->ProCamouflage(index));
        // Leaves the body editor before the rim editor opens, so the two previews do not overlap.
        c.SetDefaultProCamouflage();

        c.SetCarProWheelCamouflageValue();
        c.SetCarProWheelCamouflage(index);
        EXPECT_EQ(c.shopPriceTxt[3]->text(), rim) << index;
        EXPECT_EQ(Rims(), look()->ProCamouflage(index));
        c.SetDefaultProWheelCamouflage();
    }

    // Without scene colours the content's tier colour is used; an index outside the table changes nothing.
    c.categoryColors.clear();
    c.SetCarProCamouflageValue();
    c.SetCarProCamouflage(22);
    EXPECT_EQ(c.carFeatureText->color, content::ProTierInfo(3).color);
    // The nearest values on either side of the table, as 0 and 51 are both accepted above. Name,
    // price and material must all stay those of 22.
    for (int outside : {-1, 52}) {
        c.SetCarProCamouflage(outside);
        EXPECT_EQ(c.carFeatureText->text(), "PRO++");
        EXPECT_EQ(c.shopPriceTxt[9]->text(), "500");
        EXPECT_EQ(look()->bodyMaterial(), look()->ProCamouflage(22));
    }

    // Apply asks 500 diamonds under the diamond icon; back switches the dialog to cash again.
    c.ApplyCarProCamouflage();
    EXPECT_EQ(priceLabel().text(), "500");
    EXPECT_EQ(host().icon, "diamond");
    c.SetDefaultProCamouflage();
    EXPECT_EQ(host().icon, "cash");
    // Yes was never pressed, so asking the price took nothing.
    EXPECT_EQ(Diamonds(), kStartDiamonds);
}

TEST_F(CustomizerDecalsTest, BuyingAProCamouflagePaysDiamondsAndLeavesOnlyItsKey) {
    BuyStickerOne(Color{1, 0, 0, 1});
    // Put in the save by hand next to the bought sticker, so the purchase has more than one older
    // key to clear.
    Prefs().SetInt(Key(keys::car::kCamouflageIndex), 1);
    customizer().SetCarProCamouflageValue();
    customizer().SetCarProCamouflage(22);
    Buy(&CarCustomizer::ApplyCarProCamouflage);
    EXPECT_EQ(Diamonds(), kStartDiamonds - 500);
    EXPECT_EQ(Cash(), kStartCash - 500);  // the sticker only
    EXPECT_EQ(Prefs().GetInt(Key(keys::car::kCamouflageProIndex)), 22);
    for (const char* gone :
         {keys::car::kCamouflageIndex, keys::car::kHologramIndex, keys::car::kStickerIndex})
        EXPECT_FALSE(Prefs().HasKey(Key(gone))) << gone;
}

TEST_F(CustomizerDecalsTest, RimProCamouflageEntryZeroAsksFiftyAndBackPutsThePlainRimsBack) {
    const std::shared_ptr<Material> plain = Rims();
    customizer().SetCarProWheelCamouflageValue();
    EXPECT_FALSE(Interactable(customizer().carCmfProWheelButton));
    // The first entry counts as a choice like the others. At a body price of 100 its rim price is
    // 50.
    customizer().SetCarProWheelCamouflage(0);
    EXPECT_EQ(Rims(), look()->ProCamouflage(0));
    customizer().ApplyCarProWheelCamouflage();
    EXPECT_EQ(priceLabel().text(), "50");
    EXPECT_EQ(host().icon, "diamond");

    customizer().SetDefaultProWheelCamouflage();
    EXPECT_EQ(Rims(), plain);
    EXPECT_EQ(host().icon, "cash");
    EXPECT_EQ(Diamonds(), kStartDiamonds);
}

TEST_F(CustomizerDecalsTest, BuyingARimProCamouflageDropsTheRimColourAndTheBodySticker) {
    BuyStickerOne(Color{1, 0, 0, 1});
    // Rim colours are saved per rim, so the key is built from the rim the car has installed.
    const int rim = Prefs().GetInt(Key(keys::car::kActiveWheel));
    SaveColor(Prefs(), keys::RimWheelColor(carName(), rim), glm::vec3(0.2f, 0.3f, 0.4f));

    customizer().SetCarProWheelCamouflageValue();
    customizer().SetCarProWheelCamouflage(10);
    Buy(&CarCustomizer::ApplyCarProWheelCamouflage);
    EXPECT_EQ(Diamonds(), kStartDiamonds - 250);
    EXPECT_EQ(Prefs().GetInt(Key(keys::car::kCamouflageProWheelIndex)), 10);
    EXPECT_FALSE(HasSavedColor(Prefs(), keys::RimWheelColor(carName(), rim)));
    // Like every finish purchase, it takes the sticker off the plain paint and deletes its keys.
    EXPECT_FALSE(Prefs().HasKey(Key(keys::car::kStickerIndex)));
    EXPECT_FALSE(HasSavedColor(Prefs(), keys::CarStickerColor(carName())));
    // The body still wears its plain paint, as only the rims changed, so the sticker would have
    // been in slot 1.
    EXPECT_EQ(Body().GetTexture("_1Decal"), nullptr);

    // Back with another rim finish on show puts the bought one back.
    customizer().SetCarProWheelCamouflageValue();
    customizer().SetCarProWheelCamouflage(3);
    customizer().SetDefaultProWheelCamouflage();
    // The restored finish is the bought entry 10, not the plain rims and not the previewed 3.
    EXPECT_EQ(Rims(), look()->ProCamouflage(10));
    customizer().ApplyCarProWheelCamouflage();  // nothing new on show
    // One dialog for the sticker and one for the rim camouflage. After back the rims already wear
    // what is owned, so nothing is offered.
    EXPECT_EQ(host().opened, 2);
}

}  // namespace
}  // namespace tv
