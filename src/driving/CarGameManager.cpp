#include "driving/CarGameManager.h"

#include "core/SavedKeys.h"
#include "core/CarStats.h"
#include "platform/engine/Engine.h"
#include "platform/localization/Localization.h"
#include "platform/store/PreferenceStore.h"
#include "platform/tween/Tweens.h"
#include "platform/vehicle/VehicleRegistry.h"

namespace tv {

void CarGameManager::Start() {
    Invoke([this] { Init(); }, kInitDelaySeconds);
}

void CarGameManager::Init() {
    if (!audioSource) audioSource = Ref<AudioSource>(GetComponent<AudioSource>());
    AcquireCar();
    player = Ref<PlayerManager>(&PlayerManager::Instance());
    initialised_ = true;
}

bool CarGameManager::AcquireCar() {
    VehicleController* car = VehicleRegistry::Get().playerVehicle().get();
    if (!car) return false;
    totalDistance = Ref<TotalDistance>(car->GetComponent<TotalDistance>());
    seenRespawns_ = car->respawnCount();
    const CarStats* stats = car->GetComponent<CarStats>();
    carName = stats && !stats->carName.empty() ? stats->carName : car->carName;
    return static_cast<bool>(totalDistance);
}

void CarGameManager::CarSkidAddCash(float value) {
    skidTimeLeft = kSkidHoldSeconds;
    carSkidEarnCashAmount += value;
    isAddSkidCashValue = true;
}

void CarGameManager::CarJumpAddCash(float value) {
    jumpTimeLeft = kJumpHoldSeconds;
    carJumpEarnCashAmount += value;
    isAddJumpCashValue = true;
}

void CarGameManager::DropJumpCutByRespawn() {
    const TotalDistance* meter = totalDistance.get();
    const VehicleController* car = meter ? meter->carController.get() : nullptr;
    if (!car) return;
    int respawns = car->respawnCount();
    if (respawns == seenRespawns_) return;
    seenRespawns_ = respawns;
    // A reset or respawn ends the flight: what it earned so far is neither paid nor a record.
    carJumpEarnCashAmount = 0.0f;
    SetJumpMeter(0.0f);
}

float CarGameManager::JumpMeter() const {
    const TotalDistance* m = totalDistance.get();
    return m ? m->bonusJumpDistance : 0.0f;
}
float CarGameManager::DriftMeter() const {
    const TotalDistance* m = totalDistance.get();
    return m ? m->bonusDriftDistance : 0.0f;
}
void CarGameManager::SetJumpMeter(float v) {
    if (TotalDistance* m = totalDistance.get()) m->bonusJumpDistance = v;
}
void CarGameManager::SetDriftMeter(float v) {
    if (TotalDistance* m = totalDistance.get()) m->bonusDriftDistance = v;
}

void CarGameManager::Update() {
    if (!initialised_ || !player) return;
    // A car spawned (or replaced) after Init is picked up as soon as the registry has it.
    if (!totalDistance) AcquireCar();
    DropJumpCutByRespawn();
    float dt = static_cast<float>(GameTime().deltaTime());
    DiamondTimerStep(dt);
    BannerCloseStep();
    JumpPayoutStep(dt);
    DriftPayoutStep(dt);
    BannerStep();
}

void CarGameManager::DiamondTimerStep(float dt) {
    if (isSpeedGamingTime) {
        diamondTimeLeft = jumpTimeLeft = skidTimeLeft = 0.0f;
    } else if (isJumpGamingTime) {
        diamondTimeLeft = skidTimeLeft = 0.0f;
    } else if (diamondTimeLeft > 0.0f) {
        diamondTimeLeft -= dt;
        return;
    }
    if (isDiamondScreenActive) {
        isDiamondScreenActive = false;
        HideDiamondPopup();
    }
}

void CarGameManager::BannerCloseStep() {
    if (jumpTimeLeft > 0.0f || skidTimeLeft > 0.0f || !isScreenActive) return;
    float j = JumpMeter(), d = DriftMeter();
    if (Prefs().GetInt(keys::kTestDrive) == 0) SaveRecords(j, d);
    AddToDriftMission(d);
    isScreenActive = false;
    isAddJumpCashValue = true;
    isAddSkidCashValue = true;
    if (!isJumpGamingTime) SetJumpMeter(0.0f);
    SetDriftMeter(0.0f);
    if (GameObject* banner = skidCashScreen.get()) {
        TweenEngine::Get().Kill(*banner);
        Ref<CarGameManager> self(this);
        DOScale(banner->transform(), 0.0f, kScaleOutSeconds).OnComplete([self] {
            if (CarGameManager* m = self.get()) m->SetDefaultSettings();
        });
    }
}

void CarGameManager::SaveRecords(float j, float d) {
    PreferenceStore& prefs = Prefs();
    if (j > 0.0f && d < j) {
        std::string key = keys::CarBestJump(carName);
        if (!prefs.HasKey(key) || j > static_cast<float>(prefs.GetInt(key))) {
            if (!isSpeedGamingTime && !isJumpGamingTime)
                BestDriftJumpShow(static_cast<int>(j), Loc().Get("BestJump"));
            prefs.SetInt(key, static_cast<int>(j));
        }
    } else if (d > 0.0f) {
        std::string key = keys::CarBestDrift(carName);
        if (!prefs.HasKey(key) || d > static_cast<float>(prefs.GetInt(key))) {
            BestDriftJumpShow(static_cast<int>(d), Loc().Get("BestDrift"));
            prefs.SetInt(key, static_cast<int>(d));
        }
    }
}

void CarGameManager::AddToDriftMission(float driftMeters) {
    if (DriftGameManager* mission = driftGameManager.get())
        mission->currentDriftValue += static_cast<int>(driftMeters);
}

void CarGameManager::JumpPayoutStep(float dt) {
    if (jumpTimeLeft > 0.0f) {
        jumpTimeLeft -= dt;
        return;
    }
    if (!isAddJumpCashValue || carJumpEarnCashAmount <= kMinPayout) return;
    if (PlayerManager* wallet = player.get()) wallet->AddCash(static_cast<int>(carJumpEarnCashAmount));
    if (isJumpGamingTime && !isTakingPhoto) JumpGameResult(static_cast<int>(JumpMeter()));
    carJumpEarnCashAmount = 0.0f;
    isAddJumpCashValue = false;
    SetDriftMeter(0.0f);
}

void CarGameManager::DriftPayoutStep(float dt) {
    if (skidTimeLeft > 0.0f) {
        skidTimeLeft -= dt;
        return;
    }
    if (!isAddSkidCashValue || carSkidEarnCashAmount <= kMinPayout) return;
    if (PlayerManager* wallet = player.get()) wallet->AddCash(static_cast<int>(carSkidEarnCashAmount));
    AddToDriftMission(DriftMeter());
    carSkidEarnCashAmount = 0.0f;
    isAddSkidCashValue = false;
    SetJumpMeter(0.0f);
}

void CarGameManager::BannerStep() {
    if (!totalDistance) return;
    GameObject* banner = skidCashScreen.get();
    bool bannerShown = banner && banner->activeSelf();
    if (JumpMeter() > kJumpBannerMeters && carJumpEarnCashAmount > kMinPayout &&
        carSkidEarnCashAmount < kMinPayout) {
        if (!bannerShown) {
            HideDiamondPopup();
            OpenBanner();
            SetDriftMeter(0.0f);
            carSkidEarnCashAmount = 0.0f;
        }
        std::string jump = Loc().Get("Jump");
        Rating r = JumpRating(JumpMeter());
        if (ui::Label* line = bonusCashGuiText.get())
            line->SetText(JumpBannerLine(carJumpEarnCashAmount, JumpMeter(), jump));
        ShowRating(r, Loc().Get(r.wordKey) + " " + jump + "!");
    } else if (DriftMeter() > kDriftBannerMeters && carSkidEarnCashAmount > kMinPayout &&
               carJumpEarnCashAmount < kMinPayout) {
        if (!bannerShown) {
            HideDiamondPopup();
            SetDriftMeter(kDriftBannerMeters);
            if (!isJumpGamingTime) SetJumpMeter(0.0f);
            carJumpEarnCashAmount = 0.0f;
            OpenBanner();
        }
        Rating r = DriftRating(DriftMeter());
        if (ui::Label* line = bonusCashGuiText.get())
            line->SetText(DriftBannerLine(carSkidEarnCashAmount, DriftMeter()));
        ShowRating(r, Loc().Get(r.wordKey) + " DRIFT!");
    }
}

void CarGameManager::OpenBanner() {
    isScreenActive = true;
    if (GameObject* banner = skidCashScreen.get()) {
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

void CarGameManager::JumpGameResult(int jumpMeters) {
    if (onJumpGameResult) onJumpGameResult(jumpMeters);
}

}  // namespace tv
