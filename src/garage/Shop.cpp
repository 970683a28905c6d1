#include "garage/Shop.h"

#include "core/SavedKeys.h"
#include "platform/store/PreferenceStore.h"

namespace tv {

PurchaseOutcome Shop::Decide(const CarOffer& car, const Balance& wallet) {
    if (car.owned) return PurchaseOutcome::AlreadyOwned;
    // A negative price would pay the player for taking the car.
    if (car.price < 0 || wallet.of(car.currency) < car.price) return PurchaseOutcome::CannotAfford;
    return PurchaseOutcome::Bought;
}

CarPurchase Shop::Buy(const CarOffer& car, const Balance& wallet) {
    CarPurchase result{Decide(car, wallet), wallet};
    if (result.outcome != PurchaseOutcome::Bought) return result;
    Balance& after = result.balance;
    PreferenceStore::Transaction tx(store_);
    if (car.currency == Currency::Cash) {
        after.cash -= car.price;
        store_.SetInt(keys::kCashAmount, after.cash);
    } else {
        after.diamonds -= car.price;
        store_.SetInt(keys::kDiamondAmount, after.diamonds);
    }
    MarkOwned(car);
    tx.Commit();
    return result;
}

void Shop::GiveAway(const CarOffer& car) {
    PreferenceStore::Transaction tx(store_);
    MarkOwned(car);
}

void Shop::MarkOwned(const CarOffer& car) {
    store_.SetInt(keys::CarOpen(car.carName), 1);
    store_.SetInt(keys::kSelectedIndex, car.catalogueIndex);
    // A string here; the drive launch saves the index under the same key.
    store_.SetString(keys::kSelectedCar, car.carName);
}

}  // namespace tv
