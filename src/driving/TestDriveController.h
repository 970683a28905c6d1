#pragma once
// The driving-scene side of a test drive: a car the player does not own may be driven for 150 s of game
// time (the pause menu stops the clock), then the game freezes behind the finish screen, which offers
// another 150 s for a rewarded advert (reward code 4) or the way back to the garage. Does nothing unless
// the garage marked the drive ("testDrive" exactly 1). The finish screen's panel is its child 1; every
// animation of it runs on unscaled time, since the game is frozen while it shows.
#include "core/SceneSingleton.h"
#include "garage/GarageIcons.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Label.h"

namespace tv {

class PauseMenu;

class TestDriveController : public SceneSingleton<TestDriveController> {
  public:
    static constexpr double kPeriodSeconds = 150.0;
    static constexpr float kOpenScaleY = 1.5f;
    static constexpr float kOpenSeconds = 0.18f;
    static constexpr float kCloseSeconds = 0.15f;

    enum class State {
        Inactive,  // not a test drive
        Driving,   // a period runs
        Finished,  // the finish screen shows, the game is frozen
        Closing,   // the panel closes before the next period
        Leaving,   // on the way to the garage
    };

    // Scene data, checked at wake.
    Ref<GameObject> testDriveScreen;
    Ref<PauseMenu> pauseMenu;
    // Optional: what the finish screen and the HUD readout show.
    Ref<ui::Label> carNameTxt;
    Ref<ui::Label> carPriceTxt;
    Ref<GarageIcon> carPriceIcon;  // a banknote or a gem, by the car's currency
    Ref<GameObject> timeLeftPanel;
    Ref<ui::Label> timeLeftTxt;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    void ShowTestDriveAds();
    // Started by the advert service when reward code 4 is earned; safe to start on any host.
    Sequence TestDriveContiuneReward();
    void CloseTestScreen();
    void GoToGarage();
    Sequence TestGoToGarage();

    State state() const { return state_; }
    // Scaled seconds left in the running period; 0 outside one.
    double secondsLeft() const;
    // "2:30": minutes and seconds, rounded up so that the readout shows 0:00 only at the end.
    static std::string FormatTimeLeft(double seconds);

  private:
    Sequence TestDriveControls();
    void SetRewarded();
    void OpenTestDriveFinishScreen();
    static Sequence ContinueAfterFrame(Ref<TestDriveController> self);
    void ShowCar();
    void ShowTimeLeft();
    Transform* Panel() const;

    State state_ = State::Inactive;
    bool wired_ = false;
    double periodEnd_ = 0.0;
    std::string shownTime_;
};

}  // namespace tv
