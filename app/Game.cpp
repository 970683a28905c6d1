/*
 * Prepares one run of the game: the data paths, the log inside them, the source of the command
 * script, and then the session that reads it. A script that cannot be used ends the run with 2
 * before any session exists; otherwise the session's own result is returned.
 */
#include "Game.h"

#include <filesystem>
#include <fstream>
#include <iostream>

#include "GameSession.h"
#include "platform/engine/Log.h"
#include "platform/engine/Paths.h"

namespace tv {

int RunGame(const Options& options) {
    Paths paths = Paths::FromEnvironment(options.dataDir);
    Log::Init(paths.dataDir / "tarvano.log");
    Log::Info("Tarvano starting ({}), data in {}", options.headless ? "headless" : "window",
              paths.dataDir.string());

    // Declared ahead of the session, which gets only a pointer to it, so it is destroyed after the
    // session.
    std::ifstream file;
    std::istream* script = nullptr;
    if (options.script == "-") {
        script = &std::cin;
    } else if (!options.script.empty()) {
        std::error_code ec;
        if (std::filesystem::is_directory(options.script, ec)) {
            // A folder opens as an empty stream: the run would end at once and look like success.
            std::cerr << "tarvano: the script '" << options.script << "' is a folder, not a file\n";
            return 2;
        }
        file.open(options.script);
        if (!file) {
            std::cerr << "tarvano: cannot read the script '" << options.script << "'\n";
            return 2;
        }
        script = &file;
    }
    GameSession session(options, script, std::cout);
    return session.Run();
}

}  // namespace tv
