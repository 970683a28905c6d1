/*
 * Runs one jump camera: it turns the saved level into a required jump, writes that on the sign
 * and, when ShotAllowed accepts the car, hands requirement, reward, level and id to the drive
 * manager.
 */
#include "driving/JumpMeterGame.h"

#include "core/SavedKeys.h"
#include "driving/CarGameManager.h"
#include "driving/GameUIManager.h"
#include "platform/localization/Localization.h"

namespace tv {

std::string JumpMeterGame::levelKey() const {
    return keys::JumpGameLevel(gameID);
}

void JumpMeterGame::Init() {
    JumpCameraMissionLevels();
    RoadsideCameraGame::Init();
}

void JumpMeterGame::JumpCameraMissionLevels() {
    jumpLvl = ReadCameraLevel(levelKey());
    // When the lookup yields nothing, requiredJump keeps its last value, 0 at first.
    if (std::optional<CameraLevelValues> v = LevelValues(jumpLvl, firstRequiredJump))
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

std::array<TextMesh3D*, 3> JumpMeterGame::SignLines() const {
    return {jumpText.get(), rewardText.get(), jumpCamera.get()};
}

std::vector<Ref<GameObject>> GameUIManager::*JumpMeterGame::ScreensList() const {
    return &GameUIManager::jumpGames;
}

void JumpMeterGame::OnTriggerEnter(Collider& other) {
    CarGameManager* m = ShotAllowed(other, kArmAboveKmh);
    if (!m) return;
    // The level is read afresh but requiredJump is not, so UpdateJumpGame must run after a level
    // change to keep the two in step.
    jumpLvl = ReadCameraLevel(levelKey());
    m->SetJumpCameraTakePhoto(requiredJump, rewardAmount, jumpLvl, gameID, *this);
}

}  // namespace tv
