/*
 * Follows the player's wallet through scene loads: what it reads or grants at start, how each
 * change reaches the store and the counters, and which wallet remains when a scene brings another.
 * Tests usually put balances in the preferences first and then load the garage, because the wallet
 * reads them as it starts. The wallet lives on across loads while its counters die with their
 * scene.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/PlayerManager.h"
#include "core/SavedKeys.h"
#include "platform/engine/SceneLoader.h"
#include "platform/localization/Localization.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Widgets.h"
#include "support/TestEngine.h"

namespace tv {
namespace {

// A garage-like scene: a wallet with its four counters.
void BuildWalletScene(SceneBuild&) {
    ui::Canvas& canvas = ui::CreateCanvas("Canvas");
    auto& t = canvas.transform();
    // The wallet is a root object of its own, not a child of the canvas, so it doesn't go when the
    // canvas and its counters are unloaded.
    auto& pm = GameObject::Create("PlayerManager").AddComponent<PlayerManager>();
    auto counter = [&](const char* name) {
        ui::NumberCounter& c = ui::CreateNumberCounter(t, name);
        c.formatter = [](long long v) { return Loc().FormatN0(v); };
        return Ref<ui::NumberCounter>(c);
    };
    pm.cashNumCounter = counter("cashNumCounter");
    pm.diamondNumCounter = counter("diamondNumCounter");
    pm.shopCashCounter = counter("shopCashCounter");
    pm.shopDiamondCounter = counter("shopDiamondCounter");
}

class PlayerManagerTest : public test::EngineFixture {
  protected:
    PlayerManagerTest() {
        // A fixed locale makes the grouped text "2,500" the same on every machine.
        Loc().SetDeviceLocaleOverride("en_US");
        // Only the garage has a builder; drive serves as a scene without a wallet.
        engine().SetBuildList({{"boot", nullptr}, {"garage", BuildWalletScene}, {"drive", nullptr}});
    }
    // Loading takes several frames, so this steps until the loader is done, giving up after 30
    // rather than hanging. A failed ASSERT leaves only this helper; the calling test goes on.
    void Load(const std::string& name) {
        ASSERT_TRUE(SceneLoader::Load(name));
        for (int i = 0; i < 30 && engine().GetService<SceneLoader>().isLoading(); ++i) Frames(1);
        Frames(2);
    }
    PreferenceStore& prefs() { return Prefs(); }
};

TEST_F(PlayerManagerTest, FirstStartGrantsAndShowsTheStartingBalances) {
    Load("garage");
    EXPECT_EQ(prefs().GetInt(keys::kCashAmount), 2500);
    EXPECT_EQ(prefs().GetInt(keys::kDiamondAmount), 20);
    PlayerManager* pm = PlayerManager::instance();
    ASSERT_NE(pm, nullptr);
    EXPECT_EQ(pm->cashNumCounter->value(), 2500);
    EXPECT_EQ(pm->diamondNumCounter->value(), 20);
    // The counters' values hold the balance at once, but the label text counts up to it and needs
    // time to arrive.
    Seconds(1.0);
    EXPECT_EQ(pm->shopCashCounter->GetComponent<ui::Label>()->text(), "2,500");
    EXPECT_EQ(pm->cashNumCounter->GetComponent<ui::Label>()->text(), "2,500") << "counted up to the balance";
}

TEST_F(PlayerManagerTest, CashWithoutDiamondsReadsZeroDiamonds) {
    // A saved cash amount alone marks a returning player, so no starting diamonds are granted and
    // no diamond key is written.
    prefs().SetInt(keys::kCashAmount, 700);
    Load("garage");
    EXPECT_EQ(PlayerManager::instance()->cashAmount, 700);
    EXPECT_EQ(PlayerManager::instance()->diamondAmount, 0);
    EXPECT_FALSE(prefs().HasKey(keys::kDiamondAmount));
}

TEST_F(PlayerManagerTest, AMissionPrizeLeftOwedByTheLastRunIsPaidAtStart) {
    prefs().SetInt(keys::kCashAmount, 700);
    prefs().SetInt(keys::kMissionPrizeOwed, 1500);
    Load("garage");
    // 700 saved + 1500 owed = 2200. The owed key is removed with the payment, or the next start
    // would pay again.
    EXPECT_EQ(PlayerManager::instance()->cashAmount, 2200);
    EXPECT_EQ(prefs().GetInt(keys::kCashAmount), 2200);
    EXPECT_FALSE(prefs().HasKey(keys::kMissionPrizeOwed)) << "paid once";
}

TEST_F(PlayerManagerTest, DeletingCashAloneResetsBothBalances) {
    prefs().SetInt(keys::kCashAmount, 10);
    prefs().SetInt(keys::kDiamondAmount, 99);
    prefs().DeleteKey(keys::kCashAmount);
    Load("garage");
    // With the cash key gone this counts as a first start, so the 99 saved diamonds are
    // overwritten by the starting 20.
    EXPECT_EQ(PlayerManager::instance()->cashAmount, 2500);
    EXPECT_EQ(prefs().GetInt(keys::kDiamondAmount), 20);
}

TEST_F(PlayerManagerTest, EveryChangeIsSavedAndShown) {
    Load("garage");
    PlayerManager& pm = *PlayerManager::instance();
    pm.AddCash(500);
    // GetDiamond and GetCash spend, they do not read: 20 - 5 = 15 diamonds remain.
    pm.GetDiamond(5);
    EXPECT_EQ(prefs().GetInt(keys::kCashAmount), 3000);
    EXPECT_EQ(prefs().GetInt(keys::kDiamondAmount), 15);
    EXPECT_EQ(pm.cashNumCounter->value(), 3000);
    EXPECT_EQ(pm.shopDiamondCounter->value(), 15);
    EXPECT_TRUE(pm.isCashEnough(3000));
    EXPECT_FALSE(pm.isCashEnough(3001));
    pm.GetCash(3000);
    EXPECT_EQ(prefs().GetInt(keys::kCashAmount), 0) << "spending exactly the balance leaves 0";
}

TEST_F(PlayerManagerTest, OnlyTheFirstWalletSurvivesReloads) {
    Load("garage");
    PlayerManager* first = PlayerManager::instance();
    // One extra coin makes the balance 2501, which tells this wallet from a freshly granted one at
    // 2500.
    first->AddCash(1);
    Load("drive");
    EXPECT_EQ(PlayerManager::instance(), first) << "survives a load of a scene without a wallet";
    Load("garage");
    EXPECT_EQ(PlayerManager::instance(), first);
    EXPECT_EQ(FindObjectsOfType<PlayerManager>().size(), 1u) << "the reloaded scene's wallet removed itself";
    EXPECT_EQ(&PlayerManager::Instance(), first);
    EXPECT_EQ(first->cashAmount, 2501);
    // Its counters belonged to the unloaded garage: they read as none until the showroom re-binds them.
    EXPECT_FALSE(first->cashNumCounter);
    first->AddCash(1);  // must not touch the destroyed widgets
    EXPECT_EQ(prefs().GetInt(keys::kCashAmount), 2502);
}

TEST_F(PlayerManagerTest, BankCountersNeedBothToRefresh) {
    Load("garage");
    PlayerManager& pm = *PlayerManager::instance();
    Destroy(pm.shopDiamondCounter->gameObject());
    // The destroyed counter is gone after this frame, leaving the shop pair incomplete.
    Frames(1);
    // A marker no balance could produce: a refresh of the remaining counter would replace it.
    pm.shopCashCounter->SetLabelText("untouched");
    pm.GameStartSet();
    EXPECT_EQ(pm.shopCashCounter->GetComponent<ui::Label>()->text(), "untouched");
}

TEST_F(PlayerManagerTest, BalancesStopAtTheLargestAmountInsteadOfWrapping) {
    constexpr int kMax = std::numeric_limits<int>::max();
    prefs().SetInt(keys::kCashAmount, kMax - 10);
    prefs().SetInt(keys::kDiamondAmount, kMax);
    Load("garage");
    PlayerManager& pm = *PlayerManager::instance();
    // Only 10 are left below the limit, so adding 2000 in plain int would overflow.
    pm.AddCash(2000);
    pm.AddDiamond(kMax);
    EXPECT_EQ(pm.cashAmount, kMax);
    EXPECT_EQ(prefs().GetInt(keys::kCashAmount), kMax);
    EXPECT_EQ(pm.diamondAmount, kMax);
    EXPECT_EQ(prefs().GetInt(keys::kDiamondAmount), kMax);
    // A capped balance can be spent like any other, right down to 0.
    pm.GetCash(kMax);
    pm.GetDiamond(1);
    EXPECT_EQ(pm.cashAmount, 0);
    EXPECT_EQ(pm.diamondAmount, kMax - 1);
}

TEST_F(PlayerManagerTest, ASavedNegativeBalanceReadsAsZeroWithOneError) {
    prefs().SetInt(keys::kCashAmount, -2147483569);
    prefs().SetInt(keys::kDiamondAmount, -3);
    // The capture must exist before the load, since the error is logged while the wallet starts.
    test::LogCapture log;
    Load("garage");
    PlayerManager& pm = *PlayerManager::instance();
    EXPECT_EQ(pm.cashAmount, 0);
    EXPECT_EQ(pm.diamondAmount, 0);
    EXPECT_EQ(prefs().GetInt(keys::kCashAmount), 0) << "the store agrees with the wallet";
    EXPECT_EQ(prefs().GetInt(keys::kDiamondAmount), 0);
    EXPECT_EQ(pm.cashNumCounter->value(), 0);
    pm.GameStartSet();
    // Both balances were negative and GameStartSet ran again, yet there is one error in total: the
    // stored values were already set to 0.
    EXPECT_EQ(log.errorCount(), 1) << ::testing::PrintToString(log.errors());
    EXPECT_TRUE(log.Contains("-2147483569")) << ::testing::PrintToString(log.errors());
}

}  // namespace
}  // namespace tv
