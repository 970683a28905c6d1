/*
 * Answers every read from an in-memory map and mirrors each change to SQLite while db_ is set. A
 * set or delete first notes the old value in the innermost open scope, then changes map and file,
 * and passes the disk result through Persisted. Scopes form a stack: the outermost is a SQLite
 * transaction and each nested one a savepoint, while the noted old values let the map be rolled
 * back in step. Once a disk step fails inside a scope, txBroken_ keeps the rest of that
 * transaction off the disk until the outermost scope ends.
 */
#include "platform/store/PreferenceStore.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/store/PrefsDatabase.h"

namespace tv {

PreferenceStore::PreferenceStore() = default;

PreferenceStore::~PreferenceStore() {
    // A scope still open here is a caller's bug; SQLite rolls it back when the file closes.
    if (!scopes_.empty())
        Log::Error("Saved game state closed with a transaction still open; its sets are lost");
}

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const std::filesystem::path& dir) {
    return Open(dir, OpenOptions{});
}

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const std::filesystem::path& dir,
                                                       const OpenOptions& options) {
    auto store = std::make_unique<PreferenceStore>();
    PrefRows rows;
    // A null result still leaves usable data: rows may hold values salvaged from an unusable file,
    // and the store then runs in memory with them.
    store->db_ = PrefsDatabase::Open(dir, options.markerKeys, rows);
    store->values_.reserve(rows.size());
    for (auto& [key, value] : rows) store->values_.insert_or_assign(std::move(key), std::move(value));
    return store;
}

std::unique_ptr<PreferenceStore> PreferenceStore::InMemory() {
    return std::make_unique<PreferenceStore>();
}

std::filesystem::path PreferenceStore::filePath() const {
    return db_ ? db_->path() : std::filesystem::path();
}

// ---- values

bool PreferenceStore::SetInt(const std::string& key, std::int32_t value) {
    return Write(key, value);
}
bool PreferenceStore::SetFloat(const std::string& key, float value) {
    return Write(key, value);
}
bool PreferenceStore::SetString(const std::string& key, const std::string& value) {
    return Write(key, value);
}

std::int32_t PreferenceStore::GetInt(const std::string& key, std::int32_t defaultValue) const {
    auto it = values_.find(key);
    const auto* v = it == values_.end() ? nullptr : std::get_if<std::int32_t>(&it->second);
    return v ? *v : defaultValue;
}

float PreferenceStore::GetFloat(const std::string& key, float defaultValue) const {
    auto it = values_.find(key);
    const auto* v = it == values_.end() ? nullptr : std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
    auto it = values_.find(key);
    const auto* v = it == values_.end() ? nullptr : std::get_if<std::string>(&it->second);
    return v ? *v : defaultValue;
}

PreferenceStore::Type PreferenceStore::TypeOf(const std::string& key) const {
    auto it = values_.find(key);
    // The variant index is one below the enum value: an int has index 0 and gives Type::Int (1), a
    // string has index 2 and gives Type::String (3).
    return it == values_.end() ? Type::None : static_cast<Type>(it->second.index() + 1);
}

bool PreferenceStore::Write(const std::string& key, PrefValue value) {
    // Must run before the map changes, or a rollback would restore the new value.
    RememberBefore(key);
    // With no database or a broken transaction the disk is skipped and ok stays true; Persisted
    // still answers false for the broken one. The upsert has to come before value is moved into
    // the map.
    bool ok = !db_ || txBroken_ || db_->Upsert(key, value);
    values_.insert_or_assign(key, std::move(value));
    return Persisted(ok, "write");
}

bool PreferenceStore::DeleteKey(const std::string& key) {
    auto it = values_.find(key);
    // The cache mirrors the file, so an absent key has nothing on disk to remove.
    if (it == values_.end()) return false;
    RememberBefore(key);
    values_.erase(it);
    // The disk result is dropped on purpose from the return value, which only tells whether the
    // key was in the map.
    Persisted(!db_ || txBroken_ || db_->Delete(key), "delete");
    return true;
}

// Only the innermost scope takes the note; an outer scope receives it when the inner one commits.
void PreferenceStore::RememberBefore(const std::string& key) {
    if (scopes_.empty()) return;
    auto& before = scopes_.back().before;
    if (before.contains(key)) return;
    auto it = values_.find(key);
    before.emplace(key, it == values_.end() ? std::nullopt : std::optional<PrefValue>(it->second));
}

// Inside a transaction a failed step poisons it: SQLite may already have rolled it back, and letting
// the later sets commit one by one would tear the change apart on disk.
bool PreferenceStore::Persisted(bool ok, const char* what) {
    if (txBroken_) return false;
    if (!ok) {
        // Logged before the rollback below, so that lastError still describes the step that
        // failed.
        ReportWriteFailure(what);
        if (!scopes_.empty()) {
            txBroken_ = true;
            db_->RollbackIfActive();
        }
        return false;
    }
    // Inside a scope a good step is only staged, so the failure run is not over until the
    // outermost commit succeeds.
    if (scopes_.empty()) writeFailing_ = false;
    return true;
}

