#pragma once
// The pause screen of a driving scene and the home of the driving assists. While isOpenPause is set the
// game is frozen (time scale 0, master volume 0); the screen shows the balances and the car's distances,
// offers a rewarded cash advert, switches drive mode (behaviour preset 0 or 2), gas type (normal or
// gradual pedals), ABS, TCS and ESP, saving each choice at once, and leads back to the garage. At scene
// start it restores the saved assists and fades out the black cover. Its operations are bound to the
// screen's buttons; the balances refresh whenever the wallet changes them (a rewarded advert's cash).
#include <functional>
#include <string>

#include "driving/TotalDistance.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiStyle.h"
#include "platform/vehicle/VehicleController.h"

namespace tv {

namespace ui {
class ScreenStack;
}  // namespace ui

// What the pause menu shows and switches, handed over by the pause screen's builders. Every reference
// is required when the menu starts except those marked optional.
struct PauseMenuRefs {
    Ref<ui::ScreenStack> screenStack;
    Ref<GameObject> pausedScreen;
    Ref<GameObject> controls;
    Ref<GameObject> dashboard;
    Ref<ui::Label> driveModeTXT;
    Ref<ui::Label> tcsOnOff;
    Ref<ui::Label> absOnOff;
    Ref<ui::Label> espOnOff;
    Ref<ui::Label> driftDistanceTxt;
    Ref<ui::Label> driveDistanceTxt;
    Ref<ui::Label> jumpDistanceTxt;
    Ref<ui::Label> cashTxt;
    Ref<ui::Label> diamondTxt;
    Ref<ui::Label> gasTypeTxt;
    Ref<TotalDistance> activeCarDistanceStats;  // optional: the player car's, found at each pause
    Ref<ui::Image> FadeImage;
    // Optional: taken from the on-screen pedals at start; a scene without them has none.
    Ref<GameObject> manualGas;
    Ref<GameObject> graDualGas;
    Ref<GameObject> manualBrake;
    Ref<GameObject> gradualBrake;
    Ref<GameObject> gameLeaveButton;
};

// The fields stay readable by name on the menu; the builders write them.
class PauseMenu : public Component, public PauseMenuRefs {
  public:
    using Refs = PauseMenuRefs;
    // The builders fill one Refs and hand it over here in one piece, before the menu starts.
    void Wire(const Refs& refs) { static_cast<Refs&>(*this) = refs; }
    static constexpr double kInitDelaySeconds = 0.3;
    static constexpr double kFadeDelaySeconds = 0.25;
    static constexpr float kFadeSeconds = 1.55f;
    static constexpr int kRewardedCashCode = 1;
    static constexpr int kRewardedCashAmount = 2500;
    // The style's colours: an assist on in green, off in secondary white; a mode is a choice, not a
    // fault, so either mode shows in the accent cyan (the warning red is for errors only).
    static constexpr ui::Color kOnColor = ui::style::kCash;
    static constexpr ui::Color kOffColor = ui::style::kTextSecondary;
    static constexpr ui::Color kModeColor = ui::style::kAccent;

    bool isOpenPause = false;
    bool driveModeBool = false;

    // Whether a mission is running (the missions' UI manager connects it); none means no mission.
    std::function<bool()> isGameNow;

    void Start() override;
    // Whether every required reference was set when the menu started (each missing one is logged).
    bool wired() const { return wired_; }
    void Update() override;

    void PauseMenuInit();
    void GamePausedOpen();
    void GamePausedClose();
    void PauseMenuDeactive();
    void PauseMenuRewardedReklamGoster();
    void UpdateCashDiamondCounter();
    void SetDriveMode();
    void SetGasType();
    void setABS();
    void setTCS();
    void setESP();
    void DriveModeApply();
    // Leaves the drive for the garage: unfreezes and loads it behind the loading screen.
    void OpenGarage();

    static std::string Distance(float distanceMetres);

  private:
    void ShowState(const Ref<ui::Label>& label, const std::string& text, ui::Color color);
    void ShowPedals(bool gradual);
    void TakePedalButtons();
    void ShowInterstitialAdvert();
    void PassGasTypeToButtons(int gasType);
    void ApplyAssistAtStart(const char* key, const Ref<ui::Label>& label, bool VehicleController::*flag);
    void ToggleAssist(const char* key, const Ref<ui::Label>& label, bool VehicleController::*flag);
    Sequence CoverFade();
    bool CheckWiring() const;
    void HidePausedScreen();

    bool wired_ = false;
    Subscription balanceSub_;
    // Every advert reward refreshes the counters, whatever it paid (subscribed when the menu is made).
    Subscription ListenToRewards();
    Subscription rewardSub_ = ListenToRewards();
};

}  // namespace tv
