/*
 * Checks the store through its public interface: typed reads and writes, reopening, deletes,
 * checkpoints, the fallback to memory and transactions. Tests that care about the disk either drop
 * the store and open the same folder again, or read the file through DiskValue while the store is
 * still open, which shows that a change was written at once and not at closing. The transaction
 * tests run twice, with a file and in memory, and share helpers that hide the difference.
 */
#include "platform/store/PreferenceStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <stdexcept>

#include "DiskPeek.h"
#include "FaultyDisk.h"
#include "platform/engine/Engine.h"
#include "support/TestEngine.h"

namespace tv {
namespace {

using test::DiskValue;
using test::LogCapture;
using test::SetReadOnly;
using test::TempDir;
using Type = PreferenceStore::Type;

// The type is compared first, so an int 1 and a float 1 differ, and the std::get below cannot
// throw. Any NaN matches any other NaN, whatever its bits; other floats are compared by their
// bytes, because == would take -0 and 0 for the same.
bool SameValue(const PrefValue& a, const PrefValue& b) {
    if (a.index() != b.index()) return false;
    if (const auto* fa = std::get_if<float>(&a)) {
        float fb = std::get<float>(b);
        // Bit-exact, so that -0 and NaN count too.
        return std::isnan(*fa) ? std::isnan(fb) : std::memcmp(fa, &fb, sizeof fb) == 0;
    }
    return a == b;
}

// Lets the stored type pick the getter, so a value that came back as another type shows up as a
// mismatch in SameValue. An absent key also ends in the default branch and reads as an empty
// string, so callers check HasKey first.
PrefValue Read(const PreferenceStore& store, const std::string& key) {
    switch (store.TypeOf(key)) {
        case Type::Int:
            return store.GetInt(key);
        case Type::Float:
            return store.GetFloat(key);
        default:
            return store.GetString(key);
    }
}

void Write(PreferenceStore& store, const std::string& key, const PrefValue& value) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
        store.SetInt(key, *i);
    } else if (const auto* f = std::get_if<float>(&value)) {
        store.SetFloat(key, *f);
    } else {
        store.SetString(key, std::get<std::string>(value));
    }
}

TEST(PreferenceStore, ValuesSurviveReopenExactly) {
    // The explicit lengths keep the bytes after an embedded NUL. Without the 12, the key would
    // shrink to "key" and collide with the last entry, whose 2 would overwrite the 7. The quote
    // entry breaks a store that pastes values into its SQL, and the empty string must work both as
    // a value and as a key.
    const std::pair<std::string, PrefValue> cases[] = {
        {"cashAmount", 2500},
        {"intMin", std::numeric_limits<std::int32_t>::min()},
        {"intMax", std::numeric_limits<std::int32_t>::max()},
        {"musicvalue", 0.35f},
        {"negZero", -0.0f},
        {"tiny", std::numeric_limits<float>::denorm_min()},
        {"huge", std::numeric_limits<float>::max()},
        {"inf", -std::numeric_limits<float>::infinity()},
        {"nan", std::numeric_limits<float>::quiet_NaN()},
        {"plate", std::string("VELK")},
        {"empty", std::string()},
        {"utf8", std::string("Ünïcødé 車")},
        {"quote", std::string("x'); DROP TABLE prefs; --")},
        {"nul", std::string("a\0b", 3)},
        {std::string("key\0with nul", 12), 7},
        {"", 42},
        {"Key", 1},
        {"key", 2},  // keys are case-sensitive
    };
    TempDir dir;
    {
        // The block closes this store before the next one opens, so the values read back come from
        // the folder and not from this cache.
        auto store = PreferenceStore::Open(dir.path());
        ASSERT_TRUE(store->isPersistent());
        for (const auto& [key, value] : cases) Write(*store, key, value);
    }
    LogCapture log;
    auto reopened = PreferenceStore::Open(dir.path());
    EXPECT_EQ(log.errorCount(), 0);
    for (const auto& [key, value] : cases) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(reopened->HasKey(key));
        EXPECT_TRUE(SameValue(Read(*reopened, key), value));
    }
}

