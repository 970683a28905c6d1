#pragma once
// Today's count of adverts shown, by kind, and the player's daily limit on rewarded adverts. The counts
// belong to one local day: a new day reads as zero and the first advert of it starts the count again.
// Each count is written in one store transaction (day and both counts together), so a kill never leaves
// a count from one day under the date of another.
#include <chrono>
#include <string>

namespace tv {

class PreferenceStore;

struct AdDayCounts {
    int rewarded = 0;
    int interstitial = 0;
};

class AdLedger {
  public:
    explicit AdLedger(PreferenceStore& prefs) : prefs_(prefs) {}

    // The counts of `day` (a local date "YYYY-MM-DD"); zero when the ledger holds another day.
    AdDayCounts CountsOn(const std::string& day) const;
    void CountRewarded(const std::string& day);
    void CountInterstitial(const std::string& day);

    // Rewarded adverts allowed per day; 0 means no limit (also for absent or negative values).
    int rewardedLimit() const;
    // Whether one more rewarded advert may be shown on `day`.
    bool RewardedAllowed(const std::string& day) const;

    // The local date of a moment, "YYYY-MM-DD".
    static std::string LocalDay(std::chrono::system_clock::time_point when);

  private:
    void Count(const std::string& day, bool rewarded);
    PreferenceStore& prefs_;
};

}  // namespace tv
