#pragma once
// One run of the game: the engine with every service set up, the build list, the automation console
// when a script is given, and the frame loop. main() makes one; scenario tests make one in-process.
#include <istream>
#include <memory>
#include <ostream>

#include "platform/automation/Console.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Paths.h"
#include "session/ConsoleCommands.h"
#include "session/Options.h"

namespace tv {
class Window;
class FrameLimiter;
}  // namespace tv

namespace tv {

class GameSession {
  public:
    // script may be null (no console); console output goes to out.
    GameSession(const Options& options, std::istream* script, std::ostream& out);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    Engine& engine() { return *engine_; }
    Console* console() { return console_.get(); }
    const Paths& paths() const { return paths_; }

    // Loads the boot scene; the game then goes on by itself.
    void Start();
    // One frame: console commands, then the engine frame. False once the game should stop.
    bool Step();
    // Steps until the game stops; returns the exit status.
    int Run();
    // False when a window was asked for but could not be opened (the reason was logged).
    bool ok() const { return ok_; }
    Window* window() { return window_.get(); }

  private:
    void OpenWindow();
    void InstallPlatformServices();
    bool PollWindow();
    void FinishWindowFrame();
    // Feeds the dynamic resolution one frame's work time and hands a changed scale to the renderer.
    void FollowFrameRateTarget(double workSeconds);

    Options options_;
    Paths paths_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<Console> console_;
    ConsoleContext consoleContext_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<FrameLimiter> limiter_;
    long long frame_ = 0;
    float appliedDynamicScale_ = -1.0f;
    // A script file (screenshots, tests, benchmarks) keeps the resolution its quality level gives, so
    // its pictures and figures do not depend on how busy the machine is; players and typed consoles follow.
    bool followFrameRate_ = true;
    bool stopped_ = false;
    bool ok_ = true;
};

}  // namespace tv