TEST(PreferenceStore, AbsentOrOtherTypeReadsTheDefault) {
    auto store = PreferenceStore::InMemory();
    EXPECT_EQ(store->TypeOf("none"), Type::None);
    EXPECT_EQ(store->GetInt("none"), 0);
    EXPECT_EQ(store->GetFloat("none"), 0.0f);
    EXPECT_EQ(store->GetString("none"), "");
    EXPECT_EQ(store->GetInt("none", 300), 300);
    EXPECT_EQ(store->GetString("none", "VELK"), "VELK");

    // There is no conversion between types: the int 3 read as a float gives the default 0, not
    // 3.0.
    store->SetInt("selectedCar", 3);
    EXPECT_EQ(store->TypeOf("selectedCar"), Type::Int);
    EXPECT_EQ(store->GetFloat("selectedCar"), 0.0f);
    EXPECT_EQ(store->GetString("selectedCar", "x"), "x");
    // A set replaces the type as well as the value.
    store->SetString("selectedCar", "FERRARI");
    EXPECT_EQ(store->TypeOf("selectedCar"), Type::String);
    EXPECT_EQ(store->GetInt("selectedCar", -1), -1);
    EXPECT_EQ(store->GetString("selectedCar"), "FERRARI");
    store->SetFloat("selectedCar", 1.5f);
    EXPECT_EQ(store->GetString("selectedCar"), "");
    EXPECT_EQ(store->GetFloat("selectedCar", 9.0f), 1.5f);
}

TEST(PreferenceStore, DeleteRemovesTheKeyFromDisk) {
    TempDir dir;
    auto store = PreferenceStore::Open(dir.path());
    store->SetInt("FERRARIcamouflageIndex", 4);
    store->SetInt("keep", 1);
    // The first delete reports that a row went, the second that there was none. The untouched
    // "keep" shows after reopening that the delete did not take other rows along.
    EXPECT_TRUE(store->DeleteKey("FERRARIcamouflageIndex"));
    EXPECT_FALSE(store->DeleteKey("FERRARIcamouflageIndex"));
    EXPECT_FALSE(store->HasKey("FERRARIcamouflageIndex"));
    EXPECT_FALSE(DiskValue(store->filePath(), "FERRARIcamouflageIndex"));
    store.reset();
    auto reopened = PreferenceStore::Open(dir.path());
    EXPECT_FALSE(reopened->HasKey("FERRARIcamouflageIndex"));
    EXPECT_TRUE(reopened->HasKey("keep"));
}

TEST(PreferenceStore, CheckpointEmptiesTheLog) {
    TempDir dir;
    auto store = PreferenceStore::Open(dir.path());
    // Each set outside a transaction commits by itself, so the log has content before the
    // checkpoint is asked to empty it.
    for (int i = 0; i < 20; ++i) store->SetInt("k" + std::to_string(i), i);
    const auto wal = dir.path() / "prefs.db-wal";
    ASSERT_GT(std::filesystem::file_size(wal), 0u);
    {
        auto tx = store->BeginTransaction();
        EXPECT_FALSE(store->Checkpoint());  // would have to wait for the open transaction
    }
    EXPECT_TRUE(store->Checkpoint());
    // Zero bytes means the log was truncated, not just marked for reuse, so the value read next
    // must come from prefs.db itself.
    EXPECT_EQ(std::filesystem::file_size(wal), 0u);
    EXPECT_EQ(DiskValue(store->filePath(), "k19"), "19");
}

TEST(PreferenceStore, UnusableFolderGivesAWorkingMemoryStore) {
    TempDir dir;
    // A plain file in the place of a parent folder makes creating the folder fail even for root,
    // which permissions would not.
    const auto notAFolder = dir.path() / "file";
    { std::ofstream(notAFolder) << "x"; }
    LogCapture log;
    auto store = PreferenceStore::Open(notAFolder / "tarvano");
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_FALSE(store->isPersistent());
    EXPECT_TRUE(store->SetInt("cashAmount", 2500));
    EXPECT_EQ(store->GetInt("cashAmount"), 2500);
    {
        auto tx = store->BeginTransaction();
        store->SetInt("cashAmount", 0);
        tx.Rollback();
    }
    EXPECT_EQ(store->GetInt("cashAmount"), 2500);
}

