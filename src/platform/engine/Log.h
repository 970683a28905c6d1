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
    static void Init(const std::filesystem::path& logFile, bool toConsole = true);
    static void Shutdown();

    template <class... A>
    static void Info(fmt::format_string<A...> f, A&&... a) {
        Logger().info(f, std::forward<A>(a)...);
    }
    template <class... A>
    static void Error(fmt::format_string<A...> f, A&&... a) {
        Logger().error(f, std::forward<A>(a)...);
    }
    static void InfoLine(std::string_view line) { Logger().info("{}", line); }
    static void ErrorLine(std::string_view line) { Logger().error("{}", line); }

    // Every line also goes to this listener (tests count error lines through it). Pass {} to remove.
    using Listener = std::function<void(LogLevel, const std::string&)>;
    static void SetListener(Listener listener);

  private:
    static spdlog::logger& Logger();
};

}  // namespace tv
