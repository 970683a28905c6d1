/*
 * The log helper hands Log a listener that gathers lines for later queries, and the folder helper
 * ties a directory's life to an object's.
 */
#include "support/TestEngine.h"

#include <unistd.h>

#include <atomic>
#include <random>

namespace tv::test {

LogCapture::LogCapture() {
    // The listener holds this, so the object must stay where it was built until the destructor
    // replaces the listener.
    Log::SetListener([this](LogLevel level, const std::string& line) { lines.emplace_back(level, line); });
}
LogCapture::~LogCapture() {
    Log::SetListener({});
}

int LogCapture::errorCount() const {
    int n = 0;
    for (auto& [level, _] : lines) n += level == LogLevel::Error;
    return n;
}

bool LogCapture::Contains(const std::string& text) const {
    for (auto& [_, line] : lines) {
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

std::vector<std::string> LogCapture::errors() const {
    std::vector<std::string> out;
    for (auto& [level, line] : lines) {
        if (level == LogLevel::Error) out.push_back(line);
    }
    return out;
}

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    std::random_device rd;
    // The process id and counter separate live folders; the random number guards against leftovers
    // from a reused id.
    path_ = std::filesystem::temp_directory_path() / ("tarvano-test-" + std::to_string(::getpid()) + "-" +
                                                      std::to_string(counter++) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace tv::test
