#include "platform/store/PrefsDatabase.h"

#include <cmath>
#include <ctime>
#include <limits>
#include <optional>
#include <system_error>

#include "platform/engine/Log.h"

namespace tv {
namespace fs = std::filesystem;

namespace {

enum class Verdict { Ok, Damaged, Unavailable };
struct Attempt {
    Verdict verdict = Verdict::Ok;
    std::string why;
};

// Codes that say the bytes are wrong, as opposed to the folder or the disk refusing us.
bool IsDamage(int rc) {
    rc &= 0xff;
    return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB || rc == SQLITE_FORMAT;
}

fs::path WithSuffix(const fs::path& file, const std::string& suffix) {
    fs::path p = file;
    p += suffix;
    return p;
}

// The file and the side files SQLite keeps next to it.
constexpr const char* kSideSuffixes[] = {"-wal", "-shm", "-journal"};

void RemoveWithSideFiles(const fs::path& file) {
    std::error_code ec;
    fs::remove(file, ec);
    for (const char* s : kSideSuffixes) fs::remove(WithSuffix(file, s), ec);
}

std::uintmax_t SizeOrZero(const fs::path& file) {
    std::error_code ec;
    auto size = fs::file_size(file, ec);
    return ec ? 0 : size;
}

// Log lines are single lines; an integrity report lists one problem a line.
std::string OneLine(std::string text) {
    constexpr std::size_t kMaxChars = 240;
    for (char& c : text) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    if (text.size() > kMaxChars) text = text.substr(0, kMaxChars) + "...";
    return text;
}

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Renames the file (and its side files) to prefs.db.corrupt-YYYYMMDD-HHMMSS, so that nothing of it can
// leak into the replacement: a stale -wal beside a new file would be replayed into it.
std::optional<fs::path> MoveAside(const fs::path& file, std::string& why) {
    std::error_code ec;
    const fs::path base = WithSuffix(file, kPrefsCorruptInfix + Timestamp());
    fs::path aside = base;
    for (int n = 2; fs::exists(aside, ec) || fs::exists(WithSuffix(aside, "-wal"), ec); ++n) {
        aside = WithSuffix(base, "-" + std::to_string(n));
    }
    fs::rename(file, aside, ec);
    if (ec) {
        why = ec.message();
        return std::nullopt;
    }
    for (const char* s : kSideSuffixes) {
        const fs::path side = WithSuffix(file, s);
        if (!fs::exists(side, ec)) continue;
        fs::rename(side, WithSuffix(aside, s), ec);
        if (ec) fs::remove(side, ec);
        if (fs::exists(side, ec)) {
            why = "cannot move " + side.filename().string() + " aside";
            return std::nullopt;
        }
    }
    return aside;
}

// The SQLite backup API gives a consistent copy even of a file in WAL mode; writing it beside and
// renaming means a kill mid-copy never leaves a half backup.
bool TakeBackup(sqlite3* source, const fs::path& backup, std::string& why) {
    const fs::path temp = WithSuffix(backup, ".tmp");
    RemoveWithSideFiles(temp);
    sqlite3* dest = nullptr;
    int rc = sqlite3_open_v2(temp.c_str(), &dest, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_backup* copy = sqlite3_backup_init(dest, "main", source, "main");
        if (copy) {
            rc = sqlite3_backup_step(copy, -1);
            sqlite3_backup_finish(copy);
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
        } else {
            rc = sqlite3_errcode(dest);
        }
    }
    if (rc != SQLITE_OK) why = dest ? sqlite3_errmsg(dest) : sqlite3_errstr(rc);
    sqlite3_close(dest);
    if (rc != SQLITE_OK) {
        RemoveWithSideFiles(temp);
        return false;
    }
    std::error_code ec;
    fs::rename(temp, backup, ec);
    if (ec) {
        why = ec.message();
        RemoveWithSideFiles(temp);
        return false;
    }
    return true;
}

}  // namespace

// One attempt at making path_ a working store; on failure nothing stays open.
struct PrefsDatabase::Connection {
    PrefsDatabase& self;
    PrefRows& rows;

    Attempt Fail(int rc, Verdict otherwise) {
        Attempt a{IsDamage(rc) ? Verdict::Damaged : otherwise,
                  self.db_ ? sqlite3_errmsg(self.db_) : sqlite3_errstr(rc)};
        self.Close();
        rows.clear();
        return a;
    }

    // A sound file we cannot write to: its values still go to the in-memory store, so the player sees
    // their progress this run.
    Attempt Unwritable(std::string why) {
        LoadRows();
        PrefRows kept = std::move(rows);
        Fail(SQLITE_READONLY, Verdict::Unavailable);
        rows = std::move(kept);
        return {Verdict::Unavailable, std::move(why)};
    }

