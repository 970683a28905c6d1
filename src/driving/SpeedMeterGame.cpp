#include "driving/SpeedMeterGame.h"

#include "core/SavedKeys.h"
#include "driving/CarGameManager.h"
#include "driving/GameUIManager.h"
#include "platform/localization/Localization.h"
#include "platform/physics/Collider.h"
#include "platform/vehicle/VehicleRegistry.h"

namespace tv {

std::string SpeedMeterGame::levelKey() const {
    return keys::SpeedGameLevel(gameID);
}

void SpeedMeterGame::Start() {
    Ref<SpeedMeterGame> self(this);
    Invoke(
        [self] {
            if (SpeedMeterGame* c = self.get()) c->Init();
        },
        kInitDelaySeconds);
}

void SpeedMeterGame::Init() {
    SpeedCameraMissionLevels();
    target = VehicleRegistry::Get().playerVehicle();
    gameManager = Ref<CarGameManager>(CarGameManager::TryInstance());
    initDone_ = true;
    WriteSign();
    ListOnScreens(gameObject(), &GameUIManager::speedGames);
}

void SpeedMeterGame::SpeedCameraMissionLevels() {
    speedLvl = ReadCameraLevel(levelKey());
    std::optional<CameraLevelValues> v =
        CameraLevel(levels, speedLvl, firstRewardAmount, firstRequiredSpeed, levelStep);
    if (!v) {
        gameObject().SetActive(false);
        return;
    }
    rewardAmount = v->prize;
    requiredSpeed = v->required;
}

void SpeedMeterGame::UpdateSpeedGame() {
    SpeedCameraMissionLevels();
    WriteSign();
}

void SpeedMeterGame::WriteSign() {
    if (TextMesh3D* t = speedText.get())
        WriteSignLine(*t, std::to_string(requiredSpeed) + " KMH        LVL" + std::to_string(speedLvl));
    if (TextMesh3D* t = rewardText.get()) WriteSignLine(*t, std::to_string(rewardAmount) + " $");
    if (TextMesh3D* t = speedCamera.get()) WriteSignLine(*t, Loc().Get("SpeedCam"));
}

void SpeedMeterGame::Update() {
    VehicleController* car = target.get();
    GameObject* h = head.get();
    if (car && h) distance = FaceCameraHead(h->transform(), car->transform().position());
    ShowSignLinesAt(distance, {speedText.get(), rewardText.get(), speedCamera.get()});
}

void SpeedMeterGame::OnTriggerEnter(Collider& other) {
    if (!initDone_ || !IsPlayerCarBody(other)) return;
    CarGameManager* m = gameManager.get();
    VehicleController* car = VehicleRegistry::Get().playerVehicle().get();
    if (!m || !car || !m->isTakingPhoto) return;
    if (AudioSource* s = audioSource.get(); s && cameraShootClip) s->PlayOneShot(cameraShootClip);
    speedLvl = ReadCameraLevel(levelKey());
    m->SetSpeedCameraTakePhoto(car->speed, requiredSpeed, rewardAmount, speedLvl, gameID, *this);
}

}  // namespace tv
