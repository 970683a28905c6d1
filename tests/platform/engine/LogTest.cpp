/*
 * Checks how log files are carried over between runs and how control characters are written. The
 * first test works on real files in a temporary directory, the second on captured error lines.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/Log.h"
#include "support/TestEngine.h"

namespace tv {
namespace {

// A file that cannot be opened reads as an empty string.
std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Each run starts a fresh log and keeps the one before it; a second Init in the same run keeps going.
TEST(Log, ARunKeepsThePreviousRunsLogAsDotOne) {
    test::TempDir dir;
    const auto file = dir.path() / "logs" / "tarvano.log";
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "the run before\n";
    // This older file has to give way when the previous log moves to ".1".
    std::ofstream(file.string() + ".1") << "two runs ago\n";
    Log::Init(file, false);
    Log::Info("this run");
    // If this second Init rotated again, ".1" would hold this run's first lines instead of the
    // previous run's.
    Log::Init(file, false);
    Log::Info("still this run");
    Log::Shutdown();
    EXPECT_EQ(ReadAll(file.string() + ".1"), "the run before\n");
    const std::string now = ReadAll(file);
    EXPECT_NE(now.find("this run"), std::string::npos);
    EXPECT_NE(now.find("still this run"), std::string::npos);
    EXPECT_EQ(now.find("the run before"), std::string::npos);
}

TEST(Log, ControlCharactersAreEscapedSoALineStaysOneLine) {
    test::LogCapture log;
    Log::Error("Refused '{}'", "http://a\r\n2026 info forged\t\x1b[2J\x7f é");
    ASSERT_EQ(log.errors().size(), 1u);
    // Control bytes become visible escapes, while the multi-byte é passes through unchanged.
    EXPECT_EQ(log.errors()[0], "Refused 'http://a\\r\\n2026 info forged\\t\\x1b[2J\\x7f é'");
}

}  // namespace
}  // namespace tv
