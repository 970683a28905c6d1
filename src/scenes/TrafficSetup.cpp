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

    // The road network's own cars are part of the traffic the player chose: without it they stay away.
    // Their template sits under the manager, so its cars do too and go with it.
    traffic::TrafficLooks looks = traffic::BuildTrafficLooks({shapes.front()});
    GameObject& managerObject = GameObject::Create("TrafficManager");
    GameObject& templ = traffic::MakeRoadCarTemplate(looks, loaded.settings.colors);
    templ.transform().SetParent(&managerObject.transform(), false);
    managerObject.AddComponent<traffic::TrafficManager>().vehicle = templ;
    system.TrafficObjects.emplace_back(managerObject);
}

}  // namespace tv::scenes
