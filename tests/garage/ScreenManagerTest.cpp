/*
 * Drives the garage's screens as a player would and checks which screens, header texts, flags and
 * camera views result. Most tests start from a garage with one free car and one locked car, click
 * objects by name, then let frames or seconds pass so that animations, loads and adverts can
 * finish. Back, the bank, the mode screen and the advert offers share one ScreenManager, so the
 * order of clicks decides where each step returns to. The last group builds garages with one
 * reference removed and expects a single error at wake, with the screens staying shut.
 */
#include "garage/ScreenManager.h"

#include <gtest/gtest.h>

#include "GarageFixture.h"
#include "ads/AdsManager.h"
#include "core/SceneNames.h"
#include "garage/CameraRotate.h"
#include "platform/audio/AudioListener.h"
#include "platform/input/InputService.h"
#include "platform/render/Camera.h"
#include "support/ScriptedAds.h"

namespace tv::test {
namespace {

// Opens the garage before each test with ALFA, which costs nothing, and BETA at 5000, which starts
// locked. Their catalogue positions, 0 and 1, are the numbers later expected as the selected car.
class ScreenManagerTest : public GarageFixture {
  protected:
    void SetUp() override { OpenGarage({{"ALFA"}, {"BETA", 5000}}); }
    ui::Button& back() { return *screens().backButton; }
    // The settings screen is the scene's own; these tests need only something to open.
    void UseStandInSettings() {
        // Created inactive, as a closed screen would be, and handed to the ScreenManager. This
        // must happen before the settings button is clicked, or there is nothing to open.
        GameObject& s = GameObject::Create("settingsScreen");
        s.SetActive(false);
        screens().settingsScreen = Ref<GameObject>(s);
    }
    // A scripted advert SDK installed after the garage started, with a rewarded advert loaded.
    ScriptedAdSdk& InstallLoadedAds() {
        // The load is requested by hand because the SDK arrives after the garage's own start; the
        // frame after it lets the loaded advert be noticed.
        ScriptedAdSdk& sdk = InstallScriptedAds().sdk;
        AdsManager::RewardedLoadAd();
        Frames(1);
        return sdk;
    }
};

TEST_F(ScreenManagerTest, StartResetsTheDriveStateAndFadesIn) {
    // These three lines leave what a drive could leave behind: the test drive flag set, time
    // stopped and sound off. The reload below must undo them all, or the garage would stand frozen
    // and silent.
    prefs().SetInt(keys::kTestDrive, 1);
    GameTime().timeScale = 0.0;
    AudioListener::SetVolume(0.0f);
    LoadScene("garage");
    EXPECT_EQ(prefs().GetInt(keys::kTestDrive), 0);
    EXPECT_EQ(GameTime().timeScale, 1.0);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
    // Checked right after loading, while the fade still covers the screen; 1.4 s later it must
    // have finished and switched itself off.
    EXPECT_TRUE(IsActive("FadeImage"));
    Seconds(1.4);
    EXPECT_FALSE(IsActive("FadeImage"));
    EXPECT_EQ(TextOf("headerText"), "Garage");
}

TEST_F(ScreenManagerTest, TheBankReturnsToTheScreenThatOpenedIt) {
    Click("BankOpenScreen");
    EXPECT_TRUE(IsActive("bankScreen"));
    EXPECT_FALSE(IsActive("headerBar"));
    Click("BankScreenClose");
    EXPECT_TRUE(IsActive("homeScreen"));
    EXPECT_TRUE(IsActive("carStats"));

    Click("OpenUpGrade");
    // The direct call opens the bank over the upgrade screen, so the return target must be that
    // screen and not home, as it was above.
    screens().BankOpenScreen();  // as an upgrade row does when cash is short
    Frames(2);
    Click("BankScreenClose");
    EXPECT_FALSE(IsActive("homeScreen"));
    EXPECT_TRUE(IsActive("upGradeMenu"));
    EXPECT_TRUE(IsActive("headerBar"));
    EXPECT_TRUE(IsActive("carStats")) << "the upgrade screen keeps the car's card";
    Click("backButton");
    Click("NextVehicle");
    EXPECT_TRUE(IsActive("carStats")) << "and so does the home screen after it";

    Click("PreviousVehicle");
    Click("OpenCustomizeMenu");
    // Customize hides the stats card, so a bank that restored the card regardless of its opener
    // would be caught here.
    screens().BankOpenScreen();
    Frames(2);
    Click("BankScreenClose");
    EXPECT_FALSE(IsActive("carStats")) << "customize has no card; the bank does not bring it back";
}

TEST_F(ScreenManagerTest, EscapeGoesBackOneScreen) {
    // One frame held and then released, so each call counts as a separate press; the 30 frames let
    // the screen change settle.
    auto escape = [&] {
        InputService::Get().InjectKey(SDL_SCANCODE_ESCAPE, true);
        Frames(1);
        InputService::Get().InjectKey(SDL_SCANCODE_ESCAPE, false);
        Frames(30);
    };
    Click("OpenUpGrade");
    screens().BankOpenScreen();
    Frames(2);
    // The bank lies over the upgrade screen, so it takes one press to close the bank and a second
    // to leave the upgrades.
    escape();
    EXPECT_FALSE(IsActive("bankScreen"));
    EXPECT_TRUE(IsActive("upGradeMenu"));
    escape();
    EXPECT_FALSE(IsActive("upGradeMenu"));
    EXPECT_TRUE(IsActive("homeScreen"));
    EXPECT_TRUE(IsActive("carStats"));
    Click("playButton");
    escape();
    EXPECT_FALSE(IsActive("ModeScreen"));
    UseStandInSettings();
    Click("settingsButton");
    // Confirms that the settings really opened; otherwise the press below would have nothing to
    // close and the flag check would pass for the wrong reason.
    ASSERT_TRUE(screens().isOpenScreen);
    escape();
    EXPECT_FALSE(screens().isOpenScreen);
    EXPECT_TRUE(IsActive("homeScreen"));
    escape();  // nothing further back than home
    EXPECT_TRUE(IsActive("homeScreen"));
    // False tells the caller that no step was taken. It differs from a back that is accepted but
    // held while a customize panel opens, which returns true.
    EXPECT_FALSE(screens().Back());
}

TEST_F(ScreenManagerTest, BackButtonCarriesTheHandlersOfTheScreenThatShowedIt) {
    EXPECT_FALSE(IsActive("backButton"));
    EXPECT_TRUE(IsActive("settingsButton"));
    Click("OpenUpGrade");
    EXPECT_EQ(TextOf("headerText"), "Upgrade");
    EXPECT_TRUE(IsActive("backButton"));
    EXPECT_FALSE(IsActive("settingsButton"));
    EXPECT_TRUE(screens().isCamSetPosition);
    // Exactly one handler: if showing a screen added its handler without clearing the old one, a
    // single press would run two back steps.
    EXPECT_EQ(back().onClick.listenerCount(), 1);
    Click("backButton");
    EXPECT_FALSE(IsActive("upGradeMenu"));
    EXPECT_TRUE(IsActive("homeScreen"));
    EXPECT_FALSE(IsActive("backButton"));
    // Home removes the handler again, so the next screen to show the button starts from an empty
    // list.
    EXPECT_EQ(back().onClick.listenerCount(), 0);
    EXPECT_FALSE(screens().isCamSetPosition);
    EXPECT_NEAR(CameraRotate::Instance().xDeg, 10.0f, 0.5f) << "the free orbit starts again from yaw 10";

    Click("OpenCustomizeMenu");
    EXPECT_TRUE(IsActive("customizeMenu"));
    EXPECT_FALSE(CameraRotate::Instance().isRotating);
    Click("backButton");
    EXPECT_FALSE(IsActive("customizeMenu"));
    EXPECT_TRUE(IsActive("homeScreen"));
    EXPECT_TRUE(CameraRotate::Instance().isRotating);
}

TEST_F(ScreenManagerTest, TheUpgradeScreenEasesTheCameraIntoItsPresetView) {
    CameraRotate& cam = CameraRotate::Instance();
    const float yawBefore = cam.xDeg;
    Click("OpenUpGrade");
    EXPECT_FLOAT_EQ(cam.rotationX, -6.0f);
    // The preset yaw depends on the side the camera is on: 10 leads to 33, and 200 leads to 310.
    // Both targets lie on the same side of 180 as their starting yaws, so reading the yaw after
    // the click still picks the right one.
    EXPECT_FLOAT_EQ(cam.rotationY, cam.CurrentYaw() > 180.0f ? 310.0f : 33.0f);
    // The camera eases toward its preset, so distance and pitch are compared only after it has had
    // time to settle.
    Seconds(12.0);
    const glm::vec3 target = cam.targetObject->transform().position();
    EXPECT_NEAR(glm::length(cam.transform().position() - target), 4.6f, 0.05f);
    // Euler angles read back from the quaternion don't keep the sign, so -6 appears as 360 - 6 =
    // 354.
    EXPECT_NEAR(EulerFromQuat(cam.transform().rotation()).x, 354.0f, 0.5f) << "pitch -6";
    EXPECT_FLOAT_EQ(cam.xDeg, yawBefore) << "a preset leaves the free orbit's angles alone";
}

TEST_F(ScreenManagerTest, HeaderFlashesCyanAndReturnsToWhite) {
    ui::Label& header = *screens().headerText;
    auto white = [&] { return header.color == ui::kWhite; };
    // No settling frames, so the flash is observed from its start; with the default 30 it could be
    // well on its way back to white.
    Click("OpenUpGrade", 0);
    Frames(3);
    EXPECT_LT(header.color.r, 0.99f) << "red falls while the title turns cyan";
    Seconds(0.6);
    EXPECT_TRUE(white());

    // Screen changes that flash twice, or flash while a flash runs, still end on white.
    Click("backButton", 3);
    // Only three frames after the last back, so the settings title starts its flash while the
    // previous one may still be running.
    UseStandInSettings();
    Click("settingsButton", 0);
    Seconds(1.0);
    EXPECT_TRUE(white()) << "settings";
    Click("backButton", 4);
    // Again starts one flash inside another. A flash that took the half-cyan colour it found as
    // its resting colour would end tinted, which the white check would reveal.
    Click("OpenUpGrade", 2);
    Seconds(1.0);
    EXPECT_TRUE(white()) << "upgrade right after settings";
}

TEST_F(ScreenManagerTest, TheUpgradeCameraFramesTheCarBesideThePanel) {
    CameraRotate& cam = CameraRotate::Instance();
    const auto* lens = cam.GetComponent<Camera>();
    ASSERT_NE(lens, nullptr);
    for (glm::vec2 size : {glm::vec2(1280, 720), glm::vec2(2400, 1080), glm::vec2(800, 600)}) {
        ui::UiSystem::Get().SetScreenSize(size);
        Click("OpenUpGrade");
        ui::UiSystem::Get().Layout();  // a window lays the screen out every frame; headless only on demand
        Seconds(12.0);
        const ui::Rect free = cam.FreeScreenRect();
        // Guards the rest of the loop: with nothing covered, the free part would be the whole
        // screen and the centring checks would prove little.
        ASSERT_LT(free.size.x * free.size.y, 0.9f) << "the panels cover part of the screen at " << size.x;
        // Where the look point lands on the screen, 0..1 across and down: the free part's middle, which
        // neither the upgrade panel nor the car's stats card covers.
        const glm::vec3 target = cam.targetObject->transform().position();
        const glm::vec4 clip = lens->ViewProjection(size.x / size.y) * glm::vec4(target, 1.0f);
        // Maps clip space, -1 to 1 with y up, to screen fractions with y down. A point at (-0.4,
        // 0.2) after the divide lands at (0.3, 0.4).
        const glm::vec2 at{0.5f * (clip.x / clip.w + 1.0f), 0.5f * (1.0f - clip.y / clip.w)};
        EXPECT_NEAR(at.x, free.center().x, 0.03f) << size.x << "x" << size.y;
        EXPECT_NEAR(at.y, free.center().y, 0.03f) << size.x << "x" << size.y;
        for (const char* panel : {"carStats", "upGradeMenu"}) {
            const ui::RectTransform* r = nullptr;
            if (GameObject* g = FindAnywhere(panel)) {
                // The upgrade panel is measured by the menu's first child, while the stats card is
                // measured by its own rectangle.
                Transform& t =
                    panel == std::string("upGradeMenu") ? g->transform().GetChild(0) : g->transform();
                r = t.gameObject().GetComponent<ui::RectTransform>();
            }
            ASSERT_NE(r, nullptr) << panel;
            // The fractions are multiplied by the screen size because screen bounds are in pixels.
            EXPECT_FALSE(r->screenBounds().Contains(at * size)) << panel << " covers the car at " << size.x;
        }
        // The car's span fits the free part across and up.
        const float dist = glm::length(cam.transform().position() - target);
        // At distance d the view is 2 * d * tanUp high. With a 60 degree field of view and d = 5
        // that is about 5.8 m, and a free height of 0.8 leaves about 4.6 m for the car. The width
        // follows from the aspect ratio.
        const float tanUp = std::tan(glm::radians(lens->fieldOfViewDeg) * 0.5f);
        const float halfView = tanUp * size.x / size.y;
        EXPECT_GE(free.size.x * dist * halfView * 2.0f + 0.05f, cam.frameSpanM) << size.x;
        EXPECT_GE(free.size.y * dist * tanUp * 2.0f + 0.05f, cam.frameHeightM) << size.x;
        // The camera may back away beyond 4.6 to fit the car beside the panels, but must not come
        // closer.
        EXPECT_GE(dist, 4.6f - 0.05f);
        Click("backButton");
    }
    // Leaving the upgrade screen must release both references, so that the home view is not framed
    // around panels that are closed.
    EXPECT_EQ(cam.coveringPanel.get(), nullptr);
    EXPECT_EQ(cam.coveringCard.get(), nullptr);
}

TEST_F(ScreenManagerTest, RowTitlesShareOneSizeAndKeepClearOfTheirIcons) {
    Loc().SetLanguage(Loc().IndexOfLanguage("it"));  // the longest words of the six
    Click("OpenUpGrade");
    ui::UiSystem::Get().Layout();
    // The first layout gives the labels their bounds, these frames let the components react to
    // them, and the second layout brings the bounds up to date before they are measured.
    Frames(2);
    ui::UiSystem::Get().Layout();
    std::vector<float> sizes;
    for (const char* row : {"engine", "tires", "turbo", "transmission", "suspension", "nos"}) {
        auto* title = FindAnywhere(std::string(row) + "/titleText")->GetComponent<ui::Label>();
        auto* icon = FindAnywhere(std::string(row) + "/icon");
        ASSERT_TRUE(title && icon) << row;
        sizes.push_back(title->shownFontSize());
        // The title's left edge minus the icon's right edge, in pixels; a negative value would
        // mean that they overlap.
        const float gap = ui::RectOf(*title).screenBounds().min.x -
                          ui::RectOf(*icon->GetComponent<GarageIcon>()).screenBounds().max().x;
        EXPECT_GT(gap, 5.0f) << row;
    }
    for (float size : sizes) EXPECT_FLOAT_EQ(size, sizes.front());
    // The stats card's titles form a group of their own: they must agree with each other, but not
    // with the upgrade rows.
    std::vector<float> stats;
    for (const char* row : {"_speedSliderTitle", "_handlingSliderTitle", "_offroadSliderTitle"})
        stats.push_back(FindAnywhere(row)->GetComponent<ui::Label>()->shownFontSize());
    for (float size : stats) EXPECT_FLOAT_EQ(size, stats.front());
}

TEST_F(ScreenManagerTest, BuyButtonsShowTheCurrencyOfThePrice) {
    // Replaces the garage from SetUp with one that has a third car priced at 10 diamonds, so both
    // currencies can be seen in turn.
    OpenGarage({{"ALFA"}, {"BETA", 5000}, {"GAMMA", 10, true}});
    auto iconOf = [&](const std::string& button) {
        GarageIcon* icon = FindAnywhere(button + "/Icon")->GetComponent<GarageIcon>();
        // An icon may borrow its shape from another icon. The borrowed shape is the one to
        // compare, since the icon's own field need not match it.
        return icon->shapeFrom ? icon->shapeFrom->shape : icon->shape;
    };
    Click("NextVehicle");
    EXPECT_EQ(iconOf("BuyCar"), IconShape::Banknote);
    Click("NextVehicle");
    EXPECT_EQ(iconOf("BuyCar"), IconShape::Gem);
    Click("BuyCar");
    EXPECT_EQ(iconOf("YesConfirmButton"), IconShape::Gem);
}

TEST_F(ScreenManagerTest, LockedCarDimsTheSceneAndDisablesPlay) {
    Click("NextVehicle");
    Seconds(0.5);
    ui::Image& opak = *screens().OpakBG;
    EXPECT_TRUE(opak.gameObject().activeSelf());
    // The dimming fades in and stops at 0.44, so the locked car remains visible behind it.
    EXPECT_NEAR(opak.color.a, 0.44f, 1e-3f);
    EXPECT_TRUE(IsActive("testDriveButton"));
    // ClickObject returns the reason a click was refused, or an empty string on success. It is
    // called directly because the fixture's Click would fail the test on a refusal.
    EXPECT_NE(ui::UiSystem::Get().ClickObject(*FindAnywhere("playButton")), "");
    Click("PreviousVehicle");
    // The image fades out before it is switched off, so it is checked only after the fade has had
    // time to end.
    Seconds(0.6);
    EXPECT_FALSE(opak.gameObject().activeSelf());
}

TEST_F(ScreenManagerTest, ModeButtonsLaunchWithTheTrafficFlagAndTheShownCar) {
    Click("playButton");
    EXPECT_TRUE(IsActive("ModeScreen"));
    EXPECT_NEAR(screens().ModeScreenContent->transform().localScale().y, 1.0f, 1e-3f);
    Click("OpenTrafficDriveModeLevel", 0);
    // No frames pass between the two taps, so the second one lands while the first launch is under
    // way and must not disturb it.
    Click("OpenTrafficDriveModeLevel", 0);  // a second tap while the panel closes
    Seconds(0.3);
    EXPECT_EQ(prefs().GetInt(keys::kTrafficDrive), 1);
    EXPECT_EQ(prefs().GetInt(keys::kSelectedCar), 0);
    // The target is read while the load is still in progress; half a second later that scene must
    // be the active one.
    EXPECT_EQ(engine().GetService<SceneLoader>().target(), "drive");
    Seconds(0.5);
    EXPECT_EQ(engine().activeScene().name, "drive");
}

TEST_F(ScreenManagerTest, WithoutAdvertsTheOffersChangeNothing) {
    LogCapture log;
    Click("BankOpenScreen");
    Click("ShopCashVideoAdsShow");
    Click("MainMenuDiamondAdsShow");
    EXPECT_TRUE(log.Contains("Rewarded ad is not ready yet."));
    EXPECT_EQ(AdsState::Get().lastToast, "Video not available, try again later");
    EXPECT_EQ(log.errorCount(), 0);
    // The starting balances, 2500 cash and 20 diamonds, must be unchanged after both refused
    // offers.
    EXPECT_EQ(wallet().cashAmount, 2500);
    EXPECT_EQ(wallet().diamondAmount, 20);
}

TEST_F(ScreenManagerTest, RewardedOffersPayTheirAmounts) {
    ScriptedAdSdk& sdk = InstallLoadedAds();
    Click("BankOpenScreen");
    Click("ShopCashVideoAdsShow");
    Frames(1);
    // Ends the advert as watched to the end. The assertion stops the test if no advert was
    // showing, since the balances below would then mean nothing.
    ASSERT_TRUE(sdk.EndShowing(true));
    Frames(2);
    Click("MainMenuDiamondAdsShow");
    Frames(1);
    ASSERT_TRUE(sdk.EndShowing(true));
    Frames(2);
    // Each offer pays once on top of the starting balance: 2500 + 2500 = 5000 cash and 20 + 3 = 23
    // diamonds.
    EXPECT_EQ(wallet().cashAmount, 5000);
    EXPECT_EQ(wallet().diamondAmount, 23);
    EXPECT_EQ(AdsManager::rewardValue(), 0);
}

TEST_F(ScreenManagerTest, TheTestDriveAdvertLaunchesTheTestDriveSceneAndKeepsTheTrafficFlag) {
    // The garage is still built with "drive" as its scene, but the list leaves that scene out.
    // Arriving in the free drive scene therefore shows that a test drive chooses its own
    // destination.
    engine().SetBuildList({{"boot", nullptr},
                           {"garage", [](SceneBuild&) { BuildGarage("drive"); }},
                           {scenes::kFreeDrive, nullptr}});
    LoadScene("garage");
    Seconds(0.5);
    ScriptedAdSdk& sdk = InstallLoadedAds();
    // Set to 1 beforehand, so a launch that cleared the flag would be noticed at the end.
    prefs().SetInt(keys::kTrafficDrive, 1);
    Click("NextVehicle");
    Click("OpenTestConfirmation");
    EXPECT_TRUE(IsActive("testConfirmation"));
    Click("ShowTestDriveAds", 1);
    Frames(1);
    ASSERT_TRUE(sdk.EndShowing(true));
    Frames(2);
    EXPECT_EQ(prefs().GetInt(keys::kTestDrive), 1);
    // BETA has not been bought, yet its position 1 is stored as the selected car, because the test
    // drive must load the car on show.
    EXPECT_EQ(prefs().GetInt(keys::kSelectedCar), 1);
    Seconds(0.6);
    EXPECT_EQ(engine().activeScene().name, scenes::kFreeDrive);
    EXPECT_EQ(prefs().GetInt(keys::kTrafficDrive), 1);
}

}  // namespace
}  // namespace tv::test

