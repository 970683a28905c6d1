// The game is killed at every disk write of one garage visit (buy a car, four upgrades) and started
// again on the same folder: wallet, ownership, upgrade levels, scores and tuning must always agree.
//
// The kills come from strace's fault injection (SIGKILL on entry of the Nth pwrite64, SQLite's only
// write call), so the write never happens. Without a usable strace the test is skipped on a developer's
// machine, but it fails as root or when CI is set: there it is installed (scripts/install-deps.sh).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <unistd.h>
#include <csignal>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "garage/UpgradePrices.h"
#include "support/TestEngine.h"

namespace tv::test {
namespace {

namespace fs = std::filesystem;

// Has to cover the car and the four upgrades, as Disagreements works out the expected wallet by
// subtracting from it.
constexpr int kSeedCash = 100000;
// Each name is both a part of the saved keys and a part of the button paths in the visit script.
const std::array<std::string, 4> kRows{"engine", "turbo", "suspension", "tires"};
constexpr int kWheels = 4;
constexpr std::size_t kVisitLines = 17;  // one per command of the visit script

// Gives a command's output and, on request, its exit code. Death by a signal is reported as 128
// plus the signal, the way a shell does it, so SIGKILL (9) reads as 137 whether the shell or its
// child was hit. The status is left alone if the command cannot start, so callers set it to -1
// beforehand.
std::string Shell(const std::string& cmd, int* status = nullptr) {
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return out;
    std::array<char, 4096> buf{};
    while (std::fgets(buf.data(), buf.size(), p)) out += buf.data();
    const int st = pclose(p);
    if (status) *status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    return out;
}

std::string Game(const fs::path& data, const fs::path& script) {
    // Starting with env and not a bare assignment lets the same text follow strace, which needs a
    // program to run. The fixed seed keeps the runs alike, so write N of a killed run can stand
    // for write N of the clean one.
    return std::string("env ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy ") + TARVANO_EXE +
           " --headless --seed 1 --data-dir " + data.string() + " --script " + script.string();
}

bool StraceUsable() {
    int status = -1;
    // Traces a trivial program instead of asking for a version, because strace can be installed
    // where tracing is forbidden.
    Shell("strace -f -qq -o /dev/null -e trace=pwrite64 true 2>/dev/null", &status);
    return status == 0;
}

// The keys a visit changes, for the second car of the catalogue.
std::vector<std::string> CheckedKeys(const std::string& car) {
    // Seven keys here, then three for each of four rows and three for each of four wheels: 31 in
    // all. The spellings must match the saved keys exactly, and Disagreements can only judge keys
    // listed here.
    std::vector<std::string> k{"cashAmount",  car + "Open",     car + "maxEngine", car + "maxspeed",
                               car + "speed", car + "handling", car + "offroad"};
    for (const std::string& row : kRows) {
        for (const char* suffix : {"lvl", "upPrice", "amountIncrase"}) k.push_back(car + row + suffix);
    }
    for (int i = 0; i < kWheels; ++i) {
        for (const char* what : {"wheelSusSpring", "wheelSusDamper", "wheelSusTargetPos"})
            k.push_back(car + what + std::to_string(i));
    }
    return k;
}

using Values = std::map<std::string, double>;  // absent keys are left out

// Starts the game on the folder and reads the keys back through its console.
bool ReadBack(const fs::path& data, const std::vector<std::string>& keys, Values& out) {
    // The script lies beside the data folder and carries its name, as in kill7-get.txt, so workers
    // running in parallel do not overwrite each other's.
    const fs::path script = data.parent_path() / (data.filename().string() + "-get.txt");
    {
        std::ofstream s(script);
        for (const std::string& k : keys) s << "pref get " << k << "\n";
        s << "quit\n";
    }
    int status = -1;
    std::istringstream lines(Shell(Game(data, script) + " 2>/dev/null", &status));
    out.clear();
    // Answers are matched to keys by order alone. "int 2500" gives a type and a value; "none" has
    // no value, and the key is left out. Anything that does not fit this pattern makes the read
    // fail.
    for (const std::string& k : keys) {
        std::string type;
        double v = 0;
        if (!(lines >> type)) return false;
        if (type == "none") continue;
        if (!(lines >> v)) return false;
        out[k] = v;
    }
    return status == 0;
}

// The caller decides what a missing key means: 1 for a level not yet raised, 0 for a car not
// bought, NAN where a missing value must count as wrong.
double Get(const Values& v, const std::string& key, double absent) {
    auto it = v.find(key);
    return it == v.end() ? absent : it->second;
}

// What is wrong with a state, empty when wallet, ownership, levels and tuning agree with each other.
std::string Disagreements(const Values& base, const Values& now, const std::string& car, int carPrice) {
    std::ostringstream why;
    auto expectNear = [&](const std::string& key, double want) {
        const double got = Get(now, key, NAN);
        // Written as a negated "within" test because comparisons with NAN are false, so a missing
        // value is reported. The tolerance is 0.001 for values up to 1 and relative above that: 50
        // may be off by 0.05.
        if (!(std::abs(got - want) <= 1e-3 * std::max(1.0, std::abs(want))))
            why << key << " is " << got << ", expected " << want << "; ";
    };
    const bool owned = Get(now, car + "Open", 0) == 1;
    std::map<std::string, int> level;
    double spent = owned ? carPrice : 0;
    for (const std::string& row : kRows) {
        const int l = static_cast<int>(Get(now, car + row + "lvl", 1));
        level[row] = l;
        UpgradePrice p;
        // Replays the upgrades bought to reach this level. Level 3 adds the first and second price
        // to spent and leaves p at the third, which is what the save must hold as the price of the
        // next upgrade.
        for (int i = 1; i < l; ++i) {
            spent += p.price;
            p = p.Next();
        }
        if (now.contains(car + row + "lvl")) {
            expectNear(car + row + "upPrice", p.price);
            expectNear(car + row + "amountIncrase", p.step);
        }
        if (l > 1 && !owned) why << row << " upgraded on a car not owned; ";
    }
    // Ties the wallet to everything owned: a car saved without its payment, or a payment without
    // its car, shows up here.
    expectNear("cashAmount", kSeedCash - spent);
    // Upgrades above the starting level, so a fresh car has 0 in all four and must match the base
    // values.
    const double e = level["engine"] - 1, t = level["turbo"] - 1;
    const double s = level["suspension"] - 1, w = level["tires"] - 1;
    // The base must hold these keys, since a missing one turns the expected value into NAN and is
    // reported. With engine and turbo both at level 2, maxEngine must have risen by 1.5.
    expectNear(car + "maxEngine", Get(base, car + "maxEngine", NAN) + e + 0.5 * t);
    expectNear(car + "maxspeed", Get(base, car + "maxspeed", NAN) + e);
    // Speed, handling and offroad stop at 100: a base of 99.5 with one engine and one turbo
    // upgrade would reach 100.18 and must be saved as 100.
    expectNear(car + "speed", std::min(100.0, Get(base, car + "speed", NAN) + 0.33 * e + 0.35 * t));
    expectNear(car + "handling", std::min(100.0, Get(base, car + "handling", NAN) + 0.35 * w + 0.35 * s));
    expectNear(car + "offroad", std::min(100.0, Get(base, car + "offroad", NAN) + 0.33 * w + 0.35 * s));
    for (int i = 0; i < kWheels; ++i) {
        const std::string n = std::to_string(i);
        // One suspension upgrade adds 250 to each spring and lowers the target position by 0.0025,
        // which still exceeds the 0.001 tolerance. The damper follows the tires row instead, 25
        // less per level.
        expectNear(car + "wheelSusSpring" + n, Get(base, car + "wheelSusSpring" + n, NAN) + 250.0 * s);
        expectNear(car + "wheelSusDamper" + n, Get(base, car + "wheelSusDamper" + n, NAN) - 25.0 * w);
        expectNear(car + "wheelSusTargetPos" + n, Get(base, car + "wheelSusTargetPos" + n, NAN) - 0.0025 * s);
    }
    return why.str();
}

TEST(PurchaseKill, NoKillDuringAGarageVisitLeavesATornSave) {
    if (!StraceUsable()) {
        const bool mustRun = geteuid() == 0 || std::getenv("CI") != nullptr;
        if (mustRun) FAIL() << "strace is missing or cannot trace here; scripts/install-deps.sh installs it";
        GTEST_SKIP() << "strace is missing or cannot trace here (install it to run the kill test)";
    }
    TempDir dir;
    const fs::path seed = dir.path() / "seed";
    const fs::path seedScript = dir.path() / "seed.txt";
    // Prepares the folder that each later run starts from as a copy, so the visits differ only in
    // where they are killed.
    std::ofstream(seedScript) << "waitscene 1_garage\npref set int cashAmount " << kSeedCash << "\nquit\n";
    Shell(Game(seed, seedScript) + " >/dev/null 2>&1");

    // The second car of the catalogue is bought with cash, then four rows are upgraded once each.
    const fs::path visit = dir.path() / "visit.txt";
    // The frames commands let the garage react before the next click. A command added or removed
    // here changes kVisitLines and perhaps the two line indexes read below.
    std::ofstream(visit) << "waitscene 1_garage\nclick **/NextVehicle\nframes 30\ntext **/carNameTxt\n"
                            "text **/carPriceTxt\nclick **/BuyCar\nframes 30\nclick **/YesConfirmButton\n"
                            "frames 30\nclick **/OpenUpGrade\nframes 60\n"
                            "click **/engine/PropertyUpGrade\nclick **/turbo/PropertyUpGrade\n"
                            "click **/suspension/PropertyUpGrade\nclick **/tires/PropertyUpGrade\n"
                            "frames 2\nquit\n";

    // A clean run: the writes to kill at, and the visit's car and price.
    const fs::path clean = dir.path() / "clean";
    // Visits a copy, because the seed folder must stay as it was to supply the base values.
    fs::copy(seed, clean, fs::copy_options::recursive);
    const fs::path trace = dir.path() / "trace.txt";
    std::istringstream out(Shell("strace -f -qq -e trace=pwrite64 -o " + trace.string() + " " +
                                 Game(clean, visit) + " 2>/dev/null"));
    std::vector<std::string> lines;
    for (std::string l; std::getline(out, l);) lines.push_back(l);
    ASSERT_EQ(lines.size(), kVisitLines) << "the visit script printed something unexpected";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i != 3 && i != 4) {
            ASSERT_EQ(lines[i], "ok") << "visit line " << i + 1;
        }
    }
    const std::string car = lines[3];
    std::string digits;
    // Keeps only the digits of the price label, so a text such as "12,500" becomes 12500.
    std::copy_if(lines[4].begin(), lines[4].end(), std::back_inserter(digits), ::isdigit);
    ASSERT_FALSE(digits.empty()) << lines[4];
    const int price = std::stoi(digits);
    int writes = 0;
    {
        std::ifstream t(trace);
        // The opening bracket matters: when strace splits a call in two, the second part reads
        // "pwrite64 resumed" without it, so the call is counted once.
        for (std::string l; std::getline(t, l);) writes += l.find("pwrite64(") != std::string::npos;
    }
    ASSERT_GT(writes, 0);

