#include "platform/store/PrefsDatabase.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <limits>
#include <optional>
#include <string_view>
#include <system_error>

#include "platform/engine/Log.h"

namespace tv {
namespace fs = std::filesystem;

namespace {

// Ok: usable. Damaged: the bytes are wrong, keep them aside and restore. Unavailable: the folder or the
// disk refuses us, read what we can. ReadOnlyHeader: sound contents behind a header that makes SQLite
// refuse writes, rebuilt from those contents.
enum class Verdict { Ok, Damaged, Unavailable, ReadOnlyHeader };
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

bool Exists(const fs::path& file) {
    std::error_code ec;
    return fs::exists(file, ec);
}

std::vector<fs::path> BackupPaths(const fs::path& file) {
    std::vector<fs::path> out{WithSuffix(file, kPrefsBackupSuffix)};
    for (int n = 1; n < kPrefsBackupCount; ++n)
        out.push_back(WithSuffix(file, std::string(kPrefsBackupSuffix) + "." + std::to_string(n)));
    return out;
}

bool HoldsGame(const PrefRows& rows, const std::vector<std::string>& markers) {
    if (markers.empty()) return !rows.empty();
    return std::any_of(rows.begin(), rows.end(), [&](const auto& row) {
        return std::find(markers.begin(), markers.end(), row.first) != markers.end();
    });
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

std::uint32_t BigEndian32(const unsigned char* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

// SQLite silently ignores a log whose header does not check out, and with it every commit since the
// last checkpoint. A header that is only half written is a commit that never happened, but a log is
// never left shorter than its header or with a wrong checksum by a kill: those are damage.
bool LogHeaderDamaged(const fs::path& wal) {
    constexpr std::size_t kHeaderBytes = 32;
    std::ifstream in(wal, std::ios::binary);
    if (!in) return false;  // unreadable is not damaged: the open reports it
    unsigned char h[kHeaderBytes];
    if (!in.read(reinterpret_cast<char*>(h), kHeaderBytes)) return true;
    const std::uint32_t magic = BigEndian32(h);
    const std::uint32_t pageSize = BigEndian32(h + 8);
    if ((magic & ~1u) != 0x377f0682u || BigEndian32(h + 4) != 3007000u || pageSize < 512 ||
        pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) {
        return true;
    }
    // The low bit of the magic number tells the byte order of the checksum words.
    const bool bigEndianSums = (magic & 1u) != 0;
    auto word = [&](const unsigned char* p) {
        return bigEndianSums
                   ? BigEndian32(p)
                   : std::uint32_t{p[3]} << 24 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0];
    };
    std::uint32_t s0 = 0;
    std::uint32_t s1 = 0;
    for (std::size_t i = 0; i < 24; i += 8) {
        s0 += word(h + i) + s1;
        s1 += word(h + i + 4) + s0;
    }
    return s0 != BigEndian32(h + 24) || s1 != BigEndian32(h + 28);
}

// Byte 18 above 2 makes SQLite open the file read-only whatever the permissions.
bool HeaderForbidsWrites(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    char h[20];
    return in.read(h, sizeof h) && static_cast<unsigned char>(h[18]) > 2;
}

// Renames the file (and its side files) to prefs.db.corrupt-YYYYMMDD-HHMMSS, so that nothing of it can
// leak into the replacement: a stale -wal beside a new file would be replayed into it. A missing main
// file is fine (its log alone may be there); the result is empty when there was nothing to keep.
std::optional<fs::path> MoveAside(const fs::path& file, std::string& why) {
    std::error_code ec;
    const fs::path base = WithSuffix(file, kPrefsCorruptInfix + Timestamp());
    fs::path aside = base;
    for (int n = 2; fs::exists(aside, ec) || fs::exists(WithSuffix(aside, "-wal"), ec); ++n) {
        aside = WithSuffix(base, "-" + std::to_string(n));
    }
    bool kept = false;
    if (fs::exists(fs::symlink_status(file, ec))) {
        fs::rename(file, aside, ec);
        if (ec) {
            why = ec.message();
            return std::nullopt;
        }
        kept = true;
    }
    for (const char* s : kSideSuffixes) {
        const fs::path side = WithSuffix(file, s);
        if (!fs::exists(side, ec)) continue;
        fs::rename(side, WithSuffix(aside, s), ec);
        if (!ec) {
            kept = kept || std::string_view(s) == "-wal";
            continue;
        }
        fs::remove(side, ec);
        if (fs::exists(side, ec)) {
            why = "cannot move " + side.filename().string() + " aside";
            return std::nullopt;
        }
    }
    return kept ? aside : fs::path();
}

std::string KeptAs(const fs::path& aside) {
    return aside.empty() ? std::string("nothing to keep") : "kept it as " + aside.filename().string();
}

int FirstText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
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

int LoadRows(sqlite3* db, PrefRows& rows) {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &s, nullptr);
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

// Every clean start stamps the file with the next generation (PRAGMA user_version), and its backup
// carries the same number: whichever copy has the highest one holds the most recent start.
struct Reading {
    int rc = SQLITE_OK;
    std::string why;
    PrefRows rows;
    std::int64_t generation = 0;
};

// Integrity check and values, on a connection that has not written anything.
Reading ReadAll(sqlite3* db) {
    Reading r;
    std::string text;
    r.rc = FirstText(db, "PRAGMA integrity_check", text);
    if (r.rc == SQLITE_OK && text != "ok") {
        r.rc = SQLITE_CORRUPT;
        r.why = OneLine("integrity check: " + text);
        return r;
    }
    if (r.rc == SQLITE_OK) r.rc = FirstText(db, "PRAGMA user_version", text);
    if (r.rc == SQLITE_OK) {
        r.generation = std::strtoll(text.c_str(), nullptr, 10);
        text.clear();
        r.rc = FirstText(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", text);
    }
    if (r.rc == SQLITE_OK && !text.empty()) {
        r.rc = LoadRows(db, r.rows);
        // A prefs table of another shape is as good as damaged to us.
        if ((r.rc & 0xff) == SQLITE_ERROR) r.rc = SQLITE_CORRUPT;
    }
    if (r.rc != SQLITE_OK && r.why.empty()) r.why = sqlite3_errmsg(db);
    return r;
}

// Reads a file without writing a byte of it or beside it, trying ways that need less and less of the
// folder: a normal read-only open, then one that keeps the log's index in memory (no -shm needed),
// then the main file alone, ignoring its log.
enum class Reach { WithLog, FileOnly };
Reading ReadWithoutWriting(const fs::path& file, Reach reach, bool* withoutLog = nullptr) {
    Reading last;
    last.rc = SQLITE_CANTOPEN;
    last.why = "missing";
    if (!Exists(file)) return last;
    std::string uri = "file:";
    for (char c : file.string()) {
        if (c == '%' || c == '?' || c == '#') {
            constexpr char kHex[] = "0123456789ABCDEF";
            uri += '%';
            uri += kHex[(c >> 4) & 0xf];
            uri += kHex[c & 0xf];
        } else {
            uri += c;
        }
    }
    struct Way {
        std::string name;
        int flags;
        const char* setup;
        bool logged;
    };
    std::vector<Way> ways;
    if (reach == Reach::WithLog) {
        ways.push_back({uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr, true});
        ways.push_back({uri, SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI, "PRAGMA locking_mode=EXCLUSIVE", true});
    }
    ways.push_back({uri + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr, false});
    for (const Way& way : ways) {
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(way.name.c_str(), &db, way.flags, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_extended_result_codes(db, 1);
            sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            if (way.setup) rc = sqlite3_exec(db, way.setup, nullptr, nullptr, nullptr);
        }
        Reading r;
        if (rc == SQLITE_OK) {
            r = ReadAll(db);
        } else {
            r.rc = rc;
            r.why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        }
        sqlite3_close(db);
        if (r.rc == SQLITE_OK) {
            if (withoutLog) *withoutLog = !way.logged;
            return r;
        }
        last = std::move(r);
        if (IsDamage(last.rc)) break;  // another way of reading the same bytes will not mend them
    }
    return last;
}

struct Candidate {
    fs::path file;
    std::string what;
    std::int64_t generation = 0;
};

// The newest backup that reads back whole and holds a game.
std::optional<Candidate> BestBackup(const fs::path& file, const std::vector<std::string>& markers,
                                    PrefRows* rows = nullptr) {
    const auto backups = BackupPaths(file);
    for (std::size_t i = 0; i < backups.size(); ++i) {
        Reading r = ReadWithoutWriting(backups[i], Reach::FileOnly);
        if (r.rc != SQLITE_OK || !HoldsGame(r.rows, markers)) continue;
        if (rows) *rows = std::move(r.rows);
        return Candidate{backups[i],
                         i == 0 ? "the backup from the last clean start"
                                : "the older backup " + backups[i].filename().string(),
                         r.generation};
    }
    return std::nullopt;
}

// The SQLite backup API gives a consistent copy even of a file in WAL mode; writing it beside and
// renaming means a kill mid-copy never leaves a half backup. The older backups move down one place
// first, so a kill between the renames still leaves every good copy under some name.
bool TakeBackup(sqlite3* source, const fs::path& file, std::string& why) {
    const auto backups = BackupPaths(file);
    const fs::path temp = WithSuffix(backups[0], ".tmp");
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
    for (std::size_t i = backups.size() - 1; i > 0; --i) {
        if (Exists(backups[i - 1])) fs::rename(backups[i - 1], backups[i], ec);
    }
    fs::rename(temp, backups[0], ec);
    if (ec) {
        why = ec.message();
        RemoveWithSideFiles(temp);
        return false;
    }
    return true;
}

}  // namespace

// One attempt at making path_ a working store; on failure nothing stays open. Check reads without
// writing, so that a file found wanting is kept aside exactly as it was; Prepare makes it writable.
struct PrefsDatabase::Connection {
    PrefsDatabase& self;
    PrefRows& rows;
    std::int64_t generation = 0;

    Attempt Fail(int rc, Verdict otherwise, std::string why = {}) {
        if (why.empty()) why = self.db_ ? sqlite3_errmsg(self.db_) : sqlite3_errstr(rc);
        Attempt a{IsDamage(rc) ? Verdict::Damaged : otherwise, std::move(why)};
        self.Close();
        rows.clear();
        return a;
    }

    Attempt Check() {
        rows.clear();
        int rc = sqlite3_open_v2(self.path_.c_str(), &self.db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                 nullptr);
        if (rc != SQLITE_OK) return Fail(rc, Verdict::Unavailable);
        sqlite3_extended_result_codes(self.db_, 1);
        sqlite3_busy_timeout(self.db_, 250);
        // Until the file has passed its checks, closing must not fold the log into it: a damaged file
        // and its log are kept aside exactly as found.
        sqlite3_db_config(self.db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        Reading r = ReadAll(self.db_);
        if (r.rc != SQLITE_OK) return Fail(r.rc, Verdict::Unavailable, r.why);
        rows = std::move(r.rows);
        generation = r.generation;
        if (sqlite3_db_readonly(self.db_, "main") == 1) {
            const bool header = HeaderForbidsWrites(self.path_);
            PrefRows kept = std::move(rows);
            Fail(SQLITE_READONLY, Verdict::Unavailable);
            rows = std::move(kept);
            return header ? Attempt{Verdict::ReadOnlyHeader, "its header makes it read-only"}
                          : Attempt{Verdict::Unavailable, "the file is read-only"};
        }
        return {};
    }

    Attempt Prepare() {
        std::string mode;
        int rc = FirstText(self.db_, "PRAGMA journal_mode=WAL", mode);
        if (rc != SQLITE_OK || mode != "wal") {
            return Fail(rc, Verdict::Unavailable,
                        rc != SQLITE_OK ? "" : "cannot keep a write-ahead log beside it");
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
            if (rc != SQLITE_OK)
                return Fail((rc & 0xff) == SQLITE_ERROR ? SQLITE_CORRUPT : rc, Verdict::Unavailable);
        }
        sqlite3_db_config(self.db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        return {};
    }

    bool SetGeneration(std::int64_t value) {
        const std::string sql = "PRAGMA user_version = " + std::to_string(value);
        return sqlite3_exec(self.db_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }

    Attempt Run() {
        Attempt a = Check();
        return a.verdict == Verdict::Ok ? Prepare() : a;
    }
};

// The decisions taken at open, in the order the cases are tried.
struct PrefsDatabase::Opening {
    PrefsDatabase& db;
    const std::vector<std::string>& markers;
    PrefRows& rows;
    fs::path file = db.path_;
    fs::path wal = WithSuffix(file, "-wal");

    bool Run() {
        const bool logPresent = SizeOrZero(wal) > 0;
        const bool fileMissing = !Exists(file);
        std::error_code ec;
        // The save lives where the link points (a drive not mounted yet?): a new file here would fork it.
        if (fs::is_symlink(file, ec) && fileMissing) return Salvage("it links to a missing file");

        Attempt first;
        const auto backups = BackupPaths(file);
        const bool anyBackup = std::any_of(backups.begin(), backups.end(), Exists);
        if ((fileMissing || SizeOrZero(file) == 0) && logPresent) {
            // SQLite would delete the log of an empty file, and every page in it.
            first = {Verdict::Damaged, "the file is empty but its log is not"};
        } else if (fileMissing && anyBackup) {
            first = {Verdict::Damaged, "the file is missing"};
        } else if (SizeOrZero(file) == 0 && !fileMissing && anyBackup) {
            // SQLite takes an empty file for a new database; beside a backup it was set up before.
            first = {Verdict::Damaged, "the file is empty"};
        } else if (logPresent && LogHeaderDamaged(wal)) {
            first = {Verdict::Damaged, "its log's header is damaged"};
        } else {
            Connection c{db, rows};
            first = c.Check();
            if (first.verdict == Verdict::Ok && !HoldsGame(rows, markers) && BestBackup(file, markers)) {
                db.Close();
                rows.clear();
                first = {Verdict::Damaged, "it holds none of the game's saved values"};
            } else if (first.verdict == Verdict::Ok) {
                first = c.Prepare();
                if (first.verdict == Verdict::Ok) return CleanStart(c);
            }
        }
        if (first.verdict == Verdict::Unavailable) return Salvage(first.why);
        return Recover(first, logPresent);
    }

    // Only a file that passed its checks and holds a game may push the older backups down.
    bool CleanStart(Connection& c) {
        if (!HoldsGame(rows, markers)) return true;  // a new game: nothing worth a backup yet
        if (!c.SetGeneration(c.generation + 1)) {
            const std::string why = db.lastError();
            db.Close();
            rows.clear();
            return Salvage(why);
        }
        std::string why;
        if (!TakeBackup(db.db_, file, why)) {
            Log::Error("Cannot write the saved-game backup {} ({})", BackupPaths(file)[0].string(), why);
        }
        return true;
    }

    // The file cannot be used here: the best readable state goes to memory for this run.
    bool Salvage(const std::string& why) {
        bool withoutLog = false;
        Reading own = ReadWithoutWriting(file, Reach::WithLog, &withoutLog);
        PrefRows backupRows;
        const auto backup = BestBackup(file, markers, &backupRows);
        std::string loaded;
        if (own.rc == SQLITE_OK && HoldsGame(own.rows, markers) &&
            (!backup || own.generation >= backup->generation)) {
            rows = std::move(own.rows);
            loaded = withoutLog ? "loaded its values as of its last checkpoint (its log cannot be read)"
                                : "loaded its values";
        } else if (backup) {
            rows = std::move(backupRows);
            loaded = "loaded " + backup->what;
        } else if (own.rc == SQLITE_OK) {
            rows = std::move(own.rows);
            loaded = "loaded its values";
        } else {
            rows.clear();
            loaded = "nothing could be read";
        }
        Log::Error("Cannot use the saved-game file {} ({}); {}; progress is kept in memory for this run only",
                   file.string(), why, loaded);
        return false;
    }

    // Tries one copy as the new file; it is removed again when it does not hold up.
    bool Adopt(const fs::path& source) {
        std::error_code ec;
        RemoveWithSideFiles(file);
        fs::copy_file(source, file, fs::copy_options::overwrite_existing, ec);
        Attempt a = ec ? Attempt{Verdict::Unavailable, ec.message()} : Connection{db, rows}.Run();
        if (a.verdict == Verdict::Ok && HoldsGame(rows, markers)) return true;
        db.Close();
        rows.clear();
        RemoveWithSideFiles(file);
        return false;
    }

    bool Rebuild(const PrefRows& own, std::int64_t generation) {
        Connection c{db, rows};
        if (c.Run().verdict != Verdict::Ok) return false;
        bool ok = db.Begin();
        for (const auto& [key, value] : own) ok = ok && db.Upsert(key, value);
        ok = ok && c.SetGeneration(generation) && db.Commit();
        if (ok) {
            rows = own;
            return true;
        }
        db.Close();
        rows.clear();
        RemoveWithSideFiles(file);
        return false;
    }

    bool Recover(const Attempt& first, bool logPresent) {
        PrefRows own = first.verdict == Verdict::ReadOnlyHeader ? std::move(rows) : PrefRows{};
        rows.clear();
        std::string why;
        const std::optional<fs::path> aside = MoveAside(file, why);
        if (!aside) {
            rows = std::move(own);
            return Salvage(first.why + "; cannot move it aside: " + why);
        }
        const std::string report =
            "The saved-game file " + file.string() + " was damaged (" + first.why + "); " + KeptAs(*aside);
        if (first.verdict == Verdict::ReadOnlyHeader && HoldsGame(own, markers) &&
            Rebuild(own, ReadWithoutWriting(*aside, Reach::FileOnly).generation)) {
            Log::Error("{} and rebuilt it from its own contents", report);
            return true;
        }
        std::vector<Candidate> candidates;
        const auto backup = BestBackup(file, markers);
        // A damaged or foreign log leaves the file as of its last checkpoint, which is the most
        // progress there is as long as no clean start came after it.
        if (logPresent && !aside->empty() && Exists(*aside)) {
            Reading alone = ReadWithoutWriting(*aside, Reach::FileOnly);
            if (alone.rc == SQLITE_OK && HoldsGame(alone.rows, markers) &&
                (!backup || alone.generation >= backup->generation)) {
                candidates.push_back(
                    {*aside, "the file as of its last checkpoint, without the log", alone.generation});
            }
        }
        if (backup) candidates.push_back(*backup);
        // Should the best one fail to copy, the others are still worth a try.
        for (const fs::path& other : BackupPaths(file)) {
            if (backup && other != backup->file)
                candidates.push_back({other, "the older backup " + other.filename().string(), 0});
        }
        for (const Candidate& c : candidates) {
            if (Adopt(c.file)) {
                Log::Error("{} and restored {}", report, c.what);
                return true;
            }
        }
        if (Connection{db, rows}.Run().verdict == Verdict::Ok) {
            Log::Error("{} and started with fresh saved state ({})", report,
                       backup ? "the backups are unusable too" : "there is no backup");
            return true;
        }
        Log::Error("{} but cannot create a new one ({}); progress is kept in memory for this run only",
                   report, db.lastError());
        return false;
    }
};

std::unique_ptr<PrefsDatabase> PrefsDatabase::Open(const fs::path& dir,
                                                   const std::vector<std::string>& markerKeys,
                                                   PrefRows& rows) {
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
    if (!Opening{*db, markerKeys, rows}.Run()) return nullptr;
    return db;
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
