/*
 * Checks the purchase rules for cars apart from any screen. A table runs each case through Decide
 * and then through Buy on an empty in-memory store, so the two must agree and a refused purchase
 * must leave no key behind. A second test closes and reopens a store on disk to show that the
 * charge and the ownership are saved together.
 */
#include "garage/Shop.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/SavedKeys.h"
#include "platform/store/PreferenceStore.h"
#include "support/TestEngine.h"

namespace tv {
namespace {

// The trailing 1 is the car's position, which a purchase saves as the selected index.
CarOffer Car(int price, Currency currency = Currency::Cash, bool owned = false) {
    return {"BETA", price, currency, owned, 1};
}

struct Case {
    const char* what;
    CarOffer car;
    Balance wallet;
    PurchaseOutcome outcome;
    Balance after;
};

TEST(Shop, DecidesChargesAndOwnsInOneGo) {
    using enum PurchaseOutcome;
    const Case cases[] = {
        {"cash", Car(18000), {20000, 5}, Bought, {2000, 5}},
        {"diamonds", Car(40, Currency::Diamonds), {100, 45}, Bought, {100, 5}},
        {"exact balance leaves 0", Car(18000), {18000, 0}, Bought, {0, 0}},
        {"free car", Car(0), {0, 0}, Bought, {0, 0}},
        {"short of cash", Car(18000), {17999, 99999}, CannotAfford, {17999, 99999}},
        {"diamonds are not cash", Car(40, Currency::Diamonds), {99999, 39}, CannotAfford, {99999, 39}},
        {"owned", Car(100, Currency::Cash, true), {5000, 0}, AlreadyOwned, {5000, 0}},
        // No trip to the bank for a car the player has.
        {"owned and short", Car(100, Currency::Cash, true), {0, 0}, AlreadyOwned, {0, 0}},
        {"negative price", Car(-500), {10, 0}, CannotAfford, {10, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new store for each case, so a key found below can only come from this purchase.
        auto store = PreferenceStore::InMemory();
        EXPECT_EQ(Shop::Decide(c.car, c.wallet), c.outcome);
        const CarPurchase result = Shop(*store).Buy(c.car, c.wallet);
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.balance, c.after);
        // Absence is tested rather than a value, because a refusal must not even write the
        // unchanged balance.
        if (c.outcome != Bought) {
            EXPECT_FALSE(store->HasKey(keys::kCashAmount));
            EXPECT_FALSE(store->HasKey(keys::kDiamondAmount));
            EXPECT_FALSE(store->HasKey("BETAOpen"));
            EXPECT_FALSE(store->HasKey(keys::kSelectedCar));
            continue;
        }
        // Only the currency that was paid with is saved: 18000 from {20000, 5} writes 2000 cash
        // and leaves the diamond key absent.
        const bool cash = c.car.currency == Currency::Cash;
        EXPECT_EQ(store->GetInt(cash ? keys::kCashAmount : keys::kDiamondAmount), c.after.of(c.car.currency));
        EXPECT_FALSE(store->HasKey(cash ? keys::kDiamondAmount : keys::kCashAmount)) << "the other balance";
        EXPECT_EQ(store->GetInt("BETAOpen"), 1);
        EXPECT_EQ(store->GetInt(keys::kSelectedIndex), 1);
        EXPECT_EQ(store->GetString(keys::kSelectedCar), "BETA");
    }
}

TEST(Shop, APurchaseReachesTheDiskWhole) {
    test::TempDir dir;
    {
        auto store = PreferenceStore::Open(dir.path());
        store->SetInt(keys::kCashAmount, 500);
        ASSERT_EQ(Shop(*store).Buy(Car(300), {500, 0}).outcome, PurchaseOutcome::Bought);
    }
    // The inner scope has destroyed the first store, so these values are read back from the
    // directory: 500 - 300 = 200.
    auto again = PreferenceStore::Open(dir.path());
    EXPECT_EQ(again->GetInt(keys::kCashAmount), 200);
    EXPECT_EQ(again->GetInt("BETAOpen"), 1);
    EXPECT_EQ(again->GetString(keys::kSelectedCar), "BETA");
}

}  // namespace
}  // namespace tv
