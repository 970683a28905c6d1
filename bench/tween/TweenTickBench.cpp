// One tick of 10,000 running tweens: generic float properties, and Transform scales on live objects.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/tween/Tweens.h"

namespace {

constexpr int kTweens = 10000;

// The rate flag multiplies the count by the iterations and divides by the measured time; kInvert
// turns that into seconds per tween. A tick of 250 us gives 250 us / 10,000 = 25 ns.
void Report(benchmark::State& state) {
    state.counters["tweens"] = kTweens;
    // Shown with an SI prefix: "25n" is 25 ns per tween per tick.
    state.counters["s_per_tween"] = benchmark::Counter(
        kTweens, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_TickFloatTweens(benchmark::State& state) {
    tv::Engine engine;
    tv::GameObject& owner = tv::GameObject::Create("owner");
    auto& host = owner.AddComponent<tv::Component>();
    // Sized in full up front because the lambdas below keep pointers into it; growing it later
    // could move the floats and leave those pointers dangling.
    std::vector<float> values(kTweens, 0.0f);
    for (int i = 0; i < kTweens; ++i) {
        float* v = &values[static_cast<std::size_t>(i)];
        // Durations run from 0.5 s to just under 1.5 s, so the tweens do not all turn round on the
        // same tick.
        tv::To(
            host, [v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.5f + 0.0001f * i)
            .SetEase(static_cast<tv::Ease>(i % 31))
            .SetLoops(-1, tv::LoopType::Yoyo);
    }
    engine.RunFrame(1.0 / 60);
    tv::TweenEngine& tweens = tv::TweenEngine::Get();
    for (auto _ : state) {
        // Calling the tween phase directly keeps the rest of an engine frame out of the measured
        // time.
        tweens.OnTweenPhase();
        benchmark::DoNotOptimize(values.data());
    }
    Report(state);
}
BENCHMARK(BM_TickFloatTweens)->Unit(benchmark::kMicrosecond);

void BM_TickTransformScaleTweens(benchmark::State& state) {
    tv::Engine engine;
    for (int i = 0; i < kTweens; ++i) {
        tv::GameObject& g = tv::GameObject::Create("panel");
        tv::DOScaleY(g.transform(), 1.1f, 0.33f)
            .SetEase(tv::Ease::OutBack)
            .SetLoops(-1, tv::LoopType::Restart);
    }
    engine.RunFrame(1.0 / 60);
    tv::TweenEngine& tweens = tv::TweenEngine::Get();
    for (auto _ : state) tweens.OnTweenPhase();
    Report(state);
}
BENCHMARK(BM_TickTransformScaleTweens)->Unit(benchmark::kMicrosecond);

}  // namespace