TEST(PreferenceStore, ReadOnlyFileKeepsItsValuesInMemory) {
    TempDir dir;
    PreferenceStore::Open(dir.path())->SetInt("cashAmount", 900);
    const auto file = dir.path() / "prefs.db";
    if (!SetReadOnly(file, true)) GTEST_SKIP() << "cannot make a file read-only here";
    // Declared after dir, so it runs before the folder is cleaned up, also when a check fails; an
    // immutable file cannot be deleted.
    struct Undo {
        std::filesystem::path file;
        ~Undo() { SetReadOnly(file, false); }
    } undo{file};

    LogCapture log;
    auto store = PreferenceStore::Open(dir.path());
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_FALSE(store->isPersistent());
    EXPECT_EQ(store->GetInt("cashAmount"), 900);
    store->SetInt("cashAmount", 5);
    EXPECT_EQ(store->GetInt("cashAmount"), 5);
    // DiskValue asks for read and write access, but SQLite falls back to reading when the file is
    // write-protected. The disk keeps 900 while the cache says 5.
    EXPECT_EQ(DiskValue(file, "cashAmount"), "900");
}

TEST(PreferenceStore, PrefsIsTheEngineService) {
    TempDir dir;
    {
        Engine engine;
        // With no store set as a service, Prefs() supplies a memory store. It must be the same
        // object on each call, or a value set by one caller would be lost to the next.
        PreferenceStore& fallback = Prefs();
        EXPECT_FALSE(fallback.isPersistent());
        EXPECT_EQ(&Prefs(), &fallback);
    }
    {
        Engine engine;
        engine.SetService(PreferenceStore::Open(dir.path()));
        EXPECT_TRUE(Prefs().isPersistent());
        Prefs().SetInt("gear", 1);
    }
    EXPECT_EQ(PreferenceStore::Open(dir.path())->GetInt("gear"), 1);
}

// ---- transactions, on disk and in memory: the cache must always agree with the file.

class StoreTransaction : public ::testing::TestWithParam<bool> {
  protected:
    StoreTransaction()
        : store(GetParam() ? PreferenceStore::Open(dir.path()) : PreferenceStore::InMemory()) {}

    // The key as the disk holds it; for the memory store, what the cache holds, so the checks read alike.
    std::optional<std::string> Disk(const std::string& key) {
        if (store->isPersistent()) return DiskValue(store->filePath(), key);
        if (!store->HasKey(key)) return std::nullopt;
        // Matches DiskValue's text form for ints, so these helpers suit int keys only.
        return std::to_string(store->GetInt(key));
    }
    // Same value in the cache and on disk (nullopt: absent from both).
    void ExpectEverywhere(const std::string& key, std::optional<int> value) {
        SCOPED_TRACE(key);
        EXPECT_EQ(store->HasKey(key), value.has_value());
        // HasKey was checked above because GetInt alone cannot tell an absent key from a stored 0.
        if (value) {
            EXPECT_EQ(store->GetInt(key), *value);
        }
        EXPECT_EQ(Disk(key), value ? std::optional(std::to_string(*value)) : std::nullopt);
    }

    // Must stay before store: members are built in this order and the store's initializer uses
    // dir. In reverse, the store closes before its folder goes.
    TempDir dir;
    std::unique_ptr<PreferenceStore> store;
};

