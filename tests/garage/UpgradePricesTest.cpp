/*
 * Walks the upgrade price table one level at a time and checks each price and the total.
 */
#include "garage/UpgradePrices.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

TEST(UpgradePrices, FollowTheTableToLevelTwenty) {
    // Price paid for each level bought, from 1 → 2 to 19 → 20.
    const int paid[] = {300,  400,  500,  600,  800,  1000, 1200, 1400, 1600, 1900,
                        2200, 2500, 2800, 3100, 3650, 4200, 4750, 5300, 5850};
    UpgradePrice p;
    int total = 0;
    for (int i = 0; i < 19; ++i) {
        EXPECT_EQ(p.level, i + 1);
        EXPECT_EQ(p.price, paid[i]) << "level " << p.level;
        total += p.price;
        p = p.Next();
    }
    EXPECT_EQ(total, 44050);
    EXPECT_EQ(p.level, UpgradePrice::kMaxLevel);
    // The last row still carries a price, 5850 + 800 = 6650, although no level follows it.
    EXPECT_EQ(p.price, 6650);
    EXPECT_EQ(p.step, 800);
}

}  // namespace
}  // namespace tv
