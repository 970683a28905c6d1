#pragma once
// The garage's screen controller: home screen and header, the shared back button, the mode screen that
// launches a drive, the upgrade, settings, bank and customize screens (CustomizeMenus.cpp), the purchase and
// test-drive pop-ups, the owned/locked states of the home screen and the advert entry points. One per
// garage scene, reached as ScreenManager::Instance() by the showroom, the upgrade rows and the adverts.
// Buttons call its operations, which are façades over the scene's screen stack (it owns the back button
// and Esc).
#include <functional>
#include <string>

#include "core/SceneSingleton.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace tv {

class AudioSource;
class ShopManager;

namespace ui {
class Button;
class Image;
class InputField;
class Label;
}  // namespace ui

namespace ui {
class RectTransform;
class ScreenStack;
}  // namespace ui

// Everything the screen flow shows, hides or tweens, handed over in one piece by the garage builder
// (ScreenManager::Wire). Every reference is required at wake except those marked optional.
struct ScreenManagerRefs {
    Ref<ui::ScreenStack> screenStack;
    Ref<GameObject> carStats;
    Ref<GameObject> homeScreen;
    Ref<GameObject> settingsScreen;  // optional: the scene's own settings screen
    Ref<GameObject> bankScreen;
    Ref<ui::Button> backButton;
    Ref<GameObject> settingsButton;
    Ref<ui::Label> headerText;
    Ref<GameObject> upGradeMenu;  // child 0: the animated panel
    Ref<ui::Image> OpakBG;
    Ref<GameObject> customizeMenu;     // children 0, 1, 2: the main, paint and decals panels
    Ref<GameObject> confirmationMenu;  // child 1: the animated panel
    Ref<GameObject> testConfirmation;  // child 1: the animated panel
    Ref<GameObject> customizeUpgradeButtons;
    Ref<GameObject> headerBar;
    Ref<ui::Button> YesConfirmButton;
    Ref<ui::Label> confirmPriceTxt;
    Ref<GameObject> upGradeCustomizeButton;
    Ref<GameObject> carLockBuyButon;
    Ref<GameObject> costBar;
    Ref<GameObject> driftJumpStatsBar;
    Ref<ui::Button> playButton;
    Ref<GameObject> testDriveButton;
    Ref<ShopManager> shopManager;
    Ref<ui::Image> FadeImage;
    Ref<GameObject> numberField;  // optional: the plate editor's field (its vertical scale grows)
    Ref<GameObject> ModeScreen;
    Ref<GameObject> ModeScreenContent;  // its vertical scale starts at 0
    AudioClipPtr menuMove;              // optional: no sound without
    AudioClipPtr menuBack;              // optional
    Ref<AudioSource> audioSource;
    Ref<ui::InputField> numberPlateTextInput;  // optional, as numberField
    // The customize editors' screens (optional: a garage without them opens none).
    Ref<GameObject> rimsMenu;
    Ref<GameObject> suspansionMenu;
    Ref<GameObject> carGlassMenu;
    Ref<GameObject> carBodyColorMenu;
    Ref<GameObject> carNumberPlateMenu;
    Ref<GameObject> carCaliperMenu;
    Ref<GameObject> carWheelColorMenu;
    Ref<GameObject> carDecalsMenu;
    Ref<GameObject> carHologramMenu;
    Ref<GameObject> carCamouflageMenu;
    Ref<GameObject> carProCamouflageMenu;
    Ref<GameObject> carProWheelCamouflageMenu;
    Ref<GameObject> colorPicker;  // the colour picker widget's screen
    // The paint panel's caliper entry (the rims hide it where a rim has no caliper) and the screen area
    // the customize panels cover, which the camera frames the car beside (optional).
    Ref<GameObject> CaliperMenuButton;
    Ref<ui::RectTransform> customizePanelArea;
};

// The fields stay readable by name on the manager (the showroom and the upgrade rows read them); they
// are written once, by Wire.
class ScreenManager : public SceneSingleton<ScreenManager>, public ScreenManagerRefs {
  public:
    using Refs = ScreenManagerRefs;
    static constexpr int kCashAdsAmount = 2500;
    static constexpr int kDiamondAdsAmount = 3;

    bool isOpenScreen = false;
    bool isCamSetPosition = false;
    bool isBankClosedOnMainMenuActive = true;
    bool isCompleteProcess = false;

