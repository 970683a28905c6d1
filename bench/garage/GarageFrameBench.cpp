// One headless garage frame: the studio, eight display cars (one shown), every screen built, the orbit
// camera drifting and the UI laid out and drawn into its list.
#include <benchmark/benchmark.h>

#include "garage/CarSetup.h"
#include "garage/GarageSetup.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneLoader.h"
#include "platform/ui/UiSystem.h"
#include "platform/vehicle/Vehicle.h"
#include "platform/vehicle/VehicleCatalogue.h"

namespace {

// The eight catalogue entries and the build list are in place before the garage is asked for, then
// 120 untimed frames (two seconds at 1/60 s) run so that start-up work stays out of the measured
// loop.
void BM_GarageFrame(benchmark::State& state) {
    tv::Engine engine;
    tv::ui::UiSystem::Get();
    auto& catalogue = tv::VehicleCatalogue::Get();
    for (int i = 0; i < 8; ++i) {
        std::string name = "CAR" + std::to_string(i);
        // The name is captured by value because the stored builder outlives this pass of the loop,
        // and a reference to the local string would dangle.
        catalogue.vehicles.push_back({name, [name](tv::GameObject& root) -> tv::VehicleController& {
                                          // The root stays inactive until the controller, its name
                                          // and the stats components are all attached, so the car
                                          // goes live in one step at the end.
                                          root.SetActive(false);
                                          tv::VehicleDef def = tv::DefaultVehicleDef();
                                          def.carName = name;
                                          tv::VehicleController& c = tv::BuildVehicle(def, root);
                                          c.carName = name;
                                          tv::CarStatsValues v;
                                          v.carName = name;
                                          tv::AddCarGameComponents(root, v);
                                          root.SetActive(true);
                                          return c;
                                      }});
    }
    engine.SetBuildList({{"boot", nullptr}, {"garage", [](tv::SceneBuild&) { tv::BuildGarage("drive"); }}});
    tv::SceneLoader::Load("garage");
    for (int i = 0; i < 120; ++i) engine.RunFrame(1.0 / 60.0);
    for (auto _ : state) {
        engine.RunFrame(1.0 / 60.0);
        // Passing the vertex count on keeps the draw list from being optimised away; building it
        // is part of the measured time.
        benchmark::DoNotOptimize(tv::ui::UiSystem::Get().BuildDrawList({1920.0f, 1080.0f}).vertices.size());
    }
}
BENCHMARK(BM_GarageFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
