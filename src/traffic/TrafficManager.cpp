/*
 * Puts one car on each road that is not a side object, all copied from a single template. Start
 * checks that the template and the network exist, then clones a car for each road and gives its
 * TrafficVehicle the road, lane, points and starting element. CloneVehicle copies by hand the
 * component kinds it knows, using CloneTree for the object tree. A map from old to new renderers,
 * filled during that walk, lets the colour component point at the car's own parts.
 */
#include "traffic/TrafficManager.h"

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "traffic/TrafficData.h"
#include "traffic/TrafficVehicle.h"
#include "traffic/VehicleSetColor.h"

namespace tv::traffic {

namespace {

// Filled while the tree is cloned and read only afterwards. Find gives null for a renderer that is
// not part of the template.
struct CloneMap {
    std::vector<std::pair<const MeshRenderer*, MeshRenderer*>> renderers;
    MeshRenderer* Find(const MeshRenderer* from) const {
        for (const auto& [a, b] : renderers)
            if (a == from) return b;
        return nullptr;
    }
};

// Copies depth first and returns the top object still inactive, for the caller to switch on;
// children get the template's own active flag back. Component kinds not named here are not copied,
// so a new kind on the template needs its own code here or in CloneVehicle.
GameObject& CloneTree(const GameObject& from, std::string name, Transform* parent, CloneMap& map) {
    GameObject& to = GameObject::Create(std::move(name), parent);
    to.SetTag(from.tag());
    to.SetLayer(from.layer());
    to.SetActive(false);  // components first, then Awake/OnEnable see them complete
    const Transform& src = from.transform();
    to.transform().SetLocalPosition(src.localPosition());
    to.transform().SetLocalRotation(src.localRotation());
    to.transform().SetLocalScale(src.localScale());
    for (MeshRenderer* r : from.GetComponents<MeshRenderer>()) {
        auto& copy = to.AddComponent<MeshRenderer>();
        copy.SetMesh(r->mesh());
        copy.SetMaterials(r->materials());
        copy.SetPropertyBlock(r->propertyBlock());
        copy.castShadows = r->castShadows;
        copy.receiveShadows = r->receiveShadows;
        copy.maxDrawDistanceM = r->maxDrawDistanceM;
        copy.SetEnabled(r->enabled());
        map.renderers.emplace_back(r, &copy);
    }
    if (from.GetComponent<TrafficData>()) to.AddComponent<TrafficData>();
    for (const Transform* child : src.children()) {
        GameObject& c = CloneTree(child->gameObject(), child->gameObject().name(), &to.transform(), map);
        c.SetActive(child->gameObject().activeSelf());
    }
    return to;
}

}  // namespace

// The car is placed under the template's own parent. Colours, collider and body are taken from the
// template's top object only, not from its children.
GameObject& TrafficManager::CloneVehicle(const GameObject& templ, std::string name) {
    CloneMap map;
    GameObject& car = CloneTree(templ, std::move(name), templ.transform().parent(), map);
    if (const auto* colour = templ.GetComponent<VehicleSetColor>()) {
        auto& copy = car.AddComponent<VehicleSetColor>();
        copy.colors = colour->colors;
        for (const Ref<MeshRenderer>& r : colour->bodyRenderer) {
            // A body renderer outside the template stays the same renderer.
            MeshRenderer* mine = map.Find(r.get());
            copy.bodyRenderer.emplace_back(mine ? mine : r.get());
        }
    }
    // A template with a body gives every car one, so the cars are obstacles as they glide.
    car.SetLayer(templ.layer());
    if (const auto* box = templ.GetComponent<BoxCollider>()) {
        auto& copy = car.AddComponent<BoxCollider>();
        copy.size = box->size;
        copy.center = box->center;
        copy.material = box->material;
    }
    // Only these two settings are carried over; any other change to the template's body stays
    // behind unless it is added here.
    if (const auto* body = templ.GetComponent<Rigidbody>()) {
        auto& copy = car.AddComponent<Rigidbody>();
        copy.isKinematic = body->isKinematic;
        copy.mass = body->mass;
    }
    // Each car gets a new, enabled TrafficVehicle. The one on the template, which Start disables,
    // is not copied.
    car.AddComponent<TrafficVehicle>();
    car.SetActive(true);
    return car;
}

void TrafficManager::Start() {
    GameObject* templ = vehicle.get();
    if (!templ) {
        Log::Error("Traffic: no vehicle template is assigned to the traffic manager on \"{}\"",
                   gameObject().name());
        return;
    }
    if (!templ->GetComponent<TrafficVehicle>()) templ->AddComponent<TrafficVehicle>();
    // The template is what the cars are made from; it does not drive itself.
    for (TrafficVehicle* own : templ->GetComponents<TrafficVehicle>()) own->SetEnabled(false);
    roads::RoadNetwork* network = roads::RoadNetwork::Instance();
    if (!network) {
        Log::Error("Traffic: the scene has no road network");
        return;
    }
    // All cars draw from this one generator: profile, then lane, then starting element. Adding or
    // reordering a draw changes the cars that follow.
    Random& random = Engine::Current().random();
    int n = 0;
    for (roads::NetworkRoad* road : network->GetRoadObjects()) {
        if (road->IsSideObject()) continue;
        ++n;
        GameObject& car = CloneVehicle(*templ, "Vehicle " + std::to_string(n));
        // The pointer cannot be null, because CloneVehicle adds this component to every car.
        auto& v = *car.GetComponent<TrafficVehicle>();
        v.SetNetwork(network);
        v.road = road;
        v.laneDirection = roads::LaneDirection::Left;
        v.vehicleLocation = VehicleLocation::Road;
        v.SetProfile(static_cast<float>(random.Range(1, 10)));
        v.lane = random.Range(0, road->GetLeftLaneCount());
        const std::vector<glm::vec3>* lanePoints = road->GetLanePoints(v.lane, roads::LaneDirection::Left);
        // A missing or empty list leaves points null; the car still exists, and the road's name is
        // logged below.
        v.points = lanePoints && !lanePoints->empty() ? lanePoints : nullptr;
        const int count = lanePoints ? static_cast<int>(lanePoints->size()) : 0;
        // Cars start away from both ends of the lane: with 20 points the draw is Range(3, 17).
        if (count == 0)
            Log::Error("{}", road->name());
        else
            v.currentElement = count < 7 ? 3 : random.Range(3, count - 3);
        v.SetRoadTarget(road->GetSpeedLimit());
    }
    trafficDirection = network->GetTrafficDirection();
}

}  // namespace tv::traffic
