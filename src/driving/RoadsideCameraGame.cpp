/*
 * Runs what roadside cameras have in common. Start puts off Init, which looks up the car and the
 * drive manager and only then lets shots through. From there Update turns the head and sets the
 * sign lines by the car's distance, while a derived trigger handler asks ShotAllowed before it
 * passes a shot on.
 */
#include "driving/RoadsideCameraGame.h"

#include "driving/CarGameManager.h"
#include "driving/GameUIManager.h"
#include "platform/physics/Collider.h"
#include "platform/vehicle/VehicleRegistry.h"

namespace tv {

void RoadsideCameraGame::Start() {
    Ref<RoadsideCameraGame> self(this);
    Invoke(
        [self] {
            if (RoadsideCameraGame* c = self.get()) c->Init();
        },
        kInitDelaySeconds);
}

void RoadsideCameraGame::Init() {
    target = VehicleRegistry::Get().playerVehicle();
    gameManager = Ref<CarGameManager>(CarGameManager::TryInstance());
    initDone_ = true;
    WriteSign();
    ListOnScreens(gameObject(), ScreensList());
}

std::optional<CameraLevelValues> RoadsideCameraGame::LevelValues(int level, int firstRequired) {
    std::optional<CameraLevelValues> v =
        CameraLevel(levels, level, firstRewardAmount, firstRequired, levelStep);
    if (!v) {
        gameObject().SetActive(false);
        return std::nullopt;
    }
    rewardAmount = v->prize;
    return v;
}

void RoadsideCameraGame::Update() {
    VehicleController* car = target.get();
    GameObject* h = head.get();
    if (car && h) distance = FaceCameraHead(h->transform(), car->transform().position());
    const std::array<TextMesh3D*, 3> lines = SignLines();
    ShowSignLinesAt(distance, lines);
}

CarGameManager* RoadsideCameraGame::ShotAllowed(const Collider& other, std::optional<float> aboveKmh) {
    if (!initDone_ || !IsPlayerCarBody(other)) return nullptr;
    CarGameManager* m = gameManager.get();
    VehicleController* car = VehicleRegistry::Get().playerVehicle().get();
    // The flag reads the other way round: it must be true for a shot to start.
    if (!m || !car || !m->isTakingPhoto) return nullptr;
    // Strictly faster: with a limit of 80, a car at exactly 80 is refused.
    if (aboveKmh && !(car->speed > *aboveKmh)) return nullptr;
    // Played last, so a refused shot stays silent.
    if (AudioSource* s = audioSource.get(); s && cameraShootClip) s->PlayOneShot(cameraShootClip);
    return m;
}

}  // namespace tv
