#include "garage/ScreenManager.h"

#include <gtest/gtest.h>

#include "GarageFixture.h"
#include "ads/AdsManager.h"
#include "garage/CameraRotate.h"
#include "platform/audio/AudioListener.h"

namespace tv::test {
namespace {

// An advert network that always has an advert and pays at the next frame.
class PayingProvider final : public AdProvider {
  public:
    bool InterstitialReady() override { return true; }
    void ShowInterstitial() override { ++interstitials; }
    bool RewardedReady() override { return true; }
    void ShowRewarded(std::function<void()> onEarned) override { pending = std::move(onEarned); }
    int interstitials = 0;
    std::function<void()> pending;
};

class ScreenManagerTest : public GarageFixture {
  protected:
    void SetUp() override { OpenGarage({{"ALFA"}, {"BETA", 5000}}); }
    ui::Button& back() { return *screens().backButton; }
};

TEST_F(ScreenManagerTest, StartResetsTheDriveStateAndFadesIn) {
    prefs().SetInt(keys::kTestDrive, 1);
    GameTime().timeScale = 0.0;
    AudioListener::SetVolume(0.0f);
    LoadScene("garage");
    EXPECT_EQ(prefs().GetInt(keys::kTestDrive), 0);
    EXPECT_EQ(GameTime().timeScale, 1.0);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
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
    screens().BankOpenScreen();  // as an upgrade row does when cash is short
    Frames(2);
    Click("BankScreenClose");
    EXPECT_FALSE(IsActive("homeScreen"));
    EXPECT_TRUE(IsActive("upGradeMenu"));
    EXPECT_TRUE(IsActive("headerBar"));
}

TEST_F(ScreenManagerTest, BackButtonCarriesTheHandlersOfTheScreenThatShowedIt) {
    EXPECT_FALSE(IsActive("backButton"));
    EXPECT_TRUE(IsActive("settingsButton"));
    Click("OpenUpGrade");
    EXPECT_EQ(TextOf("headerText"), "Upgrade");
    EXPECT_TRUE(IsActive("backButton"));
    EXPECT_FALSE(IsActive("settingsButton"));
    EXPECT_TRUE(screens().isCamSetPosition);
    EXPECT_EQ(back().onClick.listenerCount(), 1);
    Click("backButton");
    EXPECT_FALSE(IsActive("upGradeMenu"));
    EXPECT_TRUE(IsActive("homeScreen"));
    EXPECT_FALSE(IsActive("backButton"));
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
    EXPECT_FLOAT_EQ(cam.rotationY, cam.CurrentYaw() > 180.0f ? 310.0f : 33.0f);
    Seconds(12.0);
    const glm::vec3 target = cam.targetObject->transform().position();
    EXPECT_NEAR(glm::length(cam.transform().position() - target), 4.6f, 0.05f);
    EXPECT_NEAR(EulerFromQuat(cam.transform().rotation()).x, 354.0f, 0.5f) << "pitch -6";
    EXPECT_FLOAT_EQ(cam.xDeg, yawBefore) << "a preset leaves the free orbit's angles alone";
}

TEST_F(ScreenManagerTest, HeaderFlashesCyanAndReturnsToWhite) {
    Click("OpenUpGrade", 0);
    Frames(3);
    ui::Label& header = *screens().headerText;
    EXPECT_LT(header.color.r, 0.99f) << "red falls while the title turns cyan";
    Seconds(0.6);
    EXPECT_NEAR(header.color.r, 1.0f, 1e-4f);
    EXPECT_NEAR(header.color.g, 1.0f, 1e-4f);
}

TEST_F(ScreenManagerTest, LockedCarDimsTheSceneAndDisablesPlay) {
    Click("NextVehicle");
    Seconds(0.5);
    ui::Image& opak = *screens().OpakBG;
    EXPECT_TRUE(opak.gameObject().activeSelf());
    EXPECT_NEAR(opak.color.a, 0.44f, 1e-3f);
    EXPECT_TRUE(IsActive("testDriveButton"));
    EXPECT_NE(ui::UiSystem::Get().ClickObject(*FindAnywhere("playButton")), "");
    Click("PreviousVehicle");
    Seconds(0.6);
    EXPECT_FALSE(opak.gameObject().activeSelf());
}

TEST_F(ScreenManagerTest, ModeButtonsLaunchWithTheTrafficFlagAndTheShownCar) {
    Click("playButton");
    EXPECT_TRUE(IsActive("ModeScreen"));
    EXPECT_NEAR(screens().ModeScreenContent->transform().localScale().y, 1.0f, 1e-3f);
    Click("OpenTrafficDriveModeLevel", 0);
    Click("OpenTrafficDriveModeLevel", 0);  // a second tap while the panel closes
    Seconds(0.3);
    EXPECT_EQ(prefs().GetInt(keys::kTrafficDrive), 1);
    EXPECT_EQ(prefs().GetInt(keys::kSelectedCar), 0);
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
    EXPECT_EQ(wallet().cashAmount, 2500);
    EXPECT_EQ(wallet().diamondAmount, 20);
}

TEST_F(ScreenManagerTest, RewardedOffersPayTheirAmounts) {
    auto owned = std::make_unique<PayingProvider>();
    PayingProvider& ads = *owned;
    AdsManager::SetProvider(std::move(owned));
    Click("BankOpenScreen");
    Click("ShopCashVideoAdsShow");
    ads.pending();
    Click("MainMenuDiamondAdsShow");
    ads.pending();
    EXPECT_EQ(wallet().cashAmount, 5000);
    EXPECT_EQ(wallet().diamondAmount, 23);
    EXPECT_EQ(AdsManager::rewardValue(), 0);
}

TEST_F(ScreenManagerTest, TheTestDriveAdvertLaunchesTheTestDriveSceneAndKeepsTheTrafficFlag) {
    engine().SetBuildList({{"boot", nullptr},
                           {"garage", [](SceneBuild&) { BuildGarage("drive"); }},
                           {ScreenManager::kTestDriveScene, nullptr}});
    LoadScene("garage");
    Seconds(0.5);
    auto owned = std::make_unique<PayingProvider>();
    PayingProvider& ads = *owned;
    AdsManager::SetProvider(std::move(owned));
    prefs().SetInt(keys::kTrafficDrive, 1);
    Click("NextVehicle");
    Click("OpenTestConfirmation");
    EXPECT_TRUE(IsActive("testConfirmation"));
    Click("ShowTestDriveAds", 1);
    ads.pending();
    Frames(2);
    EXPECT_EQ(prefs().GetInt(keys::kTestDrive), 1);
    EXPECT_EQ(prefs().GetInt(keys::kSelectedCar), 1);
    Seconds(0.6);
    EXPECT_EQ(engine().activeScene().name, ScreenManager::kTestDriveScene);
    EXPECT_EQ(prefs().GetInt(keys::kTrafficDrive), 1);
}

}  // namespace
}  // namespace tv::test
