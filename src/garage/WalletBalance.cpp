/*
 * Picks the wallet, reads its two balances, and brings its memory copy and counters into line with
 * a balance that was saved elsewhere.
 */
#include "garage/WalletBalance.h"

#include "core/PlayerManager.h"
#include "platform/ui/NumberCounter.h"

namespace tv {
namespace {

void Count(const Ref<ui::NumberCounter>& counter, int value) {
    if (ui::NumberCounter* c = counter.get()) c->SetValue(value);
}

}  // namespace

PlayerManager& Wallet() {
    PlayerManager* kept = PlayerManager::instance();
    return kept ? *kept : PlayerManager::Instance();
}

Balance BalanceOf(const PlayerManager& wallet) {
    return {wallet.cashAmount, wallet.diamondAmount};
}

void Settle(PlayerManager& wallet, const Balance& saved) {
    // Each currency is compared by itself: going from 500 cash and 20 diamonds to 300 and 20 sets
    // the two cash counters and leaves the diamond ones alone.
    if (wallet.cashAmount != saved.cash) {
        wallet.cashAmount = saved.cash;
        Count(wallet.cashNumCounter, saved.cash);
        Count(wallet.shopCashCounter, saved.cash);
    }
    if (wallet.diamondAmount != saved.diamonds) {
        wallet.diamondAmount = saved.diamonds;
        Count(wallet.diamondNumCounter, saved.diamonds);
        Count(wallet.shopDiamondCounter, saved.diamonds);
    }
}

}  // namespace tv
