#include "driving/JumpMeterGame.h"

#include "core/SavedKeys.h"
#include "driving/CarGameManager.h"
#include "driving/GameUIManager.h"
#include "platform/localization/Localization.h"
#include "platform/physics/Collider.h"
#include "platform/vehicle/VehicleRegistry.h"

namespace tv {

std::string JumpMeterGame::levelKey() const {
    return keys::JumpGameLevel(gameID);
}

void JumpMeterGame::Start() {
    Ref<JumpMeterGame> self(this);
    Invoke(
        [self] {
            if (JumpMeterGame* c = self.get()) c->Init();
        },
        kInitDelaySeconds);
}

void JumpMeterGame::Init() {
    JumpCameraMissionLevels();
    target = VehicleRegistry::Get().playerVehicle();
    gameManager = Ref<CarGameManager>(CarGameManager::TryInstance());
    initDone_ = true;
    WriteSign();
    ListOnScreens(gameObject(), &GameUIManager::jumpGames);
}

void JumpMeterGame::JumpCameraMissionLevels() {
    jumpLvl = ReadCameraLevel(levelKey());
    std::optional<CameraLevelValues> v =
        CameraLevel(levels, jumpLvl, firstRewardAmount, firstRequiredJump, levelStep);
    if (!v) {
        gameObject().SetActive(false);
        return;
    }
    rewardAmount = v->prize;
    requiredJump = v->required;
}

void JumpMeterGame::UpdateJumpGame() {
    JumpCameraMissionLevels();
    WriteSign();
}

void JumpMeterGame::WriteSign() {
    if (TextMesh3D* t = jumpText.get())
        WriteSignLine(*t, std::to_string(requiredJump) + " M          LVL" + std::to_string(jumpLvl));
    if (TextMesh3D* t = rewardText.get()) WriteSignLine(*t, std::to_string(rewardAmount) + " $");
    if (TextMesh3D* t = jumpCamera.get()) WriteSignLine(*t, Loc().Get("JumpCam"));
}

void JumpMeterGame::Update() {
    VehicleController* car = target.get();
    GameObject* h = head.get();
    if (car && h) distance = FaceCameraHead(h->transform(), car->transform().position());
    ShowSignLinesAt(distance, {jumpText.get(), rewardText.get(), jumpCamera.get()});
}

void JumpMeterGame::OnTriggerEnter(Collider& other) {
    if (!initDone_ || !IsPlayerCarBody(other)) return;
    CarGameManager* m = gameManager.get();
    VehicleController* car = VehicleRegistry::Get().playerVehicle().get();
    if (!m || !car || !m->isTakingPhoto || !(car->speed > kArmAboveKmh)) return;
    if (AudioSource* s = audioSource.get(); s && cameraShootClip) s->PlayOneShot(cameraShootClip);
    jumpLvl = ReadCameraLevel(levelKey());
    m->SetJumpCameraTakePhoto(requiredJump, rewardAmount, jumpLvl, gameID, *this);
}

}  // namespace tv
