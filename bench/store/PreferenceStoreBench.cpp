// PreferenceStore against a bare SQLite upsert on the same schema and pragmas, in the same run: the
// store's own cost per set (cache, undo bookkeeping) must stay small next to the commit itself.
// Target: a set within 1.2x of the bare upsert.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/store/PreferenceStore.h"
#include "platform/store/PrefsDatabase.h"

namespace {

namespace fs = std::filesystem;

// A folder on the same disk as a player's data folder would be (not tmpfs when /tmp is one).
struct BenchDir {
    fs::path path;
    BenchDir() {
        const char* env = std::getenv("TARVANO_BENCH_DIR");
        // An unset or empty variable falls back to the system's temporary folder.
        fs::path root = env && *env ? fs::path(env) : fs::temp_directory_path();
        // The process id alone would not be enough: every benchmark function makes its own folder,
        // and the library may call a function several times in one process, so the random number
        // keeps those runs apart.
        path = root / ("tarvano-bench-store-" + std::to_string(::getpid()) + "-" +
                       std::to_string(std::random_device{}()));
        fs::create_directories(path);
    }
    ~BenchDir() {
        // The error_code overload reports failure instead of throwing, which matters in a
        // destructor, where an escaping exception would end the program.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// There are 256 keys, a power of two, so the loops can pick one with i & 255: 255 takes the last
// key and 256 wraps to the first. Another key count needs another mask.
std::vector<std::string> Keys() {
    std::vector<std::string> keys;
    for (int i = 0; i < 256; ++i) keys.push_back("FERRARIwheelSusSpring" + std::to_string(i));
    return keys;
}

// Holds one connection and two statements prepared once, so a timed call pays for bind, step and
// reset but not for parsing SQL.
struct BareDb {
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* select = nullptr;
    explicit BareDb(const fs::path& file) {
        sqlite3_open(file.c_str(), &db);
        sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        sqlite3_exec(db, tv::kPrefsPragmas, nullptr, nullptr, nullptr);
        // The schema has to run before the statements below are prepared, because SQLite resolves
        // table and column names while preparing and fails if prefs does not exist yet.
        sqlite3_exec(db, tv::kPrefsSchema, nullptr, nullptr, nullptr);
        sqlite3_prepare_v3(db, tv::kPrefsUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr);
        sqlite3_prepare_v3(db, "SELECT value FROM prefs WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT,
                           &select, nullptr);
    }
    // Statements go before the connection: sqlite3_close refuses with SQLITE_BUSY while any are
    // unfinalized and leaves the connection open.
    ~BareDb() {
        sqlite3_finalize(upsert);
        sqlite3_finalize(select);
        sqlite3_close(db);
    }
    bool UpsertInt(const std::string& key, int value) {
        // SQLITE_STATIC makes SQLite keep the pointer without copying the text, so key must stay
        // alive and unchanged through the step.
        sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert, 2, 1);
        sqlite3_bind_int(upsert, 3, value);
        // Outside an explicit transaction this step also commits. The result is kept before the
        // reset, which readies the statement for its next bindings; binding to a statement still
        // in mid-step is refused.
        const int rc = sqlite3_step(upsert);
        sqlite3_reset(upsert);
        return rc == SQLITE_DONE;
    }
};

void BM_StoreSetInt(benchmark::State& state) {
    // Declared before the store so that it is destroyed after it, and the folder is removed only
    // once the store is gone.
    BenchDir dir;
    auto store = tv::PreferenceStore::Open(dir.path);
    const auto keys = Keys();
    int i = 0;
    for (auto _ : state) {
        // The value rises with i, so a key never gets the value it already holds: the first key is
        // set to 0, then 256, then 512.
        benchmark::DoNotOptimize(store->SetInt(keys[static_cast<std::size_t>(i & 255)], i));
        ++i;
    }
    // Runs after the timed loop, so its cost is not part of the time per set.
    store->Checkpoint();
}

void BM_BareUpsertInt(benchmark::State& state) {
    BenchDir dir;
    BareDb bare(dir.path / "prefs.db");
    const auto keys = Keys();
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(bare.UpsertInt(keys[static_cast<std::size_t>(i & 255)], i));
        ++i;
    }
}

// Several keys at once (an upgrade purchase writes level, price and step): one commit for all.
void BM_StoreTransactionOf4(benchmark::State& state) {
    BenchDir dir;
    auto store = tv::PreferenceStore::Open(dir.path);
    const auto keys = Keys();
    int i = 0;
    for (auto _ : state) {
        auto tx = store->BeginTransaction();
        // i carries on across transactions: the first writes keys 0 to 3, the next 4 to 7, and
        // after 64 transactions the keys start again. The reported time is for four sets and their
        // commit, not for one set.
        for (int k = 0; k < 4; ++k, ++i) store->SetInt(keys[static_cast<std::size_t>(i & 255)], i);
        benchmark::DoNotOptimize(tx.Commit());
    }
}

void BM_BareTransactionOf4(benchmark::State& state) {
    BenchDir dir;
    BareDb bare(dir.path / "prefs.db");
    const auto keys = Keys();
    int i = 0;
    for (auto _ : state) {
        // Takes the write lock at once instead of at the first upsert. While the transaction is
        // open the four steps do not commit by themselves; COMMIT does it once.
        sqlite3_exec(bare.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (int k = 0; k < 4; ++k, ++i) bare.UpsertInt(keys[static_cast<std::size_t>(i & 255)], i);
        sqlite3_exec(bare.db, "COMMIT", nullptr, nullptr, nullptr);
    }
}

void BM_StoreGetInt(benchmark::State& state) {
    BenchDir dir;
    auto store = tv::PreferenceStore::Open(dir.path);
    const auto keys = Keys();
    // Every key is written before timing starts, so the loop measures reads of keys that exist.
    for (int i = 0; i < 256; ++i) store->SetInt(keys[static_cast<std::size_t>(i)], i);
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(store->GetInt(keys[static_cast<std::size_t>(i++ & 255)]));
}

void BM_BareSelectInt(benchmark::State& state) {
    BenchDir dir;
    BareDb bare(dir.path / "prefs.db");
    const auto keys = Keys();
    for (int i = 0; i < 256; ++i) bare.UpsertInt(keys[static_cast<std::size_t>(i)], i);
    int i = 0;
    for (auto _ : state) {
        const auto& key = keys[static_cast<std::size_t>(i++ & 255)];
        sqlite3_bind_text(bare.select, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        // The column has to be read before the reset, since its value is only valid while the
        // statement stands on the row.
        if (sqlite3_step(bare.select) == SQLITE_ROW)
            benchmark::DoNotOptimize(sqlite3_column_int(bare.select, 0));
        sqlite3_reset(bare.select);
    }
}

// Open of an existing file: integrity check, load, backup. Paid once per start.
void BM_StoreOpen(benchmark::State& state) {
    BenchDir dir;
    {
        // The inner scope lets go of this store before the loop, so the timed opens find a file
        // with 256 keys and no other store of this benchmark holding it.
        auto store = tv::PreferenceStore::Open(dir.path);
        const auto keys = Keys();
        for (const auto& k : keys) store->SetFloat(k, 1.5f);
    }
    // The opened store is a temporary that dies within the iteration, so the time includes its
    // destruction as well as the open.
    for (auto _ : state) benchmark::DoNotOptimize(tv::PreferenceStore::Open(dir.path));
}

// Interleaved so that both see the same disk weather.
BENCHMARK(BM_BareUpsertInt)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StoreSetInt)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareTransactionOf4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StoreTransactionOf4)->Unit(benchmark::kMicrosecond);
// With no Unit call the two read benchmarks are reported in nanoseconds, the library's default.
BENCHMARK(BM_BareSelectInt);
BENCHMARK(BM_StoreGetInt);
BENCHMARK(BM_StoreOpen)->Unit(benchmark::kMillisecond);

}  // namespace
