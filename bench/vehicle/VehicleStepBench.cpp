// Cost of physics steps with driving cars: one car, fifty and a hundred at once (time per car per step).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "platform/engine/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/vehicle/Vehicle.h"

namespace tv {
namespace {

void DriveCars(benchmark::State& state) {
    const int cars = static_cast<int>(state.range(0));
    auto engine = std::make_unique<Engine>();
    GameObject& ground = GameObject::Create("ground");
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().size = {4000, 1, 4000};
    std::vector<VehicleController*> list;
    for (int i = 0; i < cars; ++i) {
        GameObject& root = GameObject::Create("car");
        root.transform().SetPosition({(i % 10) * 40.0f - 200.0f, 0, (i / 10) * 60.0f - 1500.0f});
        list.push_back(&BuildVehicle(DefaultVehicleDef(), root));
    }
    engine->RunFrame(Time::kFixedDeltaTime);
    int step = 0;
    for (auto _ : state) {
        // Driving circles keeps every car on the ground however long the run.
        float t = step++ * 0.02f;
        for (VehicleController* c : list) {
            c->input.throttle = 0.5f;
            c->input.steer = 0.5f + 0.2f * std::sin(t);
        }
        engine->RunFrame(Time::kFixedDeltaTime);
    }
    int grounded = 0;
    for (VehicleController* c : list) grounded += c->isGrounded ? 1 : 0;
    if (grounded != cars) state.SkipWithError("a car left the ground");
    // Seconds per car per step (shown with an SI prefix, "u" for microseconds).
    state.counters["per_car_step"] =
        benchmark::Counter(static_cast<double>(cars) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(DriveCars)->Arg(1)->Arg(50)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tv
