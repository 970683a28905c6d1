/*
 * Stores scheduled reminders as rows of a table in the store's SQLite file and falls back to a
 * vector in memory when that file is absent or refuses a write. FileOf makes that choice for each
 * call, and the sign of an id then tells MarkShown which side holds the reminder. Pending merges
 * both sides and leaves out rows that were shown but could not be marked. Successful writes clear
 * the failure flag that ReportFailure uses to limit logging.
 */
#include "platform/store/ReminderTable.h"

#include <algorithm>
#include <cstring>

#include "platform/engine/Log.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/PrefsDatabase.h"

namespace tv {
namespace {

constexpr char kSchema[] =
    "CREATE TABLE IF NOT EXISTS reminders(id INTEGER PRIMARY KEY, channel TEXT NOT NULL, "
    "title TEXT NOT NULL, body TEXT NOT NULL, small_icon TEXT NOT NULL, large_icon TEXT NOT NULL, "
    "fire_time INTEGER NOT NULL, shown INTEGER NOT NULL DEFAULT 0)";

// Finalized on every path: the store closes its connection without knowing about this table.
class Statement {
  public:
    // On failure SQLite leaves s_ null, which sqlite3_finalize accepts, so the destructor needs no
    // check.
    Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &s_, nullptr); }
    ~Statement() { sqlite3_finalize(s_); }
    // A copy would finalize the same statement twice.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool ok() const { return rc_ == SQLITE_OK; }
    sqlite3_stmt* get() const { return s_; }
    void Bind(int index, const std::string& text) {
        // SQLITE_STATIC means SQLite keeps the pointer without copying, so the string must stay
        // alive and unchanged until the statement has been stepped.
        sqlite3_bind_text(s_, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }

  private:
    sqlite3_stmt* s_ = nullptr;
    int rc_ = SQLITE_OK;
};

std::string Column(sqlite3_stmt* s, int i) {
    // Fetch the text before its byte count: sqlite3_column_text may convert the value, and the
    // count then describes the converted form. A NULL column gives a null pointer and a count of
    // 0, hence an empty string.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
    return {text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(s, i))};
}

void SortSoonestFirst(std::vector<Reminder>& reminders) {
    std::stable_sort(reminders.begin(), reminders.end(),
                     [](const Reminder& a, const Reminder& b) { return a.fireTime < b.fireTime; });
}

}  // namespace

// None when this store keeps everything in memory for the run; a transaction whose step failed writes
// nothing more to the file.
sqlite3* ReminderTable::FileOf(const PreferenceStore& store, bool forWriting) {
    if (!store.isPersistent() || (forWriting && store.txBroken_)) return nullptr;
    return store.db_->handle();
}

bool ReminderTable::Add(PreferenceStore& store, Reminder& reminder) {
    sqlite3* db = FileOf(store, true);
    if (db) {
        // The table must exist before the INSERT is prepared, because preparing resolves table
        // names.
        bool ok = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) == SQLITE_OK;
        Statement insert(db,
                         "INSERT INTO reminders(channel, title, body, small_icon, large_icon, fire_time) "
                         "VALUES(?1, ?2, ?3, ?4, ?5, ?6)");
        ok = ok && insert.ok();
        if (ok) {
            insert.Bind(1, reminder.channel);
            insert.Bind(2, reminder.title);
            insert.Bind(3, reminder.text);
            insert.Bind(4, reminder.smallIcon);
            insert.Bind(5, reminder.largeIcon);
            sqlite3_bind_int64(insert.get(), 6, reminder.fireTime);
            ok = sqlite3_step(insert.get()) == SQLITE_DONE;
        }
        if (ok) {
            reminder.id = sqlite3_last_insert_rowid(db);
            failing_ = false;
            return true;
        }
        ReportFailure(store, "a new reminder");
    }
    // Memory ids run -1, -2, -3 and so on, so they can't collide with the positive ids of the
    // file.
    reminder.id = nextMemoryId_--;
    memory_.push_back(reminder);
    // True when no file write was attempted, false when one was attempted and failed.
    return !db;
}

std::vector<Reminder> ReminderTable::Pending(PreferenceStore& store) {
    std::vector<Reminder> out = memory_;
    if (sqlite3* db = FileOf(store, false)) {
        Statement select(db,
                         "SELECT id, channel, title, body, small_icon, large_icon, fire_time FROM reminders "
                         "WHERE shown = 0 ORDER BY fire_time, id");
        // No table yet: nothing was ever scheduled on this save.
        if (!select.ok() && std::strncmp(sqlite3_errmsg(db), "no such table", 13) != 0) {
            ReportFailure(store, "reading the reminders");
        }
        while (select.ok() && sqlite3_step(select.get()) == SQLITE_ROW) {
            sqlite3_stmt* s = select.get();
            const std::int64_t id = sqlite3_column_int64(s, 0);
            if (std::find(shownUnmarked_.begin(), shownUnmarked_.end(), id) != shownUnmarked_.end()) continue;
            out.push_back(Reminder{id, Column(s, 1), Column(s, 2), Column(s, 3), Column(s, 4), Column(s, 5),
                                   sqlite3_column_int64(s, 6)});
        }
    }
    // The rows arrive sorted, but the memory entries before them are in insertion order. A stable
    // sort keeps the id order of rows with equal times.
    SortSoonestFirst(out);
    return out;
}

bool ReminderTable::MarkShown(PreferenceStore& store, std::int64_t id) {
    if (id < 0) {
        auto it =
            std::find_if(memory_.begin(), memory_.end(), [id](const Reminder& r) { return r.id == id; });
        if (it == memory_.end()) return false;
        memory_.erase(it);
        return true;
    }
    // A row listed here still has shown = 0 in the file, so without this check a second call could
    // report it as pending again.
    if (std::find(shownUnmarked_.begin(), shownUnmarked_.end(), id) != shownUnmarked_.end()) return false;
    sqlite3* db = FileOf(store, true);
    if (!db) {
        if (!store.isPersistent()) return false;  // ids of the file mean nothing to a store in memory
        shownUnmarked_.push_back(id);
        return true;
    }
    Statement update(db, "UPDATE reminders SET shown = 1 WHERE id = ?1 AND shown = 0");
    if (update.ok()) {
        sqlite3_bind_int64(update.get(), 1, id);
        if (sqlite3_step(update.get()) == SQLITE_DONE) {
            failing_ = false;
            // The WHERE clause matches only unshown rows, so an unknown id or one already marked
            // changes 0 rows and gives false.
            return sqlite3_changes(db) > 0;
        }
    }
    ReportFailure(store, "marking a reminder shown");
    shownUnmarked_.push_back(id);
    return true;
}

// Callers get here only after FileOf returned a handle, so store.db_ can be dereferenced.
void ReminderTable::ReportFailure(PreferenceStore& store, const char* what) {
    if (failing_) return;  // one line per run of failures
    failing_ = true;
    Log::Error("Saving reminders to {} failed on {} ({}); they are kept in memory for this run only",
               store.filePath().string(), what, store.db_->lastError());
}

}  // namespace tv
