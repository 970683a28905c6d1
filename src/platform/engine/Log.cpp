/*
 * Keeps one process-wide spdlog logger and the sinks behind it. Lines come in through InfoLine and
 * ErrorLine, are escaped, and go to the listener sink and to whichever of the console and file
 * sinks are set. Init and Shutdown change the sinks and then call Rebuild, which puts a new logger
 * in place; a changed sink pointer has no effect until then.
 */
#include "platform/engine/Log.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>

#include <mutex>
#include <set>

namespace tv {
namespace {

class ListenerSink final : public spdlog::sinks::base_sink<std::mutex> {
  public:
    void Set(Log::Listener l) {
        // The base class holds this same mutex while it calls sink_it_, so the listener is not
        // swapped in the middle of a call. The mutex is not recursive: a listener must not log or
        // set a listener itself.
        std::lock_guard lock(mutex_);
        listener_ = std::move(l);
    }

  protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        if (!listener_) return;
        // Levels below err count as Info. The payload is a view with no promised terminator, so it
        // is copied by size.
        listener_(msg.level >= spdlog::level::err ? LogLevel::Error : LogLevel::Info,
                  std::string(msg.payload.data(), msg.payload.size()));
    }
    void flush_() override {}

  private:
    Log::Listener listener_;
};

struct LogState {
    std::shared_ptr<spdlog::logger> logger;
    // Made once and reused by each Rebuild, so a listener stays set through Init and Shutdown.
    std::shared_ptr<ListenerSink> listenerSink = std::make_shared<ListenerSink>();
    std::shared_ptr<spdlog::sinks::sink> consoleSink;
    std::shared_ptr<spdlog::sinks::sink> fileSink;
    std::set<std::filesystem::path> rotated;

    void Rebuild() {
        std::vector<spdlog::sink_ptr> sinks{listenerSink};
        if (consoleSink) sinks.push_back(consoleSink);
        if (fileSink) sinks.push_back(fileSink);
        logger = std::make_shared<spdlog::logger>("tarvano", sinks.begin(), sinks.end());
        // The pattern is passed on to the sinks, so it is set again for each new logger to cover
        // newly added ones.
        logger->set_pattern("%Y-%m-%d %H:%M:%S.%e %l %v");
        logger->set_level(spdlog::level::info);
        // Flushing from info up gets each line out at once, so the last lines before a crash are
        // not left in a buffer.
        logger->flush_on(spdlog::level::info);
    }
};

// The log is one of the engine's registries: it must work before any engine exists.
LogState& State() {
    static LogState state = [] {
        LogState s;
        s.consoleSink = std::make_shared<spdlog::sinks::stderr_sink_mt>();
        s.Rebuild();
        return s;
    }();
    return state;
}

}  // namespace

void Log::Init(const std::filesystem::path& logFile, bool toConsole) {
    LogState& s = State();
    s.consoleSink = toConsole ? std::make_shared<spdlog::sinks::stderr_sink_mt>() : nullptr;
    s.fileSink.reset();
    if (!logFile.empty()) {
        std::error_code ec;
        // A failure here is not reported on its own; it shows when opening the file below throws.
        std::filesystem::create_directories(logFile.parent_path(), ec);
        // Rotate once a run: opening the same file again later in this run must not push our own lines out.
        if (s.rotated.insert(logFile).second && std::filesystem::is_regular_file(logFile, ec))
            std::filesystem::rename(logFile, logFile.string() + ".1", ec);
        try {
            s.fileSink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(logFile.string(), true);
        } catch (const spdlog::spdlog_ex& e) {
            // The file sink is still null here, so this logger can carry the error to the listener
            // and, if enabled, the console.
            s.Rebuild();
            s.logger->error("Could not open the log file {}: {}", logFile.string(), e.what());
            return;
        }
    }
    s.Rebuild();
}

void Log::Shutdown() {
    LogState& s = State();
    s.fileSink.reset();
    s.Rebuild();
}

void Log::SetListener(Listener listener) {
    State().listenerSink->Set(std::move(listener));
}

void Log::InfoLine(std::string_view line) {
    // The line is passed as an argument, not as the format, so braces in it are printed as they
    // are.
    Logger().info("{}", Escape(line));
}

void Log::ErrorLine(std::string_view line) {
    Logger().error("{}", Escape(line));
}

std::string Log::Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // Unsigned, so that UTF-8 bytes from 0x80 up do not turn negative and pass the test for
        // control characters: 0xc3 is kept, 0x1b becomes \x1b.
        auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20 || c == 0x7f)
                    out += fmt::format("\\x{:02x}", c);
                else
                    out += ch;
        }
    }
    return out;
}

// Rebuild replaces the logger, so use the reference at once and do not keep it across Init or
// Shutdown.
spdlog::logger& Log::Logger() {
    return *State().logger;
}

}  // namespace tv
