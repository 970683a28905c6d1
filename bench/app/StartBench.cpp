// Whole-process figures: cold start of `tarvano --headless` to the garage, and its peak memory.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

// A failed run is the default: ok turns true only for a child that exited by itself with code 0.
struct RunFigures {
    double seconds = 0;
    long maxRssKb = 0;
    bool ok = false;
};

// Runs the game with a script that waits for the garage and quits; the data folder is fresh each time.
RunFigures RunToGarage(const std::string& script) {
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array.
    char dir[] = "/tmp/tarvano-bench-XXXXXX";
    if (!mkdtemp(dir)) return {};
    std::string scriptPath = std::string(dir) + "/start.txt";
    // The unnamed stream closes at the end of this statement, so the script is complete before the
    // child starts.
    std::ofstream(scriptPath) << script;
    std::vector<std::string> args{TARVANO_EXE, "--headless", "--data-dir", dir, "--script", scriptPath};
    std::vector<char*> argv;
    // These pointers lead into the strings of args, which must stay unchanged until the spawn.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    RunFigures f;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        rusage usage{};
        // Reports the usage of this one child, where getrusage would give the largest of all
        // children so far. The clock is read afterwards, so the time includes the game's shutdown.
        wait4(pid, &status, 0, &usage);
        f.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        f.maxRssKb = usage.ru_maxrss;
        f.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    posix_spawn_file_actions_destroy(&actions);
    std::filesystem::remove_all(dir);
    return f;
}

void BM_HeadlessColdStartToGarage(benchmark::State& state) {
    long peak = 0;
    for (auto _ : state) {
        RunFigures f = RunToGarage("waitscene 1_garage\nquit\n");
        if (!f.ok) {
            state.SkipWithError("tarvano failed");
            return;
        }
        state.SetIterationTime(f.seconds);
        // The highest of all runs, not an average.
        peak = std::max(peak, f.maxRssKb);
    }
    state.counters["peak_rss_MB"] = static_cast<double>(peak) / 1024.0;
}
// Manual time counts only the seconds set above, leaving out making and removing the folder.
BENCHMARK(BM_HeadlessColdStartToGarage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
