#include "scenes/TrafficSetup.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "traffic/TrafficSettings.h"
#include "traffic/TrafficSystem.h"

namespace tv::scenes {

void AddTraffic(const content::MapData&, const DriveSceneAnchors&) {
    GameObject& systemObject = GameObject::Create("TrafficSystem");
    auto& system = systemObject.AddComponent<traffic::TrafficSystem>();
    traffic::TrafficSettingsResult loaded = traffic::LoadTrafficSettingsAsset();
    // A broken settings file still gives the player traffic, with the defaults.
    if (!loaded.ok()) Log::Error("{}; the traffic keeps its defaults", loaded.error);
    system.settings = loaded.settings;
}

}  // namespace tv::scenes
