/*
 * Plays the garage showroom through its buttons and checks three places where the result shows:
 * the widgets on screen, the live wallet and the saved preferences. Tests that need a particular
 * save write it before OpenGarage, because the screen takes its starting car and balances from
 * there. After that they mostly click objects by name, and a few call the shop directly to select
 * or deselect the shown car. The last test builds its own scene list instead, so that it can
 * remove a reference before the shop wakes.
 */
#include "garage/ShopManager.h"

#include <gtest/gtest.h>

#include "GarageFixture.h"
#include "core/CarStats.h"
#include "core/GameConfig.h"
#include "platform/render/Camera.h"
#include "platform/vehicleview/CarSelectionCamera.h"

namespace tv::test {
namespace {

class ShopManagerTest : public GarageFixture {
  protected:
    // One car for each way to get one: ALFA costs nothing and is owned from the start, BETA is
    // priced in cash, and the third field puts GAMA's 40 in diamonds.
    const std::vector<TestCar> kCars{{"ALFA", 0}, {"BETA", 18000}, {"GAMA", 40, true}};
    std::string Shown() { return shop().shownStats()->carName; }
    // The lookups are dereferenced at once, so the name must belong to an existing object that
    // carries a Button.
    bool Interactable(const std::string& name) {
        return FindAnywhere(name)->GetComponent<ui::Button>()->interactable();
    }
};

TEST_F(ShopManagerTest, FirstStartOwnsTheFirstCarAndShowsItAsOwned) {
    OpenGarage(kCars);
    EXPECT_EQ(Shown(), "ALFA");
    EXPECT_EQ(prefs().GetInt("ALFAOpen"), 1);
    EXPECT_EQ(prefs().GetString(keys::kSelectedCar), "ALFA");
    EXPECT_EQ(prefs().GetInt(keys::kSelectedIndex), 0);
    // A locked car has no key at all, rather than a key holding 0.
    EXPECT_FALSE(prefs().HasKey("BETAOpen"));
    EXPECT_TRUE(IsActive("upGradeCustomizeButton"));
    EXPECT_FALSE(IsActive("costBar"));
    EXPECT_FALSE(Interactable("PreviousVehicle"));
    EXPECT_TRUE(Interactable("NextVehicle"));
    EXPECT_EQ(VehicleRegistry::Get().playerVehicle().get(), shop().shownVehicle());
    int shownCopies = 0;
    // Every car in the showroom has its own spawned copy, and browsing only switches which one is
    // active, so exactly one may be visible.
    for (auto& v : shop()._spawnedVehicles) shownCopies += v->gameObject().activeSelf() ? 1 : 0;
    EXPECT_EQ(shownCopies, 1);
}

TEST_F(ShopManagerTest, SteppingOntoALockedCarAndBackKeepsTheSelectedIndex) {
    OpenGarage(kCars);
    Click("NextVehicle");
    EXPECT_EQ(Shown(), "BETA");
    EXPECT_TRUE(IsActive("costBar"));
    EXPECT_TRUE(IsActive("BuyCar"));
    EXPECT_FALSE(FindAnywhere("playButton")->GetComponent<ui::Button>()->interactable());
    EXPECT_EQ(TextOf("carPriceTxt"), "18,000");
    // Browsing alone must not save the position: BETA is shown but locked, so the index stays on
    // the owned ALFA.
    EXPECT_EQ(prefs().GetInt(keys::kSelectedIndex), 0);
    Click("NextVehicle");
    EXPECT_EQ(TextOf("carPriceTxt"), "40");
    EXPECT_EQ(FindAnywhere("moneyImageIcon")->GetComponent<GarageIcon>()->shape, IconShape::Gem);
    // GAMA sits at index 2 of 3, so there is nothing further to step to.
    EXPECT_FALSE(Interactable("NextVehicle"));
    Click("PreviousVehicle");
    Click("PreviousVehicle");
    EXPECT_EQ(Shown(), "ALFA");
    EXPECT_FALSE(Interactable("PreviousVehicle"));
    EXPECT_EQ(prefs().GetInt(keys::kSelectedIndex), 0);
}

TEST_F(ShopManagerTest, WithTwoCarsTheLastOneCanStillStepBack) {
    OpenGarage({{"ALFA"}, {"BETA", 100}});
    Click("NextVehicle");
    EXPECT_FALSE(Interactable("NextVehicle"));
    EXPECT_TRUE(Interactable("PreviousVehicle")) << "both step buttons off would trap the player";
}

TEST_F(ShopManagerTest, BuyingWithExactlyThePriceLeavesZeroAndOwnsTheCar) {
    // The boundary case: 18000 - 18000 = 0, so a balance equal to the price must be enough.
    prefs().SetInt(keys::kCashAmount, 18000);
    OpenGarage(kCars);
    Click("NextVehicle");
    Click("BuyCar");
    EXPECT_TRUE(IsActive("confirmationMenu"));
    EXPECT_EQ(TextOf("confirmPriceTxt"), "18,000");
    // A second tap while the pop-up closes must not charge again.
    GameObject& yes = *FindAnywhere("YesConfirmButton");
    // The button is clicked directly twice, with no frames requested in between, so both taps
    // arrive before the pop-up has had time to close.
    yes.GetComponent<ui::Button>()->Click();
    yes.GetComponent<ui::Button>()->Click();
    // Gives the pop-up time to close before its active state is checked below.
    Frames(30);
    EXPECT_EQ(wallet().cashAmount, 0);
    EXPECT_EQ(prefs().GetInt(keys::kCashAmount), 0);
    EXPECT_EQ(prefs().GetInt("BETAOpen"), 1);
    EXPECT_EQ(prefs().GetString(keys::kSelectedCar), "BETA");
    EXPECT_EQ(prefs().GetInt(keys::kSelectedIndex), 1);
    EXPECT_FALSE(IsActive("confirmationMenu"));
    EXPECT_TRUE(IsActive("upGradeCustomizeButton"));
    EXPECT_TRUE(FindAnywhere("playButton")->GetComponent<ui::Button>()->interactable());
}

TEST_F(ShopManagerTest, ShortOfMoneyOpensTheBankWithoutAPopUp) {
    OpenGarage(kCars);
    Click("NextVehicle");
    Click("NextVehicle");  // 40 diamonds, the wallet holds 20
    Click("BuyCar");
    EXPECT_FALSE(IsActive("confirmationMenu"));
    EXPECT_TRUE(IsActive("bankScreen"));
    EXPECT_EQ(wallet().diamondAmount, 20);
}

TEST_F(ShopManagerTest, AConfirmationAnsweredAfterTheMoneyWentAwayBuysNothing) {
    prefs().SetInt(keys::kCashAmount, 18000);
    OpenGarage(kCars);
    Click("NextVehicle");
    Click("BuyCar");
    // GetCash takes money out of the wallet here: 18000 becomes 17999, one short of BETA's price.
    // The balance was enough when the pop-up opened, so the answer has to be checked against the
    // wallet again.
    wallet().GetCash(1);
    Click("YesConfirmButton");
    EXPECT_FALSE(prefs().HasKey("BETAOpen"));
    EXPECT_EQ(wallet().cashAmount, 17999);
    EXPECT_FALSE(IsActive("confirmationMenu"));
}

TEST_F(ShopManagerTest, ASavedPositionPastTheCatalogueShowsTheFirstCar) {
    // Valid positions for three cars are 0 to 2, so 9 cannot be used as an index and the garage
    // falls back to position 0.
    prefs().SetInt(keys::kSelectedIndex, 9);
    prefs().SetString(keys::kSelectedCar, "ALFA");
    OpenGarage(kCars);
    EXPECT_EQ(Shown(), "ALFA");
}

TEST_F(ShopManagerTest, SelectVehicleRegistersTheCarAndSavesItsIndex) {
    // GAMA has to be owned and saved as the position before the garage opens, so that the shop
    // starts on index 2.
    prefs().SetInt("GAMAOpen", 1);
    prefs().SetInt(keys::kSelectedIndex, 2);
    OpenGarage(kCars);
    shop().SelectVehicle();
    // A purchase stores the car's name as a string under this same key, while SelectVehicle stores
    // its index as an Int. Code that reads the key has to look at the type first.
    EXPECT_EQ(prefs().TypeOf(keys::kSelectedCar), PreferenceStore::Type::Int);
    EXPECT_EQ(prefs().GetInt(keys::kSelectedCar), 2);
    EXPECT_EQ(shop().shownVehicle()->gameObject().layer(), 21);
    shop().DeSelectVehicle();
    EXPECT_FALSE(VehicleRegistry::Get().playerVehicle());
    EXPECT_FALSE(shop().shownVehicle()->engineRunning);
}

// Where the garage camera carries a selection camera, it orbits while cars are browsed, stops once one
// is chosen and orbits again when the choice is undone.
TEST_F(ShopManagerTest, TheSelectionCameraOrbitsWhileBrowsingAndStopsOnceACarIsChosen) {
    OpenGarage(kCars);
    ASSERT_TRUE(shop().garageCamera);
    auto& orbit = shop().garageCamera->gameObject().AddComponent<CarSelectionCamera>();
    // Starts switched off, so the first check proves that DeSelectVehicle turned the orbit on.
    orbit.SetEnabled(false);
    shop().DeSelectVehicle();
    EXPECT_TRUE(orbit.enabled());
    shop().SelectVehicle();
    EXPECT_FALSE(orbit.enabled());
    shop().DeSelectVehicle();
    EXPECT_TRUE(orbit.enabled());
}

TEST_F(ShopManagerTest, TheSocialRewardIsPaidOnce) {
    Config().mutableValues().socialPageUrl = "https://example.com/tarvano";
    OpenGarage(kCars);
    Click("FollowUsInstagram");
    Click("FollowUsInstagram");
    // Both clicks open the page, but only the first one pays. The saved kFollowUs flag records
    // that the reward has been given.
    EXPECT_EQ(wallet().cashAmount, 4500);
    EXPECT_EQ(prefs().GetInt(keys::kFollowUs), 1);
    EXPECT_EQ(Engine::Current().GetService<UrlOpener>().opened().size(), 2u);
}

// A showroom whose builder left a reference empty says so when the scene wakes, naming object and field.
TEST_F(ShopManagerTest, AnEmptyReferenceIsAnErrorAtWakeNamingObjectAndField) {
    const std::pair<const char*, std::vector<const char*>> cases[] = {
        {"carPriceTxt", {"carPriceTxt"}},
        {"confirmMoneyImage", {"confirmMoneyImage"}},
        {"YesConfirmButton", {"YesConfirmButton"}},
    };
    FillCatalogue(kCars);
    for (const auto& [field, missing] : cases) {
        // The scene builder below captures this string by value, so it keeps its own copy of the
        // field name.
        const std::string unwired = field;
        engine().SetBuildList({{"boot", nullptr},
                               {"garage",
                                [unwired](SceneBuild&) {
                                    // BuildGarage wires the whole showroom first, then one
                                    // reference is cleared while the scene is still being built,
                                    // ahead of the wake-up check.
                                    ShopManager& s = *BuildGarage("drive").shop;
                                    if (unwired == "carPriceTxt") s.carPriceTxt = {};
                                    if (unwired == "confirmMoneyImage") s.confirmMoneyImage = {};
                                    if (unwired == "YesConfirmButton") s.YesConfirmButton = {};
                                }},
                               {"drive", nullptr}});
        // Capturing starts just before the load, so the count below holds only what this scene
        // logged.
        LogCapture log;
        LoadScene("garage");
        for (const char* f : missing) {
            EXPECT_TRUE(log.Contains(std::string("ShopManager on 'ShopManager': '") + f + "' is not wired"))
                << field << ": " << ::testing::PrintToString(log.errors());
        }
        // The exact count also fails the test if one empty reference causes further errors.
        EXPECT_EQ(log.errorCount(), static_cast<int>(missing.size()))
            << field << ": " << ::testing::PrintToString(log.errors());
    }
}

}  // namespace
}  // namespace tv::test
