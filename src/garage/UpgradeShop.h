#pragma once
// The upgrade rows' purchase rule: whether a row's next level can be bought, and the purchase itself,
// which takes the price from the wallet's saved cash, saves the row's new level, price and step, and
// lets the car take the level (its scores and tuning, saved through the same store), all in one store
// transaction: a kill or a throw part-way leaves the save as it was. It knows no scene and no widget:
// the row binds the outcome to its labels, tweens and sound, and hands the new cash to the wallet.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "garage/UpgradePrices.h"

namespace tv {

class PreferenceStore;

// What one level of a row adds to the car's 0-to-100 scores.
struct ScoreGain {
    float speed = 0.0f;
    float handling = 0.0f;
    float offroad = 0.0f;
};

// By the row's property ("engine", "tires", ...); an unknown property gains nothing.
ScoreGain ScoreGainOf(std::string_view property);

// One row of one car, as the rule sees it.
struct UpgradeOffer {
    std::string carName;
    std::string property;
    UpgradePrice row;  // the level the car has and the price of the next one
};

enum class UpgradeOutcome { Bought, AtMaxLevel, CannotAfford };

struct UpgradePurchase {
    UpgradeOutcome outcome = UpgradeOutcome::CannotAfford;
    UpgradePrice row;  // after the purchase; the row given when nothing was bought
    int cash = 0;      // the wallet's cash after the purchase
};

class UpgradeShop {
  public:
    // Raises the car's scores and tuning by one level of the row, saving through the rule's store.
    using TakeLevel = std::function<void()>;

    explicit UpgradeShop(PreferenceStore& store) : store_(store) {}

    // The row as saved, none when it was never shown.
    std::optional<UpgradePrice> SavedRow(const std::string& carName, const std::string& property) const;
    // The row as saved; a row seen for the first time is saved at level 1 first.
    UpgradePrice LoadRow(const std::string& carName, const std::string& property);

    static UpgradeOutcome Decide(const UpgradePrice& row, int cash);
    // Decides, and on a purchase charges, saves the row and runs takeLevel inside one transaction.
    UpgradePurchase Buy(const UpgradeOffer& offer, int cash, const TakeLevel& takeLevel);

  private:
    PreferenceStore& store_;
};

}  // namespace tv
