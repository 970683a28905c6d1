#pragma once
// The saved game state: one flat store of 32-bit ints, 32-bit floats and strings under case-sensitive
// keys, which every subsystem reads and writes at the moment a value changes. The app opens the real
// one on the user's data folder (PreferenceStore::Open) and hands it to the engine; game code reaches it
// through Prefs() and spells keys only through src/core/SavedKeys.h. Main thread only.
//
// Durability: every set outside a Transaction is its own SQLite transaction (WAL, synchronous NORMAL),
// so once the call returns the value survives the process being killed at any moment. NORMAL, not
// FULL: a kill never loses a committed WAL transaction, only a power cut can lose the latest ones, and
// NORMAL costs a quarter of FULL per set. Gets never touch SQLite: the whole store is cached in memory.
//
// Typing: a key holds one value of one type. Reading it as another type than it was last written with
// returns that type's default (0, 0.0f, "" or the given default), never a conversion.
//
// Failure: a damaged file is kept aside at open and the store starts from the last good backup or
// fresh; a folder or file that cannot be used gives an in-memory store holding what could be read.
// Each logs one error; nothing throws.
// If the disk refuses a write later, the value is still kept for this run and the set returns false.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/engine/EngineService.h"

namespace tv {

class PrefsDatabase;

// Index order matches PreferenceStore::Type minus one.
using PrefValue = std::variant<std::int32_t, float, std::string>;

class PreferenceStore final : public EngineService {
  public:
    enum class Type { None, Int, Float, String };
    class Transaction;
    struct OpenOptions {
        // Keys whose presence tells that a store holds a saved game (any key at all when empty). A store
        // holding none of them is never backed up, and is taken for damage when a backup holds a game.
        std::vector<std::string> markerKeys;
    };

    // An in-memory store: what Prefs() gives when the app set none (tests).
    PreferenceStore();
    ~PreferenceStore() override;
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // dir/prefs.db, creating the folder. Never fails: see the failure notes above.
    static std::unique_ptr<PreferenceStore> Open(const std::filesystem::path& dir);
    static std::unique_ptr<PreferenceStore> Open(const std::filesystem::path& dir,
                                                 const OpenOptions& options);
    static std::unique_ptr<PreferenceStore> InMemory();

    // Each creates or replaces the key (whatever type it had). True once the value is on disk, or, inside
    // a Transaction, once it is staged; false when the disk refused it (the value is kept for this run).
    bool SetInt(const std::string& key, std::int32_t value);
    bool SetFloat(const std::string& key, float value);
    bool SetString(const std::string& key, const std::string& value);

    // Absent, or written as another type: the type's default.
    std::int32_t GetInt(const std::string& key) const { return GetInt(key, 0); }
    float GetFloat(const std::string& key) const { return GetFloat(key, 0.0f); }
    std::string GetString(const std::string& key) const { return GetString(key, std::string()); }
    std::int32_t GetInt(const std::string& key, std::int32_t defaultValue) const;
    float GetFloat(const std::string& key, float defaultValue) const;
    std::string GetString(const std::string& key, const std::string& defaultValue) const;

    bool HasKey(const std::string& key) const { return values_.contains(key); }
    Type TypeOf(const std::string& key) const;
    // True when the key existed.
    bool DeleteKey(const std::string& key);

    // Every set inside the scope commits as one transaction when the outermost scope ends.
    Transaction BeginTransaction();
    bool inTransaction() const { return !scopes_.empty(); }

    // Folds the write-ahead log into the file. Call on pause, quit and focus loss (it can take a frame's
    // worth of time); SQLite also does it by itself once the log grows large. False inside a transaction.
    bool Checkpoint();

    // False for an in-memory store (none requested, or the folder could not be used).
    bool isPersistent() const { return db_ != nullptr; }
    // The database file, empty when in memory.
    std::filesystem::path filePath() const;

    // A scene change is a hitch the player already waits through: a good moment to checkpoint.
    void OnSceneUnloaded() override;

  private:
    friend class Transaction;
    friend class ReminderTable;  // keeps its own table in the same file
    struct Scope {
        std::uint64_t id = 0;
        // The value each key had before this scope first touched it (nullopt: absent).
        std::unordered_map<std::string, std::optional<PrefValue>> before;
    };

    bool Write(const std::string& key, PrefValue value);
    void RememberBefore(const std::string& key);
    bool Persisted(bool ok, const char* what);
    std::uint64_t BeginScope();
    bool EndScope(std::uint64_t id, bool commit);
    bool EndInnermost(bool commit);
    void Restore(Scope& scope);
    void ReportWriteFailure(const char* what);

    std::unordered_map<std::string, PrefValue> values_;
    std::vector<Scope> scopes_;
    std::uint64_t nextScopeId_ = 1;
    bool txBroken_ = false;      // a disk step of the open transaction failed: the rest stays in memory
    bool writeFailing_ = false;  // an error was logged and no write has succeeded since
    std::unique_ptr<PrefsDatabase> db_;
};

// RAII scope over PreferenceStore sets. Ending normally (or Commit()) commits; an exception unwinding it
// rolls back, and the cached values then match the disk again. A scope opened inside another joins it:
// its sets reach the disk with the outermost commit, and rolling it back undoes only its own sets.
// Must not outlive its store.
class PreferenceStore::Transaction {
  public:
    explicit Transaction(PreferenceStore& store);
    Transaction(Transaction&& other) noexcept;
    Transaction& operator=(Transaction&&) = delete;
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction();

    // Ends the scope now. True when its sets reached the disk (nested: when they joined the outer scope).
    bool Commit();
    void Rollback();
    bool active() const;

  private:
    PreferenceStore* store_;
    std::uint64_t id_;
    int uncaughtAtStart_;
};

// The engine's store; an in-memory one when the app set none.
PreferenceStore& Prefs();

}  // namespace tv
