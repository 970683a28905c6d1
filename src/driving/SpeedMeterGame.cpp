/*
 * Supplies the speed camera's level, sign and trigger to the shared camera base. The saved level
 * gives the required speed and prize, the sign shows them, and a car entering the trigger hands
 * them to the drive manager together with its speed.
 */
#include "driving/SpeedMeterGame.h"

#include "core/SavedKeys.h"
#include "driving/CarGameManager.h"
#include "driving/GameUIManager.h"
#include "platform/localization/Localization.h"
#include "platform/vehicle/VehicleRegistry.h"

namespace tv {

std::string SpeedMeterGame::levelKey() const {
    return keys::SpeedGameLevel(gameID);
}

void SpeedMeterGame::Init() {
    // Has to come first: the base Init writes the sign from the values read here.
    SpeedCameraMissionLevels();
    RoadsideCameraGame::Init();
}

void SpeedMeterGame::SpeedCameraMissionLevels() {
    speedLvl = ReadCameraLevel(levelKey());
    if (std::optional<CameraLevelValues> v = LevelValues(speedLvl, firstRequiredSpeed))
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

std::array<TextMesh3D*, 3> SpeedMeterGame::SignLines() const {
    return {speedText.get(), rewardText.get(), speedCamera.get()};
}

std::vector<Ref<GameObject>> GameUIManager::*SpeedMeterGame::ScreensList() const {
    return &GameUIManager::speedGames;
}

void SpeedMeterGame::OnTriggerEnter(Collider& other) {
    // No speed limit is passed, so a slow car is photographed too and the manager receives both
    // speeds.
    CarGameManager* m = ShotAllowed(other);
    if (!m) return;
    speedLvl = ReadCameraLevel(levelKey());
    // Needs no null check, as ShotAllowed returns a manager only when a player car exists.
    const float speed = VehicleRegistry::Get().playerVehicle()->speed;
    m->SetSpeedCameraTakePhoto(speed, requiredSpeed, rewardAmount, speedLvl, gameID, *this);
}

}  // namespace tv
