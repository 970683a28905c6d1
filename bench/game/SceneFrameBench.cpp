// Whole headless frames of the real scenes, as the game runs them (every service, the full map).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "driving/DriftGameManager.h"
#include "driving/GameUIManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneLoader.h"
#include "platform/localization/Localization.h"
#include "platform/store/PreferenceStore.h"
#include "platform/vehicle/PlayerVehicleInput.h"
#include "platform/vehicle/VehicleBot.h"
#include "platform/vehicle/VehicleRegistry.h"
#include "session/GameSession.h"

namespace {

// A fixed step, so the simulated time per frame does not depend on how fast the machine is.
constexpr double kFrame = 1.0 / 60.0;

struct TempFolder {
    std::filesystem::path path;
    TempFolder() {
        char name[] = "/tmp/tarvano-bench-XXXXXX";
        path = mkdtemp(name) ? name : "/tmp";
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// The member order matters: the session is declared last and so destroyed first, while the streams
// and the folder it was given still exist.
struct Game {
    TempFolder dir;
    std::istringstream in;
    std::ostringstream out;
    std::unique_ptr<tv::GameSession> session;

    Game() {
        tv::Options o;
        o.headless = true;
        o.dataDir = dir.path.string();
        // A fixed seed keeps runs comparable.
        o.seed = 1;
        session = std::make_unique<tv::GameSession>(o, &in, out);
        // Set before Start, so the machine's own locale does not change the texts being laid out.
        tv::Loc().SetDeviceLocaleOverride("en_US");
        session->Start();
    }
    tv::Engine& engine() { return session->engine(); }
    // Loading moves on as the engine runs frames, so this steps it until the loader is done. One
    // more frame then puts the new scene's first frame behind the caller.
    void Load(const char* scene) {
        for (int i = 0; i < 30; ++i) engine().RunFrame(kFrame);  // boot reaches the garage
        tv::SceneLoader::Load(scene);
        while (engine().GetService<tv::SceneLoader>().isLoading()) engine().RunFrame(kFrame);
        engine().RunFrame(kFrame);
    }
};

void BM_GarageFrame(benchmark::State& state) {
    Game game;
    game.Load("1_garage");
    // One second of game time to settle, not measured.
    for (int i = 0; i < 60; ++i) game.engine().RunFrame(kFrame);
    for (auto _ : state) game.engine().RunFrame(kFrame);
}
BENCHMARK(BM_GarageFrame)->Unit(benchmark::kMicrosecond);

void BM_DriveSceneFrameDrifting(benchmark::State& state) {
    Game game;
    // Stored before the load, so the values are in place when the scene starts.
    tv::Prefs().SetInt("drivemode", 2);
    tv::Prefs().SetInt("selectedCar", 1);
    game.Load("2NormalFreeSorunsuzFinish");
    tv::VehicleController* car = tv::VehicleRegistry::Get().playerVehicle().get();
    if (!car) {
        state.SkipWithError("no player car");
        return;
    }
    // glm takes w first, so this quaternion is no rotation at all.
    tv::VehicleRegistry::Get().TransportPlayer({260, 0.5f, 220}, glm::quat(1, 0, 0, 0));
    // The player's input is switched off before the bot is added, so the two do not both drive the
    // car.
    car->gameObject().GetComponent<tv::PlayerVehicleInput>()->SetEnabled(false);
    car->gameObject().AddComponent<tv::VehicleBot>().mode = tv::VehicleBot::Mode::DriftCircle;
    // 600 frames are ten seconds of game time.
    for (int i = 0; i < 600; ++i) game.engine().RunFrame(kFrame);  // into a held drift
    int drifting = 0, frames = 0;
    for (auto _ : state) {
        game.engine().RunFrame(kFrame);
        // Adds 1 for each frame spent drifting. 450 out of 600 frames gives a share of 0.75, which
        // tells how far the timing really stands for a drifting car.
        drifting += car->driftingNow;
        ++frames;
    }
    state.counters["drifting_share"] = frames ? static_cast<double>(drifting) / frames : 0.0;
}
BENCHMARK(BM_DriveSceneFrameDrifting)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The same scene with a drift mission running: the car rolls into the first drift area, its level is
// started from the start screen, and a bot drives the course while the HUD rule, the gates and the
// screens run each frame.
void BM_DriveSceneFrameMission(benchmark::State& state) {
    Game game;
    game.Load("2NormalFreeSorunsuzFinish");
    tv::VehicleController* car = tv::VehicleRegistry::Get().playerVehicle().get();
    tv::DriftGameManager* area = nullptr;
    for (tv::DriftGameManager* a : tv::FindObjectsOfType<tv::DriftGameManager>())
        if (!area && a->isActiveAndEnabled()) area = a;
    // The steps below need all three, so the benchmark stops here with an error instead of timing
    // an ordinary drive.
    if (!car || !area || !area->baseMarker) {
        state.SkipWithError("no player car or no drift area");
        return;
    }
    for (int i = 0; i < 30; ++i) game.engine().RunFrame(kFrame);  // the areas' Init
    glm::vec3 base = area->baseMarker->transform().position();
    // Half a unit above the marker, so the car settles onto the ground inside the area.
    tv::VehicleRegistry::Get().TransportPlayer(base + glm::vec3(0, 0.5f, 0), glm::quat(1, 0, 0, 0));
    // Gives the area a second of game time to notice the car and open the start screen.
    for (int i = 0; i < 60; ++i) game.engine().RunFrame(kFrame);
    tv::GameUIManager& screens = tv::GameUIManager::Instance();
    // Both a missing button and a click that is refused count as the screen not being open.
    if (!screens.GameStartButton || !screens.GameStartButton->Click()) {
        state.SkipWithError("the start screen did not open");
        return;
    }
    // Leaves as soon as the mission runs and gives up after 600 frames, ten seconds of game time,
    // so a mission that never starts cannot hang the benchmark.
    for (int i = 0; i < 60 * 10 && !screens.isGameNow; ++i) game.engine().RunFrame(kFrame);
    car->gameObject().GetComponent<tv::PlayerVehicleInput>()->SetEnabled(false);
    tv::VehicleBot& bot = car->gameObject().AddComponent<tv::VehicleBot>();
    for (const auto& level : area->DriftLevelsData)
        for (const auto& gate : level.checkPoints)
            if (gate && bot.points.size() < level.checkPoints.size())
                bot.points.push_back(gate->transform().position());
    bot.targetSpeedKmh = 50.0f;
    int running = 0, frames = 0;
    for (auto _ : state) {
        game.engine().RunFrame(kFrame);
        running += screens.isGameNow;
        ++frames;
    }
    // Without a single mission frame the timing would describe something else, so it is reported
    // as an error.
    if (running == 0) state.SkipWithError("no mission ran");
    // The check on frames avoids dividing by zero when the loop did not run.
    state.counters["mission_share"] = frames ? static_cast<double>(running) / frames : 0.0;
}
BENCHMARK(BM_DriveSceneFrameMission)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
