#pragma once
// Reads the store's file behind its back, with a separate SQLite connection, so tests can tell what
// really reached the disk from what is only in the cache.
#include <sqlite3.h>

#include <filesystem>
#include <optional>
#include <string>

namespace tv::test {

// The value column of key as text (what SQLite would print), nullopt when the row is absent.
inline std::optional<std::string> DiskValue(const std::filesystem::path& dbFile, const std::string& key) {
    sqlite3* db = nullptr;
    std::optional<std::string> out;
    if (sqlite3_open_v2(dbFile.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &s, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(s) == SQLITE_ROW) {
                const auto* text = sqlite3_column_text(s, 0);
                out = text ? reinterpret_cast<const char*>(text) : "";
            }
        }
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return out;
}

}  // namespace tv::test
