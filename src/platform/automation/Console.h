#pragma once
// The automation console: reads one command a line (from a script file, standard input or a test) and
// prints exactly one line a command to its output (`ok` where there is nothing else to say; `tree` prints
// a line per object). Errors print one line starting with "error:" and the script goes on. Commands may
// take frames to finish (`frames 10`, `load NAME`): the game loop calls Pump() before every frame.
// The command set is a public interface (docs/automation.md): keep it stable.
#include <functional>
#include <istream>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace tv {

struct CommandResult {
    std::string text = "ok";
    // When set, the command finishes once this returns a line (polled before every frame).
    std::function<std::optional<std::string>()> pending;

    static CommandResult Ok() { return {}; }
    static CommandResult Text(std::string t) { return {std::move(t), {}}; }
    static CommandResult Error(const std::string& message) { return {"error: " + message, {}}; }
    static CommandResult Wait(std::function<std::optional<std::string>()> poll) {
        return {"", std::move(poll)};
    }
};

using CommandArgs = std::vector<std::string>;
using CommandHandler = std::function<CommandResult(const CommandArgs& args)>;

class Console {
  public:
    Console(std::istream& in, std::ostream& out) : in_(&in), out_(&out) {}
    ~Console();

    // Reads the input on a thread of its own, so that Pump() never waits for a line that has not been
    // typed yet: a window driven from a terminal or a pipe keeps running (and taking the player's mouse
    // and keys) between commands. Script files and headless runs read in line, which keeps them exact.
    void ReadInBackground();

    // `usage` is shown in errors and in `help`; minArgs/maxArgs are checked before the handler runs
    // (maxArgs -1: any number; the rest of the line then counts as one argument when rawTail is set).
    void Register(std::string name, std::string usage, int minArgs, int maxArgs, CommandHandler handler,
                  bool rawTail = false);

    // Runs commands until one must wait for frames or the input ends. Returns false once the input has
    // ended and nothing is pending.
    bool Pump();
    // Runs one line now (tests); a command that waits stays pending until Pump() finishes it.
    void Execute(const std::string& line);
    bool waiting() const { return static_cast<bool>(pending_); }
    bool ended() const { return ended_; }

    static std::vector<std::string> Split(const std::string& line);

  private:
    struct Command {
        std::string usage;
        int minArgs;
        int maxArgs;
        bool rawTail;
        CommandHandler handler;
    };
    void Emit(const std::string& text);

    struct LineQueue;
    bool NextLine(std::string& line);  // false: nothing to run now (see ended_)

    std::istream* in_;
    std::shared_ptr<LineQueue> background_;
    std::ostream* out_;
    std::map<std::string, Command> commands_;
    std::function<std::optional<std::string>()> pending_;
    bool ended_ = false;
};

}  // namespace tv
