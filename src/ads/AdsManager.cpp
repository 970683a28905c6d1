/*
 * Takes full-screen adverts through a cycle of load, show and reload, and pays out the reward a
 * watched video earns. One loading template serves both kinds: its callback puts the advert into
 * AdsState and attaches handlers, and those handlers start the next load when the advert closes or
 * fails to open. A load refused by consent leaves a flag that the input phase picks up later.
 * Adverts and banners that are given up move to retired lists, emptied at the end of the frame, so
 * an event still running on one of them does not lose its object.
 */
#include "ads/AdsManager.h"

#include <chrono>

#include "ads/AdLedger.h"
#include "ads/AdServices.h"
#include "core/GameConfig.h"
#include "core/PlayerManager.h"
#include "platform/engine/Log.h"
#include "platform/localization/Localization.h"
#include "platform/store/PreferenceStore.h"
#if __has_include("platform/ui/Toast.h")
#include "platform/ui/Toast.h"
#define TV_ADS_HAVE_TOAST 1
#endif

namespace tv {
namespace {

PlayerManager& Wallet() {
    PlayerManager* kept = PlayerManager::instance();
    return kept ? *kept : PlayerManager::Instance();
}

ads::AdSdk* Sdk() {
    return AdServices::Get().sdk.get();
}

// No consent service means the platform asks for none.
bool ConsentAllowsRequests() {
    const auto& consent = AdServices::Get().consent;
    return !consent || consent->CanRequestAds();
}

// A platform without adverts is not a fault: only an installed SDK's missing advert is an error line.
void LogNotReady(const char* line) {
    if (Sdk()) {
        Log::ErrorLine(line);
    } else {
        Log::InfoLine(line);
    }
}

// The player pressed for a video and none came: say so rather than nothing.
void ToastVideoNotAvailable() {
    Localization& loc = Loc();
    const std::string text = loc.Has(AdsManager::kNotAvailableKey)
                                 ? loc.Get(AdsManager::kNotAvailableKey)
                                 : std::string(AdsManager::kNotAvailableText);
    // Stored before the conditional call, so the notice can be read back from AdsState even in a
    // build without the toast header.
    AdsState::Get().lastToast = text;
#ifdef TV_ADS_HAVE_TOAST
    ShowToast(text);
#endif
}

// One kind of full-screen advert: its slot in the run-wide state and its load lines.
template <class Ad>
struct FullScreenKind {
    // Pointers to members let one loader work on the fields of either kind: state.*kind.slot is
    // state.interstitialAd for kInterstitial and state.rewardedAd for kRewarded.
    std::unique_ptr<Ad> AdsState::*slot;
    int AdsState::*loads;
    bool AdsState::*waitsForConsent;
    const char* loading;
    const char* failed;
    const char* unexpected;
    const char* loaded;
};

constexpr FullScreenKind<ads::InterstitialAd> kInterstitial{
    &AdsState::interstitialAd,
    &AdsState::interstitialLoads,
    &AdsState::interstitialWaitsForConsent,
    "Loading interstitial ad.",
    "Interstitial ad failed to load an ad with error : ",
    "Unexpected error: Interstitial load event fired with null ad and null error.",
    "Interstitial ad loaded with response : "};

constexpr FullScreenKind<ads::RewardedAd> kRewarded{
    &AdsState::rewardedAd,
    &AdsState::rewardedLoads,
    &AdsState::rewardedWaitsForConsent,
    "Loading rewarded ad.",
    "Rewarded ad failed to load an ad with error : ",
    "Unexpected error: Rewarded load event fired with null ad and null error.",
    "Rewarded ad loaded with response : "};

// Loads one advert of a kind, or notes that it waits for consent. The callback comes in a later frame.
template <class Ad, class Request>
void LoadFullScreen(const FullScreenKind<Ad>& kind, void (*destroy)(), void (*subscribe)(Ad&),
                    Request request) {
    // Without an SDK this returns before touching any flag, so a waiting flag is only ever set
    // while an SDK is installed.
    AdsState& state = AdsState::Get();
    ads::AdSdk* sdk = Sdk();
    if (!sdk) return;
    if (!ConsentAllowsRequests()) {
        // The request is not lost: AdsState::OnInputPhase sees this flag and calls the load
        // function again once consent allows it.
        state.*kind.waitsForConsent = true;
        return;
    }
    // Cleared before the request goes out; if it stayed set, OnInputPhase would start another load
    // in every frame.
    state.*kind.waitsForConsent = false;
    // The current advert is given up before its successor is requested, so the slot stays empty
    // until a callback fills it.
    if (state.*kind.slot) destroy();
    Log::InfoLine(kind.loading);
    // A counter rather than a flag, because loads can overlap. With two in flight and the first
    // one failing, it drops from 2 to 1 and Describe still reports "loading" instead of "none".
    ++(state.*kind.loads);
    // Capturing kind by reference is sound only because kInterstitial and kRewarded have static
    // storage; a locally built FullScreenKind would be gone when the callback arrives in a later
    // frame.
    request(*sdk, [&kind, destroy, subscribe](std::unique_ptr<Ad> ad, const ads::AdError* error) {
        AdsState& s = AdsState::Get();
        if (s.*kind.loads > 0) --(s.*kind.loads);
        // A failed load leaves the slot as it is and starts no new attempt from here; the next one
        // comes from another call to the load function.
        if (error) {
            Log::ErrorLine(std::string(kind.failed) + error->text());
            return;
        }
        if (!ad) {
            Log::ErrorLine(kind.unexpected);
            return;
        }
        Log::InfoLine(std::string(kind.loaded) + ad->ResponseInfoText());
        // Two loads in flight: the later advert replaces the earlier one.
        if (s.*kind.slot) destroy();
        // Handlers are attached after the move, through the slot, because ad is null from this
        // point on. The response text above has to be read before the move for the same reason.
        s.*kind.slot = std::move(ad);
        subscribe(*(s.*kind.slot));
    });
}

// The order of the checks sets the priority: a loaded advert hides a load still in flight, and a
// load in flight hides the consent flag. For example (false, 2, true) gives "loading".
const char* LoadState(bool loaded, int loading, bool waiting) {
    if (loaded) return "loaded";
    if (loading > 0) return "loading";
    return waiting ? "waiting for consent" : "none";
}

}  // namespace

// ---------------------------------------------------------------- run-wide state

AdsState& AdsState::Get() {
    return Engine::Current().GetService<AdsState>();
}

// An installed today function replaces the system clock, so the daily counts and the rewarded
// limit can be exercised for a chosen date.
std::string AdsState::Today() const {
    return today ? today() : AdLedger::LocalDay(std::chrono::system_clock::now());
}

void AdsState::OnInputPhase() {
    // The flags are tested first, so the consent service is asked only while a load is waiting.
    // Each load function clears its own flag when it goes ahead, which makes this a single retry
    // per refusal.
    if (!(interstitialWaitsForConsent || rewardedWaitsForConsent) || !ConsentAllowsRequests()) return;
    if (interstitialWaitsForConsent) AdsManager::InterstitialLoadAd();
    if (rewardedWaitsForConsent) AdsManager::RewardedLoadAd();
}

void AdsState::OnEndOfFrame() {
    // Clearing the lists destroys the handles. Doing so any earlier could free an advert or banner
    // whose event handler is still on the call stack.
    retiredAds.clear();
    retiredBanners.clear();
}

// ---------------------------------------------------------------- start-up

void AdsManager::Awake() {
    if (!ApplyKeepAlive(*this)) {
        // A later scene's own service object: it goes, and both adverts are loaded anew.
        InterstitialLoadAd();
        RewardedLoadAd();
        return;
    }
    // Reached only by the object that is kept. If the SDK is already initialized in this run,
    // neither the start-up nor the first loads are repeated.
    if (AdsState::Get().isInitialized) return;
    StartUp();
    InterstitialLoadAd();
    RewardedLoadAd();
}

void AdsManager::StartUp() {
    AdsState& state = AdsState::Get();
    ads::AdSdk* sdk = Sdk();
    // isInitialized turns true only in the callback of Initialize, so this separate flag covers
    // the time in between and keeps a second call from initializing twice. It stays set after a
    // failure too, so there is one attempt per run.
    if (!sdk || state.initializationStarted) return;
    state.initializationStarted = true;
    sdk->SetiOSAppPauseOnBackground(true);
    // The event handlers change AdsState and the preferences without any locking, so they depend
    // on being called on the main thread.
    sdk->SetRaiseAdEventsOnMainThread(true);
    std::string device = testDeviceID;
    const std::vector<std::string>& configured = Config().values().testDeviceIds;
    // The id set in the scene wins; the settings are consulted only when it is empty, and then
    // only their first entry is used.
    if (device.empty() && !configured.empty()) device = configured.front();
    sdk->SetRequestConfiguration(ads::RequestConfiguration{{"SIMULATOR", device}});
    Log::Info("Starting the advertising SDK.");
    sdk->Initialize([](const ads::InitializationStatus* status) {
        if (!status) {
            Log::Error("The advertising SDK failed to initialize.");
            return;
        }
        Log::Info("The advertising SDK is initialized.");
        AdsState::Get().isInitialized = true;
    });
}

// ---------------------------------------------------------------- loading

void AdsManager::InterstitialLoadAd() {
    // The lambda holds the one step that differs between the kinds, the SDK call. It runs after
    // the SDK and consent checks, so the unit id is read from the settings at that moment. The
    // cast picks the handler overload for this kind.
    LoadFullScreen(
        kInterstitial, &DestroyIntersAd, static_cast<void (*)(ads::InterstitialAd&)>(&RegisterEventHandlers),
        [](ads::AdSdk& sdk, ads::InterstitialLoadCallback done) {
            sdk.LoadInterstitial(Config().values().interstitialUnitId, ads::AdRequest{}, std::move(done));
        });
}

void AdsManager::RewardedLoadAd() {
    LoadFullScreen(kRewarded, &DestroyAdRewarded,
                   static_cast<void (*)(ads::RewardedAd&)>(&RegisterEventHandlers),
                   [](ads::AdSdk& sdk, ads::RewardedLoadCallback done) {
                       sdk.LoadRewarded(Config().values().rewardedUnitId, ads::AdRequest{}, std::move(done));
                   });
}

// The handle may be destroyed from inside one of its own events: it is kept until the frame ends.
void AdsManager::DestroyIntersAd() {
    AdsState& state = AdsState::Get();
    if (!state.interstitialAd) return;
    Log::Info("Destroying interstitial ad.");
    state.interstitialAd->Destroy();
    // Moving out leaves the slot null, so a second call returns early and a show attempt finds no
    // advert, while the object itself lives on in the retired list.
    state.retiredAds.push_back(std::move(state.interstitialAd));
}

void AdsManager::DestroyAdRewarded() {
    AdsState& state = AdsState::Get();
    if (!state.rewardedAd) return;
    Log::Info("Destroying rewarded ad.");
    state.rewardedAd->Destroy();
    // Both kinds share one retired list through their base FullScreenAd.
    state.retiredAds.push_back(std::move(state.rewardedAd));
}

// ---------------------------------------------------------------- advert events

void AdsManager::RegisterEventHandlers(ads::InterstitialAd& ad) {
    // None of the handlers captures the advert or a manager object. They look up AdsState when
    // they fire, so they stay valid after the advert is retired or the scene's manager has gone.
    ads::FullScreenAdEvents& e = ad.events;
    e.onAdPaid = [](const ads::AdValue& paid) {
        Log::Info("Interstitial ad paid {} {}.", paid.value, paid.currencyCode);
    };
    e.onAdImpressionRecorded = [] { Log::Info("Interstitial ad recorded an impression."); };
    e.onAdClicked = [] { Log::Info("Interstitial ad was clicked."); };
    // Counted when the advert really opens, not when Show is called, so one that fails to open
    // does not add to the day's number.
    e.onAdFullScreenContentOpened = [] {
        Log::Info("Interstitial ad full screen content opened.");
        AdsState& s = AdsState::Get();
        AdLedger(Prefs()).CountInterstitial(s.Today());
    };
    e.onAdFullScreenContentClosed = [] {
        // The load gives up the very advert whose event is running here, by way of
        // DestroyIntersAd. This is the case the retired list exists for.
        InterstitialLoadAd();
        Log::Info("Interstitial ad full screen content closed.");
    };
    e.onAdFullScreenContentFailed = [](const ads::AdError& error) {
        Log::Error("Interstitial ad failed to open full screen content with error : {}", error.text());
        InterstitialLoadAd();
    };
}

void AdsManager::RegisterEventHandlers(ads::RewardedAd& ad) {
    ads::FullScreenAdEvents& e = ad.events;
    // Left empty on purpose of the assignment: rewarded adverts write no paid line, unlike
    // interstitials and banners.
    e.onAdPaid = nullptr;
    e.onAdImpressionRecorded = [] { Log::Info("Rewarded ad recorded an impression."); };
    e.onAdClicked = [] { Log::Info("Rewarded ad was clicked."); };
    e.onAdFullScreenContentOpened = [] {
        Log::Info("Rewarded ad full screen content opened.");
        AdsState& s = AdsState::Get();
        // The count goes to the ledger over the same preferences that RewardedReklamGoster
        // consults before it shows the next video.
        AdLedger(Prefs()).CountRewarded(s.Today());
    };
    e.onAdFullScreenContentClosed = [] {
        Log::Info("Rewarded ad full screen content closed.");
        RewardedLoadAd();
    };
    e.onAdFullScreenContentFailed = [](const ads::AdError& error) {
        Log::Error("Rewarded ad failed to open full screen content with error : {}", error.text());
        RewardedLoadAd();
    };
}

// ---------------------------------------------------------------- showing

void AdsManager::InsterstitialGoster() {
    AdsState& state = AdsState::Get();
    // The comparison is strict. A retry noted at 100 s sets the limit to 160 s, so a call at 159.9
    // s is held back and one at 160 s goes on. The initial -1 holds nothing back.
    if (Engine::Current().time().unscaledTime < state.interstitialHeldUntil) {
        Log::Info("Interstitial ad held back: the player has just asked for a retry.");
        return;
    }
    if (!state.interstitialAd || !state.interstitialAd->CanShowAd()) {
        LogNotReady("Interstitial ad is not ready yet.");
        return;
    }
    Log::Info("Showing interstitial ad.");
    // The advert stays in its slot while it is shown; its closed or failed event replaces it.
    state.interstitialAd->Show();
}

void AdsManager::RewardedReklamGoster(int rewardCode) {
    AdsState& state = AdsState::Get();
    bool ready = state.rewardedAd && state.rewardedAd->CanShowAd();
    if (ready) {
        AdLedger ledger(Prefs());
        // The limit is checked only for an advert that could be shown. Reaching it takes the same
        // path as a missing advert, with the "not ready" line and the toast, and the loaded advert
        // stays in its slot.
        if (!ledger.RewardedAllowed(state.Today())) {
            Log::Info("Rewarded ads have reached today's limit of {}.", ledger.rewardedLimit());
            ready = false;
        }
    }
    if (!ready) {
        LogNotReady("Rewarded ad is not ready yet.");
        ToastVideoNotAvailable();
        return;
    }
    Log::Info("Showing rewarded ad.");
    // The code is captured by value because the reward arrives after this call has returned. The
    // dispatch is static, so it needs no surviving manager object.
    state.rewardedAd->Show([rewardCode](const ads::Reward&) { RewardedVideoOdullendir(rewardCode); });
}

void AdsManager::SetRewardHandler(int rewardCode, std::function<void()> handler) {
    // An empty function may be stored, but the dispatch treats it like a missing handler and logs
    // an error.
    AdsState::Get().rewardHandlers[rewardCode] = std::move(handler);
}

void AdsManager::NoteRetryRequested() {
    // Each call counts anew from the current time, so a later retry extends the hold instead of
    // adding to it.
    AdsState::Get().interstitialHeldUntil = Engine::Current().time().unscaledTime + kRetryHoldSeconds;
}

void AdsManager::RewardedVideoOdullendir(int rewardCode) {
    AdsState& state = AdsState::Get();
    // Codes 1 and 2 pay the pending amount straight into the wallet, and 3 to 10 run a registered
    // handler. Other codes give nothing but still reach the listeners.
    if (rewardCode == kRewardCash) {
        Wallet().AddCash(state.rewardValue);
    } else if (rewardCode == kRewardDiamond) {
        Wallet().AddDiamond(state.rewardValue);
    } else if (rewardCode >= kRewardTestDrive && rewardCode <= 10) {
        auto it = state.rewardHandlers.find(rewardCode);
        if (it != state.rewardHandlers.end() && it->second) {
            // A copy: the handler may register a new one for its own code while it runs.
            std::function<void()> effect = it->second;
            effect();
        } else {
            Log::Error("Reward code {} has no handler in this scene; nothing was given.", rewardCode);
        }
    }
    // Runs after the payout or handler, so a handler for code 3 or 4 can still read the amount.
    // After SetRewardValue(500), code 1 pays 500 and leaves 0, so the same 500 cannot be paid
    // twice. Codes 5 to 10 leave the amount alone.
    if (rewardCode >= kRewardCash && rewardCode <= kRewardTestDriveContinue) state.rewardValue = 0;
    // Comes last, so listeners see the wallet already paid and, for codes 1 to 4, a pending amount
    // of 0.
    state.onRewardDispatched.Invoke(rewardCode);
}

// ---------------------------------------------------------------- banner

void AdsManager::CreateBannerView() {
    ads::AdSdk* sdk = Sdk();
    if (!sdk) return;
    Log::Info("Creating banner view.");
    // The old view goes first, so that no more than one banner is held in the slot at a time.
    DestroyBannerAd();
    AdsState& state = AdsState::Get();
    state.bannerView =
        sdk->CreateBannerView(Config().values().bannerUnitId, ads::AdSize::Banner, ads::AdPosition::Bottom);
    if (!state.bannerView) return;
    ListenToAdEvents(*state.bannerView);
    Log::Info("Banner view created.");
}

void AdsManager::LoadBannerAd() {
    AdsState& state = AdsState::Get();
    if (!state.bannerView) CreateBannerView();
    // Checked again because CreateBannerView leaves the slot empty when there is no SDK or the SDK
    // returns no view.
    if (!state.bannerView) return;
    Log::Info("Loading banner ad.");
    state.bannerView->LoadAd(ads::AdRequest{});
}

void AdsManager::ShowBannerAd() {
    AdsState& state = AdsState::Get();
    // Showing never creates a view; without an earlier CreateBannerView or LoadBannerAd the call
    // does nothing.
    if (!state.bannerView) return;
    Log::Info("Showing banner view.");
    state.bannerView->Show();
}

void AdsManager::HideBannerAd() {
    AdsState& state = AdsState::Get();
    if (!state.bannerView) return;
    Log::Info("Hiding banner view.");
    state.bannerView->Hide();
}

void AdsManager::DestroyBannerAd() {
    AdsState& state = AdsState::Get();
    if (!state.bannerView) return;
    Log::Info("Destroying banner view.");
    state.bannerView->Destroy();
    // Retired rather than freed, as with the full-screen adverts, since a banner event may be what
    // led here.
    state.retiredBanners.push_back(std::move(state.bannerView));
}

void AdsManager::ListenToAdEvents(ads::BannerView& banner) {
    ads::BannerEvents& e = banner.events;
    e.onBannerAdLoaded = [] {
        // Reads the banner now in the slot, not the one that fired, which may have been retired
        // since. An empty slot logs an empty text.
        const AdsState& s = AdsState::Get();
        Log::Info("Banner view loaded an ad with response : {}",
                  s.bannerView ? s.bannerView->ResponseInfoText() : std::string());
    };
    e.onBannerAdLoadFailed = [](const ads::AdError& error) {
        Log::Error("Banner view failed to load an ad with error : {}", error.text());
    };
    e.onAdPaid = [](const ads::AdValue& paid) {
        Log::Info("Banner view paid {} {}.", paid.value, paid.currencyCode);
    };
    e.onAdImpressionRecorded = [] { Log::Info("Banner view recorded an impression."); };
    e.onAdClicked = [] { Log::Info("Banner view was clicked."); };
    e.onAdFullScreenContentOpened = [] { Log::Info("Banner view full screen content opened."); };
    e.onAdFullScreenContentClosed = [] { Log::Info("Banner view full screen content closed."); };
}

// ---------------------------------------------------------------- diagnostics

void AdsManager::LogResponseInfo() {
    const AdsState& state = AdsState::Get();
    if (state.interstitialAd)
        Log::Info("Interstitial ad response : {}", state.interstitialAd->ResponseInfoText());
    if (state.rewardedAd) Log::Info("Rewarded ad response : {}", state.rewardedAd->ResponseInfoText());
    if (state.bannerView) Log::Info("Banner view response : {}", state.bannerView->ResponseInfoText());
}

// Joins the parts in a fixed order, for example "consent 3 (adverts allowed), sdk initialized,
// interstitial loaded, rewarded loading, on screen: no, today rewarded 2 interstitial 1, limit 5",
// followed by the SDK's own description. Without an SDK the load states are left out, but the
// day's counts still appear because they come from the preferences.
std::string AdsManager::Describe() {
    const AdsState& state = AdsState::Get();
    const AdServices& services = AdServices::Get();
    std::string line;
    if (services.consent) {
        line += "consent " + std::to_string(static_cast<int>(services.consent->Status()));
        line += services.consent->CanRequestAds() ? " (adverts allowed)" : " (adverts not allowed)";
    } else {
        line += "consent none (adverts allowed)";
    }
    if (!services.sdk) {
        line += ", no advert SDK";
    } else {
        line += state.isInitialized ? ", sdk initialized" : ", sdk not initialized";
        line += std::string(", interstitial ") + LoadState(state.interstitialAd != nullptr,
                                                           state.interstitialLoads,
                                                           state.interstitialWaitsForConsent);
        line += std::string(", rewarded ") +
                LoadState(state.rewardedAd != nullptr, state.rewardedLoads, state.rewardedWaitsForConsent);
        line += services.sdk->IsShowing() ? ", on screen: yes" : ", on screen: no";
    }
    AdLedger ledger(Prefs());
    const AdDayCounts today = ledger.CountsOn(state.Today());
    line += ", today rewarded " + std::to_string(today.rewarded) + " interstitial " +
            std::to_string(today.interstitial);
    const int limit = ledger.rewardedLimit();
    // A limit of zero or less is printed as "none".
    line += limit > 0 ? ", limit " + std::to_string(limit) : std::string(", limit none");
    if (services.sdk) line += " | " + services.sdk->Describe();
    return line;
}

}  // namespace tv
