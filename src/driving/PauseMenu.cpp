/*
 * Freezes and resumes the drive, and keeps the driving choices in step between the preferences,
 * the labels and the car or vehicle settings. Start checks the wiring and, after a short delay,
 * PauseMenuInit loads the saved choices; if a required reference is missing, most operations
 * return at once. Opening and closing set isOpenPause, from which Update derives the time scale
 * every frame. The toggles apply a change, show it and save it in one step.
 */
#include "driving/PauseMenu.h"

#include <cmath>

#include <fmt/format.h>

#include "core/PlayerManager.h"
#include "core/SavedKeys.h"
#include "core/SceneNames.h"
#include "platform/audio/AudioService.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneLoader.h"
#include "platform/input/InputService.h"
#include "platform/localization/Localization.h"
#include "platform/store/PreferenceStore.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/ScreenStack.h"
#include "platform/ui/UiTweens.h"
#include "platform/vehicle/VehicleRegistry.h"
#include "platform/vehicle/VehicleSettings.h"

namespace tv {
namespace {

// May be null when no player vehicle is registered, so callers check it.
VehicleController* PlayerCar() {
    return VehicleRegistry::Get().playerVehicle().get();
}

// For the optional pedal objects only.
void SetActive(const Ref<GameObject>& object, bool active) {
    if (GameObject* g = object.get()) g->SetActive(active);
}

}  // namespace

// Checked at the first frame rather than at Awake: the drive loop may be added to a running scene,
// where the menu wakes as it is created, before its builders have wired it.
bool PauseMenu::CheckWiring() const {
    // Only the required references are listed; the pedals and the distance stats may be missing
    // and are checked where they are used.
    ui::WiringCheck check("PauseMenu", *this);
    check.Need("screenStack", screenStack)
        .Need("pausedScreen", pausedScreen)
        .Need("controls", controls)
        .Need("dashboard", dashboard)
        .Need("driveModeTXT", driveModeTXT)
        .Need("tcsOnOff", tcsOnOff)
        .Need("absOnOff", absOnOff)
        .Need("espOnOff", espOnOff)
        .Need("driftDistanceTxt", driftDistanceTxt)
        .Need("driveDistanceTxt", driveDistanceTxt)
        .Need("jumpDistanceTxt", jumpDistanceTxt)
        .Need("cashTxt", cashTxt)
        .Need("diamondTxt", diamondTxt)
        .Need("gasTypeTxt", gasTypeTxt)
        .Need("FadeImage", FadeImage)
        .Need("gameLeaveButton", gameLeaveButton);
    return check.ok();
}

void PauseMenu::Start() {
    // Settled once here: references set later do not make the menu wired.
    wired_ = CheckWiring();
    if (!wired_) return;
    // A reward may be paid while the screen is open; the advert service need not know this menu.
    balanceSub_ = PlayerManager::onBalanceChanged().Subscribe([this] { UpdateCashDiamondCounter(); });
    Invoke([this] { PauseMenuInit(); }, kInitDelaySeconds);
}

void PauseMenu::Update() {
    // Esc, P and the gamepad's start button open the menu, and close it again.
    if (InputService::Get().driveControls().pause &&
        !Engine::Current().GetService<SceneLoader>().isLoading()) {
        // The same input toggles the menu, and it is ignored while a scene loads.
        if (isOpenPause) {
            GamePausedClose();
        } else {
            GamePausedOpen();
        }
    }
    // Written every frame, so a time scale set elsewhere does not last; change isOpenPause to
    // freeze or resume the game.
    GameTime().timeScale = isOpenPause ? 0.0 : 1.0;
}

// ---------------------------------------------------------------- start-up

void PauseMenu::PauseMenuInit() {
    if (!wired_) return;
    PreferenceStore& prefs = Prefs();
    // Must come before ShowPedals below, which switches the objects found here.
    TakePedalButtons();

    if (!prefs.HasKey(keys::kDriveMode)) prefs.SetInt(keys::kDriveMode, 0);
    // Any stored value but 0 means drift, so the preset number that SetDriveMode saves reads back
    // as true.
    driveModeBool = prefs.GetInt(keys::kDriveMode) != 0;
    ShowState(driveModeTXT, driveModeBool ? "DRIFT" : "NORMAL", kModeColor);
    DriveModeApply();

    if (!prefs.HasKey(keys::kGasType)) prefs.SetInt(keys::kGasType, 0);
    int gasType = prefs.GetInt(keys::kGasType);
    bool gradual = gasType != 0;
    ShowState(gasTypeTxt, gradual ? Loc().Get("Gradual") : "NORMAL", kModeColor);
    ShowPedals(gradual);
    PassGasTypeToButtons(gasType);

    ApplyAssistAtStart(keys::kEspMode, espOnOff, &VehicleController::ESP);
    ApplyAssistAtStart(keys::kAbsMode, absOnOff, &VehicleController::ABS);
    ApplyAssistAtStart(keys::kTcsMode, tcsOnOff, &VehicleController::TCS);

    StartCoroutine(CoverFade());
}

void PauseMenu::ApplyAssistAtStart(const char* key, const Ref<ui::Label>& label,
                                   bool VehicleController::*flag) {
    PreferenceStore& prefs = Prefs();
    bool on = true;
    if (prefs.HasKey(key)) {
        // Only a stored 1 means on; a missing key counts as on and is written as such.
        on = prefs.GetInt(key) == 1;
    } else {
        prefs.SetInt(key, 1);
    }
    ShowState(label, on ? "ON" : "OFF", on ? kOnColor : kOffColor);
    // Without a car the label and the preference are still set, but no assist is switched.
    if (VehicleController* car = PlayerCar()) car->*flag = on;
}

Sequence PauseMenu::CoverFade() {
    co_await WaitSeconds(kFadeDelaySeconds);
    // The tween may outlive the image, so its callback holds a Ref and checks it before hiding the
    // object.
    Ref<ui::Image> image = FadeImage;
    ui::DOFade(*FadeImage, 0.0f, kFadeSeconds).SetEase(Ease::OutQuad).OnComplete([image] {
        if (ui::Image* i = image.get()) i->gameObject().SetActive(false);
    });
}

// ---------------------------------------------------------------- pause state

void PauseMenu::GamePausedOpen() {
    if (!wired_) return;
    UpdateCashDiamondCounter();
    AudioService::Get().SetMasterVolume(0.0f);
    ui::ScreenDef paused;
    paused.name = "pausedScreen";
    paused.root = pausedScreen;
    paused.popup = true;
    // The screen stack keeps this callback, so it holds a Ref to the menu rather than a bare
    // pointer.
    paused.onBack = [self = Ref<PauseMenu>(*this)] {
        if (PauseMenu* m = self.get()) m->GamePausedClose();
    };
    screenStack->Push(std::move(paused));
    controls->SetActive(false);
    dashboard->SetActive(false);
    isOpenPause = true;
    // An unset isGameNow counts as no mission and hides the leave button.
    gameLeaveButton->SetActive(isGameNow && isGameNow());
    VehicleController* car = PlayerCar();
    // Looked up at each pause, because the player car may have changed since the last one; with no
    // car or no stats the three distances show as 0 m.
    activeCarDistanceStats = Ref<TotalDistance>(car ? car->GetComponent<TotalDistance>() : nullptr);
    const TotalDistance* stats = activeCarDistanceStats.get();
    auto show = [](const Ref<ui::Label>& label, float metres) { label->SetText(Distance(metres)); };
    show(driveDistanceTxt, stats ? stats->totalDistance : 0.0f);
    show(driftDistanceTxt, stats ? stats->totalDriftDistance : 0.0f);
    show(jumpDistanceTxt, stats ? stats->totalJumpDistance : 0.0f);
    ShowInterstitialAdvert();
}

void PauseMenu::HidePausedScreen() {
    // When the stack has no such screen to pop, the object is hidden directly.
    if (!screenStack->Pop("pausedScreen")) pausedScreen->SetActive(false);
}

void PauseMenu::GamePausedClose() {
    if (!wired_) return;
    HidePausedScreen();
    controls->SetActive(true);
    dashboard->SetActive(true);
    // Set here as well, so that time runs again without waiting for the next Update.
    GameTime().timeScale = 1.0;
    isOpenPause = false;
    AudioService::Get().SetMasterVolume(1.0f);
    // Puts the chosen behaviour preset in force again on return to the drive.
    DriveModeApply();
}

void PauseMenu::PauseMenuDeactive() {
    // Removes only the screen: isOpenPause stays as it is, so a paused game remains frozen.
    if (wired_) HidePausedScreen();
}

void PauseMenu::OpenGarage() {
    // A second press during loading must not start another load.
    if (Engine::Current().GetService<SceneLoader>().isLoading()) return;
    if (wired_) HidePausedScreen();
    // The flag is cleared along with the time scale, since Update would otherwise freeze time
    // again on its next run.
    isOpenPause = false;
    GameTime().timeScale = 1.0;
    AudioService::Get().SetMasterVolume(1.0f);
    SceneLoader::Load(scenes::kGarage);
}

void PauseMenu::UpdateCashDiamondCounter() {
    // The reward subscription exists from construction, so this can be called before the labels
    // are wired.
    if (!wired_) return;
    PreferenceStore& prefs = Prefs();
    cashTxt->SetText(Loc().FormatN0(prefs.GetInt(keys::kCashAmount)));
    diamondTxt->SetText(Loc().FormatN0(prefs.GetInt(keys::kDiamondAmount)));
}

// ---------------------------------------------------------------- toggles

void PauseMenu::SetDriveMode() {
    if (!wired_) return;
    bool wasDrift = driveModeBool;
    driveModeBool = !driveModeBool;
    if (wasDrift) {
        VehicleSettings::Get().SetBehavior(kBehaviorNormal);
        ShowState(driveModeTXT, "NORMAL", kModeColor);
        Prefs().SetInt(keys::kDriveMode, 0);
    } else {
        ShowState(driveModeTXT, "DRIFT", kModeColor);
        VehicleSettings::Get().SetBehavior(kBehaviorDrift);
        // Saves the preset number, not 1; PauseMenuInit only tests it for being other than 0.
        Prefs().SetInt(keys::kDriveMode, kBehaviorDrift);
    }
}

void PauseMenu::DriveModeApply() {
    VehicleSettings::Get().SetBehavior(driveModeBool ? kBehaviorDrift : kBehaviorNormal);
}

void PauseMenu::SetGasType() {
    if (!wired_) return;
    PreferenceStore& prefs = Prefs();
    // The saved preference is the current state here, as the menu keeps no field for the gas type.
    if (prefs.GetInt(keys::kGasType) != 0) {
        ShowState(gasTypeTxt, "NORMAL", kModeColor);
        prefs.SetInt(keys::kGasType, 0);
        ShowPedals(false);
        PassGasTypeToButtons(0);
    } else {
        ShowState(gasTypeTxt, Loc().Get("Gradual"), kModeColor);
        prefs.SetInt(keys::kGasType, 1);
        ShowPedals(true);
        PassGasTypeToButtons(1);
    }
}

void PauseMenu::ShowPedals(bool gradual) {
    // Exactly one pair is shown: the manual pedals or the gradual ones.
    SetActive(manualGas, !gradual);
    SetActive(manualBrake, !gradual);
    SetActive(graDualGas, gradual);
    SetActive(gradualBrake, gradual);
}

void PauseMenu::ToggleAssist(const char* key, const Ref<ui::Label>& label, bool VehicleController::*flag) {
    if (!wired_) return;
    VehicleController* car = PlayerCar();
    // Without a car nothing is flipped or saved, so the label and the preference keep agreeing.
    if (!car) {
        Log::Error("PauseMenu: no player car to switch '{}' on; the switch is ignored.", key);
        return;
    }
    // Flips the car's own flag, not the saved value, so a change made to the car elsewhere is
    // respected.
    car->*flag = !(car->*flag);
    bool on = car->*flag;
    ShowState(label, on ? "ON" : "OFF", on ? kOnColor : kOffColor);
    Prefs().SetInt(key, on ? 1 : 0);
}

void PauseMenu::setABS() {
    ToggleAssist(keys::kAbsMode, absOnOff, &VehicleController::ABS);
}
void PauseMenu::setTCS() {
    ToggleAssist(keys::kTcsMode, tcsOnOff, &VehicleController::TCS);
}
void PauseMenu::setESP() {
    ToggleAssist(keys::kEspMode, espOnOff, &VehicleController::ESP);
}

void PauseMenu::ShowState(const Ref<ui::Label>& label, const std::string& text, ui::Color color) {
    label->SetText(text);
    label->color = color;
}

// ---------------------------------------------------------------- distances

std::string PauseMenu::Distance(float d) {
    // Negative, infinite and NaN distances count as zero and show as "0 m".
    if (!std::isfinite(d) || d < 0.0f) d = 0.0f;
    if (d >= 1000.0f) {
        // Drops the part metres first: 1250.7 becomes 1250, then 1.25 km, and is shown as "1.3
        // km".
        double km = std::trunc(static_cast<double>(d)) / 1000.0;
        // One decimal, halves away from zero.
        return fmt::format("{:.1f} km", std::round(km * 10.0) / 10.0);
    }
    return fmt::format("{:.0f} m", std::round(static_cast<double>(d)));
}

}  // namespace tv
