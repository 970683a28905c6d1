#include "platform/engine/GameObject.h"
#include "scenes/GameScenes.h"

namespace tv::scenes {

void BuildFreeDriveScene(SceneBuild&) { GameObject::Create("World"); }

}  // namespace tv::scenes
