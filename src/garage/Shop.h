#pragma once
// The showroom's purchase rule: whether the player may buy a car, and the purchase itself, which takes
// the price from the wallet's saved balance and marks the car owned and selected in one store
// transaction, so a kill can neither take the money without the car nor give the car for nothing. It
// knows no scene and no widget: the showroom binds the outcome to its sounds, labels and the home
// screen's owned state, and hands the new balance to the wallet.
#include <string>

namespace tv {

class PreferenceStore;

enum class Currency { Cash, Diamonds };

// The wallet's two balances as a rule sees them.
struct Balance {
    int cash = 0;
    int diamonds = 0;

    int of(Currency c) const { return c == Currency::Cash ? cash : diamonds; }
    bool operator==(const Balance&) const = default;
};

// A car on offer: what a purchase needs of the car's CarStats.
struct CarOffer {
    std::string carName;
    int price = 0;  // never negative: the catalogue refuses such prices
    Currency currency = Currency::Cash;
    bool owned = false;
    int catalogueIndex = 0;  // saved as the selected position once the car is owned
};

enum class PurchaseOutcome { Bought, AlreadyOwned, CannotAfford };

struct CarPurchase {
    PurchaseOutcome outcome = PurchaseOutcome::CannotAfford;
    Balance balance;  // after the purchase; the balance given when nothing was bought
};

class Shop {
  public:
    explicit Shop(PreferenceStore& store) : store_(store) {}

    // An owned car is never sold again, whatever the wallet holds.
    static PurchaseOutcome Decide(const CarOffer& car, const Balance& wallet);
    // Decides, and on a purchase saves the charged balance, the ownership and the selection together.
    CarPurchase Buy(const CarOffer& car, const Balance& wallet);
    // Owns and selects a car without charging: the first car of a new game.
    void GiveAway(const CarOffer& car);

  private:
    void MarkOwned(const CarOffer& car);

    PreferenceStore& store_;
};

}  // namespace tv
