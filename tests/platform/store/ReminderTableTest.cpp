/*
 * Checks that reminders added through ReminderTable stay pending, soonest first, until they are
 * marked shown. The tests cover a store that is closed and reopened, a prefs.db with a damaged
 * start, a store in memory and a file that refuses writes. Where persistence matters, the first
 * store goes out of scope and the same directory is opened again with a new table, so the result
 * can't come from what the first table held in memory.
 */
#include "platform/store/ReminderTable.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>

#include "platform/store/PreferenceStore.h"
#include "support/TestEngine.h"

namespace tv {
namespace {

namespace fs = std::filesystem;
using test::LogCapture;
using test::TempDir;

// The id starts at 0 and Add writes the real one into the reminder it is given. Tests therefore
// keep a named variable to pass to MarkShown afterwards.
Reminder Make(std::string title, std::int64_t fireTime) {
    return Reminder{0, "bildirim1", std::move(title), "text", "smallogo", "biglogo", fireTime};
}

// Keeps the order of the input, so one comparison checks both which reminders are pending and how
// they are sorted.
std::vector<std::string> Titles(const std::vector<Reminder>& reminders) {
    std::vector<std::string> out;
    for (const Reminder& r : reminders) out.push_back(r.title);
    return out;
}

TEST(ReminderTable, KeptInTheSavedGameFileSoonestFirstUntilShown) {
    TempDir dir;
    {
        auto store = PreferenceStore::Open(dir.path());
        ReminderTable table;
        EXPECT_TRUE(table.Pending(*store).empty()) << "a save that never scheduled one has no table yet";
        // The fire times go in as 2000, 1000, 1500, so a list returned in insertion order would
        // fail the checks below.
        Reminder late = Make("late", 2000);
        // Bytes as they are, a NUL included.
        Reminder early = Make(std::string("ERKEN \xC3\x87\xC4\xB0\0z", 11), 1000);
        Reminder shown = Make("shown", 1500);
        ASSERT_TRUE(table.Add(*store, late));
        ASSERT_TRUE(table.Add(*store, early));
        ASSERT_TRUE(table.Add(*store, shown));
        EXPECT_GT(late.id, 0);
        EXPECT_TRUE(table.MarkShown(*store, shown.id));
        EXPECT_FALSE(table.MarkShown(*store, shown.id)) << "shown once";
    }
    auto store = PreferenceStore::Open(dir.path());
    ReminderTable table;
    const auto pending = table.Pending(*store);
    // Three were added and one was marked shown. ASSERT stops the test here on a wrong size,
    // before the indexing below could run past the end.
    ASSERT_EQ(pending.size(), 2u);
    // The explicit length is needed because a string built from the bare literal would stop before
    // the NUL. The 11 bytes are 6 for "ERKEN ", 4 for the two two-byte characters and 1 for the
    // NUL.
    EXPECT_EQ(pending[0].title, std::string("ERKEN \xC3\x87\xC4\xB0\0z", 11));
    EXPECT_EQ(pending[0].fireTime, 1000);
    EXPECT_EQ(pending[0].channel, "bildirim1");
    EXPECT_EQ(pending[0].smallIcon, "smallogo");
    EXPECT_EQ(pending[0].largeIcon, "biglogo");
    EXPECT_EQ(pending[1].title, "late");
}

TEST(ReminderTable, ADamagedFileBringsBackTheRemindersOfItsBackup) {
    TempDir dir;
    {
        auto store = PreferenceStore::Open(dir.path());
        store->SetInt("cashAmount", 100);
        ReminderTable table;
        Reminder r = Make("kept", 1000);
        table.Add(*store, r);
    }
    PreferenceStore::Open(dir.path());  // a clean start: the backup now holds the reminder
    {
        // Opening with in as well as out keeps the existing contents, where out alone would
        // truncate the file. The 100 bytes written cover the SQLite header, so the file is no
        // longer recognised as a database while the rest of it stays.
        std::fstream f(dir.path() / "prefs.db", std::ios::in | std::ios::out | std::ios::binary);
        f.write(std::string(100, 'G').data(), 100);
    }
    // Must exist before Open, which is the call that logs the restore.
    LogCapture log;
    auto store = PreferenceStore::Open(dir.path());
    EXPECT_TRUE(log.Contains("restored the backup"));
    ReminderTable table;
    EXPECT_EQ(Titles(table.Pending(*store)), std::vector<std::string>{"kept"});
}

TEST(ReminderTable, AStoreInMemoryKeepsThemForTheRun) {
    auto store = PreferenceStore::InMemory();
    ReminderTable table;
    Reminder a = Make("a", 20);
    Reminder b = Make("b", 10);
    EXPECT_TRUE(table.Add(*store, a));
    EXPECT_TRUE(table.Add(*store, b));
    EXPECT_EQ(Titles(table.Pending(*store)), (std::vector<std::string>{"b", "a"}));
    EXPECT_TRUE(table.MarkShown(*store, b.id));
    EXPECT_EQ(Titles(table.Pending(*store)), std::vector<std::string>{"a"});
}

TEST(ReminderTable, AFileThatRefusesTheWriteKeepsItInMemoryAndShowsItOnce) {
    TempDir dir;
    auto store = PreferenceStore::Open(dir.path());
    ReminderTable table;
    Reminder onDisk = Make("on disk", 10);
    ASSERT_TRUE(table.Add(*store, onDisk));

    // Another connection holding the write lock makes every write of ours fail, as a full disk would.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir.path() / "prefs.db").c_str(), &other), SQLITE_OK);
    // The lock is held until the ROLLBACK below, so both Add and MarkShown run against a file they
    // can't change.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    LogCapture log;
    Reminder refused = Make("refused", 5);
    // False means only that the file did not take it; the reminder is still pending for this run,
    // as the last check shows.
    EXPECT_FALSE(table.Add(*store, refused));
    EXPECT_TRUE(table.MarkShown(*store, onDisk.id));
    // Two writes failed by now, the Add and the MarkShown, yet only the first of the run is
    // logged.
    EXPECT_EQ(log.errorCount(), 1) << "one line for the run of failures";
    EXPECT_EQ(Titles(table.Pending(*store)), std::vector<std::string>{"refused"})
        << "the one the file could not mark stays shown for the run";
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
}

}  // namespace
}  // namespace tv
