#include "platform/engine/GameObject.h"
#include "scenes/GameScenes.h"

namespace tv::scenes {

void BuildGarageScene(SceneBuild&) { GameObject::Create("Garage"); }

}  // namespace tv::scenes