namespace tv::test {
namespace {

// A garage whose builder left one reference empty: the scene says so when it wakes, naming the object
// and the field, and the screens it cannot run stay shut instead of failing mid-play.
class ScreenManagerWiringTest : public GarageFixture {};

TEST_F(ScreenManagerWiringTest, AnEmptyReferenceIsAnErrorAtWakeNamingObjectAndField) {
    // Each case pairs a field name expected in the error with a function that clears only that
    // reference. The lambdas capture nothing, so they convert to plain function pointers.
    const std::pair<const char*, void (*)(ScreenManager::Refs&)> cases[] = {
        {"bankScreen", [](ScreenManager::Refs& r) { r.bankScreen = {}; }},
        {"backButton", [](ScreenManager::Refs& r) { r.backButton = {}; }},
        {"ModeScreenContent", [](ScreenManager::Refs& r) { r.ModeScreenContent = {}; }},
        {"screenStack", [](ScreenManager::Refs& r) { r.screenStack = {}; }},
    };
    FillCatalogue({{"ALFA"}});
    for (auto [field, unwire] : cases) {
        engine().SetBuildList({{"boot", nullptr},
                               {"garage",
                                [unwire](SceneBuild&) {
                                    ScreenManager& screens = *BuildGarage("drive").screens;
                                    // Copies the complete set of references, clears one and wires
                                    // the set again while the scene is still being built, so the
                                    // gap is in place before the object wakes.
                                    ScreenManager::Refs refs = screens;
                                    unwire(refs);
                                    screens.Wire(refs);
                                }},
                               {"drive", nullptr}});
        // Capturing starts before the load because the error is logged during it.
        LogCapture log;
        LoadScene("garage");
        const std::string message =
            std::string("ScreenManager on 'ScreenManager': '") + field + "' is not wired";
        EXPECT_TRUE(log.Contains(message)) << field << ": " << ::testing::PrintToString(log.errors());
        // Exactly one error: the gap must be reported once, without further errors from code that
        // goes on to use the empty reference.
        EXPECT_EQ(log.errorCount(), 1) << field << ": " << ::testing::PrintToString(log.errors());
        EXPECT_FALSE(screens().wired());
        // With the wiring incomplete these calls must do nothing, and back must report that it
        // took no step. The frames that follow would bring out a failure in later updates.
        screens().OpenUpGrade();
        screens().BankOpenScreen();
        EXPECT_FALSE(screens().Back());
        Frames(2);
    }
}

}  // namespace
}  // namespace tv::test
