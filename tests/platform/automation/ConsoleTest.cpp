#include "platform/automation/Console.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <sstream>
#include <streambuf>
#include <thread>

namespace tv::test {
namespace {

// A terminal stand-in: reads block until the test types a line or closes the input.
class TypedInput : public std::streambuf {
  public:
    void Type(const std::string& line) {
        std::lock_guard lock(mutex_);
        pending_ += line + "\n";
        ready_.notify_all();
    }
    void Close() {
        std::lock_guard lock(mutex_);
        closed_ = true;
        ready_.notify_all();
    }

  protected:
    int_type underflow() override {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [this] { return !pending_.empty() || closed_; });
        if (pending_.empty()) return traits_type::eof();
        current_ = std::move(pending_);
        pending_.clear();
        setg(current_.data(), current_.data(), current_.data() + current_.size());
        return traits_type::to_int_type(current_[0]);
    }

  private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::string pending_, current_;
    bool closed_ = false;
};

// Pumps until `done` holds or a second has passed; the reader thread needs a moment to hand a line over.
template <class Pred>
bool PumpUntil(Console& console, Pred done) {
    for (int i = 0; i < 1000 && !done(); ++i) {
        console.Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

TEST(ConsoleTest, ReadingInTheBackgroundNeverWaitsForALineNotYetTyped) {
    TypedInput typed;
    std::istream in(&typed);
    std::ostringstream out;
    Console console(in, out);
    int frames = 0;
    console.Register(
        "echo", "echo TEXT", 1, -1, [](const CommandArgs& a) { return CommandResult::Text(a[0]); }, true);
    console.ReadInBackground();

    // Nothing typed: every pump returns at once and says more may come, so the frames go on.
    for (int i = 0; i < 5; ++i, ++frames) EXPECT_TRUE(console.Pump());
    EXPECT_EQ(frames, 5);
    EXPECT_EQ(out.str(), "");

    typed.Type("echo first line");
    ASSERT_TRUE(PumpUntil(console, [&] { return out.str() == "first line\n"; })) << out.str();
    typed.Close();
    ASSERT_TRUE(PumpUntil(console, [&] { return console.ended(); }));
    EXPECT_FALSE(console.Pump());
}

TEST(ConsoleTest, AScriptReadInLineRunsEveryCommandBeforeTheNextFrame) {
    std::istringstream in("echo a\n# a comment\n\necho b\n");
    std::ostringstream out;
    Console console(in, out);
    console.Register(
        "echo", "echo TEXT", 1, -1, [](const CommandArgs& a) { return CommandResult::Text(a[0]); }, true);
    EXPECT_FALSE(console.Pump());
    EXPECT_EQ(out.str(), "a\nb\n");
}

}  // namespace
}  // namespace tv::test