    Attempt Run() {
        rows.clear();
        int rc = sqlite3_open_v2(self.path_.c_str(), &self.db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                 nullptr);
        if (rc != SQLITE_OK) return Fail(rc, Verdict::Unavailable);
        sqlite3_extended_result_codes(self.db_, 1);
        sqlite3_busy_timeout(self.db_, 250);
        // Until the file has passed its checks, closing must not fold the log into it: a damaged file
        // and its log are kept aside exactly as found.
        sqlite3_db_config(self.db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

        std::string verdict;
        rc = FirstText("PRAGMA integrity_check", verdict);
        if (rc != SQLITE_OK) return Fail(rc, Verdict::Unavailable);
        if (verdict != "ok") {
            self.Close();
            return {Verdict::Damaged, OneLine("integrity check: " + verdict)};
        }
        if (sqlite3_db_readonly(self.db_, "main") == 1) return Unwritable("the file is read-only");
        std::string mode;
        rc = FirstText("PRAGMA journal_mode=WAL", mode);
        if (rc != SQLITE_OK || mode != "wal") {
            return Unwritable(rc != SQLITE_OK ? sqlite3_errmsg(self.db_)
                                              : "cannot keep a write-ahead log beside it");
        }
        for (const char* sql : {kPrefsPragmas, kPrefsSchema}) {
            rc = sqlite3_exec(self.db_, sql, nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK) return Fail(rc, Verdict::Unavailable);
        }
        const std::pair<sqlite3_stmt**, const char*> statements[] = {
            {&self.upsert_, kPrefsUpsert},
            {&self.delete_, "DELETE FROM prefs WHERE key = ?1"},
            {&self.begin_, "BEGIN IMMEDIATE"},
            {&self.commit_, "COMMIT"},
            {&self.rollback_, "ROLLBACK"},
            // One name serves every depth: RELEASE and ROLLBACK TO act on the innermost of that name.
            {&self.savepoint_, "SAVEPOINT nested"},
            {&self.release_, "RELEASE nested"},
            {&self.rollbackTo_, "ROLLBACK TO nested"},
        };
        for (auto [slot, sql] : statements) {
            rc = sqlite3_prepare_v3(self.db_, sql, -1, SQLITE_PREPARE_PERSISTENT, slot, nullptr);
            // A prefs table of another shape is as good as damaged to us.
            if (rc != SQLITE_OK)
                return Fail((rc & 0xff) == SQLITE_ERROR ? SQLITE_CORRUPT : rc, Verdict::Unavailable);
        }
        rc = LoadRows();
        if (rc != SQLITE_OK) return Fail(rc, Verdict::Unavailable);
        sqlite3_db_config(self.db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        return {};
    }

    int FirstText(const char* sql, std::string& out) {
        sqlite3_stmt* s = nullptr;
        int rc = sqlite3_prepare_v2(self.db_, sql, -1, &s, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(s);
            if (rc == SQLITE_ROW) {
                const auto* text = sqlite3_column_text(s, 0);
                out = text ? reinterpret_cast<const char*>(text) : "";
                rc = SQLITE_OK;
            } else if (rc == SQLITE_DONE) {
                rc = SQLITE_OK;
            }
        }
        sqlite3_finalize(s);
        return rc;
    }

    int LoadRows() {
        sqlite3_stmt* s = nullptr;
        int rc = sqlite3_prepare_v2(self.db_, "SELECT key, type, value FROM prefs", -1, &s, nullptr);
        while (rc == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW) {
            const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            std::string key(keyText ? keyText : "", static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
            switch (sqlite3_column_int(s, 1)) {
                case static_cast<int>(PreferenceStore::Type::Int): {
                    sqlite3_int64 v = sqlite3_column_int64(s, 2);
                    if (v >= std::numeric_limits<std::int32_t>::min() &&
                        v <= std::numeric_limits<std::int32_t>::max()) {
                        rows.emplace_back(std::move(key), static_cast<std::int32_t>(v));
                    }
                    break;
                }
                case static_cast<int>(PreferenceStore::Type::Float):
                    // SQLite stores a NaN as NULL.
                    rows.emplace_back(std::move(key), sqlite3_column_type(s, 2) == SQLITE_NULL
                                                          ? std::numeric_limits<float>::quiet_NaN()
                                                          : static_cast<float>(sqlite3_column_double(s, 2)));
                    break;
                case static_cast<int>(PreferenceStore::Type::String): {
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
                    rows.emplace_back(
                        std::move(key),
                        std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(s, 2))));
                    break;
                }
                default:
                    break;  // a type this build does not know: leave it alone
            }
        }
        // Finalize reports the error of the step that ended the loop, if any.
        int end = sqlite3_finalize(s);
        return rc != SQLITE_OK ? rc : end;
    }
};

std::unique_ptr<PrefsDatabase> PrefsDatabase::Open(const fs::path& dir, PrefRows& rows) {
    rows.clear();
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir)) {
        Log::Error(
            "Cannot create the saved-game folder {} ({}); progress is kept in memory for this run only",
            dir.string(), ec ? ec.message() : "not a folder");
        return nullptr;
    }
    std::unique_ptr<PrefsDatabase> db(new PrefsDatabase());
    db->path_ = dir / kPrefsFileName;
    const fs::path file = db->path_;
    const fs::path backup = WithSuffix(file, kPrefsBackupSuffix);

