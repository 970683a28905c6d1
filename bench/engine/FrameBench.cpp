// One frame of the engine loop with many active components.
#include <benchmark/benchmark.h>

#include "platform/engine/Engine.h"

namespace {

// Does next to no work of its own, so the figure is mostly the engine's cost per component.
struct Spinner : tv::Component {
    float angle = 0;
    void Update() override { angle += 0.01f; }
};

void BM_FrameWithActiveComponents(benchmark::State& state) {
    tv::Engine engine;
    const int n = static_cast<int>(state.range(0));
    // Ten components to an object: 10000 components make 1000 objects.
    for (int i = 0; i < n / 10; ++i) {
        tv::GameObject& g = tv::GameObject::Create("g");
        for (int k = 0; k < 10; ++k) g.AddComponent<Spinner>();
    }
    // Keeps first-frame work out of the measurement.
    engine.RunFrame(1.0 / 60);
    for (auto _ : state) engine.RunFrame(1.0 / 60);
    state.counters["components"] = n;
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameWithActiveComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
