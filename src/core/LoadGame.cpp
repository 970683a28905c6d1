/*
 * Schedules the switch to the garage scene 0.05 seconds after Start, through Invoke.
 */
#include "core/LoadGame.h"

#include "core/SceneNames.h"
#include "platform/engine/SceneLoader.h"

namespace tv {

void LoadGame::Start() {
    Invoke([this] { StartGame(); }, kStartDelaySeconds);
}

void LoadGame::StartGame() {
    SceneLoader::Load(scenes::kGarage);
}

}  // namespace tv
