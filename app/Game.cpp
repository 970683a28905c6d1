#include "Game.h"

#include <fstream>
#include <iostream>
#include <memory>

#include "ConsoleCommands.h"
#include "platform/automation/Console.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Paths.h"
#include "platform/engine/SceneLoader.h"
#include "core/GameConfig.h"
#include "platform/localization/Localization.h"
#include "platform/store/PreferenceStore.h"
#include "scenes/GameScenes.h"

namespace tv {
namespace {

constexpr double kHeadlessFrameSeconds = 1.0 / 60.0;

struct ScriptInput {
    std::ifstream file;
    std::istream* stream = nullptr;
};

bool OpenScript(const std::string& script, ScriptInput& in) {
    if (script.empty()) return true;
    if (script == "-") {
        in.stream = &std::cin;
        return true;
    }
    in.file.open(script);
    if (!in.file) {
        std::cerr << "tarvano: cannot read the script '" << script << "'\n";
        return false;
    }
    in.stream = &in.file;
    return true;
}

}  // namespace

int RunGame(const Options& options) {
    Paths paths = Paths::FromEnvironment(options.dataDir);
    Log::Init(paths.dataDir / "tarvano.log");
    Log::Info("Tarvano starting ({}), data in {}", options.headless ? "headless" : "window", paths.dataDir.string());

    ScriptInput script;
    if (!OpenScript(options.script, script)) return 2;

    Engine engine;
    if (options.seed) engine.random().SetSeed(*options.seed);
    engine.SetBuildList(scenes::BuildList());

    PreferenceStore& prefs = engine.SetService(PreferenceStore::Open(paths.dataDir));
    Loc().LoadDefaultTable();
    Config().Load(paths.assetsDir / "config" / "settings.json", paths.configDir / "settings.json");
    // Headless runs never start a browser; they log the address instead.
    engine.GetService<UrlOpener>().SetRecordOnly(options.headless);

    std::unique_ptr<Console> console;
    ConsoleContext consoleContext;
    if (script.stream) {
        console = std::make_unique<Console>(*script.stream, std::cout);
        RegisterConsoleCommands(*console, consoleContext);
    }

    if (engine.BeginSceneLoad(scenes::kBoot)) engine.FinishSceneLoad();

    long long frame = 0;
    while (!engine.quitRequested()) {
        if (options.frames && frame >= *options.frames) break;
        if (console) {
            bool more = console->Pump();
            // A headless script run ends with its script.
            if (!more && !engine.quitRequested()) break;
            if (engine.quitRequested()) break;
        }
        engine.RunFrame(kHeadlessFrameSeconds);
        ++frame;
    }
    engine.BroadcastApplicationQuit();
    prefs.Checkpoint();
    Log::Info("Tarvano stopped after {} frames", frame);
    return 0;
}

}  // namespace tv
