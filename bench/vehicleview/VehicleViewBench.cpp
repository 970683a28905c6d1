// Skid marks with four wheels sliding every physics step, and one HUD frame (dashboard and touch
// controls: update, layout and draw list).
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/input/InputService.h"
#include "platform/render/Mesh.h"
#include "platform/ui/Ui.h"
#include "platform/vehicleview/VehicleView.h"

namespace tv {
namespace {

// One physics step's worth of marks from four wheels on a circle, plus the once-a-frame rebuild,
// with the ring already full (the steady state of a long drift).
void BM_SkidMarksFourWheelsPerStep(benchmark::State& state) {
    Engine engine;
    GameObject& g = GameObject::Create("SkidMarks");
    SkidMarks& marks = g.AddComponent<SkidMarks>();
    marks.maxSegments = static_cast<int>(state.range(0));
    float angle = 0.0f;
    auto step = [&] {
        angle += 0.02f * 12.0f / 15.0f;  // 12 m/s round a 15 m circle
        for (int w = 0; w < 4; ++w) {
            float r = 15.0f + (w % 2) * 1.56f + (w / 2) * 0.3f;
            SkidSegment s;
            s.to = {std::cos(angle) * r, 0.0f, std::sin(angle) * r};
            s.from = s.to;
            s.width = 0.22f;
            s.intensity = 0.8f;
            marks.AddSegment(s, static_cast<std::uint64_t>(w));
        }
    };
    for (int i = 0; i < marks.maxSegments * 2; ++i) step();
    for (auto _ : state) {
        step();
        marks.RebuildIfDirty();
        benchmark::DoNotOptimize(marks.mesh()->positions.data());
    }
    state.counters["segments"] = static_cast<double>(marks.liveSegmentCount());
}
BENCHMARK(BM_SkidMarksFourWheelsPerStep)->Arg(1024)->Arg(4096)->Unit(benchmark::kMicrosecond);

void BM_HudFrame(benchmark::State& state) {
    Engine engine;
    ui::UiSystem::Get().SetScreenSize({1920, 1080});
    ui::Canvas& canvas = ui::CreateCanvas("Canvas");
    ui::RectTransform& safe = ui::CreateSafeArea(canvas);
    BuildTouchDriveButtons(safe.transform());
    BuildDashboard(safe.transform());
    engine.RunFrame(1.0 / 60.0);
    for (auto _ : state) {
        engine.RunFrame(1.0 / 60.0);
        const ui::DrawList& list = ui::UiSystem::Get().BuildDrawList({1920, 1080});
        benchmark::DoNotOptimize(&list);
    }
}
BENCHMARK(BM_HudFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tv
