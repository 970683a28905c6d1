#pragma once
// The engine log: plain text lines at two levels, information and error, to standard error and to
// a log file in the user's data folder. Standard output belongs to the automation console.
#include <spdlog/spdlog.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace tv {

enum class LogLevel { Info, Error };

class Log {
  public:
    // Adds the log file (data folder) next to the console sink; safe to call again with another folder.
    // The first time a run opens a file, the one an earlier run left is kept beside it as FILE.1.
    static void Init(const std::filesystem::path& logFile, bool toConsole = true);
    static void Shutdown();

    // Every line is passed through Escape: text from outside (an address from a settings file, a name
    // from a data file) can never split a log line or put terminal controls in it.
    template <class... A>
    static void Info(fmt::format_string<A...> f, A&&... a) {
        InfoLine(fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void Error(fmt::format_string<A...> f, A&&... a) {
        ErrorLine(fmt::format(f, std::forward<A>(a)...));
    }
    static void InfoLine(std::string_view line);
    static void ErrorLine(std::string_view line);

    // Control characters as \n, \r, \t or \xNN; every other byte (UTF-8 too) as it is.
    static std::string Escape(std::string_view text);

    // Every line also goes to this listener (tests count error lines through it). Pass {} to remove.
    using Listener = std::function<void(LogLevel, const std::string&)>;
    static void SetListener(Listener listener);

  private:
    static spdlog::logger& Logger();
};

}  // namespace tv
