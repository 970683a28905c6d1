/*
 * Plays the part of an advert SDK and a consent service by queueing callbacks as steps that a test
 * releases by hand. A full-screen advert goes through load, Show and EndShowing, with a
 * DeliverEvents call after each stage to let the game hear of it. The SDK and the consent service
 * each have their own queue and must each be pumped. Queued steps and adverts can outlive the
 * object they point to, so they share small alive flags and check them before touching it.
 */
#pragma once
// A scripted advertising SDK and consent service for tests. Everything a request causes arrives on the
// next DeliverEvents (the frame pump), never inside the request, as the seams promise. Switches make each
// kind fail in each way the seams allow; counters and the recorded requests let a test check what the
// game asked for. Install with InstallScriptedAds(), which returns references that stay valid while the
// engine's AdServices hold the objects.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ads/AdSdk.h"
#include "ads/AdServices.h"
#include "ads/ConsentService.h"

namespace tv::test {

// How a load ends: with an advert, with an error, or with neither (a broken SDK).
enum class ScriptedLoad { Ok, Error, Null };

// At most one full-screen advert is on screen, held in showing_. Show sets it and EndShowing
// clears it, both at once, while the matching events wait in the queue. IsShowing can therefore be
// true before the game has heard that the advert opened.
class ScriptedAdSdk final : public ads::AdSdk {
  public:
    // ---- switches (change them any time; they apply to the next request)
    bool initFails = false;
    // Copied when the load is requested, so a change made before delivery does not touch a load
    // already queued. The load error text is copied in the same way.
    ScriptedLoad interstitialLoad = ScriptedLoad::Ok;
    ScriptedLoad rewardedLoad = ScriptedLoad::Ok;
    bool bannerLoadFails = false;
    bool interstitialShowFails = false;  // Show reports failed-to-open instead of opening
    bool rewardedShowFails = false;
    // Read on each CanShowAd call, so it also affects adverts that are already loaded.
    bool canShow = true;        // what CanShowAd answers for a loaded advert
    bool canCloseEarly = true;  // EndShowing(false) is refused while false
    std::string responseInfo = "scripted-response";
    std::string loadError = "No fill.";
    std::string showError = "Ad was already shown.";

    // ---- what the game asked for
    bool pauseOnBackground = false;
    bool eventsOnMainThread = false;
    std::vector<ads::RequestConfiguration> configurations;
    int initializeCalls = 0;
    std::vector<std::string> interstitialLoads;  // unit ids, one per request
    std::vector<std::string> rewardedLoads;
    std::vector<std::string> bannerUnits;
    // Counts attempts, including those that fail to open.
    int interstitialShows = 0;
    int rewardedShows = 0;
    int destroyed = 0;  // full-screen adverts and banners destroyed through Destroy()

    ScriptedAdSdk() = default;
    ScriptedAdSdk(const ScriptedAdSdk&) = delete;
    ScriptedAdSdk& operator=(const ScriptedAdSdk&) = delete;
    // Adverts and banners keep a copy of this flag and look at it before they reach back into the
    // SDK on destruction.
    ~ScriptedAdSdk() override { *alive_ = false; }

    // ---- the seam
    void SetiOSAppPauseOnBackground(bool pause) override { pauseOnBackground = pause; }
    void SetRaiseAdEventsOnMainThread(bool mainThread) override { eventsOnMainThread = mainThread; }
    void SetRequestConfiguration(const ads::RequestConfiguration& configuration) override {
        configurations.push_back(configuration);
    }
    // Failure is reported as a null status. The outcome is fixed at the time of the call, not at
    // delivery.
    void Initialize(std::function<void(const ads::InitializationStatus*)> onComplete) override {
        ++initializeCalls;
        const bool fails = initFails;
        Later([onComplete = std::move(onComplete), fails] {
            if (fails) {
                onComplete(nullptr);
            } else {
                // Lives only while the callback runs, so the receiver must not keep the pointer.
                const ads::InitializationStatus status{{"scripted"}};
                onComplete(&status);
            }
        });
    }

