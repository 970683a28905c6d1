#pragma once
// The windowed benchmarks' shared route through the game (bench_session, tools/memory): load a scene,
// set the quality level as the settings button does, and put the player's car on the bot's path north
// up the long straight. Each takes the caller's own frame step.
#include <fstream>

#include "core/QualityLevels.h"
#include "core/SavedKeys.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneLoader.h"
#include "platform/store/PreferenceStore.h"
#include "platform/vehicle/PlayerVehicleInput.h"
#include "platform/vehicle/VehicleBot.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleRegistry.h"

namespace tv::bench {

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