    Attempt first;
    // SQLite takes an empty file for a new database. Once a backup exists the file was set up before,
    // so an empty one (with no log holding its pages) was truncated.
    if (fs::exists(file, ec) && SizeOrZero(file) == 0 && SizeOrZero(WithSuffix(file, "-wal")) == 0 &&
        fs::exists(backup, ec)) {
        first = {Verdict::Damaged, "the file is empty"};
    } else {
        first = Connection{*db, rows}.Run();
    }

    if (first.verdict == Verdict::Ok) {
        std::string why;
        if (!TakeBackup(db->db_, backup, why)) {
            Log::Error("Cannot write the saved-game backup {} ({})", backup.string(), why);
        }
        return db;
    }
    if (first.verdict == Verdict::Unavailable) {
        Log::Error("Cannot use the saved-game file {} ({}); progress is kept in memory for this run only",
                   file.string(), first.why);
        return nullptr;
    }

    std::string why;
    const std::optional<fs::path> aside = MoveAside(file, why);
    if (!aside) {
        Log::Error(
            "The saved-game file {} is damaged ({}) and cannot be moved aside ({}); progress is kept in "
            "memory for this run only",
            file.string(), first.why, why);
        return nullptr;
    }
    std::string backupTrouble = "there is no backup";
    if (fs::exists(backup, ec)) {
        fs::copy_file(backup, file, fs::copy_options::overwrite_existing, ec);
        Attempt restored = ec ? Attempt{Verdict::Unavailable, ec.message()} : Connection{*db, rows}.Run();
        if (restored.verdict == Verdict::Ok) {
            Log::Error(
                "The saved-game file {} was damaged ({}); kept it as {} and restored the backup from the "
                "last clean start",
                file.string(), first.why, aside->filename().string());
            return db;
        }
        backupTrouble = "the backup is unusable too: " + restored.why;
        RemoveWithSideFiles(file);
    }
    Attempt fresh = Connection{*db, rows}.Run();
    if (fresh.verdict == Verdict::Ok) {
        Log::Error(
            "The saved-game file {} was damaged ({}); kept it as {} and started with fresh saved state ({})",
            file.string(), first.why, aside->filename().string(), backupTrouble);
        return db;
    }
    Log::Error(
        "The saved-game file {} was damaged ({}); kept it as {} but cannot create a new one ({}); progress "
        "is kept in memory for this run only",
        file.string(), first.why, aside->filename().string(), fresh.why);
    return nullptr;
}

PrefsDatabase::~PrefsDatabase() {
    Close();
}

void PrefsDatabase::Close() {
    for (sqlite3_stmt** s :
         {&upsert_, &delete_, &begin_, &commit_, &rollback_, &savepoint_, &release_, &rollbackTo_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    // Closing the last connection also checkpoints and removes the log.
    sqlite3_close(db_);
    db_ = nullptr;
}

bool PrefsDatabase::Run(sqlite3_stmt* statement) {
    int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc == SQLITE_DONE;
}

bool PrefsDatabase::Upsert(const std::string& key, const PrefValue& value) {
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert_, 2, static_cast<int>(value.index()) + 1);
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
        sqlite3_bind_int(upsert_, 3, *i);
    } else if (const auto* f = std::get_if<float>(&value)) {
        sqlite3_bind_double(upsert_, 3, *f);
    } else {
        const auto& s = std::get<std::string>(value);
        sqlite3_bind_text(upsert_, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    }
    return Run(upsert_);
}

bool PrefsDatabase::Delete(const std::string& key) {
    sqlite3_bind_text(delete_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    return Run(delete_);
}

void PrefsDatabase::RollbackIfActive() {
    if (!sqlite3_get_autocommit(db_)) Run(rollback_);
}

bool PrefsDatabase::Checkpoint() {
    return sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) == SQLITE_OK;
}

std::string PrefsDatabase::lastError() const {
    return db_ ? sqlite3_errmsg(db_) : "not open";
}

}  // namespace tv
