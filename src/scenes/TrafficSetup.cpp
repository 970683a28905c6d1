#include "scenes/TrafficSetup.h"

#include "content/CarCatalogue.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/render/MeshRenderer.h"
#include "traffic/TrafficCarLook.h"
#include "traffic/TrafficData.h"
#include "traffic/TrafficManager.h"
#include "traffic/TrafficSettings.h"
#include "traffic/TrafficSystem.h"
#include "traffic/TrafficVehicle.h"
#include "traffic/VehicleSetColor.h"

namespace tv::scenes {

namespace {

// The road network's cars are copies of this: one catalogue shape, coloured per car. It stays inactive,
// so only the copies are seen.
GameObject& RoadCarTemplate(const traffic::TrafficLooks& looks, const std::vector<Color>& colors) {
    GameObject& templ = GameObject::Create("TrafficCarTemplate");
    templ.SetActive(false);
    templ.AddComponent<traffic::TrafficData>();
    const traffic::TrafficShape& shape = looks.shapes.front();
    auto& colour = templ.AddComponent<traffic::VehicleSetColor>();
    colour.colors = colors;
    for (const char* part : {"paint", "rest"}) {
        GameObject& g = GameObject::Create(part, &templ.transform());
        // The cars ride above their lane points; the body comes down onto the road.
        g.transform().SetLocalPosition({0.0f, -traffic::kRideHeight, 0.0f});
        auto& r = g.AddComponent<MeshRenderer>();
        bool paint = std::string_view(part) == "paint";
        r.SetMesh(paint ? shape.paint : shape.rest);
        r.SetSharedMaterial(paint ? looks.paint : looks.rest);
        if (paint) colour.bodyRenderer.emplace_back(r);
    }
    return templ;
}

}  // namespace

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
    GameObject& templ = RoadCarTemplate(looks, loaded.settings.colors);
    GameObject& managerObject = GameObject::Create("TrafficManager");
    managerObject.AddComponent<traffic::TrafficManager>().vehicle = templ;
}

}  // namespace tv::scenes
