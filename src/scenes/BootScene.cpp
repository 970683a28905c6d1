#include "core/LoadGame.h"
#include "platform/engine/GameObject.h"
#include "scenes/GameScenes.h"

namespace tv::scenes {

void BuildBootScene(SceneBuild&) {
    GameObject::Create("LoadGame").AddComponent<LoadGame>();
}

}  // namespace tv::scenes
