/*
 * Checks the advert ledger's counts per day and its rewarded limit against a preference store, on
 * disk where a restart matters and in memory elsewhere. Days are passed in as strings, so a change
 * of day needs no clock.
 */
#include "ads/AdLedger.h"

#include <gtest/gtest.h>

#include "core/SavedKeys.h"
#include "platform/store/PreferenceStore.h"
#include "support/TestEngine.h"

namespace tv::test {
namespace {

TEST(AdLedger, CountsSurviveARestartAndANewDayStartsFromZero) {
    TempDir dir;
    {
        // The inner scope destroys the ledger, then its store, before the same directory is opened
        // again, so the counts below have to come from disk.
        auto prefs = PreferenceStore::Open(dir.path());
        AdLedger ledger(*prefs);
        ledger.CountRewarded("2026-12-25");
        ledger.CountRewarded("2026-12-25");
        ledger.CountInterstitial("2026-12-25");
    }
    auto prefs = PreferenceStore::Open(dir.path());
    AdLedger ledger(*prefs);
    EXPECT_EQ(ledger.CountsOn("2026-12-25").rewarded, 2);
    EXPECT_EQ(ledger.CountsOn("2026-12-25").interstitial, 1);
    EXPECT_EQ(ledger.CountsOn("2026-12-26").rewarded, 0);

    ledger.CountInterstitial("2026-12-26");
    EXPECT_EQ(ledger.CountsOn("2026-12-26").rewarded, 0) << "yesterday's rewarded count is not carried";
    EXPECT_EQ(ledger.CountsOn("2026-12-26").interstitial, 1);
    EXPECT_EQ(prefs->GetString(keys::kAdLedgerDay), "2026-12-26");
}

TEST(AdLedger, TheLimitCountsRewardedAdvertsOfTodayOnly) {
    auto prefs = PreferenceStore::InMemory();
    AdLedger ledger(*prefs);
    struct Case {
        bool set;
        int stored;
        int limit;
    };
    // The unset case has to run first, because the later ones write the key into the same store.
    // The last one leaves the limit of 2 that the checks below use up.
    for (const Case& c : {Case{false, 0, 0}, Case{true, 0, 0}, Case{true, -3, 0}, Case{true, 2, 2}}) {
        if (c.set) prefs->SetInt(keys::kAdsPerDay, c.stored);
        EXPECT_EQ(ledger.rewardedLimit(), c.limit) << c.stored;
    }
    ledger.CountRewarded("2026-12-25");
    EXPECT_TRUE(ledger.RewardedAllowed("2026-12-25"));
    ledger.CountRewarded("2026-12-25");
    EXPECT_FALSE(ledger.RewardedAllowed("2026-12-25"));
    EXPECT_TRUE(ledger.RewardedAllowed("2026-12-26"));
    prefs->SetInt(keys::kAdLedgerRewarded, -50);  // a damaged count is no credit
    EXPECT_EQ(ledger.CountsOn("2026-12-25").rewarded, 0);
}

TEST(AdLedger, LocalDayIsTheCalendarDate) {
    const std::string day = AdLedger::LocalDay(std::chrono::system_clock::now());
    ASSERT_EQ(day.size(), 10u);
    EXPECT_EQ(day[4], '-');
    EXPECT_EQ(day[7], '-');
}

}  // namespace
}  // namespace tv::test
