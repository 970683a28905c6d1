// A headless frame of the traffic on the full map's road network: the player's car driving the town's
// streets with the traffic system's 40 cars gathered round it (those within 120 m rigid bodies, or all
// of them) and the road network's own cars, one a road, on a flat ground of the map's size. Everything
// else a driving frame does is in bench_game.
#include <benchmark/benchmark.h>

#include <memory>

#include "content/RoadNetworkData.h"
#include "content/WorldLayout.h"
#include "core/SavedKeys.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/roads/RoadNetwork.h"
#include "platform/store/PreferenceStore.h"
#include "platform/vehicle/Vehicle.h"
#include "platform/vehicle/VehicleBot.h"
#include "traffic/TrafficCarLook.h"
#include "traffic/TrafficManager.h"
#include "traffic/TrafficSystem.h"
#include "traffic/TrafficVehicle.h"

namespace tv {
namespace {

constexpr double kFrame = 1.0 / 60.0;

void TrafficFrame(benchmark::State& state, bool allPhysical) {
    auto engine = std::make_unique<Engine>();
    engine->random().SetSeed(7);
    Prefs().SetInt(keys::kTrafficDrive, 1);
    GameObject& ground = GameObject::Create("ground");
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().size = {2800, 1, 2800};
    auto& network = GameObject::Create("RoadNetwork").AddComponent<roads::RoadNetwork>();
    network.Build(content::MakeRoadNetworkData(content::DriveMapLayout()));

    GameObject& root = GameObject::Create("car");
    root.transform().SetPosition({3, 0.5f, -300});
    VehicleController& car = BuildVehicle(DefaultVehicleDef(), root);
    VehicleRegistry::Get().RegisterPlayerVehicle(car);

    // The road network's own cars, one a road, as the driving scene has them.
    content::CarDescription shape;
    shape.name = "BENCHCAR";
    traffic::TrafficLooks looks = traffic::BuildTrafficLooks({shape});
    GameObject::Create("TrafficManager").AddComponent<traffic::TrafficManager>().vehicle =
        traffic::MakeRoadCarTemplate(looks, {{1, 0, 0, 1}, {0, 0, 1, 1}});

    GameObject& systemObject = GameObject::Create("TrafficSystem");
    auto& traffic = systemObject.AddComponent<traffic::TrafficSystem>();
    traffic.settings.cars = 40;
    // All of them close to the player: the busiest the traffic gets.
    traffic.settings.enterMinM = 60.0f;
    traffic.settings.enterMaxM = 250.0f;
    // The worst case: every car a rigid body, wherever it is.
    if (allPhysical) traffic.settings.physicsNearM = 5000.0f;
    for (int i = 0; i < 60; ++i) engine->RunFrame(kFrame);
    if (traffic.cars().size() < 40u) {
        state.SkipWithError("the map's roads had no room for 40 cars near the player");
        return;
    }
    VehicleBot& bot = root.AddComponent<VehicleBot>();
    bot.Follow({{3, 0, -900}}, 40.0f, 6.0f, true);
    for (int i = 0; i < 120; ++i) engine->RunFrame(kFrame);
    int physical = 0;
    for (auto _ : state) engine->RunFrame(kFrame);
    for (const auto& c : traffic.cars()) physical += c.physical ? 1 : 0;
    state.counters["cars"] = static_cast<double>(traffic.cars().size());
    state.counters["rigidBodies"] = physical;
    state.counters["roadNetworkCars"] =
        static_cast<double>(FindObjectsOfType<traffic::TrafficVehicle>().size());
}

void BM_TrafficFrameNearPlayer(benchmark::State& state) {
    TrafficFrame(state, false);
}
void BM_TrafficFrameAllRigid(benchmark::State& state) {
    TrafficFrame(state, true);
}
BENCHMARK(BM_TrafficFrameNearPlayer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TrafficFrameAllRigid)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tv