    // Only the unit id is recorded; the request itself is ignored.
    void LoadInterstitial(const std::string& adUnitId, const ads::AdRequest&,
                          ads::InterstitialLoadCallback onLoaded) override {
        interstitialLoads.push_back(adUnitId);
        LoadLater<Interstitial>(interstitialLoad, std::move(onLoaded));
    }
    void LoadRewarded(const std::string& adUnitId, const ads::AdRequest&,
                      ads::RewardedLoadCallback onLoaded) override {
        rewardedLoads.push_back(adUnitId);
        LoadLater<Rewarded>(rewardedLoad, std::move(onLoaded));
    }
    // The banner is returned at once, without a queued step; only its LoadAd produces events. Size
    // and position are ignored.
    std::unique_ptr<ads::BannerView> CreateBannerView(const std::string& adUnitId, ads::AdSize,
                                                      ads::AdPosition) override {
        bannerUnits.push_back(adUnitId);
        auto banner = std::make_unique<Banner>(*this);
        lastBanner = banner.get();
        return banner;
    }

    void DeliverEvents() override {
        std::deque<std::function<void()>> due;
        // The queue is emptied before the steps run, so whatever they queue waits for the next
        // call. If a load callback calls Show, the opened event comes one delivery later. It also
        // keeps the loop's iterators valid while steps add to queue_.
        due.swap(queue_);
        for (auto& step : due) step();
    }

    bool IsShowing() const override { return showing_ != nullptr; }
    // Ends the advert on screen as if the player had closed it. Returns false and changes nothing
    // when no advert is showing, or when an early close is refused.
    bool EndShowing(bool watchedToEnd) override {
        if (!showing_ || (!watchedToEnd && !canCloseEarly)) return false;
        Ad* ad = showing_;
        showing_ = nullptr;
        // The step below holds a raw pointer to the advert; this copy of the flag tells it whether
        // the advert still exists by then.
        auto alive = ad->alive;
        // Queued ahead of the close event, so the game hears of the reward first. The reward step
        // does not check the alive flag, so it arrives even if the advert is destroyed in between.
        if (watchedToEnd && reward_) {
            Later([earned = std::move(reward_)] { earned(ads::Reward{"coins", 1.0}); });
        }
        // Drops the handler after an early close, so that a later advert cannot pay it out. It is
        // also needed after the move, which leaves a std::function in an unspecified state.
        reward_ = nullptr;
        Later([ad, alive] {
            if (*alive) Fire(ad->events->onAdFullScreenContentClosed);
        });
        return true;
    }
    std::string Describe() const override {
        return std::string("scripted sdk: ") + (showing_ ? "showing" : "nothing on screen") + ", " +
               std::to_string(pending()) + " events pending";
    }

    // ---- helpers for tests
    std::size_t pending() const { return queue_.size(); }
    // Fires the paid / clicked events of the advert on screen (the scripted SDK never does by itself).
    void FirePaidOnShowing(std::int64_t micros, const std::string& currency) {
        // Runs the handler at once instead of queueing it, and does nothing when no advert is
        // showing.
        if (showing_) Fire(showing_->events->onAdPaid, ads::AdValue{micros, currency});
    }
    void FireClickedOnShowing() {
        if (showing_) Fire(showing_->events->onAdClicked);
    }
    // Not owned: whoever called CreateBannerView holds the banner. The banner's destructor clears
    // this, but Destroy alone does not.
    ads::BannerView* lastBanner = nullptr;

  private:
    // A handler is copied before it runs: the service may destroy the advert (and its events) from inside.
    template <typename F, typename... A>
    static void Fire(const F& handler, A&&... args) {
        // Events the game has not subscribed to are skipped.
        if (!handler) return;
        F copy = handler;
        copy(std::forward<A>(args)...);
    }

    // The part of an advert that does not depend on its kind, so showing_ can point to either an
    // interstitial or a rewarded one.
    struct Ad {
        std::shared_ptr<bool> alive = std::make_shared<bool>(true);
        ads::FullScreenAdEvents* events = nullptr;
    };

    // Holds the life cycle that both full-screen kinds share; the derived classes add only their
    // own Show.
    template <typename Base>
    class Full : public Base, public Ad {
      public:
        explicit Full(ScriptedAdSdk& sdk) : sdk_(sdk), sdkAlive_(sdk.alive_) {
            // Both bases have a member called events, so each use has to name the one it means.
            Ad::events = &this->Base::events;
        }
        ~Full() override { Release(); }
        // False after Destroy and after the first Show, whatever the switch says.
        bool CanShowAd() const override { return *alive && !shown_ && sdk_.canShow; }
        // Counts only the first call, and only while the SDK exists. Destruction without this call
        // goes through Release alone and is not counted.
        void Destroy() override {
            if (*alive && *sdkAlive_) ++sdk_.destroyed;
            Release();
        }
        std::string ResponseInfoText() const override { return sdk_.responseInfo; }

