/*
 * Keeps two balances in memory, in the preference store and on the garage and shop counters. Start
 * loads them once through GameStartSet, which also writes the starting amounts, repairs a damaged
 * save and pays an owed prize. After that each change takes one path: clamp the new balance, save
 * it, show it, then raise the shared event, so a listener finds the store already up to date.
 * Changes must come after Start, because they build on the loaded fields and save the result over
 * the stored balance.
 */
#include "core/PlayerManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/SavedKeys.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineService.h"
#include "platform/engine/Log.h"
#include "platform/localization/Localization.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/NumberCounter.h"

namespace tv {
namespace {

// A balance never wraps: a large reward stops at the largest amount, an overspend at 0.
int Saturated(int balance, std::int64_t change) {
    // The sum is taken in 64 bits because it can exceed an int: 2147483000 plus 1000 is
    // 2147484000, which the clamp lowers to 2147483647. A balance of 300 with a change of -500
    // gives -200 and ends at 0.
    const std::int64_t v = static_cast<std::int64_t>(balance) + change;
    return static_cast<int>(std::clamp<std::int64_t>(v, 0, std::numeric_limits<int>::max()));
}

// One per engine, so a listener need not know which wallet survives or whether one exists yet.
struct WalletEvents final : EngineService {
    Event<> balanceChanged;
};

}  // namespace

Event<>& PlayerManager::onBalanceChanged() {
    return Engine::Current().GetService<WalletEvents>().balanceChanged;
}

void PlayerManager::Awake() {
    discarded_ = !ApplyKeepAlive(*this);
}

void PlayerManager::Start() {
    // A discarded copy must not load or pay anything: the surviving wallet already holds the
    // balances.
    if (!discarded_) GameStartSet();
}

void PlayerManager::GameStartSet() {
    PreferenceStore& prefs = Prefs();
    // The cash key alone decides: a store with diamonds but no cash counts as a first start, and
    // its diamonds become 20.
    if (prefs.HasKey(keys::kCashAmount)) {
        cashAmount = prefs.GetInt(keys::kCashAmount);
        // No default here: a store with cash but no diamonds reads 0 diamonds.
        diamondAmount = prefs.GetInt(keys::kDiamondAmount);
        // A negative balance cannot be earned: the save is damaged. Read it as nothing, once.
        if (cashAmount < 0 || diamondAmount < 0) {
            Log::Error("Wallet: the saved balance is negative (cash {}, diamonds {}); it is reset to 0.",
                       cashAmount, diamondAmount);
            cashAmount = std::max(cashAmount, 0);
            diamondAmount = std::max(diamondAmount, 0);
            PreferenceStore::Transaction tx(prefs);
            prefs.SetInt(keys::kCashAmount, cashAmount);
            // An absent diamond key stays absent, since reading it gives 0 anyway.
            if (prefs.HasKey(keys::kDiamondAmount)) prefs.SetInt(keys::kDiamondAmount, diamondAmount);
        }
    } else {
        cashAmount = kStartCash;
        diamondAmount = kStartDiamonds;
        // Both land together, so a kill in between cannot leave cash without its diamonds.
        PreferenceStore::Transaction tx(prefs);
        prefs.SetInt(keys::kCashAmount, cashAmount);
        prefs.SetInt(keys::kDiamondAmount, diamondAmount);
    }
    // This runs after the balance is loaded, as the prize is added to it: 2500 with 400 owed
    // becomes 2900. Paying and deleting the key share a transaction, so the prize can be neither
    // lost nor paid twice. A negative debt pays nothing and is cleared.
    if (prefs.HasKey(keys::kMissionPrizeOwed)) {
        // The game stopped between a mission win and its finished screen's payment.
        int owed = std::max(prefs.GetInt(keys::kMissionPrizeOwed), 0);
        Log::Info("Wallet: paying a mission prize of {} left owed by the last run.", owed);
        cashAmount = Saturated(cashAmount, static_cast<std::int64_t>(owed));
        PreferenceStore::Transaction tx(prefs);
        SaveCash();
        prefs.DeleteKey(keys::kMissionPrizeOwed);
    }
    const int storedCash = prefs.GetInt(keys::kCashAmount);
    const int storedDiamonds = prefs.GetInt(keys::kDiamondAmount);
    if (auto* c = diamondNumCounter.get()) c->SetValue(storedDiamonds);
    if (auto* c = cashNumCounter.get()) c->SetValue(storedCash);
    ui::NumberCounter* shopCash = shopCashCounter.get();
    ui::NumberCounter* shopDiamonds = shopDiamondCounter.get();
    // The shop pair is filled only when both counters are bound; the two above are independent.
    if (shopCash && shopDiamonds) {
        shopDiamonds->SetValue(storedDiamonds);
        shopDiamonds->SetLabelText(Loc().FormatN0(storedDiamonds));
        shopCash->SetValue(storedCash);
        shopCash->SetLabelText(Loc().FormatN0(storedCash));
    }
}

// Reads the store, while UpdateShopCounter reads the fields; both agree as long as changes go
// through the methods that save.
void PlayerManager::UpdateMainMenuCounter() {
    PreferenceStore& prefs = Prefs();
    if (auto* c = diamondNumCounter.get()) {
        int v = prefs.GetInt(keys::kDiamondAmount);
        c->SetValue(v);
        c->SetLabelText(Loc().FormatN0(v));
    }
    if (auto* c = cashNumCounter.get()) {
        int v = prefs.GetInt(keys::kCashAmount);
        c->SetValue(v);
        c->SetLabelText(Loc().FormatN0(v));
    }
}

void PlayerManager::UpdateShopCounter() {
    if (auto* c = shopCashCounter.get()) c->SetLabelText(Loc().FormatN0(cashAmount));
    if (auto* c = shopDiamondCounter.get()) c->SetLabelText(Loc().FormatN0(diamondAmount));
}

void PlayerManager::SaveCash() {
    Prefs().SetInt(keys::kCashAmount, cashAmount);
}
void PlayerManager::SaveDiamonds() {
    Prefs().SetInt(keys::kDiamondAmount, diamondAmount);
}

void PlayerManager::ShowCash() {
    if (auto* c = cashNumCounter.get()) c->SetValue(cashAmount);
    if (auto* c = shopCashCounter.get()) c->SetValue(cashAmount);
}

void PlayerManager::ShowDiamonds() {
    if (auto* c = diamondNumCounter.get()) c->SetValue(diamondAmount);
    if (auto* c = shopDiamondCounter.get()) c->SetValue(diamondAmount);
}

void PlayerManager::AddCash(int value) {
    cashAmount = Saturated(cashAmount, static_cast<std::int64_t>(value));
    SaveCash();
    ShowCash();
    onBalanceChanged().Invoke();
}

void PlayerManager::PayMissionPrize(int value) {
    PreferenceStore& prefs = Prefs();
    {
        PreferenceStore::Transaction tx(prefs);
        int owed = prefs.GetInt(keys::kMissionPrizeOwed);
        cashAmount = Saturated(cashAmount, static_cast<std::int64_t>(value));
        SaveCash();
        // A part payment keeps the rest for the next start: 500 owed and 200 paid leaves 300.
        // Otherwise the key goes, also when nothing was owed.
        if (owed > value) {
            prefs.SetInt(keys::kMissionPrizeOwed, owed - value);
        } else {
            prefs.DeleteKey(keys::kMissionPrizeOwed);
        }
    }
    // The transaction's scope has closed by now, so listeners run outside it.
    ShowCash();
    onBalanceChanged().Invoke();
}

void PlayerManager::AddDiamond(int value) {
    diamondAmount = Saturated(diamondAmount, static_cast<std::int64_t>(value));
    SaveDiamonds();
    ShowDiamonds();
    onBalanceChanged().Invoke();
}

// Spends cash. It does not refuse an overspend but stops at 0, so affordability is a separate
// question for isCashEnough.
void PlayerManager::GetCash(int value) {
    cashAmount = Saturated(cashAmount, -static_cast<std::int64_t>(value));
    SaveCash();
    ShowCash();
    onBalanceChanged().Invoke();
}

void PlayerManager::GetDiamond(int value) {
    // Widened before the minus sign, because the smallest int has no positive counterpart in an
    // int.
    diamondAmount = Saturated(diamondAmount, -static_cast<std::int64_t>(value));
    SaveDiamonds();
    ShowDiamonds();
    onBalanceChanged().Invoke();
}

}  // namespace tv
