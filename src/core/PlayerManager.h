#pragma once
// The player's wallet: cash and diamonds, saved the moment they change and shown on the garage's
// number counters. A balance stays between 0 and the largest int: it never wraps. The first wallet ever
// created survives scene loads; a wallet met in a reloaded scene removes itself, and the showroom re-binds
// the new scene's counters to the survivor.
#include "core/SceneSingleton.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

namespace tv {

namespace ui {
class NumberCounter;
}

class PlayerManager : public SceneSingleton<PlayerManager> {
  public:
    static constexpr int kStartCash = 2500;
    static constexpr int kStartDiamonds = 20;

    // The surviving wallet; none before the first one was created.
    static PlayerManager* instance() { return KeptInstance<PlayerManager>(); }
    // Raised once a change of either balance is saved, whichever wallet made it: screens that show the
    // balances outside the garage (the pause screen after a rewarded advert) refresh from it.
    static Event<>& onBalanceChanged();

    int cashAmount = 0;
    int diamondAmount = 0;
    Ref<ui::NumberCounter> cashNumCounter;
    Ref<ui::NumberCounter> diamondNumCounter;
    Ref<ui::NumberCounter> shopCashCounter;
    Ref<ui::NumberCounter> shopDiamondCounter;

    void Awake() override;
    void Start() override;

    void GameStartSet();
    void UpdateMainMenuCounter();
    void UpdateShopCounter();
    void AddCash(int value);
    // A mission prize (see keys::kMissionPrizeOwed): the cash and the settled debt land together.
    void PayMissionPrize(int value);
    void AddDiamond(int value);
    void GetCash(int value);
    void GetDiamond(int value);
    bool isCashEnough(int value) const { return cashAmount >= value; }
    bool isDiamondEnough(int value) const { return diamondAmount >= value; }

  private:
    void SaveCash();
    void SaveDiamonds();
    void ShowCash();
    void ShowDiamonds();
    bool discarded_ = false;
};

}  // namespace tv
