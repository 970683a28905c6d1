#pragma once
// Test helpers: a fresh engine per test, frame stepping, log capture and temporary folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace tv::test {

inline constexpr double kFrame = 1.0 / 60.0;

// Owns an engine for one test; steps it at the fixed headless frame time.
class EngineFixture : public ::testing::Test {
  protected:
    EngineFixture() : engine_(std::make_unique<Engine>()) {}
    Engine& engine() { return *engine_; }
    void Frames(int n, double dt = kFrame) {
        for (int i = 0; i < n; ++i) engine_->RunFrame(dt);
    }
    void Seconds(double s) {
        double start = engine_->time().unscaledTime;
        while (engine_->time().unscaledTime + 1e-9 < start + s) engine_->RunFrame(kFrame);
    }
    std::unique_ptr<Engine> engine_;
};

// Collects the log lines written while it lives.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    int errorCount() const;
    bool Contains(const std::string& text) const;
    std::vector<std::string> errors() const;
    std::vector<std::pair<LogLevel, std::string>> lines;
};

// A fresh, empty folder removed at the end of the test.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace tv::test
