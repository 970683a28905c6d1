#pragma once
// The advertising SDK as the advert service uses it: start-up switches, the request configuration,
// initialization, full-screen adverts (interstitial and rewarded) with their load callbacks and events,
// and the bottom banner. The shipped desktop build installs the game's own advert service
// (ads/desktop); tests install scripted ones. An SDK delivers every callback and event on the main
// thread, from its frame hook, never from inside the call that caused it: a load callback or a reward
// always arrives in a later frame than the request.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tv::ads {

struct AdError {
    std::string message;
    const std::string& text() const { return message; }
};

struct AdValue {
    std::int64_t value = 0;  // micros of the currency
    std::string currencyCode;
};

struct Reward {
    std::string type;
    double amount = 0.0;
};

// An empty request: the game never targets.
struct AdRequest {};

struct RequestConfiguration {
    std::vector<std::string> testDeviceIds;
};

// What initialization reports per adapter; present only when initialization completed.
struct InitializationStatus {
    std::vector<std::string> adapters;
};

// Events of one full-screen advert, subscribed by the service on every freshly loaded advert.
struct FullScreenAdEvents {
    std::function<void(const AdValue&)> onAdPaid;
    std::function<void()> onAdImpressionRecorded;
    std::function<void()> onAdClicked;
    std::function<void()> onAdFullScreenContentOpened;
    std::function<void()> onAdFullScreenContentClosed;
    std::function<void(const AdError&)> onAdFullScreenContentFailed;
};

class FullScreenAd {
  public:
    virtual ~FullScreenAd() = default;
    virtual bool CanShowAd() const = 0;
    // Releases what the SDK holds for this advert; the handle is dead afterwards.
    virtual void Destroy() = 0;
    // "" when there is none.
    virtual std::string ResponseInfoText() const = 0;
    FullScreenAdEvents events;
};

class InterstitialAd : public FullScreenAd {
  public:
    virtual void Show() = 0;
};

class RewardedAd : public FullScreenAd {
  public:
    // onUserEarnedReward runs (main thread, later frame) only when the advert was watched to its end.
    virtual void Show(std::function<void(const Reward&)> onUserEarnedReward) = 0;
};

struct BannerEvents {
    std::function<void()> onBannerAdLoaded;
    std::function<void(const AdError&)> onBannerAdLoadFailed;
    std::function<void(const AdValue&)> onAdPaid;
    std::function<void()> onAdImpressionRecorded;
    std::function<void()> onAdClicked;
    std::function<void()> onAdFullScreenContentOpened;
    std::function<void()> onAdFullScreenContentClosed;
};

enum class AdSize { Banner };  // the standard 320 x 50 banner
enum class AdPosition { Bottom };

class BannerView {
  public:
    virtual ~BannerView() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;
    virtual std::string ResponseInfoText() const = 0;  // "" when there is none
    BannerEvents events;
};

// Load callbacks: exactly one of advert and error is set, or neither (a broken SDK).
using InterstitialLoadCallback = std::function<void(std::unique_ptr<InterstitialAd>, const AdError*)>;
using RewardedLoadCallback = std::function<void(std::unique_ptr<RewardedAd>, const AdError*)>;

class AdSdk {
  public:
    virtual ~AdSdk() = default;

    // ---- global
    virtual void SetiOSAppPauseOnBackground(bool pause) = 0;
    virtual void SetRaiseAdEventsOnMainThread(bool mainThread) = 0;
    virtual void SetRequestConfiguration(const RequestConfiguration& configuration) = 0;
    // status is null when initialization failed.
    virtual void Initialize(std::function<void(const InitializationStatus* status)> onComplete) = 0;

    // ---- full-screen adverts and the banner
    virtual void LoadInterstitial(const std::string& adUnitId, const AdRequest& request,
                                  InterstitialLoadCallback onLoaded) = 0;
    virtual void LoadRewarded(const std::string& adUnitId, const AdRequest& request,
                              RewardedLoadCallback onLoaded) = 0;
    virtual std::unique_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                         AdPosition position) = 0;

    // ---- the main-thread pump: delivers what is due; the service calls it once a frame
    virtual void DeliverEvents() = 0;

    // ---- automation (console and tests): the advert on screen, ended as a player would
    // True while a full-screen advert is on screen.
    virtual bool IsShowing() const = 0;
    // Watched to the end (watched = true) or closed early; false when none is on screen or, closing
    // early, when the advert cannot be closed yet.
    virtual bool EndShowing(bool watchedToEnd) = 0;
    // One line for the console: what is loading, loaded, on screen.
    virtual std::string Describe() const = 0;
};

}  // namespace tv::ads
