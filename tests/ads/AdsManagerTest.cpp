/*
 * Drives the advert service through a scripted SDK and consent form in a test engine, and checks
 * what it loads, shows, pays, logs and counts. A test first installs the scripted services it
 * needs, then loads scene "a", calls the manager and steps frames, because the SDK's callbacks
 * arrive on later frames. The manager and its shared AdsState outlive a scene change, so loading
 * "a" again shows what a later scene does to adverts already held. The day used for the daily
 * counts comes from the fixture and not from the clock.
 */
#include "ads/AdsManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "ads/AdServices.h"
#include "ads/GDPRScript.h"
#include "core/GameConfig.h"
#include "core/PlayerManager.h"
#include "core/SavedKeys.h"
#include "platform/engine/SceneLoader.h"
#include "platform/store/PreferenceStore.h"
#include "support/ScriptedAds.h"
#include "support/TestEngine.h"

namespace tv::test {
namespace {

// These values are distinctive on purpose: one test searches the log lines for them, and a plain
// word such as "banner" would also match ordinary text like "Creating banner view."
constexpr const char* kInterstitialUnit = "unit-inters-7f31";
constexpr const char* kRewardedUnit = "unit-reward-55aa";
constexpr const char* kBannerUnit = "unit-banner-0c0c";
constexpr const char* kTestDevice = "device-33d9e1";
constexpr const char* kHashedId = "0123456789ABCDEF0123456789ABCDEF";

// Runs on each load of scene "a", so a second Load brings another AdsManager and GDPRScript next
// to a manager that outlived the first. The tests about later scenes depend on that duplicate.
void BuildAdsScene(SceneBuild&) {
    GameObject& ads = GameObject::Create("AdsManager");
    ads.AddComponent<AdsManager>();
    ads.AddComponent<GDPRScript>();
    GameObject::Create("PlayerManager").AddComponent<PlayerManager>();
}

class AdsManagerTest : public EngineFixture {
  protected:
    // Only prepares the settings and the build list. The scene is not loaded here, so a test can
    // still install an SDK or script its failures before the manager starts.
    AdsManagerTest() {
        engine().SetBuildList({{"boot", nullptr}, {"a", BuildAdsScene}});
        GameConfigValues& v = Config().mutableValues();
        v.interstitialUnitId = kInterstitialUnit;
        v.rewardedUnitId = kRewardedUnit;
        v.bannerUnitId = kBannerUnit;
        v.testDeviceIds = {kTestDevice};
        v.consentTestDeviceHashedId = kHashedId;
        // The lambda reads the member at each call, so a test moves to another day just by
        // assigning to it, without loading the scene again.
        AdsState::Get().today = [this] { return day; };
    }
    // A failed ASSERT here returns from this helper only; the calling test goes on and fails at
    // its own checks.
    void Load() {
        ASSERT_TRUE(SceneLoader::Load("a"));
        // The cap of 30 frames keeps a load that never finishes from hanging the run. The two
        // frames after it give the new scene's objects and the first advert callbacks time to run.
        for (int i = 0; i < 30 && engine().GetService<SceneLoader>().isLoading(); ++i) Frames(1);
        Frames(2);
    }
    // Installs the SDK without a consent service, so adverts are allowed at once. Tests that need
    // the consent form call InstallScriptedAds(true) themselves.
    ScriptedAdSdk& Install() { return InstallScriptedAds().sdk; }
    static int Cash() { return PlayerManager::instance()->cashAmount; }
    // Shows a rewarded advert for the code and lets it run to its end (or closes it early).
    void WatchRewarded(ScriptedAdSdk& sdk, int code, bool toTheEnd = true) {
        // One frame brings the advert on screen, and the two after its end deliver the callbacks,
        // so the reward, the listeners and the next load are done when this returns. A request
        // that is refused fails at the IsShowing check, so tests of refusals call the manager
        // directly.
        AdsManager::Instance().RewardedReklamGoster(code);
        Frames(1);
        ASSERT_TRUE(sdk.IsShowing());
        ASSERT_TRUE(sdk.EndShowing(toTheEnd));
        Frames(2);
    }
    std::string day = "2026-12-25";
};

// A line that is not found gives the size of the log, which compares as later than every real
// index. Check the index expected to be last against the size before comparing the order, or a
// missing line could pass as a late one.
std::size_t IndexOf(const LogCapture& log, const std::string& line, std::size_t from = 0) {
    for (std::size_t i = from; i < log.lines.size(); ++i)
        if (log.lines[i].second == line) return i;
    return log.lines.size();
}

TEST_F(AdsManagerTest, WithNoSdkNothingLoadsAndEveryShowIsNotReady) {
    Load();
    LogCapture log;
    AdsManager::InsterstitialGoster();
    AdsManager::Instance().RewardedReklamGoster(AdsManager::kRewardCash);
    AdsManager::SetRewardValue(2500);
    // The same "not ready" lines count as errors once an SDK is installed, as the test of every
    // line checks; here they must stay below that level.
    EXPECT_EQ(log.errorCount(), 0) << "a platform without adverts is not a fault";
    EXPECT_TRUE(log.Contains("Interstitial ad is not ready yet."));
    EXPECT_TRUE(log.Contains("Rewarded ad is not ready yet."));
    EXPECT_EQ(AdsState::Get().lastToast, "Video not available, try again later");
    EXPECT_EQ(Cash(), 2500);
    EXPECT_EQ(AdsManager::rewardValue(), 2500) << "the pending amount waits for the next request";
}

TEST_F(AdsManagerTest, StartsTheSdkOnceAndALaterSceneReloadsBothAdverts) {
    ScriptedAdSdk& sdk = Install();
    Load();
    EXPECT_TRUE(sdk.pauseOnBackground);
    EXPECT_TRUE(sdk.eventsOnMainThread);
    ASSERT_EQ(sdk.configurations.size(), 1u);
    EXPECT_EQ(sdk.configurations[0].testDeviceIds, (std::vector<std::string>{"SIMULATOR", kTestDevice}));
    EXPECT_EQ(sdk.interstitialLoads, std::vector<std::string>{kInterstitialUnit});
    EXPECT_EQ(sdk.rewardedLoads, std::vector<std::string>{kRewardedUnit});
    EXPECT_TRUE(AdsState::Get().isInitialized);
    ASSERT_TRUE(AdsState::Get().interstitialAd && AdsState::Get().rewardedAd);

    AdsManager* first = AdsManager::instance();
    LogCapture log;
    // The second load brings a duplicate manager, and the checks below want it gone with the first
    // still in place. Initialization stays at 1 call while the loads of each kind go from 1 to 2,
    // and the 2 destroyed adverts are the one interstitial and the one rewarded held from the
    // first load.
    Load();
    EXPECT_EQ(AdsManager::instance(), first);
    EXPECT_EQ(FindObjectsOfType<AdsManager>().size(), 1u);
    EXPECT_EQ(sdk.initializeCalls, 1);
    EXPECT_EQ(sdk.interstitialLoads.size(), 2u);
    EXPECT_EQ(sdk.rewardedLoads.size(), 2u);
    EXPECT_EQ(sdk.destroyed, 2) << "the adverts loaded so far are destroyed before the new loads";
    EXPECT_TRUE(log.Contains("Destroying interstitial ad."));
    EXPECT_TRUE(log.Contains("Destroying rewarded ad."));
    EXPECT_TRUE(AdsState::Get().interstitialAd && AdsState::Get().rewardedAd);
}

TEST_F(AdsManagerTest, AnInterstitialRequestsTheNextBeforeItsClosedLine) {
    ScriptedAdSdk& sdk = Install();
    Load();
    LogCapture log;
    AdsManager::InsterstitialGoster();
    Frames(1);
    ASSERT_TRUE(sdk.EndShowing(false));
    Frames(2);
    const std::size_t showing = IndexOf(log, "Showing interstitial ad.");
    const std::size_t opened = IndexOf(log, "Interstitial ad full screen content opened.");
    // Searched from the show line on, so that only a load requested after the show can match.
    const std::size_t loading = IndexOf(log, "Loading interstitial ad.", showing);
    const std::size_t closed = IndexOf(log, "Interstitial ad full screen content closed.");
    // Checking this one index is enough: the comparisons below place the other three before it, so
    // none of them can be the not-found value.
    ASSERT_LT(closed, log.lines.size());
    EXPECT_LT(showing, opened);
    EXPECT_LT(opened, loading);
    EXPECT_LT(loading, closed) << "the next interstitial is requested before the closed line";
    EXPECT_EQ(sdk.interstitialLoads.size(), 2u);
    EXPECT_TRUE(AdsState::Get().interstitialAd) << "a fresh interstitial is loaded again";
}

// The order is the reverse of the interstitial's, where the next load comes before the closed
// line, so the two close paths cannot share one sequence without failing one of these tests.
TEST_F(AdsManagerTest, ARewardedAdvertLogsItsClosedLineFirst) {
    ScriptedAdSdk& sdk = Install();
    Load();
    LogCapture log;
    WatchRewarded(sdk, 0);
    const std::size_t closed = IndexOf(log, "Rewarded ad full screen content closed.");
    const std::size_t loading = IndexOf(log, "Loading rewarded ad.");
    ASSERT_LT(loading, log.lines.size());
    EXPECT_LT(closed, loading);
    EXPECT_EQ(sdk.rewardedLoads.size(), 2u);
}

TEST_F(AdsManagerTest, ACashRewardPaysThePendingAmountOnceAndAnEarlyCloseNothing) {
    ScriptedAdSdk& sdk = Install();
    Load();
    const int start = Cash();
    AdsManager::Instance().RewardedReklamGoster(AdsManager::kRewardCash);
    // The amount is set after the request and is still paid, so the service has to read it when
    // the reward arrives and not when the advert is asked for.
    AdsManager::SetRewardValue(2500);
    Frames(1);
    ASSERT_TRUE(sdk.EndShowing(true));
    Frames(2);
    EXPECT_EQ(Cash(), start + 2500);
    EXPECT_EQ(AdsManager::rewardValue(), 0);

    WatchRewarded(sdk, AdsManager::kRewardCash);
    EXPECT_EQ(Cash(), start + 2500) << "no new amount: the next reward adds 0";

    AdsManager::SetRewardValue(2500);
    // The early close must leave the amount pending but still load the next advert, so reloading
    // cannot depend on the reward having been earned.
    WatchRewarded(sdk, AdsManager::kRewardCash, false);
    EXPECT_EQ(Cash(), start + 2500) << "closed early: nothing is paid";
    EXPECT_EQ(AdsManager::rewardValue(), 2500) << "the amount waits for a reward that is earned";
    EXPECT_TRUE(AdsState::Get().rewardedAd) << "the advert is loaded again";
}

// Every code runs its own effect only, and the reward listeners (the pause menu's counters) run after
// each one, also for codes that give nothing.
TEST_F(AdsManagerTest, EachRewardCodeRunsItsEffectAndThenTheListeners) {
    ScriptedAdSdk& sdk = Install();
    Load();
    std::vector<int> ran;
    // Codes 0, 1, 2 and 11 get no handler. Cash for 1 and diamonds for 2 therefore have to come
    // from the manager itself, and 0 and 11 have to give nothing.
    for (int code = 3; code <= 10; ++code)
        AdsManager::SetRewardHandler(code, [&ran, code] { ran.push_back(code); });
    std::vector<int> refreshed;
    Subscription listener =
        AdsState::Get().onRewardDispatched.Subscribe([&](int c) { refreshed.push_back(c); });

    struct Case {
        int code;
        int cash, diamonds;  // added with an amount of 7 pending
        std::vector<int> handlers;
        int pendingAfter;
    };
    // Codes 1 to 4 use up the pending amount and the others leave it. With 7 pending, code 1 adds
    // 7 cash and leaves 0, code 3 runs its handler and leaves 0, while code 5 runs its handler and
    // leaves 7.
    const std::vector<Case> cases = {
        {0, 0, 0, {}, 7},  {1, 7, 0, {}, 0},  {2, 0, 7, {}, 0},    {3, 0, 0, {3}, 0},
        {4, 0, 0, {4}, 0}, {5, 0, 0, {5}, 7}, {6, 0, 0, {6}, 7},   {7, 0, 0, {7}, 7},
        {8, 0, 0, {8}, 7}, {9, 0, 0, {9}, 7}, {10, 0, 0, {10}, 7}, {11, 0, 0, {}, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        ran.clear();
        refreshed.clear();
        PlayerManager& wallet = *PlayerManager::instance();
        // The wallet keeps what earlier rows added, so each row compares differences and not
        // totals.
        const int cash = wallet.cashAmount, diamonds = wallet.diamondAmount;
        // Setting replaces the pending amount and does not add to it: code 5 leaves 7, the row for
        // code 6 sets 7 again, and 7 is expected after it, not 14.
        AdsManager::SetRewardValue(7);
        WatchRewarded(sdk, c.code);
        EXPECT_EQ(wallet.cashAmount - cash, c.cash);
        EXPECT_EQ(wallet.diamondAmount - diamonds, c.diamonds);
        EXPECT_EQ(ran, c.handlers);
        EXPECT_EQ(AdsManager::rewardValue(), c.pendingAfter);
        // Comparing the whole vector also proves that the listener ran exactly once for the
        // advert.
        EXPECT_EQ(refreshed, std::vector<int>{c.code});
    }
}

TEST_F(AdsManagerTest, ACodeWithoutAHandlerGivesNothingAndSaysSo) {
    ScriptedAdSdk& sdk = Install();
    Load();
    LogCapture log;
    // Code 6 gives only through its handler, so with none set there is nothing to fall back on and
    // the log line is the sole sign of it.
    WatchRewarded(sdk, 6);
    EXPECT_TRUE(log.Contains("Reward code 6 has no handler in this scene; nothing was given."));
}

// Faults of every kind, so that each line of the service is met once; none of them may carry an
// identifier from the settings.
TEST_F(AdsManagerTest, EveryLineIsReachableAndNoneCarriesAnIdentifier) {
    // Capturing starts before the scene loads, because the lines about starting the SDK and its
    // failure are logged during Load.
    LogCapture log;
    auto installed = InstallScriptedAds(true);
    ScriptedAdSdk& sdk = installed.sdk;
    ScriptedConsent& consent = *installed.consent;
    // With consent not required there is no form to answer, so the adverts are requested during
    // Load.
    consent.status = ads::ConsentStatus::NotRequired;
    // The first round fails the initialization and both loads, one with an error and one with
    // neither advert nor error. The two shows that follow then find nothing to show.
    sdk.initFails = true;
    sdk.interstitialLoad = ScriptedLoad::Error;
    sdk.rewardedLoad = ScriptedLoad::Null;
    Load();
    AdsManager::InsterstitialGoster();
    AdsManager::Instance().RewardedReklamGoster(1);

    // The two load failures change places, so that each kind of advert meets both of them.
    sdk.interstitialLoad = ScriptedLoad::Null;
    sdk.rewardedLoad = ScriptedLoad::Error;
    AdsManager::InterstitialLoadAd();
    AdsManager::RewardedLoadAd();
    Frames(1);

    // From here the loads succeed. The response lines need adverts that are held, so
    // LogResponseInfo comes before the first show.
    sdk.interstitialLoad = sdk.rewardedLoad = ScriptedLoad::Ok;
    AdsManager::InterstitialLoadAd();
    AdsManager::RewardedLoadAd();
    Frames(1);
    AdsManager::LogResponseInfo();
    AdsManager::InsterstitialGoster();
    Frames(1);
    sdk.FirePaidOnShowing(1250, "EUR");
    sdk.FireClickedOnShowing();
    sdk.EndShowing(true);
    Frames(2);
    WatchRewarded(sdk, 0);
    // Not done through WatchRewarded, because the click has to fire while the advert is still on
    // screen.
    AdsManager::Instance().RewardedReklamGoster(0);
    Frames(1);
    sdk.FireClickedOnShowing();
    sdk.EndShowing(true);
    Frames(2);

    // Both adverts were loaded again after the last showings, so these calls get past the "not
    // ready" check and fail in the show itself.
    sdk.interstitialShowFails = sdk.rewardedShowFails = true;
    AdsManager::InsterstitialGoster();
    AdsManager::Instance().RewardedReklamGoster(0);
    Frames(2);

    AdsManager::LoadBannerAd();
    Frames(1);
    ads::BannerView* banner = AdsState::Get().bannerView.get();
    ASSERT_NE(banner, nullptr);
    // The view's events are called directly, one by one, to reach the banner's own log lines.
    banner->events.onAdPaid(ads::AdValue{40, "USD"});
    banner->events.onAdImpressionRecorded();
    banner->events.onAdClicked();
    banner->events.onAdFullScreenContentOpened();
    banner->events.onAdFullScreenContentClosed();
    AdsManager::ShowBannerAd();
    AdsManager::HideBannerAd();
    // Set only now, because the first banner load had to succeed to give the "loaded" line.
    sdk.bannerLoadFails = true;
    AdsManager::CreateBannerView();
    AdsManager::LoadBannerAd();
    Frames(1);
    // The earlier call was made before any banner existed, so the banner's response line has to
    // come from this one.
    AdsManager::LogResponseInfo();
    AdsManager::DestroyBannerAd();
    AdsManager::DestroyIntersAd();
    AdsManager::DestroyAdRewarded();

    const std::vector<std::string> expected = {
        "Starting the advertising SDK.",
        "The advertising SDK failed to initialize.",
        "Loading interstitial ad.",
        "Loading rewarded ad.",
        "Interstitial ad failed to load an ad with error : No fill.",
        "Unexpected error: Rewarded load event fired with null ad and null error.",
        "Interstitial ad is not ready yet.",
        "Rewarded ad is not ready yet.",
        "Unexpected error: Interstitial load event fired with null ad and null error.",
        "Rewarded ad failed to load an ad with error : No fill.",
        "Interstitial ad loaded with response : scripted-response",
        "Rewarded ad loaded with response : scripted-response",
        "Interstitial ad response : scripted-response",
        "Rewarded ad response : scripted-response",
        "Showing interstitial ad.",
        "Interstitial ad full screen content opened.",
        "Interstitial ad recorded an impression.",
        "Interstitial ad paid 1250 EUR.",
        "Interstitial ad was clicked.",
        "Interstitial ad full screen content closed.",
        "Destroying interstitial ad.",
        "Showing rewarded ad.",
        "Rewarded ad full screen content opened.",
        "Rewarded ad recorded an impression.",
        "Rewarded ad was clicked.",
        "Rewarded ad full screen content closed.",
        "Destroying rewarded ad.",
        "Interstitial ad failed to open full screen content with error : Ad was already shown.",
        "Rewarded ad failed to open full screen content with error : Ad was already shown.",
        "Creating banner view.",
        "Banner view created.",
        "Loading banner ad.",
        "Banner view loaded an ad with response : scripted-response",
        "Banner view paid 40 USD.",
        "Banner view recorded an impression.",
        "Banner view was clicked.",
        "Banner view full screen content opened.",
        "Banner view full screen content closed.",
        "Showing banner view.",
        "Hiding banner view.",
        "Destroying banner view.",
        "Banner view failed to load an ad with error : No fill.",
        "Banner view response : scripted-response",
    };
    for (const std::string& line : expected) EXPECT_TRUE(log.Contains(line)) << line;
    // With an SDK installed, these are faults: error lines.
    const std::vector<std::string> errors = log.errors();
    for (const std::string& line : expected) {
        // The level is derived from the wording: "Rewarded ad is not ready yet." has to be an
        // error and "Showing rewarded ad." must not be. A line added to the list has to follow
        // this rule, or its level needs a case of its own.
        const bool fault = line.find("failed") != std::string::npos ||
                           line.find("error") != std::string::npos ||
                           line.find("not ready") != std::string::npos;
        const bool logged = std::find(errors.begin(), errors.end(), line) != errors.end();
        EXPECT_EQ(logged, fault) << line;
    }
    // Goes over all captured lines at every level, not just the expected ones, so a new line that
    // prints an identifier fails here too.
    for (const auto& [level, line] : log.lines) {
        for (const char* id : {kInterstitialUnit, kRewardedUnit, kBannerUnit, kTestDevice, kHashedId})
            EXPECT_EQ(line.find(id), std::string::npos) << line;
    }
    // The identifiers did reach the SDK.
    EXPECT_EQ(sdk.bannerUnits.front(), kBannerUnit);
    EXPECT_EQ(consent.requests.at(0).consentDebugSettings.testDeviceHashedIds,
              std::vector<std::string>{kHashedId});
}

TEST_F(AdsManagerTest, NoAdvertIsRequestedBeforeConsentAndNoneAfterARefusal) {
    for (const bool consents : {true, false}) {
        SCOPED_TRACE(consents);
        // The old engine is destroyed first; assigning straight away would construct the new one
        // while the old one still exists.
        engine_.reset();
        engine_ = std::make_unique<Engine>();
        engine().SetBuildList({{"boot", nullptr}, {"a", BuildAdsScene}});
        auto installed = InstallScriptedAds(true);
        Load();
        Frames(3);
        // Checked before the form is answered. After a refusal the counts stay at 0 anyway, so
        // this is the check that catches a request made too early.
        EXPECT_TRUE(installed.sdk.interstitialLoads.empty());
        EXPECT_TRUE(installed.sdk.rewardedLoads.empty());
        ASSERT_TRUE(installed.consent->IsFormShowing());
        ASSERT_TRUE(installed.consent->AnswerForm(consents));
        Frames(3);
        Load();
        const std::size_t expected = consents ? 2u : 0u;  // the start's load, then the new scene's
        EXPECT_EQ(installed.sdk.interstitialLoads.size(), expected);
        EXPECT_EQ(installed.sdk.rewardedLoads.size(), expected);
        EXPECT_EQ(installed.consent->requests.size(), 1u) << "the later scene's copy runs no consent flow";
    }
}

TEST_F(AdsManagerTest, PastTheDailyLimitARewardedRequestIsNotReady) {
    ScriptedAdSdk& sdk = Install();
    Load();
    Prefs().SetInt(keys::kAdsPerDay, 2);
    // Code 0 gives no reward, yet both showings count: the limit is about adverts watched and not
    // about what they paid.
    WatchRewarded(sdk, 0);
    WatchRewarded(sdk, 0);
    LogCapture log;
    AdsManager::Instance().RewardedReklamGoster(0);
    Frames(1);
    EXPECT_FALSE(sdk.IsShowing());
    EXPECT_TRUE(log.Contains("Rewarded ad is not ready yet."));
    EXPECT_EQ(AdsState::Get().lastToast, "Video not available, try again later");
    // Still 2 after the third request, so a refused request is not counted.
    EXPECT_EQ(Prefs().GetInt(keys::kAdLedgerRewarded), 2);

    day = "2026-12-26";
    WatchRewarded(sdk, 0);
    EXPECT_EQ(Prefs().GetInt(keys::kAdLedgerRewarded), 1) << "a new day counts from zero";
    EXPECT_EQ(Prefs().GetString(keys::kAdLedgerDay), "2026-12-26");
}

TEST_F(AdsManagerTest, AnInterstitialStaysBackForAMinuteAfterARetry) {
    ScriptedAdSdk& sdk = Install();
    Load();
    AdsManager::NoteRetryRequested();
    LogCapture log;
    // The two attempts come about 59 and 60.5 seconds after the retry, one on each side of the
    // minute.
    Seconds(59.0);
    AdsManager::InsterstitialGoster();
    Frames(1);
    EXPECT_FALSE(sdk.IsShowing());
    EXPECT_TRUE(log.Contains("Interstitial ad held back: the player has just asked for a retry."));
    Seconds(1.5);
    AdsManager::InsterstitialGoster();
    Frames(1);
    EXPECT_TRUE(sdk.IsShowing());
    // The count is 1 after two requests, so the one held back left no trace in the ledger.
    EXPECT_EQ(Prefs().GetInt(keys::kAdLedgerInterstitial), 1);
}

TEST_F(AdsManagerTest, DescribeSaysWhatTheServiceHolds) {
    ScriptedAdSdk& sdk = Install();
    Load();
    sdk.rewardedLoad = ScriptedLoad::Error;
    // No frame is stepped before Describe, so the scripted failure has not been delivered yet and
    // the rewarded advert is still reported as loading.
    AdsManager::RewardedLoadAd();
    const std::string line = AdsManager::Describe();
    EXPECT_NE(line.find("consent none (adverts allowed)"), std::string::npos) << line;
    EXPECT_NE(line.find("sdk initialized"), std::string::npos) << line;
    EXPECT_NE(line.find("interstitial loaded"), std::string::npos) << line;
    EXPECT_NE(line.find("rewarded loading"), std::string::npos) << line;
    // No daily limit is stored in this test, and the ledger's resulting limit of 0 reads as "none"
    // and not as zero adverts allowed.
    EXPECT_NE(line.find("limit none"), std::string::npos) << line;
    EXPECT_NE(line.find("scripted sdk"), std::string::npos) << line;
}

}  // namespace
}  // namespace tv::test
