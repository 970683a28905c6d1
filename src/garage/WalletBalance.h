#pragma once
// The wallet (PlayerManager) as the purchase rules see it: its balances read for a decision, and told
// afterwards of the balance a rule already saved, so that its memory copy and its counters follow
// without a second write.
#include "garage/Shop.h"

namespace tv {

class PlayerManager;

// The wallet that survives scene loads, or the scene's own before one survives.
PlayerManager& Wallet();
Balance BalanceOf(const PlayerManager& wallet);
// Counts the wallet's counters of each changed balance to the saved one, as a charge does.
void Settle(PlayerManager& wallet, const Balance& saved);

}  // namespace tv
