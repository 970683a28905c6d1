/*
 * Carries a mission area through its life. Start schedules Init, which loads the saved level; the
 * car entering the trigger then gets the start screen, whose button calls the mission's StartGame.
 * The shared steps for starting, winning and losing are here for the derived mission to call, and
 * the rewired buttons lead back into StartGame, GameContinue or GameLeave. The areas use the same
 * screens through GameUIManager, so isGameScreenActive works as a lock between them.
 */
#include "driving/MissionArea.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include <glm/gtc/quaternion.hpp>

#include "ads/AdsManager.h"
#include "core/SavedKeys.h"
#include "driving/GameUIManager.h"
#include "platform/engine/Transform.h"
#include "platform/localization/Localization.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/store/PreferenceStore.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UiTweens.h"
#include "platform/vehicle/VehicleRegistry.h"

namespace tv {

namespace {

bool IsPlayerCar(const Collider& other) {
    return other.gameObject().layer() == LayerNames::kPlayerCar;
}

void Show(const Ref<GameObject>& object, bool shown) {
    if (GameObject* g = object.get()) g->SetActive(shown);
}

// Clears a button and gives it the screen's action first, the mission's second.
void Rewire(const Ref<ui::Button>& button, std::function<void()> screenAction,
            std::function<void()> missionAction) {
    ui::Button* b = button.get();
    if (!b) return;
    // The areas share these buttons, so a listener left by another mission would make one tap act
    // for both.
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener(std::move(screenAction));
    if (missionAction) b->onClick.AddListener(std::move(missionAction));
}

}  // namespace

std::string MissionArea::levelKey() const {
    return std::to_string(areaId) + levelKeySuffix();
}

std::string MissionArea::areaName() const {
    return std::string(gameKind()) + std::to_string(areaId);
}

GameUIManager* MissionArea::Screens() const {
    return GameUIManager::TryInstance();
}

void MissionArea::Start() {
    // The delayed call holds a Ref instead of this, so an area gone before the delay ends is
    // skipped.
    Ref<MissionArea> self(this);
    Invoke(
        [self] {
            if (MissionArea* a = self.get()) a->Init();
        },
        kInitDelaySeconds);
}

void MissionArea::Init() {
    target = VehicleRegistry::Get().playerVehicle();
    maxLevel = levelCount();
    currentLevel = Prefs().GetInt(levelKey(), 0);
    // A damaged save must not bring back a level below the first.
    if (currentLevel < 0) currentLevel = 0;
    initDone_ = true;
    SetBaseLevelText();
    // Levels count from 0, so with five levels a saved 5 means that all are won.
    if (currentLevel >= maxLevel) {
        RetireArea();
        return;
    }
    // OnTriggerEnter could only note the car while the level was unknown. A car that stays inside
    // causes no second enter event, so the offer is made here.
    if (enteredBeforeInit_) {
        enteredBeforeInit_ = false;
        OfferStartScreen();
    }
}

void MissionArea::SetBaseLevelText() {
    if (TextMesh3D* t = gameBaseLevelText.get()) t->SetText(std::to_string(currentLevel + 1));
}

VehicleController* MissionArea::Car() const {
    if (VehicleController* car = target.get()) return car;
    // The fallback is not stored in target, and Update reads only target: without it the sign does
    // not turn and distance keeps its value.
    return VehicleRegistry::Get().playerVehicle().get();
}

void MissionArea::ShowPlayingProps() {
    Show(carSettingsUI, false);
    Show(statsUI, true);
    Show(startSignAndHumans, true);
}

void MissionArea::PlayCheckPointClip() {
    AudioSource* source = audioSource.get();
    if (source && checkPointClip) source->PlayOneShot(checkPointClip);
}

void MissionArea::Update() {
    VehicleController* car = target.get();
    GameObject* base = baseMarker.get();
    if (car && base) distance = FaceAboutVertical(base->transform(), car->transform().position());
    // Nothing clears gameActive_, so after the first start this runs between levels too; the
    // mission's rule has to check for itself whether a level is in play.
    if (gameActive_) GameControls();
}

float MissionArea::FaceAboutVertical(Transform& t, glm::vec3 target, float tiltXDeg) {
    glm::vec3 here = t.position();
    float d = glm::distance(target, here);
    glm::vec3 to = target - here;
    // The yaw is measured from +Z towards +X: a target due +X gives 90°, one due +Z gives 0°. A
    // target straight above or below has no heading, so the rotation is left alone.
    if (d > kFaceNearM && d < kFaceFarM && (to.x != 0.0f || to.z != 0.0f))
        t.SetEulerAngles({tiltXDeg, glm::degrees(std::atan2(to.x, to.z)), 0.0f});
    return d;
}

void MissionArea::OnTriggerEnter(Collider& other) {
    if (!IsPlayerCar(other)) return;
    if (!initDone_) {
        enteredBeforeInit_ = true;
        return;
    }
    OfferStartScreen();
}

void MissionArea::OfferStartScreen() {
    GameUIManager* screens = Screens();
    // The flag may be held by another area or by a running level; either way this area makes no
    // offer.
    if (!screens || screens->isGameScreenActive) return;
    screens->isGameScreenActive = true;
    ownsStartScreen_ = true;
    int reward = currentLevel < maxLevel ? levelReward(currentLevel) : 0;
    screens->OpenGameStartScreenAndUpdate(gameLocalIdentifierName, headerSub, Loc().FormatN0(reward));
    if (ui::Button* start = screens->GameStartButton.get()) {
        start->onClick.RemoveAllListeners();
        Ref<MissionArea> self(this);
        start->onClick.AddListener([self] {
            if (MissionArea* a = self.get()) a->StartGame();
        });
    }
}

void MissionArea::OnTriggerExit(Collider& other) {
    if (!IsPlayerCar(other)) return;
    // Cleared before the ownership check, so that a car which came and went before Init gets no
    // offer.
    enteredBeforeInit_ = false;
    if (!ownsStartScreen_) return;
    GameUIManager* screens = Screens();
    if (!screens || !screens->isGameScreenActive) return;
    ownsStartScreen_ = false;
    screens->isGameScreenActive = false;
    screens->CloseGameStartScreen();
    // Without this the button would still start the area after the car has gone.
    if (ui::Button* start = screens->GameStartButton.get()) start->onClick.RemoveAllListeners();
}

// Moves the car to the start pose only once the fade image is fully opaque, so the jump is not
// seen; with no image it moves at once. Fading back is not done here.
void MissionArea::FadeAndTransport(float fadeSeconds) {
    GameUIManager* screens = Screens();
    ui::Image* fade = screens ? screens->gameStartFadeImage.get() : nullptr;
    Ref<MissionArea> self(this);
    auto transport = [self] {
        MissionArea* a = self.get();
        if (!a) return;
        VehicleController* car = a->Car();
        GameObject* pose = a->startPose.get();
        // The game's own warp: the drop onto the start line is no jump to be paid for.
        if (car && pose) car->Respawn(pose->transform().position(), pose->transform().rotation());
    };
    if (!fade) {
        transport();
        return;
    }
    fade->gameObject().SetActive(true);
    // An earlier fade still running on this image would work against the new one.
    TweenEngine::Get().Kill(static_cast<const void*>(fade));
    ui::DOFade(*fade, 1.0f, fadeSeconds).OnComplete(transport);
}

void MissionArea::RewireButtons() {
    GameUIManager* screens = Screens();
    if (!screens) return;
    Ref<MissionArea> self(this);
    Ref<GameUIManager> ui(screens);
    auto screen = [ui](void (GameUIManager::*op)()) {
        return [ui, op] {
            if (GameUIManager* s = ui.get()) (s->*op)();
        };
    };
    // A pointer to a virtual member calls the override, so &MissionArea::StartGame runs the
    // derived mission's version although it is pure virtual here.
    auto mission = [self](void (MissionArea::*op)()) {
        return [self, op] {
            if (MissionArea* a = self.get()) (a->*op)();
        };
    };
    Rewire(
        screens->retryButton,
        [retry = screen(&GameUIManager::Retry)] {
            AdsManager::NoteRetryRequested();
            retry();
        },
        mission(&MissionArea::StartGame));
    Rewire(screens->leaveButton, screen(&GameUIManager::Leave), mission(&MissionArea::GameLeave));
    Rewire(screens->pauseMenuLeaveButton, screen(&GameUIManager::Leave), mission(&MissionArea::GameLeave));
    Rewire(screens->finishedLeaveButton, screen(&GameUIManager::Leave), mission(&MissionArea::GameLeave));
    // The screen's action is Leave even when another level follows; GameContinue decides that and
    // calls Retry itself.
    Rewire(screens->finishedContinueButton, screen(&GameUIManager::Leave),
           mission(&MissionArea::GameContinue));
    int code = nitroRewardCode();
    Rewire(
        screens->nitroAdButton,
        [ui, code] {
            if (GameUIManager* s = ui.get()) s->NitroRetryAds(code);
        },
        nullptr);
}

void MissionArea::RegisterRetryReward() {
    RegisterRetryReward(nitroRewardCode());
}

// The reward repeats the retry button's Retry and StartGame, after closing the offer and turning
// on the car's useNOS. Missing screens or a missing car skip their own steps, but the level still
// restarts.
void MissionArea::RegisterRetryReward(int rewardCode) {
    Ref<MissionArea> self(this);
    AdsManager::SetRewardHandler(rewardCode, [self] {
        MissionArea* a = self.get();
        if (!a) return;
        GameUIManager* screens = a->Screens();
        if (screens) screens->CloseNitroFaildScreen();
        if (VehicleController* car = VehicleRegistry::Get().playerVehicle().get()) car->useNOS = true;
        if (screens) screens->Retry();
        a->StartGame();
    });
}

void MissionArea::WinLevel() {
    // Read before currentLevel is advanced, since the prize belongs to the level just won.
    int prize = currentLevel < maxLevel ? levelReward(currentLevel) : 0;
    if (GameUIManager* screens = Screens()) screens->OpenFinishedScreen(prize);
    if (currentLevel < maxLevel) {
        // The finished screen pays the prize seconds later; until then the save owes it, so that a kill in
        // between never leaves the level won and the prize lost.
        PreferenceStore& prefs = Prefs();
        // The level and the debt belong in one transaction: the level alone would lose the prize,
        // and the debt alone would pay for a level that can be won again.
        PreferenceStore::Transaction tx(prefs);
        ++currentLevel;
        prefs.SetInt(levelKey(), currentLevel);
        if (prize > 0) {
            // The sum is made in 64 bits and capped: 2147483600 owed plus 100 is stored as
            // 2147483647 instead of overflowing. A negative saved debt counts as 0.
            std::int64_t owed =
                static_cast<std::int64_t>(std::max(prefs.GetInt(keys::kMissionPrizeOwed), 0)) + prize;
            prefs.SetInt(keys::kMissionPrizeOwed,
                         static_cast<int>(std::min<std::int64_t>(owed, std::int64_t{INT32_MAX})));
        }
    }
    SetBaseLevelText();
}

void MissionArea::LoseLevel() {
    if (GameUIManager* screens = Screens()) screens->OpenFailedScreen(true);
}

void MissionArea::GameContinue() {
    // WinLevel has already advanced currentLevel, so StartGame here plays the next level, not the
    // one just won.
    if (currentLevel < maxLevel) {
        if (GameUIManager* screens = Screens()) screens->Retry();
        StartGame();
        return;
    }
    if (GameUIManager* screens = Screens()) screens->Leave();
    GameLeave();
    RetireArea();
}

void MissionArea::GameLeave() {
    Show(startSignAndHumans, false);
    Show(statsUI, false);
    Show(carSettingsUI, true);
    if (currentLevel < maxLevel) {
        GameBaseActive();
        return;
    }
    GameBaseDeactive();
    // A retired area never opens the screens again, so it must not keep them from the other areas.
    if (GameUIManager* screens = Screens()) screens->isGameScreenActive = false;
    RetireArea();
}

void MissionArea::GameBaseActive() {
    Show(baseMarker, true);
    if (Collider* c = areaTrigger.get()) c->SetEnabled(true);
    ownsStartScreen_ = false;
    // Until this flag is cleared no area can offer its start screen, this one included.
    if (GameUIManager* screens = Screens()) screens->isGameScreenActive = false;
}

void MissionArea::GameBaseDeactive() {
    Show(baseMarker, false);
    if (Collider* c = areaTrigger.get()) c->SetEnabled(false);
    // Given up so that a later trigger exit cannot release the screens while a level runs.
    // isGameScreenActive is left as it is, which keeps the other areas' offers away until
    // GameLeave clears it.
    ownsStartScreen_ = false;
    GameUIManager* screens = Screens();
    if (!screens) return;
    if (ui::Button* start = screens->GameStartButton.get()) start->onClick.RemoveAllListeners();
    screens->CloseGameStartScreen();
}

void MissionArea::RetireArea() {
    // Nothing is saved here: on the next load Init finds the saved level at maxLevel and retires
    // the area again.
    gameObject().SetActive(false);
}

void MissionArea::SetAllActive(const std::vector<Ref<GameObject>>& objects, bool active) {
    for (const Ref<GameObject>& o : objects) Show(o, active);
}

std::string MissionArea::TimerText(float secondsLeft) {
    // Whole hundredths first, so that 59.5 s reads 01:00:50 and never 01:00:49 from float noise.
    double u = static_cast<double>(secondsLeft) + 1.0;
    // Written as a negated test so that NaN also becomes 0, as do times of -1 s and below.
    if (!(u > 0.0)) u = 0.0;
    // For example, 75.25 s left becomes 76.25, then 7625 hundredths, which splits into 1 minute,
    // 16 seconds and 25 hundredths: 01:16:25.
    long long hundredths = static_cast<long long>(std::floor(u * 100.0 + 1e-6));
    long long minutes = hundredths / 6000;
    long long seconds = (hundredths / 100) % 60;
    long long rest = hundredths % 100;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", minutes, seconds, rest);
    return buf;
}

ui::Color MissionArea::BandColor(float percent, ui::Color orange) {
    if (percent < 30.0f) return {1.0f, 0.0f, 0.0f, 1.0f};
    if (percent < 60.0f) return orange;
    return {0.0f, 1.0f, 0.0f, 1.0f};
}

}  // namespace tv
