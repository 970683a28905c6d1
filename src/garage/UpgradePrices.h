#pragma once
// The upgrade rows' price rule: 20 levels, a first price of 300 and a step of 100 that grows at every
// fifth level (by 100 up to level 13, by 250 after). Pure, so the table can be checked on its own.
namespace tv {

struct UpgradePrice {
    static constexpr int kMaxLevel = 20;
    static constexpr int kFirstPrice = 300;
    static constexpr int kFirstStep = 100;

    int level = 1;
    int price = kFirstPrice;  // cash price of the next level
    int step = kFirstStep;    // added to the price after each purchase

    // The state after buying one level at `price`.
    UpgradePrice Next() const {
        UpgradePrice n = *this;
        n.level = level + 1;
        if (n.level % 5 == 0) n.step += n.level <= 13 ? 100 : 250;
        n.price += n.step;
        return n;
    }
};

}  // namespace tv
