#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "FaultyDisk.h"
#include "platform/store/PreferenceStore.h"
#include "support/TestEngine.h"

// Starts where the files are damaged, foreign or out of reach. Each must keep the player's progress,
// log exactly one error, and never let a bad start replace a good backup.
namespace tv {
namespace {

namespace fs = std::filesystem;
using test::FaultyDisk;
using test::LogCapture;
using test::SetReadOnly;
using test::TempDir;

const PreferenceStore::OpenOptions kGame{{"cashAmount"}};

void Copy(const fs::path& from, const fs::path& to) {
    fs::create_directories(to);
    for (const auto& e : fs::directory_iterator(from)) {
        if (!e.path().filename().string().ends_with("-shm"))
            fs::copy_file(e.path(), to / e.path().filename(), fs::copy_options::overwrite_existing);
    }
}

// The folder a kill leaves, copied while the store is still open: cash 1000 at the start of the last
// session (its backup), 5000 at its last checkpoint, 7000 only in prefs.db-wal.
void KilledSession(const fs::path& dir) {
    TempDir live;
    PreferenceStore::Open(live.path(), kGame)->SetInt("cashAmount", 1000);
    auto store = PreferenceStore::Open(live.path(), kGame);
    store->SetInt("cashAmount", 5000);
    store->Checkpoint();
    store->SetInt("cashAmount", 7000);
    Copy(live.path(), dir);
}

// As above, but that session itself started after a kill, so its backup (7000, replayed from the log)
// is newer than the file alone (5000): then 9000 only in the log.
void KilledTwice(const fs::path& dir) {
    TempDir first;
    KilledSession(first.path());
    auto store = PreferenceStore::Open(first.path(), kGame);
    store->SetInt("cashAmount", 9000);
    Copy(first.path(), dir);
}

void Overwrite(const fs::path& file, std::uintmax_t offset, const std::string& bytes) {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(offset));
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Another SQLite file altogether, with a log of its own.
void ForeignFiles(const fs::path& dir) {
    sqlite3* db = nullptr;
    sqlite3_open((dir / "other.db").c_str(), &db);
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; CREATE TABLE scores(name TEXT, points INTEGER);"
                 "PRAGMA wal_checkpoint(TRUNCATE); INSERT INTO scores VALUES('x', 1);",
                 nullptr, nullptr, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close(db);
}

struct BadStart {
    const char* name;
    std::function<void(const fs::path& dir)> seed;
    std::function<void(const fs::path& dir)> damage;
    std::int32_t cash;  // the most progress that can be had without garbage
    bool persistent;    // false: this run keeps its changes in memory
    const char* logSays;
};

void PrintTo(const BadStart& c, std::ostream* os) {
    *os << c.name;
}

class BadStartTest : public ::testing::TestWithParam<BadStart> {};

TEST_P(BadStartTest, KeepsProgressWithOneErrorLine) {
    const BadStart& c = GetParam();
    TempDir dir;
    c.seed(dir.path());
    // Restores the folder however the damage left it.
    struct Undo {
        fs::path dir;
        ~Undo() { SetReadOnly(dir, false); }
    } undo{dir.path()};
    c.damage(dir.path());
    {
        LogCapture log;
        auto store = PreferenceStore::Open(dir.path(), kGame);
        ASSERT_EQ(log.errorCount(), 1) << (log.lines.empty() ? "" : log.lines.back().second);
        EXPECT_TRUE(log.Contains(c.logSays)) << log.lines.back().second;
        EXPECT_EQ(store->GetInt("cashAmount"), c.cash);
        EXPECT_EQ(store->isPersistent(), c.persistent);
        store->SetInt("diamondAmount", 20);
    }
    if (!c.persistent) return;
    // Mended for good: the next start is clean and the good copies are still there.
    LogCapture log;
    auto store = PreferenceStore::Open(dir.path(), kGame);
    EXPECT_EQ(log.errorCount(), 0) << (log.lines.empty() ? "" : log.lines.back().second);
    EXPECT_EQ(store->GetInt("cashAmount"), c.cash);
    EXPECT_EQ(store->GetInt("diamondAmount"), 20);
}

const fs::path kDb = "prefs.db";
const fs::path kWal = "prefs.db-wal";

INSTANTIATE_TEST_SUITE_P(
    Store, BadStartTest,
    ::testing::Values(
        BadStart{"EmptyFileBesideItsLog", KilledSession,
                 [](const fs::path& d) { fs::resize_file(d / kDb, 0); }, 1000, true, "restored the backup"},
        BadStart{"LogWithoutItsFile", KilledSession, [](const fs::path& d) { fs::remove(d / kDb); }, 1000,
                 true, "restored the backup"},
        BadStart{"LogOfAnotherFile", KilledSession,
                 [](const fs::path& d) {
                     ForeignFiles(d);
                     fs::rename(d / "other.db-wal", d / kWal);
                 },
                 5000, true, "last checkpoint"},
        BadStart{"AnotherSqliteFile", KilledSession,
                 [](const fs::path& d) {
                     ForeignFiles(d);
                     fs::remove(d / kWal);
                     fs::rename(d / "other.db", d / kDb);
                 },
                 1000, true, "holds none of the game's saved values"},
        BadStart{"NewGameOverTheSave", KilledSession,
                 [](const fs::path& d) {
                     TempDir other;
                     PreferenceStore::Open(other.path())->SetInt("language", 2);
                     fs::remove(d / kWal);
                     fs::copy_file(other.path() / kDb, d / kDb, fs::copy_options::overwrite_existing);
                 },
                 1000, true, "holds none of the game's saved values"},
        BadStart{"DamagedLogHeader", KilledSession, [](const fs::path& d) { Overwrite(d / kWal, 0, "XXXX"); },
                 5000, true, "log's header is damaged"},
        BadStart{"DamagedLogChecksum", KilledSession,
                 [](const fs::path& d) { Overwrite(d / kWal, 28, "XXXX"); }, 5000, true,
                 "log's header is damaged"},
        BadStart{"DamagedLogAfterAKilledStart", KilledTwice,
                 [](const fs::path& d) { Overwrite(d / kWal, 0, "XXXX"); }, 7000, true,
                 "restored the backup"},
        BadStart{"HeaderMakesItReadOnly", KilledSession,
                 [](const fs::path& d) { Overwrite(d / kDb, 18, "\xfd"); }, 7000, true,
                 "rebuilt it from its own contents"},
        BadStart{"ReadOnlyFolder", KilledSession,
                 [](const fs::path& d) { ASSERT_TRUE(SetReadOnly(d, true)); }, 7000, false,
                 "loaded its values"},
        BadStart{"LinkToNothing", KilledSession,
                 [](const fs::path& d) {
                     fs::rename(d / kDb, d / "elsewhere.db");
                     fs::remove(d / kWal);
                     fs::create_symlink(d / "unmounted" / "prefs.db", d / kDb);
                 },
                 1000, false, "links to a missing file"}),
    [](const auto& info) { return std::string(info.param.name); });

// Faults of the disk itself, made by a file layer under SQLite for the length of the open.
TEST(BadStartTest, DiskTroubleAtOpenLoadsWhatCanBeRead) {
    const std::pair<FaultyDisk::Fault, std::int32_t> cases[] = {
        {FaultyDisk::Fault::Full, 7000},
        {FaultyDisk::Fault::UnreadableLog, 5000},  // the file alone, as new as the backup or newer
    };
    for (const auto& [fault, cash] : cases) {
        SCOPED_TRACE(static_cast<int>(fault));
        TempDir dir;
        KilledSession(dir.path());
        LogCapture log;
        std::unique_ptr<PreferenceStore> store;
        {
            FaultyDisk disk(fault);
            store = PreferenceStore::Open(dir.path(), kGame);
        }
        ASSERT_EQ(log.errorCount(), 1);
        EXPECT_TRUE(log.Contains("kept in memory")) << log.lines.back().second;
        EXPECT_FALSE(store->isPersistent());
        EXPECT_EQ(store->GetInt("cashAmount"), cash);
        store.reset();
        // Nothing was touched: once the disk is well again the whole save is there.
        EXPECT_EQ(PreferenceStore::Open(dir.path(), kGame)->GetInt("cashAmount"), 7000);
    }
}

TEST(BadStartTest, BackupsKeepTheLastThreeCleanStartsNewestFirst) {
    TempDir dir;
    for (int session = 1; session <= 4; ++session) {
        PreferenceStore::Open(dir.path(), kGame)->SetInt("cashAmount", session * 100);
    }
    // Each backup is its session's start: 300, 200, 100.
    Overwrite(dir.path() / "prefs.db", 0, std::string(100, 'G'));
    Overwrite(dir.path() / "prefs.db.bak", 0, std::string(100, 'B'));
    LogCapture log;
    auto store = PreferenceStore::Open(dir.path(), kGame);
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_TRUE(log.Contains("prefs.db.bak.1"));
    EXPECT_EQ(store->GetInt("cashAmount"), 200);
    EXPECT_FALSE(fs::exists(dir.path() / "prefs.db.bak.3"));
}

TEST(BadStartTest, AStoreWithoutTheGameNeverReplacesABackup) {
    TempDir dir;
    PreferenceStore::Open(dir.path(), kGame)->SetInt("cashAmount", 100);
    PreferenceStore::Open(dir.path(), kGame);  // the backup now holds 100
    const auto backupSize = fs::file_size(dir.path() / "prefs.db.bak");
    // Three starts of a store that never had the game, with no backup holding the game to restore.
    TempDir other;
    for (int i = 0; i < 3; ++i) PreferenceStore::Open(other.path(), kGame)->SetInt("language", i);
    EXPECT_FALSE(fs::exists(other.path() / "prefs.db.bak"));
    EXPECT_EQ(fs::file_size(dir.path() / "prefs.db.bak"), backupSize);
}

}  // namespace
}  // namespace tv