      protected:
        void Open(bool fails) {
            // Set for a failed show too, so an advert gets a single attempt.
            shown_ = true;
            auto token = alive;
            if (fails) {
                Later([this, token, error = ads::AdError{sdk_.showError}] {
                    if (*token) Fire(this->Base::events.onAdFullScreenContentFailed, error);
                });
                return;
            }
            sdk_.showing_ = this;
            Later([this, token] {
                if (*token) Fire(this->Base::events.onAdFullScreenContentOpened);
                // The flag is checked again because the opened handler may have destroyed the
                // advert.
                if (*token) Fire(this->Base::events.onAdImpressionRecorded);
            });
        }
        void Later(std::function<void()> step) { sdk_.Later(std::move(step)); }
        ScriptedAdSdk& sdk_;

      private:
        // Silences the advert's queued steps and takes it off the screen, so one destroyed while
        // showing sends no close event. A second run changes nothing, which matters because the
        // destructor follows Destroy.
        void Release() {
            *alive = false;
            if (*sdkAlive_ && sdk_.showing_ == this) sdk_.showing_ = nullptr;
        }
        std::shared_ptr<bool> sdkAlive_;  // the service may outlive the SDK at engine shutdown
        bool shown_ = false;
    };

    class Interstitial final : public Full<ads::InterstitialAd> {
      public:
        using Full::Full;
        void Show() override {
            ++sdk_.interstitialShows;
            Open(sdk_.interstitialShowFails);
        }
    };

    class Rewarded final : public Full<ads::RewardedAd> {
      public:
        using Full::Full;
        void Show(std::function<void(const ads::Reward&)> onUserEarnedReward) override {
            ++sdk_.rewardedShows;
            // Kept only when the advert will open, so a failed show can never earn the reward.
            if (!sdk_.rewardedShowFails) sdk_.reward_ = std::move(onUserEarnedReward);
            Open(sdk_.rewardedShowFails);
        }
    };

    // A banner never enters showing_, so IsShowing and EndShowing take no notice of it.
    class Banner final : public ads::BannerView {
      public:
        explicit Banner(ScriptedAdSdk& sdk) : sdk_(sdk), sdkAlive_(sdk.alive_) {}
        ~Banner() override {
            *alive_ = false;
            if (*sdkAlive_ && sdk_.lastBanner == this) sdk_.lastBanner = nullptr;
        }
        // The queued step uses this, so it checks the token first; a banner destroyed before
        // delivery stays silent.
        void LoadAd(const ads::AdRequest&) override {
            auto token = alive_;
            const bool fails = sdk_.bannerLoadFails;
            sdk_.Later([this, token, fails, error = ads::AdError{sdk_.loadError}] {
                if (!*token) return;
                if (fails) {
                    Fire(events.onBannerAdLoadFailed, error);
                } else {
                    Fire(events.onBannerAdLoaded);
                }
            });
        }
        void Show() override { visible = true; }
        void Hide() override { visible = false; }
        void Destroy() override {
            if (*alive_ && *sdkAlive_) ++sdk_.destroyed;
            *alive_ = false;
        }
        std::string ResponseInfoText() const override { return sdk_.responseInfo; }
        bool visible = false;

      private:
        ScriptedAdSdk& sdk_;
        std::shared_ptr<bool> sdkAlive_;
        std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    };

    // Queues the answer to a load. The callback gets an advert and no error, an error and no
    // advert, or two nulls, depending on the switch.
    template <typename T, typename Callback>
    void LoadLater(ScriptedLoad how, Callback onLoaded) {
        Later([this, how, onLoaded = std::move(onLoaded), message = loadError] {
            if (how == ScriptedLoad::Error) {
                const ads::AdError error{message};
                onLoaded(nullptr, &error);
            } else if (how == ScriptedLoad::Null) {
                onLoaded(nullptr, nullptr);
            } else {
                // Created only on delivery and handed over to the callback, which owns it from
                // then on.
                onLoaded(std::make_unique<T>(*this), nullptr);
            }
        });
    }

    // Steps run in the order they were added.
    void Later(std::function<void()> step) { queue_.push_back(std::move(step)); }

    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::deque<std::function<void()>> queue_;
    Ad* showing_ = nullptr;
    // Belongs to the rewarded advert on screen and stays empty for an interstitial.
    std::function<void(const ads::Reward&)> reward_;
};

// Takes the game through Update, LoadForm and Show until a test answers with AnswerForm.
class ScriptedConsent final : public ads::ConsentService {
  public:
    // ---- switches
    ads::ConsentStatus statusAfterUpdate = ads::ConsentStatus::Required;
    // Read on delivery, not when Update is called, so a test can still change it in between;
    // formLoadFails works the same way. formShowFails is read as soon as Show is called.
    bool updateFails = false;
    bool formAvailable = true;
    bool formLoadFails = false;
    bool formShowFails = false;

