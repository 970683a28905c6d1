/*
 * Limits a test drive to a fixed period and then makes the player choose. Start begins the period
 * only when the saved test-drive flag is 1; when time is up, the sound is muted and the finish
 * screen opens. From there a rewarded advert closes the screen and starts a new period, or the
 * player goes back to the garage. state_ carries this order: both choices are accepted only in
 * Finished, so repeated presses and late rewards do nothing.
 */
#include "driving/TestDriveController.h"

#include <cmath>

#include <fmt/format.h>

#include "ads/AdsManager.h"
#include "core/CarStats.h"
#include "core/SavedKeys.h"
#include "core/SceneNames.h"
#include "driving/PauseMenu.h"
#include "platform/audio/AudioListener.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneLoader.h"
#include "platform/localization/Localization.h"
#include "platform/store/PreferenceStore.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/ScreenStack.h"
#include "platform/ui/UiStyle.h"
#include "platform/vehicle/VehicleRegistry.h"

namespace tv {
namespace {

AdsManager& Ads() {
    AdsManager* kept = AdsManager::instance();
    return kept ? *kept : AdsManager::Instance();
}

// The panel's scale Y, on unscaled time: the game is frozen while the finish screen shows.
Tween ScalePanelY(Transform& panel, float to, float seconds) {
    return DOScaleY(panel, to, seconds).SetUpdate(true);
}

}  // namespace

void TestDriveController::Awake() {
    ui::WiringCheck check("TestDriveController", *this);
    check.Need("testDriveScreen", testDriveScreen).Need("pauseMenu", pauseMenu);
    wired_ = check.ok();
    // The short circuit matters: testDriveScreen is read only once the check has found it. Two
    // children are needed because Panel() takes the one at index 1.
    if (wired_ && testDriveScreen->transform().childCount() < 2) {
        Log::Error("TestDriveController: testDriveScreen '{}' has no panel (child 1).",
                   testDriveScreen->name());
        wired_ = false;
    }
}

void TestDriveController::Start() {
    // Done before the early returns, so the time panel is also hidden in a drive that has no
    // limit.
    if (timeLeftPanel) timeLeftPanel->SetActive(false);
    if (Prefs().GetInt(keys::kTestDrive) != 1) return;
    if (!wired_) {
        Log::Error("TestDriveController: a reference is missing, so this test drive is not limited.");
        return;
    }
    // The handler is registered with the advert service and may be called after this component is
    // gone, hence the Ref and the check on arrival.
    AdsManager::SetRewardHandler(
        AdsManager::kRewardTestDriveContinue, [self = Ref<TestDriveController>(*this)] {
            if (TestDriveController* c = self.get()) {
                Ads().StartCoroutine(c->TestDriveContiuneReward());
            } else {
                Log::Info("A test-drive reward arrived after the test drive ended; nothing was given.");
            }
        });
    ShowCar();
    StartCoroutine(TestDriveControls());
}

Sequence TestDriveController::TestDriveControls() {
    state_ = State::Driving;
    // Serves only the countdown display; the wait below is what ends the period.
    periodEnd_ = GameTime().time + kPeriodSeconds;
    co_await WaitSeconds(kPeriodSeconds);
    AudioListener::SetVolume(0.0f);
    OpenTestDriveFinishScreen();
    // No wait lies between the change to Finished and this line, so LateUpdate sees both together.
    pauseMenu->isOpenPause = true;
}

void TestDriveController::OpenTestDriveFinishScreen() {
    state_ = State::Finished;
    ShowCar();
    testDriveScreen->SetActive(true);
    ScalePanelY(*Panel(), kOpenScaleY, kOpenSeconds);
}

void TestDriveController::LateUpdate() {
    ShowTimeLeft();
    // While driving, the flag belongs to the player's own pause and is left alone.
    if (state_ != State::Finished && state_ != State::Closing && state_ != State::Leaving) return;
    // The pause key toggles the menu's flag even though no menu is open; the finish screen keeps the
    // game frozen and silent until the player chooses.
    if (PauseMenu* menu = pauseMenu.get(); menu && !menu->isOpenPause) {
        menu->isOpenPause = true;
        GameTime().timeScale = 0.0;
        AudioListener::SetVolume(0.0f);
    }
}

void TestDriveController::ShowTestDriveAds() {
    // Only asks for the advert; the time is granted by the reward handler set in Start.
    if (state_ != State::Finished) return;
    Ads().RewardedReklamGoster(AdsManager::kRewardTestDriveContinue);
}

Sequence TestDriveController::TestDriveContiuneReward() {
    return ContinueAfterFrame(Ref<TestDriveController>(*this));
}

// Runs on the advert service's object, which may outlive this one.
Sequence TestDriveController::ContinueAfterFrame(Ref<TestDriveController> self) {
    co_await WaitEndOfFrame();
    if (TestDriveController* c = self.get()) c->CloseTestScreen();
}

void TestDriveController::CloseTestScreen() {
    // Only an open finish screen closes: a late or repeated reward must not start a second period.
    if (state_ != State::Finished) return;
    state_ = State::Closing;
    // SetRewarded waits for the end of the closing tween, so play does not resume behind a
    // half-closed panel.
    ScalePanelY(*Panel(), 0.0f, kCloseSeconds).OnComplete([self = Ref<TestDriveController>(*this)] {
        if (TestDriveController* c = self.get()) c->SetRewarded();
    });
}

void TestDriveController::SetRewarded() {
    testDriveScreen->SetActive(false);
    pauseMenu->isOpenPause = false;
    AudioListener::SetVolume(1.0f);
    // Starts a full new period, and its change to Driving stops LateUpdate from raising the pause
    // flag again.
    StartCoroutine(TestDriveControls());
}

void TestDriveController::GoToGarage() {
    if (state_ != State::Finished) return;
    // Set before the coroutine starts, so a second press is refused and a reward arriving now is
    // dropped by CloseTestScreen.
    state_ = State::Leaving;
    StartCoroutine(TestGoToGarage());
}

Sequence TestDriveController::TestGoToGarage() {
    state_ = State::Leaving;
    // The callback gets its own handle to the screen and so does not depend on this component.
    Ref<GameObject> screen = testDriveScreen;
    co_await WaitEndOfFrame();
    ScalePanelY(*Panel(), 0.0f, kCloseSeconds).OnComplete([screen] {
        if (GameObject* g = screen.get()) g->SetActive(false);
    });
    co_await WaitEndOfFrame();
    // The garage loads only when this second tween completes, and it starts a frame after the one
    // that hides the screen.
    ScalePanelY(*Panel(), 0.0f, kCloseSeconds).OnComplete([] { SceneLoader::Load(scenes::kGarage); });
}

double TestDriveController::secondsLeft() const {
    if (state_ != State::Driving) return 0.0;
    // Clamped, because a frame can end slightly after periodEnd_.
    return std::max(0.0, periodEnd_ - GameTime().time);
}

std::string TestDriveController::FormatTimeLeft(double seconds) {
    // Rounds up, so "0:00" appears only when nothing is left: 0.3 gives "0:01" and 59.2 gives
    // "1:00". The small subtraction absorbs float noise, as 60.0000001 would otherwise show
    // "1:01".
    const long long whole = seconds > 0.0 ? static_cast<long long>(std::ceil(seconds - 1e-6)) : 0;
    return fmt::format("{}:{:02}", whole / 60, whole % 60);
}

// Called at the start and again at the finish, so the screen shows the car as it is then. Without
// a car or its stats the texts are empty and the price falls back to the cash look.
void TestDriveController::ShowCar() {
    VehicleController* car = VehicleRegistry::Get().playerVehicle().get();
    const CarStats* stats = car ? car->GetComponent<CarStats>() : nullptr;
    if (ui::Label* name = carNameTxt.get()) name->SetText(stats ? stats->carName : "");
    const bool diamonds = stats && stats->isDiamondBuy;
    const ui::Color color = diamonds ? ui::style::kDiamond : ui::style::kCash;
    if (ui::Label* price = carPriceTxt.get()) {
        price->SetText(stats ? Loc().FormatN0(stats->GetCarPrice()) : "");
        price->color = color;
    }
    if (GarageIcon* icon = carPriceIcon.get()) {
        icon->shape = diamonds ? IconShape::Gem : IconShape::Banknote;
        icon->color = color;
    }
}

void TestDriveController::ShowTimeLeft() {
    // Not over the pause screen, whose panel reaches the pill's corner.
    const PauseMenu* menu = pauseMenu.get();
    const bool shown = state_ == State::Driving && !(menu && menu->isOpenPause);
    if (GameObject* panel = timeLeftPanel.get(); panel && panel->activeSelf() != shown)
        panel->SetActive(shown);
    ui::Label* label = timeLeftTxt.get();
    if (!shown || !label) return;
    std::string text = FormatTimeLeft(secondsLeft());
    // Compared with the last text, so the label is rewritten when the shown second changes and not
    // on every frame.
    if (text != shownTime_) {
        label->SetText(text);
        shownTime_ = std::move(text);
    }
}

Transform* TestDriveController::Panel() const {
    // Relies on the child count checked in Awake, so it may be called only when wired_ is true.
    return &testDriveScreen->transform().GetChild(1);
}

}  // namespace tv
