#pragma once
// Internal to the store: the SQLite file behind PreferenceStore, its prepared statements, and the
// checks and recovery done at open. Game code uses PreferenceStore.
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/store/PreferenceStore.h"

namespace tv {

inline constexpr char kPrefsFileName[] = "prefs.db";
inline constexpr char kPrefsBackupSuffix[] = ".bak";
// prefs.db.bak is the newest clean start, .bak.1 and .bak.2 the two before it.
inline constexpr int kPrefsBackupCount = 3;
inline constexpr char kPrefsCorruptInfix[] = ".corrupt-";

// Settings shared with the benchmark's bare upsert, so both measure the same disk work.
inline constexpr char kPrefsPragmas[] =
    "PRAGMA synchronous=NORMAL;"
    // Large enough that play rarely reaches it: the game checkpoints on pause, quit and scene changes.
    "PRAGMA wal_autocheckpoint=8192;"
    "PRAGMA journal_size_limit=1048576;";
inline constexpr char kPrefsSchema[] =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) "
    "WITHOUT ROWID";
inline constexpr char kPrefsUpsert[] =
    "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";

using PrefRows = std::vector<std::pair<std::string, PrefValue>>;

class PrefsDatabase {
  public:
    ~PrefsDatabase();
    PrefsDatabase(const PrefsDatabase&) = delete;
    PrefsDatabase& operator=(const PrefsDatabase&) = delete;

    // Opens dir/prefs.db and fills rows with its values. A damaged file is kept aside and replaced by
    // the best backup or a fresh file; nullptr when the folder or file cannot be used (rows then hold
    // what could be read of the file or its backups). markerKeys: see PreferenceStore::OpenOptions.
    // Logs at most one error.
    static std::unique_ptr<PrefsDatabase> Open(const std::filesystem::path& dir,
                                               const std::vector<std::string>& markerKeys, PrefRows& rows);

    bool Upsert(const std::string& key, const PrefValue& value);
    bool Delete(const std::string& key);
    bool Begin() { return Run(begin_); }
    bool Commit() { return Run(commit_); }
    bool Savepoint() { return Run(savepoint_); }
    bool Release() { return Run(release_); }
    bool RollbackToSavepoint() { return Run(rollbackTo_) && Run(release_); }
    // Leaves no transaction open, whatever state a failed step left.
    void RollbackIfActive();
    bool Checkpoint();

    std::string lastError() const;
    const std::filesystem::path& path() const { return path_; }
    // For the other tables kept in the same file (ReminderTable).
    sqlite3* handle() const { return db_; }

  private:
    struct Connection;
    struct Opening;
    PrefsDatabase() = default;
    void Close();
    bool Run(sqlite3_stmt* statement);

    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* savepoint_ = nullptr;
    sqlite3_stmt* release_ = nullptr;
    sqlite3_stmt* rollbackTo_ = nullptr;
};

}  // namespace tv