    // ---- what the game asked for and the current answer
    std::vector<ads::ConsentRequestParameters> requests;
    int formLoads = 0;
    int formShows = 0;
    ads::ConsentStatus status = ads::ConsentStatus::Unknown;
    bool consented = false;

    void Update(const ads::ConsentRequestParameters& request,
                std::function<void(const ads::FormError*)> onComplete) override {
        requests.push_back(request);
        Later([this, onComplete = std::move(onComplete)] {
            if (updateFails) {
                const ads::FormError error{1, "Consent information could not be updated."};
                onComplete(&error);
                return;
            }
            // Only an unknown status is replaced. Once a form has been answered, a further Update
            // leaves it at Obtained instead of going back to Required. A failed update does not
            // reach this line.
            if (status == ads::ConsentStatus::Unknown) status = statusAfterUpdate;
            onComplete(nullptr);
        });
    }
    bool IsConsentFormAvailable() const override { return formAvailable; }
    void LoadForm(
        std::function<void(std::unique_ptr<ads::ConsentForm>, const ads::FormError*)> onLoaded) override {
        ++formLoads;
        Later([this, onLoaded = std::move(onLoaded)] {
            if (formLoadFails) {
                const ads::FormError error{2, "The consent form could not be loaded."};
                onLoaded(nullptr, &error);
            } else {
                onLoaded(std::make_unique<Form>(*this), nullptr);
            }
        });
    }
    ads::ConsentStatus Status() const override { return status; }
    // Obtained only means the form was answered, so a refusal still gives false. Unknown and
    // Required give false as well.
    bool CanRequestAds() const override {
        return status == ads::ConsentStatus::NotRequired ||
               (status == ads::ConsentStatus::Obtained && consented);
    }
    void DeliverEvents() override {
        std::deque<std::function<void()>> due;
        due.swap(queue_);
        for (auto& step : due) step();
    }
    // The stored handler doubles as the flag for a form on screen.
    bool IsFormShowing() const override { return static_cast<bool>(dismissed_); }
    // The status changes at once, but the game's dismissal callback waits for the next delivery.
    // Returns false when no form is showing.
    bool AnswerForm(bool consent) override {
        if (!dismissed_) return false;
        status = ads::ConsentStatus::Obtained;
        consented = consent;
        Later([done = std::move(dismissed_)] { done(nullptr); });
        // A moved-from std::function may still test as set, which would leave IsFormShowing true.
        dismissed_ = nullptr;
        return true;
    }

  private:
    class Form final : public ads::ConsentForm {
      public:
        explicit Form(ScriptedConsent& owner) : owner_(owner) {}
        // On success the handler is only stored and nothing is queued; it runs after AnswerForm. A
        // failed show queues an error and never counts as showing.
        void Show(std::function<void(const ads::FormError*)> onDismissed) override {
            ++owner_.formShows;
            if (owner_.formShowFails) {
                owner_.Later([done = std::move(onDismissed)] {
                    const ads::FormError error{3, "The consent form could not be shown."};
                    done(&error);
                });
                return;
            }
            owner_.dismissed_ = std::move(onDismissed);
        }

      private:
        ScriptedConsent& owner_;
    };

    void Later(std::function<void()> step) { queue_.push_back(std::move(step)); }

    std::deque<std::function<void()>> queue_;
    std::function<void(const ads::FormError*)> dismissed_;
};

struct ScriptedAds {
    ScriptedAdSdk& sdk;
    ScriptedConsent* consent;  // null when installed without one
};

// Installs a scripted SDK (and, when asked, a scripted consent service) into this engine's AdServices.
inline ScriptedAds InstallScriptedAds(bool withConsent = false) {
    AdServices& services = AdServices::Get();
    auto sdk = std::make_unique<ScriptedAdSdk>();
    // Taken before the pointer is moved away. Moving a unique_ptr does not move the object, so the
    // reference still holds.
    ScriptedAdSdk& sdkRef = *sdk;
    services.sdk = std::move(sdk);
    ScriptedConsent* consentRef = nullptr;
    if (withConsent) {
        auto consent = std::make_unique<ScriptedConsent>();
        consentRef = consent.get();
        services.consent = std::move(consent);
    } else {
        // Clears any service installed earlier, so the test really runs without consent.
        services.consent.reset();
    }
    return {sdkRef, consentRef};
}

}  // namespace tv::test
