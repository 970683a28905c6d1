/*
 * Prices and sells upgrade levels, one row of one car at a time, with the preference store as the
 * state shared between calls. Buy asks Decide first and leaves the store untouched on a refusal;
 * on a purchase it writes the cash, the row and the car's gains in one transaction. The wallet is
 * not read here: the caller passes its cash in and gets the new amount back.
 */
#include "garage/UpgradeShop.h"

#include "core/SavedKeys.h"
#include "platform/store/PreferenceStore.h"

namespace tv {

ScoreGain ScoreGainOf(std::string_view property) {
    namespace u = keys::upgrade;
    // Values stand in the order speed, handling, off-road. Going from level 1 to 20 takes 19
    // purchases, so the engine row adds 19 × 0.33 = 6.27 speed.
    if (property == u::kEngine || property == u::kTransmission) return {0.33f, 0.0f, 0.0f};
    if (property == u::kTurbo) return {0.35f, 0.0f, 0.0f};
    if (property == u::kTires) return {0.0f, 0.35f, 0.33f};
    if (property == u::kSuspension) return {0.0f, 0.35f, 0.35f};
    return {};
}

std::optional<UpgradePrice> UpgradeShop::SavedRow(const std::string& carName,
                                                  const std::string& property) const {
    if (!store_.HasKey(keys::UpgradeRow(carName, property))) return std::nullopt;
    return UpgradePrice{store_.GetInt(keys::UpgradeLevel(carName, property)),
                        store_.GetInt(keys::UpgradePrice(carName, property)),
                        store_.GetInt(keys::UpgradePriceStep(carName, property))};
}

UpgradePrice UpgradeShop::LoadRow(const std::string& carName, const std::string& property) {
    if (std::optional<UpgradePrice> saved = SavedRow(carName, property)) return *saved;
    const UpgradePrice fresh;
    PreferenceStore::Transaction tx(store_);
    store_.SetInt(keys::UpgradeRow(carName, property), 1);
    store_.SetInt(keys::UpgradeLevel(carName, property), fresh.level);
    store_.SetInt(keys::UpgradePriceStep(carName, property), fresh.step);
    store_.SetInt(keys::UpgradePrice(carName, property), fresh.price);
    return fresh;
}

UpgradeOutcome UpgradeShop::Decide(const UpgradePrice& row, int cash) {
    if (row.level >= UpgradePrice::kMaxLevel) return UpgradeOutcome::AtMaxLevel;
    // The level is tested first, so a full row reports AtMaxLevel even when cash is short. Cash
    // equal to the price is enough; a negative price is refused, since charging it would add
    // money.
    if (row.price < 0 || cash < row.price) return UpgradeOutcome::CannotAfford;
    return UpgradeOutcome::Bought;
}

UpgradePurchase UpgradeShop::Buy(const UpgradeOffer& offer, int cash, const TakeLevel& takeLevel) {
    UpgradePurchase result{Decide(offer.row, cash), offer.row, cash};
    if (result.outcome != UpgradeOutcome::Bought) return result;
    const std::string& car = offer.carName;
    const std::string& p = offer.property;
    PreferenceStore::Transaction tx(store_);
    result.cash = cash - offer.row.price;
    store_.SetInt(keys::kCashAmount, result.cash);
    // A row bought without its presence key would read as new, at level 1, on the next visit.
    if (!store_.HasKey(keys::UpgradeRow(car, p))) store_.SetInt(keys::UpgradeRow(car, p), 1);
    // Buying at level 4 for 600 with step 100 gives level 5, step 200 and price 800.
    result.row = offer.row.Next();
    store_.SetInt(keys::UpgradeLevel(car, p), result.row.level);
    store_.SetInt(keys::UpgradePriceStep(car, p), result.row.step);
    store_.SetInt(keys::UpgradePrice(car, p), result.row.price);
    // Runs before the commit, so what the car writes through the same store joins this
    // transaction, and a throw here skips the commit.
    if (takeLevel) takeLevel();
    tx.Commit();
    return result;
}

}  // namespace tv
