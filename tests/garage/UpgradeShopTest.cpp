/*
 * Checks how upgrade rows are loaded, priced and bought. Buy gets the offered row, the cash in
 * hand and a step that tunes the car, and runs that step inside the same transaction that saves
 * the charge and the next level. The fixture's in-memory store lets the tests look at single keys,
 * while the failure test uses a directory so that it can reopen the save afterwards.
 */
#include "garage/UpgradeShop.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "core/SavedKeys.h"
#include "platform/store/PreferenceStore.h"
#include "support/TestEngine.h"

namespace tv {
namespace {

constexpr char kCar[] = "ZETA";
constexpr char kTuningKey[] = "ZETAmaxEngine";

class UpgradeShopTest : public ::testing::Test {
  protected:
    std::unique_ptr<PreferenceStore> store = PreferenceStore::InMemory();
    UpgradeShop shop{*store};

    // Counts up from a default row at level 1, so Row(3) makes two steps, through prices 300, 400
    // and 500.
    static UpgradePrice Row(int level) {
        UpgradePrice row;
        while (row.level < level) row = row.Next();
        return row;
    }
    // The engine row at `level`, saved as a visit to the upgrade screen leaves it.
    UpgradeOffer Engine(int level) {
        const UpgradePrice row = Row(level);
        store->SetInt(keys::UpgradeRow(kCar, "engine"), 1);
        store->SetInt(keys::UpgradeLevel(kCar, "engine"), row.level);
        store->SetInt(keys::UpgradePrice(kCar, "engine"), row.price);
        store->SetInt(keys::UpgradePriceStep(kCar, "engine"), row.step);
        return {kCar, keys::upgrade::kEngine, row};
    }
    // The car's tuning as the game's level step saves it, inside the purchase.
    UpgradeShop::TakeLevel Tune() {
        return [this] {
            // Runs when Buy calls the step, not when Tune is called, so it proves that the
            // transaction is open at that moment.
            EXPECT_TRUE(store->inTransaction());
            // The counter shows that a purchase tunes once and a refused one not at all.
            ++tuned;
            store->SetFloat(kTuningKey, 201.0f);
        };
    }
    // Spells the key out by hand, such as ZETAenginelvl, so a change to the saved names fails
    // here. An empty suffix reads the mark that the row exists.
    int Saved(const char* suffix) { return store->GetInt(std::string(kCar) + "engine" + suffix); }
    int tuned = 0;
};

TEST_F(UpgradeShopTest, ANewRowIsSavedAtLevelOneAndReadBackAfterwards) {
    EXPECT_FALSE(shop.SavedRow(kCar, "engine"));
    const UpgradePrice fresh = shop.LoadRow(kCar, "engine");
    EXPECT_EQ(fresh.level, 1);
    EXPECT_EQ(fresh.price, 300);
    EXPECT_EQ(fresh.step, 100);
    EXPECT_EQ(Saved(""), 1);
    EXPECT_EQ(Saved("lvl"), 1);
    EXPECT_EQ(Saved("upPrice"), 300);
    EXPECT_EQ(Saved("amountIncrase"), 100);
    // Changes the save behind the shop's back: LoadRow must return 7 and not write a new level 1
    // row over it.
    store->SetInt(keys::UpgradeLevel(kCar, "engine"), 7);
    EXPECT_EQ(shop.LoadRow(kCar, "engine").level, 7);
}

TEST_F(UpgradeShopTest, APurchaseChargesSavesTheNextLevelAndTunesInOneTransaction) {
    const UpgradeOffer offer = Engine(4);  // 4 -> 5 costs 600 and grows the step to 200
    const UpgradePurchase bought = shop.Buy(offer, 1000, Tune());
    EXPECT_EQ(bought.outcome, UpgradeOutcome::Bought);
    EXPECT_EQ(bought.cash, 400);
    EXPECT_EQ(bought.row.level, 5);
    // The step grows before it is added: it becomes 200, and 600 + 200 = 800.
    EXPECT_EQ(bought.row.price, 800);
    EXPECT_EQ(bought.row.step, 200);
    EXPECT_EQ(store->GetInt(keys::kCashAmount), 400);
    EXPECT_EQ(Saved("lvl"), 5);
    EXPECT_EQ(Saved("upPrice"), 800);
    EXPECT_EQ(Saved("amountIncrase"), 200);
    EXPECT_EQ(tuned, 1);
    EXPECT_FALSE(store->inTransaction());

    // The store holds 400 by now, yet 800 is passed in and spent. Buy charges the cash it is
    // given, not the saved balance.
    EXPECT_EQ(shop.Buy({kCar, "engine", bought.row}, 800, Tune()).cash, 0) << "the exact price leaves 0";
}

TEST_F(UpgradeShopTest, NothingIsChargedOrSavedAtTheMaximumOrWhenShort) {
    struct Case {
        const char* what;
        UpgradePrice row;
        int cash;
        UpgradeOutcome outcome;
    };
    // Row 25 costs 300 against a million in cash, so the level has to be tested before the price.
    // A price of -500 would pass a plain comparison with 0 cash and pay the player, so it counts
    // as not affordable.
    const Case cases[] = {
        {"level 20", Row(20), 1000000, UpgradeOutcome::AtMaxLevel},
        {"past 20 (a damaged save)", {25, 300, 100}, 1000000, UpgradeOutcome::AtMaxLevel},
        {"one short", Row(3), 499, UpgradeOutcome::CannotAfford},
        {"a negative saved price", {3, -500, 100}, 0, UpgradeOutcome::CannotAfford},
    };
    // Saves level 3 once, which gives the checks below a known value that none of the cases may
    // change.
    Engine(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(UpgradeShop::Decide(c.row, c.cash), c.outcome);
        const UpgradePurchase result = shop.Buy({kCar, "engine", c.row}, c.cash, Tune());
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.cash, c.cash);
        EXPECT_EQ(result.row.level, c.row.level);
        EXPECT_EQ(Saved("lvl"), 3);
        EXPECT_FALSE(store->HasKey(keys::kCashAmount));
        EXPECT_EQ(tuned, 0);
    }
}

TEST_F(UpgradeShopTest, ALevelStepThatFailsLeavesTheSaveAsItWas) {
    test::TempDir dir;
    {
        auto disk = PreferenceStore::Open(dir.path());
        disk->SetInt(keys::kCashAmount, 1000);
        UpgradeShop onDisk(*disk);
        // Loading saves the new row at level 1 and price 300 before the purchase starts, so these
        // values must survive the failure.
        const UpgradeOffer offer{kCar, "engine", onDisk.LoadRow(kCar, "engine")};
        // Writes the tuning first and throws afterwards, so the test shows that a write already
        // made inside the transaction is undone.
        auto failing = [&] {
            disk->SetFloat(kTuningKey, 201.0f);
            throw std::runtime_error("no controller");
        };
        EXPECT_THROW(onDisk.Buy(offer, 1000, failing), std::runtime_error);
        EXPECT_FALSE(disk->inTransaction());
        EXPECT_EQ(disk->GetInt(keys::kCashAmount), 1000);
        EXPECT_EQ(disk->GetInt(keys::UpgradeLevel(kCar, "engine")), 1);
        EXPECT_FALSE(disk->HasKey(kTuningKey));
    }
    // Reopening proves that the rolled back values did not reach the disk either.
    auto again = PreferenceStore::Open(dir.path());
    EXPECT_EQ(again->GetInt(keys::kCashAmount), 1000);
    EXPECT_EQ(again->GetInt(keys::UpgradeLevel(kCar, "engine")), 1);
    EXPECT_EQ(again->GetInt(keys::UpgradePrice(kCar, "engine")), 300);
    EXPECT_FALSE(again->HasKey(kTuningKey));
}

TEST_F(UpgradeShopTest, ARowBoughtBeforeItWasShownKeepsItsLevel) {
    // This row was never loaded, and the step is left empty. The purchase itself must mark the row
    // as saved, or LoadRow would take it for new and put it back to level 1.
    const UpgradePurchase bought = shop.Buy({kCar, "turbo", UpgradePrice{}}, 300, {});
    ASSERT_EQ(bought.outcome, UpgradeOutcome::Bought);
    EXPECT_EQ(shop.LoadRow(kCar, "turbo").level, 2);
}

TEST(UpgradeScores, EachRowRaisesItsScores) {
    struct Case {
        const char* property;
        float speed, handling, offroad;
    };
    const Case cases[] = {
        {"engine", 0.33f, 0, 0},    {"turbo", 0.35f, 0, 0},          {"transmission", 0.33f, 0, 0},
        {"tires", 0, 0.35f, 0.33f}, {"suspension", 0, 0.35f, 0.35f}, {"nos", 0, 0, 0},
        {"paint", 0, 0, 0}};
    // Rows that raise no score, such as nos and paint, must give zeros.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.property);
        const ScoreGain gain = ScoreGainOf(c.property);
        EXPECT_FLOAT_EQ(gain.speed, c.speed);
        EXPECT_FLOAT_EQ(gain.handling, c.handling);
        EXPECT_FLOAT_EQ(gain.offroad, c.offroad);
    }
}

}  // namespace
}  // namespace tv
