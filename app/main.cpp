// The tarvano executable: reads the command line and runs one game session (src/session).
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/Paths.h"
#include "session/GameSession.h"
#include "session/Options.h"

namespace {

// Works in a fixed order, since the log needs the data folder and the session needs the script.
// Returns 2 for an unusable script, as main does for a bad command line, and otherwise the
// session's result.
int RunGame(const tv::Options& options) {
    tv::Paths paths = tv::Paths::FromEnvironment(options.dataDir);
    tv::Log::Init(paths.dataDir / "tarvano.log");
    tv::Log::Info("Tarvano starting ({}), data in {}", options.headless ? "headless" : "window",
                  paths.dataDir.string());

    std::ifstream file;
    // Stays null when no script was named; "-" selects standard input.
    std::istream* script = nullptr;
    if (options.script == "-") {
        script = &std::cin;
    } else if (!options.script.empty()) {
        // With an error code the check does not throw. A path that does not exist gives false and
        // is reported by the failed open below.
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
    tv::GameSession session(options, script, std::cout);
    return session.Run();
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    tv::ParsedOptions parsed = tv::ParseOptions(args);
    // Checked before help and version, so a command line with an error returns 2 even if it also
    // asks for one of them.
    if (!parsed.error.empty()) {
        std::cerr << "tarvano: " << parsed.error << "\n" << tv::UsageText();
        return 2;
    }
    if (parsed.options.help) {
        std::cout << tv::UsageText();
        return 0;
    }
    if (parsed.options.version) {
        std::cout << "tarvano " << TARVANO_VERSION << "\n";
        return 0;
    }
    return RunGame(parsed.options);
}
