/*
 * Plays the customizer's purchase flow from start to end and checks the money, the saved keys and
 * what the player sees. Most purchases move the front camber slider, apply, and then press Yes:
 * applying opens the dialog, the bank or a nothing-changed popup, and payment waits for the
 * confirm. The wallet, the preference store and the host's dialog state are shared by these steps,
 * so a test sets the wallet before it applies. Later tests cut a purchase short, back out of the
 * editors, quit from the menu and change scenes, advancing time with Frames() and Seconds().
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <stdexcept>

#include "CustomizerFixture.h"
#include "platform/engine/Event.h"
#include "platform/engine/SceneLoader.h"

namespace tv {
namespace {

class CustomizerFrameTest : public test::CustomizerFixture {
  protected:
    // A suspension change: the simplest editor with a cash price (2,500).
    void MoveFrontCamber(float by = 1.0f) {
        // The step is relative to where the slider stands, so repeated calls add up. The move is a
        // preview until a purchase is confirmed.
        ui::Slider& s = *customizer().frontCamberSlider;
        s.SetValue(s.value() + by);
    }
    // Reads the store and not the slider, which lets a test tell a previewed camber from a sold
    // one.
    float SavedFrontCamber() { return Prefs().GetFloat(Key(keys::car::kFrontCamberAngle)); }
};

TEST_F(CustomizerFrameTest, StartUpWritesTheTenPriceLabels) {
    const char* expected[] = {"$ 2,500", "$ 500", "$ 1,000", "10",      "$ 500",
                              "$ 500",   "$ 500", "$ 2,500", "$ 2,500", "0"};
    // Stops the test on a wrong size, because the loop below indexes ten entries and a shorter
    // list would be read past its end.
    ASSERT_EQ(customizer().shopPriceTxt.size(), 10u);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(customizer().shopPriceTxt[i]->text(), expected[i]) << i;
    EXPECT_EQ(CarCustomizer::CashPriceText(1234567), "$ 1,234,567");
    EXPECT_EQ(CarCustomizer::DiamondPriceText(0), "0");
}

TEST_F(CustomizerFrameTest, ExactlyThePriceOpensTheDialogAndConfirmLeavesZero) {
    // The wallet equals the price, the boundary case: 2,500 must count as enough, and 2,500 -
    // 2,500 leaves 0. The three diamonds are there to show that a cash sale does not touch them.
    SetWallet(2500, 3);
    host().icon = "diamond";  // left over from a pro camouflage
    MoveFrontCamber();
    customizer().SetInstallCamberAndSuspansion();
    EXPECT_TRUE(host().dialogOpen);
    EXPECT_EQ(host().icon, "cash");
    EXPECT_EQ(priceLabel().text(), "2,500");
    EXPECT_EQ(Cash(), 2500) << "nothing is paid before Yes";

    PressYes();
    EXPECT_EQ(Cash(), 0);
    EXPECT_EQ(Prefs().GetInt(keys::kCashAmount), 0);
    EXPECT_EQ(Diamonds(), 3);
    EXPECT_FLOAT_EQ(SavedFrontCamber(), customizer().frontCamberSlider->value());
    EXPECT_FALSE(host().dialogOpen);
    EXPECT_EQ(InfoText(), Loc().Get("CamberPositive"));
    EXPECT_EQ(InfoColor(), (Color{0, 1, 0, 1}));

    // Bought: the same apply again is the nothing-changed feedback.
    SetWallet(2500, 3);
    // The counter already includes the first purchase, so it is compared with a copy taken here
    // and not with 0. The wallet was refilled above, so lack of money cannot be why no dialog
    // opens.
    const int opened = host().opened;
    customizer().SetInstallCamberAndSuspansion();
    EXPECT_EQ(host().opened, opened);
    EXPECT_EQ(InfoText(), Loc().Get("CamberNegative"));
    EXPECT_EQ(InfoColor(), (Color{1, 1, 1, 1}));
}

TEST_F(CustomizerFrameTest, ApplyingTwiceLeavesOneYesHandlerAndOnePayment) {
    int other = 0;
    // Stands for a handler that another user of the shared Yes button left behind. If applying
    // added its handler without clearing the button, this one would run too.
    yesButton().onClick.AddListener([&] { ++other; });  // the car shop's, from an earlier dialog
    MoveFrontCamber();
    customizer().SetInstallCamberAndSuspansion();
    customizer().SetInstallCamberAndSuspansion();
    EXPECT_EQ(yesButton().onClick.listenerCount(), 1);
    PressYes();
    EXPECT_EQ(other, 0);
    // Two applies and one Yes must cost 2,500 once. With a handler left from each apply, the press
    // could charge 5,000.
    EXPECT_EQ(Cash(), kStartCash - 2500);
}

TEST_F(CustomizerFrameTest, ADiamondPurchasePaysInDiamondsUnderTheDiamondIcon) {
    CarCustomizer& c = customizer();
    CarCustomizer::Purchase p;
    p.price = 1500;
    p.currency = CustomizerCurrency::Diamonds;
    // Reports a change each time, so the nothing-changed branch is out of play and the diamond
    // balance alone decides between bank and dialog.
    p.changed = [] { return true; };
    p.save = [this] { Prefs().SetInt(Key(keys::car::kCamouflageProIndex), 22); };
    // The handler refers to the local p and does not hold a copy, so p has to stay alive until Yes
    // has been pressed. Both applies below use the same object.
    p.confirm = [&] { c.ConfirmPurchase(p); };
    p.positiveKey = "ProCamouflagePositive";

    // One diamond short of 1,500, which must open the bank. The next wallet holds exactly 1,500
    // and must open the dialog.
    SetWallet(0, 1499);
    c.ApplyPurchase(p);
    EXPECT_EQ(host().bankOpened, 1) << "cash does not count for a diamond price";
    SetWallet(0, 1500);
    c.ApplyPurchase(p);
    ASSERT_TRUE(host().dialogOpen);
    EXPECT_EQ(host().icon, "diamond");
    EXPECT_EQ(priceLabel().text(), "1,500");
    PressYes();
    EXPECT_EQ(Diamonds(), 0);
    EXPECT_EQ(Cash(), 0);
    EXPECT_EQ(Prefs().GetInt(Key(keys::car::kCamouflageProIndex)), 22);
    EXPECT_EQ(InfoText(), Loc().Get("ProCamouflagePositive"));
}

TEST_F(CustomizerFrameTest, ShortOfMoneyOpensTheBankAndChangesNothing) {
    const float saved = SavedFrontCamber();
    // One short of the 2,500 price. The 1,000 diamonds must not make up for the missing cash.
    SetWallet(2499, 1000);
    MoveFrontCamber();
    customizer().SetInstallCamberAndSuspansion();
    EXPECT_EQ(host().bankOpened, 1);
    EXPECT_EQ(host().opened, 0);
    EXPECT_EQ(Cash(), 2499);
    EXPECT_FLOAT_EQ(SavedFrontCamber(), saved);

    // Money gone while the dialog was open: Yes only closes it.
    SetWallet(2500, 0);
    // The slider is not moved again: the refused purchase left its preview unsaved, so this apply
    // still finds a change to sell.
    customizer().SetInstallCamberAndSuspansion();
    ASSERT_TRUE(host().dialogOpen);
    // The balance drops after the dialog has accepted it, so the confirm has to check the money
    // again. Without that check the wallet would go from 100 to -2,400 or the camber would be
    // saved unpaid.
    SetWallet(100, 0);
    PressYes();
    EXPECT_FALSE(host().dialogOpen);
    EXPECT_EQ(Cash(), 100);
    EXPECT_FLOAT_EQ(SavedFrontCamber(), saved);
}

TEST_F(CustomizerFrameTest, NothingChangedGivesTheWhitePopupAndPunchesTheButton) {
    Transform& button = customizer().camberinstallButton->transform();
    customizer().SetInstallCamberAndSuspansion();
    EXPECT_EQ(host().opened, 0);
    EXPECT_EQ(host().bankOpened, 0);
    EXPECT_EQ(InfoText(), Loc().Get("CamberNegative"));
    EXPECT_EQ(InfoColor(), (Color{1, 1, 1, 1}));
    // Lets the animation advance, since the scale is not expected to differ in the same frame as
    // the press.
    Frames(2);
    EXPECT_NE(button.localScale(), glm::vec3(1.0f)) << "punching";
    // Pressed again mid-punch: the button still comes back to its own size.
    customizer().SetInstallCamberAndSuspansion();
    // Long enough for the second punch to end. The comparison is exact, so the scale must land on
    // 1 and not merely near it. A punch that took the enlarged or shrunken size at the second
    // press as its resting size would fail here.
    Seconds(0.3);
    EXPECT_EQ(button.localScale(), glm::vec3(1.0f));
}

TEST_F(CustomizerFrameTest, ThePopupShowsAtTwiceItsSizeThenShrinksAway) {
    Transform& info = customizer().infoScreen->transform();
    customizer().ShowInfo("ColorPositive", true);
    EXPECT_EQ(info.localScale(), glm::vec3(2.0f));
    EXPECT_EQ(InfoText(), Loc().Get("ColorPositive"));
    Seconds(1.0);
    EXPECT_EQ(info.localScale(), glm::vec3(2.0f)) << "held before shrinking";
    // A second message restarts the wait instead of shrinking with the first one.
    customizer().ShowInfo("ColorNegative", false);
    // This is 2.0 seconds after the first message but 1.0 after the second. The last check wants
    // the popup gone 1.6 seconds after a message, so a wait still counted from the first one would
    // have ended by now.
    Seconds(1.0);
    EXPECT_EQ(info.localScale(), glm::vec3(2.0f));
    Seconds(0.6);
    EXPECT_EQ(info.localScale(), glm::vec3(0.0f));
}

TEST_F(CustomizerFrameTest, AKillInsideAPurchaseLeavesNeitherPriceNorLook) {
    UseDiskStore();
    const float saved = SavedFrontCamber();
    MoveFrontCamber();
    customizer().SetInstallCamberAndSuspansion();
    // The game dies right after the price was written, before the look.
    Subscription dies =
        PlayerManager::onBalanceChanged().Subscribe([] { throw std::runtime_error("killed"); });
    // The exception leaves the balance listener and passes up through the confirm to the test. On
    // its way the open transaction has to be undone, which the checks below look at in the store,
    // the wallet and the disk save.
    EXPECT_THROW(PressYes(), std::runtime_error);
    // Removes the throwing listener, so a later balance change cannot throw again outside the
    // expected place.
    dies.Reset();
    EXPECT_FALSE(Prefs().inTransaction());
    EXPECT_EQ(Cash(), kStartCash) << "the wallet on screen agrees with the save";
    // The result is judged through a second store, as the next start of the game would see it, and
    // not through the one that was in use during the failure.
    std::unique_ptr<PreferenceStore> next = DiskSave();
    EXPECT_EQ(next->GetInt(keys::kCashAmount), kStartCash);
    // Tests for the key's absence and not for an old value, so it depends on a starting save that
    // holds no front camber for this car.
    EXPECT_FALSE(next->HasKey(Key(keys::car::kFrontCamberAngle))) << saved;
}

TEST_F(CustomizerFrameTest, APurchaseReachesTheDiskWhole) {
    UseDiskStore();
    bool paidInsideOneTransaction = false;
    // The listener runs while the price is being paid, which is the moment the transaction must be
    // open. The flag starts as false, so the test also fails if no balance change is announced.
    Subscription watch = PlayerManager::onBalanceChanged().Subscribe(
        [&] { paidInsideOneTransaction = Prefs().inTransaction(); });
    MoveFrontCamber();
    customizer().SetInstallCamberAndSuspansion();
    PressYes();
    EXPECT_TRUE(paidInsideOneTransaction);
    std::unique_ptr<PreferenceStore> next = DiskSave();
    EXPECT_EQ(next->GetInt(keys::kCashAmount), kStartCash - 2500);
    EXPECT_FLOAT_EQ(next->GetFloat(Key(keys::car::kFrontCamberAngle)),
                    customizer().frontCamberSlider->value());
}

// The look as the player sees it, with the editors' own gloss and tint properties.
std::string Seen(VehicleController& car) {
    // Both components are used without a null check, so the caller asserts that they exist before
    // the first call. The result is text, which lets one comparison cover the whole look and a
    // failure print both states.
    CarCustomization* look = car.GetComponent<CarCustomization>();
    CarWheels* wheels = car.GetComponent<CarWheels>();
    return fmt::format("{} bodyMetallic={} glassMetallic={} caliper={} rims={}", DescribeLook(car),
                       look->bodyMaterial()->GetFloat("_Metallic"),
                       look->glassMaterial()->GetFloat("_Metallic"),
                       wheels->activeCaliperMaterial->GetFloat("_Highlight"),
                       wheels->activeWheelRimsMaterial->GetFloat("_Highlight"));
}

TEST_F(CustomizerFrameTest, BackingOutOfEveryEditorRestoresTheSavedLook) {
    ASSERT_NE(look(), nullptr);
    ASSERT_NE(wheels(), nullptr);
    CarCustomizer& c = customizer();
    // One editor visit: open takes what is needed to go back, change previews something on the
    // car, and back must undo it. Rows for painted parts change a colour and a slider, so
    // restoring just one of the two is not enough.
    struct Editor {
        const char* name;
        std::function<void()> open, change, back;
    };
    const Editor editors[] = {
        {"body", [&] { c.SetCarBodyColorValue(); },
         [&] {
             look()->SetColorCarBody({0.1f, 0.9f, 0.2f, 1});
             c.carBodyColorSlider->SetValue(0.9f);
         },
         [&] { c.SetDefaultBodyColor(); }},
        {"glass", [&] { c.SetCarGlassColorValue(); },
         [&] {
             look()->SetColorGlass({0.9f, 0.1f, 0.1f, 0.3f});
             c.glassSlider->SetValue(0.95f);
         },
         [&] { c.SetDefaultGlassColor(); }},
        {"caliper", [&] { c.SetCarCaliperColorValue(); },
         [&] {
             wheels()->SetColorCaliper({0.2f, 0.2f, 0.9f, 1});
             c.carCaliperColorSlider->SetValue(0.1f);
         },
         [&] { c.SetDefaultCaliperColor(); }},
        {"rim colour", [&] { c.SetCarWheelColorValue(); },
         [&] {
             wheels()->SetColorWheel({0.9f, 0.8f, 0.1f, 1});
             c.carWheelColorSlider->SetValue(0.2f);
         },
         [&] { c.SetDefaultWheelColor(); }},
        {"plate", [&] { c.SetCarNumberPlateValue(); },
         [&] {
             c.numberPlateinputField->SetText("XY 123");
             c.UpdateNumberPlateText();
         },
         [&] { c.SetDefaultNumberPlate(); }},
        {"suspension", [&] { c.CarSliderSet(); },
         [&] {
             c.frontCamberSlider->SetValue(-3.0f);
             c.rearSuspansionSlider->SetValue(0.3f);
         },
         [&] { c.SetDefaultCamberAndSuspansion(); }},
        {"rims", [&] {},
         [&] {
             // The rims row has an empty open step, so SetDefaultWheelRims() must find the saved
             // rims without an opening call before it.
             c.ChangeWheelsNext();
             c.ChangeWheelsNext();
         },
         [&] { c.SetDefaultWheelRims(); }},
    };
    for (const Editor& e : editors) {
        SCOPED_TRACE(e.name);
        // The editors run one after another on the same car. Anything one of them fails to restore
        // shows up in its own final comparison, before the next one takes its starting look.
        const std::string before = Seen(car());  // the saved look, before the editor touches the car
        e.open();
        Frames(2);
        e.change();
        Frames(2);
        EXPECT_NE(Seen(car()), before) << "the preview shows on the car";
        e.back();
        Seconds(0.2);
        EXPECT_EQ(Seen(car()), before);
    }
    EXPECT_EQ(Cash(), kStartCash);
}

TEST_F(CustomizerFrameTest, QuittingInsideTheCustomizeMenuPutsTheSnapshotsBack) {
    CarCustomizer& c = customizer();
    // Opening the editors takes the snapshots that quitting puts back, so these calls come before
    // the previews. The expected colours are read after opening, while the car still has its own
    // paint.
    c.SetCarGlassColorValue();
    c.SetCarBodyColorValue();
    c.SetCarCaliperColorValue();
    c.SetCarWheelColorValue();
    const Color glass = look()->glassMaterial()->color();
    const Color body = look()->bodyMaterial()->color();
    const Color rims = wheels()->activeWheelRimsMaterial->color();
    auto preview = [&] {
        look()->SetColorGlass({1, 0, 0, 1});
        look()->SetColorCarBody({0, 1, 0, 1});
        wheels()->SetColorWheel({0, 0, 1, 1});
    };

    preview();
    host().screenOpen = false;
    c.OnApplicationQuit();
    EXPECT_EQ(look()->glassMaterial()->color(), (Color{1, 0, 0, 1})) << "not in the customize screens";

    // The previews from above are still on the car, since the first quit was ignored. Now that the
    // screen counts as open, the same call must restore all three colours.
    host().screenOpen = true;
    c.OnApplicationQuit();
    EXPECT_EQ(look()->glassMaterial()->color(), glass);
    EXPECT_EQ(look()->bodyMaterial()->color(), body);
    EXPECT_EQ(wheels()->activeWheelRimsMaterial->color(), rims);

    preview();
    // The previews are applied again because the last quit removed them. screenOpen stays true, so
    // the inactive menu must be enough by itself to stop the restore.
    c.host.customizeMenu->SetActive(false);
    c.OnApplicationQuit();
    EXPECT_EQ(look()->glassMaterial()->color(), (Color{1, 0, 0, 1})) << "the customize menu is closed";
}

// Uses the plain engine fixture, so the customizers in this test come from the scene builders
// below.
class CustomizerSceneTest : public test::EngineFixture {};

TEST_F(CustomizerSceneTest, TheDrivingSceneKeepsNoCustomizer) {
    // Both scenes build the same object, which leaves the scene's name as the difference that
    // decides whether the customizer stays.
    auto withCustomizer = [](SceneBuild&) {
        GameObject::Create("CarCustomizer").AddComponent<CarCustomizer>();
    };
    engine().SetBuildList({{"boot", nullptr}, {"garage", withCustomizer}, {"drive", withCustomizer}});
    for (const char* scene : {"garage", "drive"}) {
        ASSERT_TRUE(SceneLoader::Load(scene));
        // Loading spreads over frames, so the loop steps until it is done. The limit of 60 makes a
        // stuck load end in a failed check and not in a hang.
        for (int i = 0; i < 60 && engine().GetService<SceneLoader>().isLoading(); ++i) Frames(1);
        Frames(2);
        // The garage comes first, so the second round also shows that its instance is not still
        // registered in the driving scene.
        EXPECT_EQ(CarCustomizer::TryInstance() != nullptr, std::string(scene) == "garage") << scene;
    }
}

}  // namespace
}  // namespace tv