    // The builder's one hand-over of every reference; checked when the scene wakes.
    void Wire(Refs refs) { static_cast<Refs&>(*this) = std::move(refs); }
    // Whether every required reference was set at wake (each missing one was logged as an error).
    bool wired() const { return wired_; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // One step back, as the back button or Esc: closes the top-most pop-up or screen. False on home.
    bool Back();

    // ---- mode screen and launch
    void OpenModeScreen();
    void CloseModeScreen();
    void OpenFreeDriveModeLevel(const std::string& scene);
    void OpenTrafficDriveModeLevel(const std::string& scene);
    void LoadLevelProcess(int mode, const std::string& scene);
    void RateUs();

    // ---- pop-ups
    void OpenConfirmation();
    void CloseConfirmation();
    // The confirmation's question ("UI Table" entry): the showroom asks about the car, the customizer
    // about the change on show.
    void SetConfirmationQuestion(const std::string& tableKey, const std::string& fallback);
    void OpenTestConfirmation();
    void CloseTestConfirmation();

    // ---- home screen state
    void isCarLockedScreen();
    void isCarOpenScreen();

    // ---- screens
    void OpenUpGrade();
    void CloseUpGrade();
    void OpenScreen(GameObject& screen);
    void CloseScreen();
    void BankOpenScreen();
    void BankScreenClose();
    void OpenCustomizeMenu();
    void CloseCustomize();
    void OpenPaintMenu();
    void OpenDecalsMenu();
    void ClosePaintMenu();
    void CloseDecalsMenu();
    void OpenCustomizeRimsEdit();
    void OpenCarPaint();
    void OpenCarNumberPlateEdit();
    void OpenCarStickerPaint();
    void OpenCarHologramPaint();
    void OpenCarCamouflagePaint();
    void OpenCarProCamouflagePaint();
    void OpenCarProWheelPaint();
    void OpenCarCaliperPaint();
    void OpenCarWheelColorPaint();
    void OpenCustomizeGlassTintEdit();
    void OpenCustomizeSuspansionEdit();

    // ---- adverts
    void ShowAdsGecis();
    void ShopCashVideoAdsShow();
    void MainMenuDiamondAdsShow();
    void ShowTestDriveAds();
    // The test-drive launch, run by the advert service when the test-drive advert was watched. Holds no
    // pointer to this object: it may outlive the garage by a frame.
    static Sequence TestDriveReward();

    // The header's localized title and the flash that marks a screen change.
    void SetHeader(const std::string& tableKey);
    void HeaderFlash(float toCyanSeconds = 0.1f, float toWhiteSeconds = 0.37f);
    const std::string& headerKey() const { return headerKey_; }

  private:
    Sequence FadeIn();
    void LaunchFromModeScreen(int mode, const std::string& scene);
    void OpenPopup(const Ref<GameObject>& popup, std::function<void()> onBack);
    void ClosePopup(const Ref<GameObject>& popup);
    void PlayOnce(const AudioClipPtr& clip);
    // Sets the garage camera's preset view: the first yaw when the camera looks from above 180 degrees.
    void CameraPreset(int pitch, int yawAbove180, int yawOtherwise, float distance);

    // ---- customize levels (CustomizeMenus.cpp)
    // The camera eases to the preset and holds it.
    void FixedView(int pitch, int yawAbove180, int yawOtherwise, float distance);
    // The player orbits freely; the preset is only stored (a later fixed view without one uses it).
    void FreeOrbit();
    void FreeOrbit(int pitch, int yawAbove180, int yawOtherwise, float distance);
    GameObject* CustomizePanel(int k) const;
    void TweenCustomizePanel(int k, float scaleY, float seconds, std::function<void()> done);
    void ShowCustomizePanel(int k, std::function<void()> done = {});
    void HideCustomizePanel(int k, std::function<void()> done = {});
    void ZeroCustomizePanel(int k);
    // Hides a customize screen, taking it off the stack when it is there.
    void HideCustomizeScreen(const Ref<GameObject>& screen);
    void HideEditorsOf(int panel);
    void PushCustomizeLevel(const std::string& name, const Ref<GameObject>& root,
                            std::function<void()> onBack);
    void OpenSubPanel(int panel);
    void CloseSubPanel(int panel);
    // Shows an editor screen as the top level, its back running `onBack`, and puts its menu away.
    void ShowEditor(const Ref<GameObject>& editor, int parentPanel, std::function<void()> onBack);

    std::string headerKey_ = "HeaderGaraj";
    bool carStatsBeforeBank_ = true;
    bool homeBeforeBank_ = true;
    std::uint64_t languageListener_ = 0;
    bool launching_ = false;
    bool wired_ = false;
    std::string openScreen_;
};

}  // namespace tv
