#include "scenes/TrafficSetup.h"

#include "content/CarCatalogue.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "traffic/TrafficCarLook.h"
#include "traffic/TrafficManager.h"
#include "traffic/TrafficSettings.h"
#include "traffic/TrafficSystem.h"

namespace tv::scenes {

void AddTraffic(const content::MapData&, const DriveSceneAnchors&) {
    traffic::TrafficSettingsResult loaded = traffic::LoadTrafficSettingsAsset();
    // A broken settings file still gives the player traffic, with the defaults.
    if (!loaded.ok()) Log::Error("{}; the traffic keeps its defaults", loaded.error);
    content::CarCatalogueResult catalogue = content::LoadCarCatalogueAsset();
    std::vector<content::CarDescription> shapes =
        catalogue.ok() ? catalogue.cars : std::vector<content::CarDescription>{};
    if (shapes.empty()) shapes.emplace_back().name = "TRAFFIC";

    GameObject& systemObject = GameObject::Create("TrafficSystem");
    auto& system = systemObject.AddComponent<traffic::TrafficSystem>();
    system.settings = loaded.settings;
    system.shapes = shapes;

    // The road network's own traffic runs whatever the player chose.
    traffic::TrafficLooks looks = traffic::BuildTrafficLooks({shapes.front()});
    GameObject& templ = traffic::MakeRoadCarTemplate(looks, loaded.settings.colors);
    GameObject& managerObject = GameObject::Create("TrafficManager");
    managerObject.AddComponent<traffic::TrafficManager>().vehicle = templ;
}

}  // namespace tv::scenes