void PreferenceStore::ReportWriteFailure(const char* what) {
    if (writeFailing_) return;  // one line per run of failures, not one per set
    writeFailing_ = true;
    Log::Error("Saving game state to {} failed on {} ({}); changes are kept in memory for this run only",
               db_->path().string(), what, db_->lastError());
}

// ---- transactions

PreferenceStore::Transaction PreferenceStore::BeginTransaction() {
    return Transaction(*this);
}

std::uint64_t PreferenceStore::BeginScope() {
    const std::uint64_t id = nextScopeId_++;
    // Pushed before the disk step: a size of 1 then means outermost, and a failed begin finds an
    // open scope to mark as broken.
    scopes_.push_back(Scope{id, {}});
    if (db_ && !txBroken_) {
        bool ok = scopes_.size() == 1 ? db_->Begin() : db_->Savepoint();
        Persisted(ok, "begin");
    }
    return id;
}

bool PreferenceStore::EndScope(std::uint64_t id, bool commit) {
    auto it = std::find_if(scopes_.begin(), scopes_.end(), [id](const Scope& s) { return s.id == id; });
    if (it == scopes_.end()) return false;  // already ended with an outer scope
    // With scopes 5, 6 and 7 open, ending 6 gives depth 2: the loop ends 7, then 6, and leaves 5.
    // EndInnermost stands first in the && so that it runs even after an earlier failure.
    const std::size_t depth = static_cast<std::size_t>(it - scopes_.begin()) + 1;
    bool ok = true;
    // Scopes opened inside this one and still alive end with it, the same way.
    while (scopes_.size() >= depth) ok = EndInnermost(commit) && ok;
    return ok;
}

bool PreferenceStore::EndInnermost(bool commit) {
    // Only the contents move out; the emptied entry stays on the stack until pop_back, because the
    // parent lookup and Persisted below still count it.
    Scope scope = std::move(scopes_.back());
    const bool outermost = scopes_.size() == 1;
    bool ok = true;
    if (!commit) {
        Restore(scope);
        if (db_ && !txBroken_) ok = outermost ? (db_->RollbackIfActive(), true) : db_->RollbackToSavepoint();
    } else if (!outermost) {
        auto& parent = scopes_[scopes_.size() - 2].before;
        // try_emplace keeps the parent's older note. If a key goes from 1 to 2 in the outer scope
        // and to 3 in the inner, the parent keeps 1 and drops the inner 2, so an outer rollback
        // restores 1.
        for (auto& [key, value] : scope.before) parent.try_emplace(key, std::move(value));
        if (db_ && !txBroken_) ok = db_->Release();
    } else if (db_ && !txBroken_) {
        ok = db_->Commit();
    }
    if (!ok) Persisted(false, commit ? "commit" : "rollback");
    ok = ok && !txBroken_;
    scopes_.pop_back();
    if (outermost) {
        if (txBroken_ && db_) db_->RollbackIfActive();
        txBroken_ = false;
        if (ok && commit) writeFailing_ = false;
    }
    return ok;
}

// Undoes the map only; EndInnermost undoes the disk side separately.
void PreferenceStore::Restore(Scope& scope) {
    for (auto& [key, value] : scope.before) {
        if (value) {
            values_.insert_or_assign(key, std::move(*value));
        } else {
            values_.erase(key);
        }
    }
}

PreferenceStore::Transaction::Transaction(PreferenceStore& store)
    : store_(&store), id_(store.BeginScope()), uncaughtAtStart_(std::uncaught_exceptions()) {}

PreferenceStore::Transaction::Transaction(Transaction&& other) noexcept
    : store_(std::exchange(other.store_, nullptr)),
      id_(other.id_),
      uncaughtAtStart_(other.uncaughtAtStart_) {}

PreferenceStore::Transaction::~Transaction() {
    if (!store_) return;
    // Compares counts instead of testing for any exception: a scope opened during unwinding starts
    // at 1 and still commits if it ends at 1, while a rise from 0 to 1 rolls back.
    store_->EndScope(id_, std::uncaught_exceptions() <= uncaughtAtStart_);
}

bool PreferenceStore::Transaction::Commit() {
    if (!store_) return false;
    // Clearing store_ first leaves the destructor nothing to end.
    return std::exchange(store_, nullptr)->EndScope(id_, true);
}

void PreferenceStore::Transaction::Rollback() {
    if (store_) std::exchange(store_, nullptr)->EndScope(id_, false);
}

bool PreferenceStore::Transaction::active() const {
    return store_ && std::any_of(store_->scopes_.begin(), store_->scopes_.end(),
                                 [this](const Scope& s) { return s.id == id_; });
}

// ---- checkpoints and the engine

bool PreferenceStore::Checkpoint() {
    if (!db_ || !scopes_.empty()) return false;
    return db_->Checkpoint();
}

void PreferenceStore::OnSceneUnloaded() {
    Checkpoint();
}

PreferenceStore& Prefs() {
    return Engine::Current().GetService<PreferenceStore>();
}

}  // namespace tv
