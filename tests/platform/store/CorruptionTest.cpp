#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/store/PreferenceStore.h"
#include "support/TestEngine.h"

namespace tv {
namespace {

namespace fs = std::filesystem;
using test::LogCapture;
using test::TempDir;

// Two sessions: the first leaves cash 1000, the second starts clean (so the backup holds 1000) and
// then writes enough to spread the file over several pages.
void SeedTwoSessions(const fs::path& dir) {
    {
        auto store = PreferenceStore::Open(dir);
        store->SetInt("cashAmount", 1000);
        store->SetString("FERRARInumberPlate", "OLD");
    }
    auto store = PreferenceStore::Open(dir);
    store->SetInt("cashAmount", 5000);
    for (int i = 0; i < 300; ++i) store->SetString("filler" + std::to_string(i), std::string(100, 'x'));
}

void Overwrite(const fs::path& file, std::uintmax_t offset, std::size_t count, char byte) {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(offset));
    const std::string garbage(count, byte);
    f.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
}

// The damaged files kept aside: the main ones, or their side files with that suffix ("-wal").
std::vector<fs::path> KeptAside(const fs::path& dir, const std::string& side = "") {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (!name.starts_with("prefs.db.corrupt-")) continue;
        const bool isSide = name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
        if (side.empty() ? !isSide : name.ends_with(side)) out.push_back(e.path());
    }
    return out;
}

struct Damage {
    const char* name;
    std::function<void(const fs::path& db)> apply;
};

void PrintTo(const Damage& d, std::ostream* os) {
    *os << d.name;
}

class DamagedFile : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedFile, IsKeptAsideAndTheBackupRestored) {
    TempDir dir;
    SeedTwoSessions(dir.path());
    const fs::path db = dir.path() / "prefs.db";
    const auto damagedSize = [&] {
        GetParam().apply(db);
        return fs::file_size(db);
    }();

    {
        LogCapture log;
        auto store = PreferenceStore::Open(dir.path());
        ASSERT_EQ(log.errorCount(), 1) << (log.lines.empty() ? "" : log.lines[0].second);
        EXPECT_TRUE(log.Contains("damaged"));
        EXPECT_TRUE(log.Contains("restored the backup"));
        EXPECT_TRUE(store->isPersistent());
        EXPECT_EQ(store->GetInt("cashAmount"), 1000);
        EXPECT_EQ(store->GetString("FERRARInumberPlate"), "OLD");
        EXPECT_FALSE(store->HasKey("filler0"));
        const auto aside = KeptAside(dir.path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(fs::file_size(aside[0]), damagedSize);  // the damaged bytes themselves, for inspection
        store->SetInt("diamondAmount", 20);
    }
    // The restored file is a normal store from now on.
    LogCapture log;
    auto store = PreferenceStore::Open(dir.path());
    EXPECT_EQ(log.errorCount(), 0);
    EXPECT_EQ(store->GetInt("cashAmount"), 1000);
    EXPECT_EQ(store->GetInt("diamondAmount"), 20);
    EXPECT_EQ(KeptAside(dir.path()).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Store, DamagedFile,
    ::testing::Values(Damage{"GarbageHeader", [](const fs::path& db) { Overwrite(db, 0, 100, 'G'); }},
                      Damage{"TruncatedToHalf",
                             [](const fs::path& db) { fs::resize_file(db, fs::file_size(db) / 2); }},
                      Damage{"TruncatedToEmpty", [](const fs::path& db) { fs::resize_file(db, 0); }},
                      Damage{"GarbagePages",
                             [](const fs::path& db) {
                                 const auto size = fs::file_size(db);
                                 Overwrite(db, size / 2, static_cast<std::size_t>(size / 4), '\x5a');
                             }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DamagedFileTest, LiveLogIsKeptAsideWithIt) {
    // The state a kill leaves: values still in prefs.db-wal. Copy it while the store is open.
    TempDir source;
    TempDir dir;
    SeedTwoSessions(source.path());
    {
        auto store = PreferenceStore::Open(source.path());
        store->SetInt("cashAmount", 7);
        for (const char* name : {"prefs.db", "prefs.db-wal", "prefs.db.bak"}) {
            fs::copy_file(source.path() / name, dir.path() / name);
        }
    }
    // Pages the log does not hold: its own copy of page 1 would mask a damaged header.
    const auto size = fs::file_size(dir.path() / "prefs.db");
    Overwrite(dir.path() / "prefs.db", size / 2, static_cast<std::size_t>(size / 4), '\x5a');
    const auto walSize = fs::file_size(dir.path() / "prefs.db-wal");
    ASSERT_GT(walSize, 0u);

    LogCapture log;
    auto store = PreferenceStore::Open(dir.path());
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_EQ(store->GetInt("cashAmount"), 5000);  // the backup of the last clean start
    // Kept exactly as found, log included: nothing folded into the damaged file first.
    const auto keptWal = KeptAside(dir.path(), "-wal");
    ASSERT_EQ(keptWal.size(), 1u);
    EXPECT_EQ(fs::file_size(keptWal[0]), walSize);
    // The old log must not have been replayed into the restored file.
    store.reset();
    EXPECT_EQ(PreferenceStore::Open(dir.path())->GetInt("cashAmount"), 5000);
}

TEST(DamagedFileTest, WithoutAUsableBackupStartsFresh) {
    const std::pair<const char*, std::function<void(const fs::path&)>> backups[] = {
        {"missing", [](const fs::path& bak) { fs::remove(bak); }},
        {"damaged", [](const fs::path& bak) { Overwrite(bak, 0, 100, 'B'); }},
    };
    for (const auto& [name, spoil] : backups) {
        SCOPED_TRACE(name);
        TempDir dir;
        SeedTwoSessions(dir.path());
        spoil(dir.path() / "prefs.db.bak");
        Overwrite(dir.path() / "prefs.db", 0, 100, 'G');

        LogCapture log;
        auto store = PreferenceStore::Open(dir.path());
        EXPECT_EQ(log.errorCount(), 1);
        EXPECT_TRUE(log.Contains("started with fresh saved state"));
        EXPECT_TRUE(store->isPersistent());
        EXPECT_FALSE(store->HasKey("cashAmount"));
        store->SetInt("cashAmount", 2500);
        store.reset();
        LogCapture again;
        EXPECT_EQ(PreferenceStore::Open(dir.path())->GetInt("cashAmount"), 2500);
        EXPECT_EQ(again.errorCount(), 0);
    }
}

}  // namespace
}  // namespace tv
