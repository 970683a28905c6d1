// A writer process is killed with SIGKILL at random moments, again and again, on the same folder. Every
// set it reported as returned must be on disk afterwards, and no transaction may be half there.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <map>
#include <random>
#include <sstream>
#include <string>

#include "platform/store/PreferenceStore.h"
#include "support/TestEngine.h"

namespace tv {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRounds = 60;
constexpr int kSlots = 16;  // keys per type for single sets
constexpr int kGroups = 4;  // transactions write all members of one group
constexpr int kGroupMembers = 4;
constexpr int kRoundStride = 100000;  // keeps values increasing across rounds and exact as floats

std::string SlotKey(char type, int slot) {
    return std::string(1, type) + std::to_string(slot);
}
std::string MemberKey(int group, int member) {
    return "g" + std::to_string(group) + "_" + std::to_string(member);
}

// Runs in the child until killed. Reports "S <type> <slot> <value>" or "T <group> <value>" after each
// set or transaction returned. Values only grow, so the disk must hold at least the last reported one.
[[noreturn]] void RunWriter(const fs::path& dir, int ackFd, int round) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    auto store = PreferenceStore::Open(dir);
    std::mt19937 rng(static_cast<std::uint32_t>(round) * 7919u + 1u);
    for (int value = round * kRoundStride + 1; value < (round + 1) * kRoundStride; ++value) {
        const int kind = static_cast<int>(rng() % 4);
        const int index = static_cast<int>(rng() % (kind < 3 ? kSlots : kGroups));
        std::string ack;
        if (kind < 3) {
            const char type = "ifs"[kind];
            const std::string key = SlotKey(type, index);
            if (type == 'i') store->SetInt(key, value);
            if (type == 'f') store->SetFloat(key, static_cast<float>(value));
            if (type == 's') store->SetString(key, std::to_string(value));
            ack = "S " + std::string(1, type) + " " + std::to_string(index) + " " + std::to_string(value) +
                  "\n";
        } else {
            auto tx = store->BeginTransaction();
            for (int m = 0; m < kGroupMembers; ++m) store->SetInt(MemberKey(index, m), value);
            tx.Commit();
            ack = "T " + std::to_string(index) + " " + std::to_string(value) + "\n";
        }
        // One write under PIPE_BUF: the parent gets whole lines or nothing.
        if (write(ackFd, ack.data(), ack.size()) != static_cast<ssize_t>(ack.size())) _exit(2);
    }
    _exit(0);
}

struct Acked {
    std::map<std::string, int> slots;  // key -> last reported value
    std::array<int, kGroups> groups{};
    int singles = 0;
    int transactions = 0;

    void Take(const std::string& line) {
        std::istringstream in(line);
        std::string tag;
        in >> tag;
        if (tag == "S") {
            char type = 0;
            int slot = 0, value = 0;
            in >> type >> slot >> value;
            slots[SlotKey(type, slot)] = value;
            ++singles;
        } else if (tag == "T") {
            int group = 0, value = 0;
            in >> group >> value;
            groups[static_cast<std::size_t>(group)] = value;
            ++transactions;
        }
    }
};

// Reads whole lines from fd until the deadline or the end of the pipe.
void ReadAcks(int fd, std::string& pending, Acked& acked, Clock::time_point deadline, bool untilFirst) {
    const int startCount = acked.singles + acked.transactions;
    for (;;) {
        if (untilFirst && acked.singles + acked.transactions > startCount) return;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left < 0) return;
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left)) <= 0) return;
        char buffer[4096];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) return;
        pending.append(buffer, static_cast<std::size_t>(n));
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
            acked.Take(pending.substr(0, end));
            pending.erase(0, end + 1);
        }
    }
}

void ExpectAllAckedPresent(const fs::path& dir, const Acked& acked, int round) {
    SCOPED_TRACE("after kill " + std::to_string(round));
    test::LogCapture log;
    auto store = PreferenceStore::Open(dir);
    ASSERT_EQ(log.errorCount(), 0) << log.errors().front();
    for (const auto& [key, value] : acked.slots) {
        float onDisk = 0;
        switch (key[0]) {
            case 'i':
                onDisk = static_cast<float>(store->GetInt(key, -1));
                break;
            case 'f':
                onDisk = store->GetFloat(key, -1.0f);
                break;
            default:
                onDisk = static_cast<float>(std::stoi(store->GetString(key, "-1")));
                break;
        }
        ASSERT_GE(onDisk, static_cast<float>(value)) << key;
    }
    for (int g = 0; g < kGroups; ++g) {
        const int first = store->GetInt(MemberKey(g, 0));
        for (int m = 1; m < kGroupMembers; ++m)
            ASSERT_EQ(store->GetInt(MemberKey(g, m)), first) << "torn group " << g;
        ASSERT_GE(first, acked.groups[static_cast<std::size_t>(g)]) << "group " << g;
    }
}

TEST(PreferenceStoreKill, NoAcknowledgedSetIsLostAndNoTransactionTorn) {
    test::TempDir dir;
    Acked acked;
    std::mt19937 rng(12345);
    for (int round = 0; round < kRounds; ++round) {
        int fds[2];
        ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            RunWriter(dir.path(), fds[1], round);
        }
        close(fds[1]);
        std::string pending;
        // A third of the kills land early, mostly while the child opens the file and takes its backup;
        // the rest after it has written for a while, in the middle of a set or a transaction.
        if (round % 3 == 0) {
            ReadAcks(fds[0], pending, acked, Clock::now() + std::chrono::microseconds(rng() % 6000), false);
        } else {
            ReadAcks(fds[0], pending, acked, Clock::now() + std::chrono::seconds(5), true);
            ReadAcks(fds[0], pending, acked, Clock::now() + std::chrono::microseconds(rng() % 20000), false);
        }
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;
        ReadAcks(fds[0], pending, acked, Clock::now() + std::chrono::seconds(5),
                 false);  // what it sent before dying
        close(fds[0]);
        ExpectAllAckedPresent(dir.path(), acked, round);
        if (HasFatalFailure()) return;
    }
    // The test means something only if the writer got far enough, often enough.
    EXPECT_GT(acked.singles, kRounds * 3);
    EXPECT_GT(acked.transactions, kRounds);
}

}  // namespace
}  // namespace tv
