/*
 * Runs text commands one line at a time and lets a command span several frames. Pump first polls a
 * waiting command, then takes lines from NextLine and hands them to Execute until a command has to
 * wait or no line is ready. Lines come straight from the stream, or from a queue filled by a
 * detached thread once ReadInBackground has been called. Handlers run on the thread that calls
 * Pump or Execute, never on the reader.
 */
#include "platform/automation/Console.h"

#include <deque>
#include <mutex>
#include <sstream>
#include <thread>

namespace tv {

namespace {
constexpr const char* kHelp = "help";
}

// Lines read by the background thread. Shared, because the thread may still be blocked in a read of the
// terminal when the console goes away; it is detached and lets go of the queue when that read returns.
struct Console::LineQueue {
    std::mutex mutex;
    std::deque<std::string> lines;
    bool ended = false;
};

Console::~Console() = default;

void Console::ReadInBackground() {
    if (background_) return;
    background_ = std::make_shared<LineQueue>();
    // The thread shares ownership of the queue but holds the stream by plain pointer, so the
    // stream must outlive any read in progress.
    std::thread([queue = background_, in = in_] {
        std::string line;
        // The read happens outside the lock, so NextLine never waits for typing.
        while (std::getline(*in, line)) {
            std::lock_guard lock(queue->mutex);
            queue->lines.push_back(std::move(line));
        }
        std::lock_guard lock(queue->mutex);
        queue->ended = true;
    }).detach();
}

bool Console::NextLine(std::string& line) {
    if (!background_) {
        if (std::getline(*in_, line)) return true;
        ended_ = true;
        return false;
    }
    std::lock_guard lock(background_->mutex);
    if (!background_->lines.empty()) {
        line = std::move(background_->lines.front());
        background_->lines.pop_front();
        return true;
    }
    // The end is noticed only once the queue is empty, so lines read before it still run.
    ended_ = background_->ended;
    return false;
}

void Console::Register(std::string name, std::string usage, int minArgs, int maxArgs, CommandHandler handler,
                       bool rawTail) {
    // Registering a name again replaces the earlier command.
    commands_[std::move(name)] = Command{std::move(usage), minArgs, maxArgs, rawTail, std::move(handler)};
}

std::vector<std::string> Console::Split(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream s(line);
    std::string w;
    while (s >> w) words.push_back(w);
    return words;
}

void Console::Emit(const std::string& text) {
    // One line per command: a multi-line answer (tree) is the only exception and ends with a newline.
    *out_ << text;
    if (text.empty() || text.back() != '\n') *out_ << '\n';
    out_->flush();
}

void Console::Execute(const std::string& rawLine) {
    std::string line = rawLine;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    auto words = Split(line);
    if (words.empty() || words[0][0] == '#') return;  // blank lines and comments print nothing
    if (words[0] == kHelp) {
        std::string all;
        for (const auto& [name, cmd] : commands_) all += (all.empty() ? "" : " | ") + cmd.usage;
        Emit(all);
        return;
    }
    auto it = commands_.find(words[0]);
    if (it == commands_.end()) {
        Emit("error: unknown command '" + words[0] + "' (try 'help')");
        return;
    }
    const Command& cmd = it->second;
    CommandArgs args(words.begin() + 1, words.end());
    if (cmd.rawTail) {
        // Cut from the original line to keep inner spacing: "say  a  b" yields the single argument
        // "a  b". Nothing after the name yields no arguments.
        std::size_t start = line.find(words[0]) + words[0].size();
        std::size_t first = line.find_first_not_of(" \t", start);
        args = first == std::string::npos ? CommandArgs{} : CommandArgs{line.substr(first)};
    }
    int n = static_cast<int>(args.size());
    if (n < cmd.minArgs || (cmd.maxArgs >= 0 && n > cmd.maxArgs)) {
        Emit("error: usage: " + cmd.usage);
        return;
    }
    CommandResult r;
    try {
        r = cmd.handler(args);
    } catch (const std::exception& e) {
        r = CommandResult::Error(e.what());
    }
    if (r.pending) {
        // Polled once at once, so a command that is already done answers without costing a frame.
        if (auto done = r.pending()) {
            Emit(*done);
        } else {
            pending_ = std::move(r.pending);
        }
        return;
    }
    Emit(r.text);
}

bool Console::Pump() {
    while (true) {
        if (pending_) {
            auto done = pending_();
            if (!done) return true;
            // Cleared before the next line runs, since that line may set a new pending command.
            pending_ = nullptr;
            Emit(*done);
        }
        // Tested after the poll, so a waiting last command still finishes.
        if (ended_) return false;
        std::string line;
        // An empty queue returns true and the game goes on; an ended input returns false.
        if (!NextLine(line)) return !ended_;
        Execute(line);
    }
}

}  // namespace tv