    const std::vector<std::string> keys = CheckedKeys(car);
    Values base, end;
    ASSERT_TRUE(ReadBack(seed, keys, base));
    ASSERT_TRUE(ReadBack(clean, keys, end));
    ASSERT_EQ(Get(end, car + "Open", 0), 1) << "the clean visit bought " << car;
    for (const std::string& row : kRows) ASSERT_EQ(Get(end, car + row + "lvl", 0), 2) << row;
    // Tries the checker on a visit that ran to its end. If it disagreed here, its verdict on the
    // killed runs would mean nothing.
    ASSERT_EQ(Disagreements(base, end, car, price), "");

    // Starts at 1 because strace counts the calls to inject from 1.
    std::atomic<int> next{1};
    std::atomic<int> killed{0};
    std::mutex mu;
    std::vector<std::string> torn;
    auto worker = [&] {
        // The atomic increment hands each write number to one worker, and a worker stops once the
        // numbers pass the last write.
        for (int n = next++; n <= writes; n = next++) {
            const fs::path data = dir.path() / ("kill" + std::to_string(n));
            fs::copy(seed, data, fs::copy_options::recursive);
            int status = -1;
            Shell("strace -f -qq -o /dev/null -e trace=pwrite64 -e inject=pwrite64:signal=SIGKILL:when=" +
                      std::to_string(n) + " " + Game(data, visit) + " 2>/dev/null",
                  &status);
            // strace ends the way its tracee ended.
            if (status == 128 + SIGKILL) ++killed;
            Values now;
            // Restarts the game on the folder the kill left behind, so the state judged is the one
            // a returning player would get. A restart that fails counts as torn too.
            std::string why = ReadBack(data, keys, now) ? Disagreements(base, now, car, price)
                                                        : "the restart failed or printed something else";
            if (!why.empty()) {
                std::lock_guard lock(mu);
                torn.push_back("write " + std::to_string(n) + ": " + why);
            }
            // Keeps the copies from piling up, one for each write tried.
            fs::remove_all(data);
        }
    };
    // The thread count may be reported as 0 when unknown, which would start no workers; the clamp
    // gives at least 1 and at most 4.
    const unsigned parallel = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    std::vector<std::thread> pool;
    for (unsigned i = 0; i < parallel; ++i) pool.emplace_back(worker);
    // After the joins no worker is left, so torn can be read without the lock.
    for (std::thread& t : pool) t.join();

    std::cout << "kill points tried: " << writes << ", killed: " << killed << ", torn states: " << torn.size()
              << "\n";
    EXPECT_EQ(killed.load(), writes) << "every kill point must stop the visit";
    // Workers finish in varying order; sorting makes the report repeatable. The order is by text,
    // so write 10 comes before write 2.
    std::sort(torn.begin(), torn.end());
    for (std::size_t i = 0; i < std::min<std::size_t>(torn.size(), 8); ++i) ADD_FAILURE() << torn[i];
    EXPECT_EQ(torn.size(), 0u);
}

}  // namespace
}  // namespace tv::test
