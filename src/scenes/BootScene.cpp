#include "ads/Notification.h"
#include "core/LoadGame.h"
#include "platform/engine/GameObject.h"
#include "scenes/GameScenes.h"

namespace tv::scenes {

void BuildBootScene(SceneBuild&) {
    GameObject::Create("LoadGame").AddComponent<LoadGame>();
    // Lives for the whole run: the reminder is scheduled on the first focus loss, whichever scene is up.
    GameObject::Create("Notification").AddComponent<Notification>();
}

}  // namespace tv::scenes
