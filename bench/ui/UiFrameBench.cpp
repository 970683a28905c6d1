// A garage-sized UI frame: 2,000 widgets (1,000 buttons with a label each, in a grid on panels).
// Target: a whole UI frame (layout + hit test + draw list) well under 2 ms, a tenth of a 60 fps frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Ui.h"

namespace {

using namespace tv;
using namespace tv::ui;

// The engine is a member initializer, so it exists before the constructor body creates any object,
// and as the first member it is destroyed last.
struct Screen {
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    std::vector<glm::vec2> probes;

    Screen() {
        Canvas& canvas = CreateCanvas("Canvas");
        RectTransform& safe = CreateSafeArea(canvas);
        for (int p = 0; p < 4; ++p) {
            Image& panel = CreatePanel(safe.transform(), "Panel", {900, 480});
            // The low bit of p picks the x side and the next bit the y side: 0 gives (-450, -250),
            // 1 gives (450, -250), 2 gives (-450, 250) and 3 gives (450, 250).
            RectOf(panel).SetPosition({p % 2 ? 450.0f : -450.0f, p / 2 ? 250.0f : -250.0f});
            auto& grid = panel.gameObject().AddComponent<GridLayoutGroup>();
            // A 900 wide panel has room for 25 cells a row, as 25 * 34 + 24 * 2 = 898. The 250
            // buttons then need 10 rows, 10 * 18 + 9 = 189 high, well inside 480.
            grid.cellSize = {34, 18};
            grid.spacing = {2, 1};
            for (int i = 0; i < 250; ++i) {
                Button& b = CreateButton(panel.transform(), "B", std::to_string(i), {34, 18});
                b.gameObject().GetComponentInChildren<Label>()->bestFit = false;
                b.gameObject().GetComponentInChildren<Label>()->fontSize = 14;
            }
        }
        // The points run down a diagonal from (0, 0) to (1800, 1005), all inside the 1920 x 1080
        // screen.
        for (int i = 0; i < 16; ++i) probes.push_back({120.0f * i, 67.0f * i});
        UiSystem::Get().BuildDrawList({1920, 1080});  // fonts and glyphs in place
    }
};

void BM_UiFrame(benchmark::State& state) {
    Screen s;
    UiSystem& ui = UiSystem::Get();
    for (auto _ : state) {
        GameObject* hit = ui.Raycast(s.probes[state.iterations() % s.probes.size()]);
        benchmark::DoNotOptimize(hit);
        const DrawList& list = ui.BuildDrawList({1920, 1080});
        benchmark::DoNotOptimize(list.vertices.data());
    }
    state.counters["graphics"] = static_cast<double>(ui.lastNodeCount());
    // This extra build only counts vertices; it comes after the loop and is not timed.
    state.counters["vertices"] = static_cast<double>(ui.BuildDrawList({1920, 1080}).vertices.size());
}
BENCHMARK(BM_UiFrame)->Unit(benchmark::kMicrosecond);

// Same screen and hit test as BM_UiFrame but no draw list, so the gap between the two shows what
// building the list adds.
void BM_UiLayoutAndHitTest(benchmark::State& state) {
    Screen s;
    UiSystem& ui = UiSystem::Get();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ui.Raycast(s.probes[state.iterations() % s.probes.size()]));
    }
}
BENCHMARK(BM_UiLayoutAndHitTest)->Unit(benchmark::kMicrosecond);

}  // namespace
