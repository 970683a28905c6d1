/*
 * Keeps one day's advert counts in the preference store and decides whether another rewarded
 * advert fits the daily limit. Counts are read through CountsOn, which gives zeros when the stored
 * day differs, so no separate reset is needed at midnight. Count adds one to that result and
 * stores it under the given day.
 */
#include "ads/AdLedger.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>

#include "core/SavedKeys.h"
#include "platform/store/PreferenceStore.h"

namespace tv {

AdDayCounts AdLedger::CountsOn(const std::string& day) const {
    if (prefs_.GetString(keys::kAdLedgerDay) != day) return {};
    // A hand-edited negative count is no credit for more adverts.
    return {std::max(prefs_.GetInt(keys::kAdLedgerRewarded), 0),
            std::max(prefs_.GetInt(keys::kAdLedgerInterstitial), 0)};
}

void AdLedger::CountRewarded(const std::string& day) {
    Count(day, true);
}

void AdLedger::CountInterstitial(const std::string& day) {
    Count(day, false);
}

void AdLedger::Count(const std::string& day, bool rewarded) {
    // On a new day both counts start from zero here, so writing both below also clears the other
    // kind's old count.
    AdDayCounts counts = CountsOn(day);
    int& count = rewarded ? counts.rewarded : counts.interstitial;
    // Stops at the largest int, since signed overflow is undefined.
    if (count < INT32_MAX) ++count;
    PreferenceStore::Transaction tx(prefs_);
    prefs_.SetString(keys::kAdLedgerDay, day);
    prefs_.SetInt(keys::kAdLedgerRewarded, counts.rewarded);
    prefs_.SetInt(keys::kAdLedgerInterstitial, counts.interstitial);
}

int AdLedger::rewardedLimit() const {
    return std::max(prefs_.GetInt(keys::kAdsPerDay), 0);
}

bool AdLedger::RewardedAllowed(const std::string& day) const {
    const int limit = rewardedLimit();
    // With a limit of 3, counts 0, 1 and 2 pass and 3 is refused.
    return limit == 0 || CountsOn(day).rewarded < limit;
}

std::string AdLedger::LocalDay(std::chrono::system_clock::time_point when) {
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&t, &local);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return text;
}

}  // namespace tv
