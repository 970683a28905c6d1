/*
 * Runs the frame loop of a driving scene around the scoring rule. Once Init has run, Update
 * gathers the meters, camera flags and respawn state in Sample, passes them to scoring.Step and
 * lets Apply carry out the frame that comes back: meters, record, cash, camera result, mission and
 * banner. The scoring decisions stay in the rule; this side reads state and acts on it. The car is
 * looked up in Init and again on later frames until one with a distance meter is found.
 */
#include "driving/CarGameManager.h"

#include "core/CarStats.h"
#include "core/SavedKeys.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Event.h"
#include "platform/localization/Localization.h"
#include "platform/store/PreferenceStore.h"
#include "platform/tween/Tweens.h"
#include "platform/vehicle/VehicleRegistry.h"

namespace tv {

// The callback reads carName when it is called, not here, so the saved bests follow whichever car
// has been acquired since.
CarGameManager::CarGameManager() : scoring([this](ScoreKind kind) { return SavedBest(kind); }) {}

void CarGameManager::Start() {
    Invoke([this] { Init(); }, kInitDelaySeconds);
}

void CarGameManager::Init() {
    // An audio source assigned beforehand is kept; the object's own is only the fallback.
    if (!audioSource) audioSource = Ref<AudioSource>(GetComponent<AudioSource>());
    AcquireCar();
    // The surviving wallet only: making one here would write a fresh balance into a save that has none.
    player = Ref<PlayerManager>(PlayerManager::instance());
    initialised_ = true;
}

// True only when the car has a TotalDistance. Without one the Ref stays empty and Update tries
// again on the next frame.
bool CarGameManager::AcquireCar() {
    VehicleController* car = VehicleRegistry::Get().playerVehicle().get();
    if (!car) return false;
    totalDistance = Ref<TotalDistance>(car->GetComponent<TotalDistance>());
    // Starts from the car's current count, so respawns made before it was acquired are not
    // reported as a reset.
    seenRespawns_ = car->respawnCount();
    const CarStats* stats = car->GetComponent<CarStats>();
    // A non-empty name in CarStats wins over the controller's. The result is part of the key of
    // the saved bests, so changing this choice would detach a car from its records.
    carName = stats && !stats->carName.empty() ? stats->carName : car->carName;
    return static_cast<bool>(totalDistance);
}

// Reports a change once and then forgets it: with 2 seen and a count of 4 it returns true, then
// false until the count moves again. A second caller in the same frame would therefore miss the
// respawn.
bool CarGameManager::TakeRespawn() {
    const TotalDistance* meter = totalDistance.get();
    const VehicleController* car = meter ? meter->carController.get() : nullptr;
    if (!car) return false;
    int respawns = car->respawnCount();
    if (respawns == seenRespawns_) return false;
    seenRespawns_ = respawns;
    return true;
}

void CarGameManager::Update() {
    if (!initialised_) return;
    // Without a wallet the drive is still scored (the banner, records, a drift mission's metres); only
    // the payouts wait for one.
    if (!player) player = Ref<PlayerManager>(PlayerManager::instance());
    // A car spawned (or replaced) after Init is picked up as soon as the registry has it.
    if (!totalDistance) AcquireCar();
    float dt = static_cast<float>(GameTime().deltaTime());
    ScoreSample sample = Sample(dt);
    DiamondTimerStep(dt);
    Apply(scoring.Step(sample));
}

ScoreSample CarGameManager::Sample(float dt) {
    const TotalDistance* meter = totalDistance.get();
    const GameObject* banner = skidCashScreen.get();
    ScoreSample s;
    s.dt = dt;
    s.hasMeter = meter != nullptr;
    s.driftMeters = meter ? meter->bonusDriftDistance : 0.0f;
    s.jumpMeters = meter ? meter->bonusJumpDistance : 0.0f;
    s.bannerShown = banner && banner->activeSelf();
    s.reset = TakeRespawn();
    s.testDrive = Prefs().GetInt(keys::kTestDrive) != 0;
    s.speedCameraResult = isSpeedGamingTime;
    s.jumpCamera = isJumpGamingTime;
    // True from the arming of the jump shot until EndShot; jumpCamera above stays true longer,
    // while the reward shows.
    s.jumpCameraShot = isJumpGamingTime && !isTakingPhoto;
    return s;
}

std::optional<int> CarGameManager::SavedBest(ScoreKind kind) const {
    const PreferenceStore& prefs = Prefs();
    std::string key = kind == ScoreKind::Jump ? keys::CarBestJump(carName) : keys::CarBestDrift(carName);
    // No value, rather than 0, tells the rule that this car has no best yet.
    if (!prefs.HasKey(key)) return std::nullopt;
    return prefs.GetInt(key);
}

// Returns while time was left at the start of the frame, so the pop-up closes one frame after the
// time runs out: 0.010 s left with a 0.016 s step goes to -0.006, and the next call closes it.
// Clearing the flag makes the close happen once.
void CarGameManager::DiamondTimerStep(float dt) {
    // A camera result closes the pop-up at once; the rule pays what is pending.
    if (isSpeedGamingTime || isJumpGamingTime) {
        diamondTimeLeft = 0.0f;
    } else if (diamondTimeLeft > 0.0f) {
        diamondTimeLeft -= dt;
        return;
    }
    if (isDiamondScreenActive) {
        isDiamondScreenActive = false;
        HideDiamondPopup();
    }
}

void CarGameManager::Apply(const ScoreFrame& f) {
    // The meters first, so that a jump camera's result sees them as the rule left them.
    if (TotalDistance* meter = totalDistance.get()) {
        meter->bonusDriftDistance = f.driftMeters;
        meter->bonusJumpDistance = f.jumpMeters;
    }
    if (f.record) SaveRecord(*f.record);
    if (f.bannerClosed) CloseBanner();
    PlayerManager* wallet = player.get();
    for (const ScorePayout& p : f.payouts)
        if (wallet) wallet->AddCash(p.cash);
    if (f.jumpCameraMeters) JumpGameResult(*f.jumpCameraMeters);
    AddToDriftMission(f.driftMissionMeters);
    if (f.banner) ShowBanner(*f.banner);
}

void CarGameManager::SaveRecord(const ScoreRecord& r) {
    // The show flag governs only the pop-up; the new best is stored either way.
    bool jump = r.kind == ScoreKind::Jump;
    if (r.show) BestDriftJumpShow(r.meters, Loc().Get(jump ? "BestJump" : "BestDrift"));
    Prefs().SetInt(jump ? keys::CarBestJump(carName) : keys::CarBestDrift(carName), r.meters);
}

void CarGameManager::CloseBanner() {
    GameObject* banner = skidCashScreen.get();
    if (!banner) return;
    TweenEngine::Get().Kill(*banner);
    // The manager may be destroyed during the shrink, so the callback goes through a Ref. The
    // settings are reset only after the banner has shrunk away.
    Ref<CarGameManager> self(this);
    DOScale(banner->transform(), 0.0f, kScaleOutSeconds).OnComplete([self] {
        if (CarGameManager* m = self.get()) m->SetDefaultSettings();
    });
}

// Runs for every applied frame and adds nothing when no drift mission is set.
void CarGameManager::AddToDriftMission(int driftMeters) {
    if (DriftGameManager* mission = driftGameManager.get()) mission->currentDriftValue += driftMeters;
}

void CarGameManager::ShowBanner(const ScoreBanner& b) {
    // Only a frame marked opened hides the diamond pop-up and brings the banner up; the others
    // just refresh its text and rating.
    if (b.opened) {
        HideDiamondPopup();
        OpenBanner();
    }
    ui::Label* line = bonusCashGuiText.get();
    if (b.kind == ScoreKind::Jump) {
        std::string jump = Loc().Get("Jump");
        if (line) line->SetText(JumpBannerLine(b.pendingCash, b.meters, jump));
        ShowRating(b.rating, Loc().Get(b.rating.wordKey) + " " + jump + "!");
    } else {
        if (line) line->SetText(DriftBannerLine(b.pendingCash, b.meters));
        ShowRating(b.rating, Loc().Get(b.rating.wordKey) + " DRIFT!");
    }
}

void CarGameManager::OpenBanner() {
    if (GameObject* banner = skidCashScreen.get()) {
        // Stops a closing shrink still under way, which would otherwise scale the reopened banner
        // down to 0 and then reset the settings.
        TweenEngine::Get().Kill(*banner);
        banner->transform().SetLocalScale(glm::vec3(1.0f));
        banner->SetActive(true);
    }
    if (ui::Image* bg = winBGImage.get()) bg->SetEnabled(true);
}

void CarGameManager::ShowRating(const Rating& r, const std::string& text) {
    if (ui::Label* label = winTxt.get()) {
        label->SetText(text);
        label->color = r.labelColor;
    }
    if (ui::Image* bg = winBGImage.get()) bg->color = BackgroundOf(r.background);
}

ui::Color CarGameManager::BackgroundOf(RatingBackground band) const {
    // There is no default case, so a compiler can warn when a new band is not handled. The return
    // after the switch covers a value outside the listed bands.
    switch (band) {
        case RatingBackground::White:
            return white;
        case RatingBackground::Yellow:
            return yellow;
        case RatingBackground::Cyan:
            return cyan;
        case RatingBackground::Green:
            return green;
        case RatingBackground::Red:
            return red;
        case RatingBackground::Magenta:
            return magenta;
    }
    return white;
}

}  // namespace tv
