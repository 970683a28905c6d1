#pragma once
// The windowed benchmarks' shared route through the game (bench_session, tools/memory): load a scene,
// set the quality level as the settings button does, and put the player's car on the bot's path north
// up the long straight. Each takes the caller's own frame step. Also the set-up they share: a fresh data
// folder, the options of a window run, and the window's events and size handed on before each frame.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/QualityLevels.h"
#include "core/SavedKeys.h"
#include "platform/app/Window.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneLoader.h"
#include "platform/input/InputService.h"
#include "platform/render/Renderer.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/UiSystem.h"
#include "platform/vehicle/PlayerVehicleInput.h"
#include "platform/vehicle/VehicleBot.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleRegistry.h"
#include "session/Options.h"

namespace tv::bench {

// A fresh folder for one run's saved game, "/tmp/<prefix>-XXXXXX"; empty when none could be made.
inline std::filesystem::path MakeDataDir(const std::string& prefix) {
    std::string name = "/tmp/" + prefix + "-XXXXXX";
    return mkdtemp(name.data()) ? std::filesystem::path(name) : std::filesystem::path();
}

// The options of a benchmark's game run in a window of width x height (seeded, so runs repeat).
inline Options WindowRunOptions(const std::filesystem::path& dataDir, int width, int height) {
    Options o;
    o.headless = false;
    o.dataDir = dataDir.string();
    o.seed = 1;
    o.width = width;
    o.height = height;
    return o;
}

// What the game loop does before a frame: the window's events to the input service, its size to the
// renderer, the input service and the UI.
inline void PumpWindow(Window& window) {
    window.PollEvents([](const SDL_Event& e) { InputService::Get().HandleEvent(e); });
    const glm::ivec2 px = window.drawableSize();
    Renderer::Get().SetDrawableSize(px);
    InputService::Get().SetScreenSize(glm::vec2(px), glm::vec2(window.windowSize()));
    ui::UiSystem::Get().SetScreenSize(glm::vec2(px));
}

// Steps frames until the scene with `index` is active and loaded (after asking for `name`, if any).
template <class Step>
bool LoadScene(Engine& engine, int index, const char* name, Step&& step) {
    if (name) SceneLoader::Load(name);
    for (int i = 0; i < 3000; ++i) {
        step();
        if (engine.activeScene().buildIndex == index && !engine.GetService<SceneLoader>().isLoading())
            return true;
    }
    return false;
}

// As the settings button does: saved, so the next scene's settings apply it too, and in force now.
template <class Step>
void ApplyQualityLevel(int level, Step&& step) {
    for (int i = 0; i < 10; ++i) step();  // the scene's settings have started
    Prefs().SetInt(keys::kQualityLevel, level);
    QualityLevels::Get().SetQualityLevel(level, true);
    step();
}

// North up the long straight from the spawn, through the town, at a steady 90 km/h. False when no
// player car turns up.
template <class Step>
bool StartDriving(Step&& step) {
    VehicleController* car = nullptr;
    // The drive launch places the car once the scene's objects have started.
    for (int i = 0; i < 120 && !car; ++i) {
        step();
        car = VehicleRegistry::Get().playerVehicle().get();
    }
    if (!car) return false;
    if (auto* input = car->gameObject().GetComponent<PlayerVehicleInput>()) input->SetEnabled(false);
    auto& bot = car->gameObject().AddComponent<VehicleBot>();
    bot.mode = VehicleBot::Mode::FollowPoints;
    bot.loop = false;
    bot.targetSpeedKmh = 90.0f;
    for (float z = 30.0f; z <= 700.0f; z += 30.0f) bot.points.push_back({2.5f, 0.0f, z});
    return true;
}

// Peak RSS counts from here on (Linux 4.0 and later), so the driving figure is not the garage's.
inline void ResetPeakRss() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

}  // namespace tv::bench
