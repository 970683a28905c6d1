// A headless frame of a driving scene with the player car drifting: the car and its drift bot, the
// drive manager with its banner and pop-ups, the pause menu with its screen and cover, and the UI layout of
// the HUD, built in the drive loop's order.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/SavedKeys.h"
#include "driving/CarGameManager.h"
#include "driving/DriveHud.h"
#include "driving/DriveScreens.h"
#include "driving/PauseMenu.h"
#include "platform/engine/Engine.h"
#include "platform/localization/Localization.h"
#include "platform/physics/Physics.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Ui.h"
#include "platform/vehicle/Vehicle.h"

namespace tv {
namespace {

void DriftingDriveFrame(benchmark::State& state) {
    auto engine = std::make_unique<Engine>();
    Loc().LoadDefaultTable();
    GameObject& ground = GameObject::Create("ground");
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().size = {4000, 1, 4000};

    GameObject& root = GameObject::Create("car");
    VehicleController& car = BuildVehicle(DefaultVehicleDef(), root);
    root.AddComponent<TotalDistance>();
    VehicleRegistry::Get().RegisterPlayerVehicle(car);
    // The player's saved drive mode, which the pause menu applies when it starts.
    Prefs().SetInt(keys::kDriveMode, kBehaviorDrift);
    VehicleSettings::Get().SetBehavior(kBehaviorDrift);
    VehicleBot& bot = root.AddComponent<VehicleBot>();
    bot.mode = VehicleBot::Mode::DriftCircle;

    ui::Canvas& hud = ui::CreateCanvas("DriveCanvas", 10);
    ui::RectTransform& safe = ui::CreateSafeArea(hud);
    PauseMenu& menu = GameObject::Create("PauseMenu").AddComponent<PauseMenu>();
    PauseMenu::Refs refs;
    BuildDriveHud(safe, refs);
    CarGameManager& manager = GameObject::Create("CarGameManager").AddComponent<CarGameManager>();
    BuildCarGameScreens(safe, manager);
    BuildPauseButton(safe, menu);
    ui::Canvas& pause = ui::CreateCanvas("PauseCanvas", 20);
    BuildPauseScreen(ui::CreateSafeArea(pause), menu, refs);
    // The cover the pause menu fades out at start, as the drive loop builds it.
    ui::Canvas& cover = ui::CreateCanvas("CoverCanvas", 30);
    BuildCover(cover, refs);
    menu.Wire(refs);
    Ref<CarGameManager> m(manager);
    car.onSkidSegment.AddListener([m](VehicleWheel&, const SkidSegment&) {
        if (m) m->CarSkidAddCash(CarGameManager::kSkidCashPerWheelStep);
    });

    // Into the held slide before measuring.
    for (int i = 0; i < 60 * 8; ++i) engine->RunFrame(1.0 / 60.0);
    long frames = 0, drifting = 0, bannerOpen = 0;
    for (auto _ : state) {
        engine->RunFrame(1.0 / 60.0);
        ++frames;
        drifting += car.driftingNow ? 1 : 0;
        bannerOpen += manager.isScreenActive ? 1 : 0;
    }
    if (drifting == 0) state.SkipWithError("the car never drifted");
    state.counters["driftingShare"] = static_cast<double>(drifting) / static_cast<double>(frames);
    state.counters["bannerShare"] = static_cast<double>(bannerOpen) / static_cast<double>(frames);
}
BENCHMARK(DriftingDriveFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tv
