#include "core/LoadGame.h"

#include "platform/engine/SceneLoader.h"

namespace tv {

void LoadGame::Start() {
    Invoke([this] { StartGame(); }, kStartDelaySeconds);
}

void LoadGame::StartGame() {
    SceneLoader::Load(kGarageScene);
}

}  // namespace tv