INSTANTIATE_TEST_SUITE_P(DiskAndMemory, StoreTransaction, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Disk" : "Memory"; });

TEST_P(StoreTransaction, CommitsAllSetsAtScopeEnd) {
    {
        auto tx = store->BeginTransaction();
        EXPECT_TRUE(store->inTransaction());
        store->SetInt("FERRARIenginelvl", 2);
        store->SetInt("FERRARIengineupPrice", 400);
        EXPECT_EQ(store->GetInt("FERRARIenginelvl"), 2);  // visible to the game at once
        // Skipped for the memory store, whose Disk() reads the cache and would already find the 2.
        if (store->isPersistent()) {
            EXPECT_FALSE(Disk("FERRARIenginelvl"));
        }
    }
    EXPECT_FALSE(store->inTransaction());
    ExpectEverywhere("FERRARIenginelvl", 2);
    ExpectEverywhere("FERRARIengineupPrice", 400);

    PreferenceStore::Transaction tx(*store);
    store->SetInt("cashAmount", 100);
    // Commit ends the scope early, so the destructor has nothing left to do.
    EXPECT_TRUE(tx.Commit());
    EXPECT_FALSE(tx.active());
    ExpectEverywhere("cashAmount", 100);
}

// A scope left by an exception rolls back instead of committing. cashAmount goes 2500, 100, 50 and
// must return to 2500, the value before the scope, not to the 100 of the previous set. A key first
// set inside must be absent again, and a deleted one must be back with its 3.
TEST_P(StoreTransaction, ExceptionRollsBackSetsAndDeletes) {
    store->SetInt("cashAmount", 2500);
    store->SetInt("FERRARIhologramIndex", 3);
    try {
        auto tx = store->BeginTransaction();
        store->SetInt("cashAmount", 100);
        store->SetInt("cashAmount", 50);
        store->SetInt("FERRARIOpen", 1);
        store->DeleteKey("FERRARIhologramIndex");
        throw std::runtime_error("purchase failed");
    } catch (const std::runtime_error&) {
    }
    ExpectEverywhere("cashAmount", 2500);
    ExpectEverywhere("FERRARIOpen", std::nullopt);
    ExpectEverywhere("FERRARIhologramIndex", 3);

    // Explicit rollback, and the store works normally afterwards.
    {
        auto tx = store->BeginTransaction();
        store->SetInt("cashAmount", 1);
        tx.Rollback();
    }
    ExpectEverywhere("cashAmount", 2500);
    store->SetInt("cashAmount", 7);
    ExpectEverywhere("cashAmount", 7);
}

// An inner scope can be undone alone, but its commit is final only once the outermost one commits.
// Here a is 1 and b is 2 when the second inner scope sets a to 10 and c to 3, and its own inner
// scope commits d as 4. The exception takes back all three: a is 1 again, c and d are gone, b
// stays.
TEST_P(StoreTransaction, NestedScopesJoinTheOuterOne) {
    {
        auto outer = store->BeginTransaction();
        store->SetInt("a", 1);
        {
            auto inner = store->BeginTransaction();
            store->SetInt("b", 2);
            EXPECT_TRUE(inner.Commit());
        }
        // Joined: not on disk before the outer commit.
        if (store->isPersistent()) {
            EXPECT_FALSE(Disk("b"));
        }
        try {
            PreferenceStore::Transaction inner(*store);
            store->SetInt("a", 10);
            store->SetInt("c", 3);
            {
                auto innermost = store->BeginTransaction();
                store->SetInt("d", 4);
            }
            throw std::runtime_error("inner step failed");
        } catch (const std::runtime_error&) {
        }
        // Only the failed inner scope is undone; the outer one carries on.
        EXPECT_EQ(store->GetInt("a"), 1);
        EXPECT_FALSE(store->HasKey("c"));
        EXPECT_FALSE(store->HasKey("d"));
        store->SetInt("e", 5);
    }
    ExpectEverywhere("a", 1);
    ExpectEverywhere("b", 2);
    ExpectEverywhere("c", std::nullopt);
    ExpectEverywhere("d", std::nullopt);
    ExpectEverywhere("e", 5);

    // An outer rollback takes the committed inner scopes with it.
    {
        auto outer = store->BeginTransaction();
        {
            auto inner = store->BeginTransaction();
            store->SetInt("b", 20);
        }
        // The inner scope has already committed b as 20, yet b must return to the 2 of the earlier
        // outer commit.
        outer.Rollback();
    }
    ExpectEverywhere("b", 2);
}

// Scopes may be ended out of order. Committing the outer one keeps what was set while the inner
// one was open and makes the inner one inactive, so neither its later Rollback nor its destructor
// may undo a.
TEST_P(StoreTransaction, EndingAnOuterScopeEndsTheInnerOnes) {
    auto outer = store->BeginTransaction();
    auto inner = store->BeginTransaction();
    store->SetInt("a", 1);
    EXPECT_TRUE(outer.Commit());
    EXPECT_FALSE(inner.active());
    EXPECT_FALSE(store->inTransaction());
    ExpectEverywhere("a", 1);
    inner.Rollback();  // already ended: no effect
    ExpectEverywhere("a", 1);
}

}  // namespace
}  // namespace tv
