/*
 * Simulates an advert network with car promotions drawn over the game. A load queues a callback
 * that hands the caller an advert handle; showing it through the handle sets up the single Showing
 * record, and the overlay then feeds that record frame time and taps until Close or Release ends
 * it. Handle, service and queued events share a Link, where each side clears its own pointer when
 * it goes, so whichever survives can tell that the other is gone. Results travel through one
 * queue, so DeliverEvents has to be called regularly or no load, reward or event is ever reported.
 */
#include "ads/desktop/DesktopAdSdk.h"

#include <algorithm>

#include "ads/desktop/PromoOverlay.h"
#include "platform/audio/AudioService.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/input/InputService.h"

namespace tv {

// A full-screen handle sets ad and a banner sets banner, so one of the two is null in every link.
// shown and destroyed are never cleared, which makes a handle good for one showing; another
// showing takes another load.
struct DesktopAdSdk::Link {
    DesktopAdSdk* sdk = nullptr;  // null once the service is gone
    Kind kind = Kind::Interstitial;
    int car = 0;
    ads::FullScreenAd* ad = nullptr;  // null once the handle is gone
    ads::BannerView* banner = nullptr;
    bool shown = false;  // a full-screen advert opens once
    bool destroyed = false;
};

namespace {

using Link = DesktopAdSdk::Link;
constexpr double kInitializeSeconds = 0.5;
constexpr const char* kMasterParameter = "Master Volume";

const char* KindName(DesktopAdSdk::Kind kind) {
    return kind == DesktopAdSdk::Kind::Rewarded ? "rewarded" : "interstitial";
}

std::string PromotionText(const content::CarDescription* car, const char* kind) {
    if (!car) return {};
    return "Tarvano promotion: " + car->displayName + " (" + kind + ")";
}

// Base is the interstitial or the rewarded interface. Their Show methods take different arguments,
// so each subclass adds its own and the rest is shared here.
template <class Base>
class DesktopFullScreenAd : public Base {
  public:
    // The link keeps the address of this object, so the handle has to stay where it was created;
    // it is made on the heap and passed on by unique_ptr.
    explicit DesktopFullScreenAd(std::shared_ptr<Link> link) : link_(std::move(link)) { link_->ad = this; }
    ~DesktopFullScreenAd() override {
        // Clearing ad first silences events still queued for this handle, since AdEvent looks at
        // it on delivery. Release then takes the promotion down if it is this one that is on
        // screen.
        link_->ad = nullptr;
        if (link_->sdk) link_->sdk->Release(link_);
    }
    bool CanShowAd() const override { return link_->sdk && link_->sdk->CanShow(link_); }
    void Destroy() override {
        link_->destroyed = true;
        if (link_->sdk) link_->sdk->Release(link_);
    }
    std::string ResponseInfoText() const override {
        if (!link_->sdk || link_->destroyed) return {};
        return PromotionText(link_->sdk->Car(link_->car), KindName(link_->kind));
    }

  protected:
    std::shared_ptr<Link> link_;
};

class DesktopInterstitial final : public DesktopFullScreenAd<ads::InterstitialAd> {
  public:
    using DesktopFullScreenAd::DesktopFullScreenAd;
    void Show() override {
        if (link_->sdk) link_->sdk->Show(link_, nullptr);
    }
};

class DesktopRewarded final : public DesktopFullScreenAd<ads::RewardedAd> {
  public:
    using DesktopFullScreenAd::DesktopFullScreenAd;
    void Show(std::function<void(const ads::Reward&)> onUserEarnedReward) override {
        if (!link_->sdk) return;
        // A reward that could never arrive is a fault of the caller; the advert still runs without one.
        link_->sdk->Show(
            link_, onUserEarnedReward ? std::move(onUserEarnedReward) : [](const ads::Reward&) {});
    }
};

// Runs one full-screen event of the advert, if its handle still lives when it is delivered.
std::function<void()> AdEvent(std::shared_ptr<Link> link,
                              std::function<void(const ads::FullScreenAdEvents&)> call) {
    // The handle is looked up on delivery, not when the event is queued, because the caller may
    // drop it in the frames between. The lambda owns a share of the link, so the link itself is
    // still there to ask.
    return [link = std::move(link), call = std::move(call)] {
        if (!link->ad) return;
        const ads::FullScreenAdEvents events = link->ad->events;  // the handler may destroy the handle
        call(events);
    };
}

std::function<void()> BannerEvent(std::shared_ptr<Link> link,
                                  std::function<void(const ads::BannerEvents&)> call) {
    return [link = std::move(link), call = std::move(call)] {
        // Destroy() silences a banner's queued events even while the handle object lives on; the
        // full-screen counterpart checks only that the handle exists.
        if (!link->banner || link->destroyed) return;
        const ads::BannerEvents events = link->banner->events;
        call(events);
    };
}

// The game's own promotions earn nothing, so the paid event reports an amount of zero.
const ads::AdValue kNoValue{0, "USD"};

class DesktopBanner final : public ads::BannerView {
  public:
    explicit DesktopBanner(std::shared_ptr<Link> link) : link_(std::move(link)) { link_->banner = this; }
    ~DesktopBanner() override {
        DestroyView();
        link_->banner = nullptr;
    }
    void LoadAd(const ads::AdRequest&) override {
        DesktopAdSdk* sdk = link_->sdk;
        if (!sdk || link_->destroyed) return;
        const DesktopAdSettings& s = sdk->settings();
        const double delay = s.banner == AdFault::SlowLoad ? s.slowLoadDelaySeconds : s.loadDelaySeconds;
        const AdFault fault = s.banner;
        auto link = link_;
        sdk->QueueBanner(
            [this, link, fault] {
                // This test has to come before any use of a member: the load may be delivered
                // after the banner was deleted, and the captured this is valid only while
                // link->banner is set.
                if (!link->banner || link->destroyed || !link->sdk) return;
                if (fault == AdFault::NoFill || fault == AdFault::LoadError) {
                    const ads::AdError error{fault == AdFault::NoFill
                                                 ? "No fill: no promotion is available right now."
                                                 : "Network error: the promotion could not be loaded."};
                    const ads::BannerEvents events = events_();
                    if (events.onBannerAdLoadFailed) events.onBannerAdLoadFailed(error);
                    return;
                }
                if (fault == AdFault::NullResult) return;  // a load that never reports back
                // The car is picked when the load succeeds, so a failed load does not use up a
                // turn in the rotation.
                car_ = link->sdk->NextCar();
                loaded_ = true;
                const ads::BannerEvents events = events_();
                if (events.onBannerAdLoaded) events.onBannerAdLoaded();
            },
            delay);
    }
    void Show() override {
        DesktopAdSdk* sdk = link_->sdk;
        if (!sdk || !loaded_ || link_->destroyed || sdk->settings().banner == AdFault::ShowError) return;
        // The view is built by the first Show and only switched on again by later ones. Show,
        // Hide, Show therefore records one impression and one paid event, not two.
        if (GameObject* g = view_.get()) {
            g->SetActive(true);
            return;
        }
        auto link = link_;
        GameObject& view = BuildPromoBanner(sdk->Car(car_), [sdk, link] {
            sdk->QueueBanner(BannerEvent(link, [](const ads::BannerEvents& e) {
                if (e.onAdClicked) e.onAdClicked();
            }));
        });
        view_ = view;
        sdk->QueueBanner(BannerEvent(link, [](const ads::BannerEvents& e) {
            if (e.onAdImpressionRecorded) e.onAdImpressionRecorded();
            if (e.onAdPaid) e.onAdPaid(kNoValue);
        }));
    }
    void Hide() override {
        if (GameObject* g = view_.get()) g->SetActive(false);
    }
    void Destroy() override {
        link_->destroyed = true;
        DestroyView();
    }
    std::string ResponseInfoText() const override {
        if (!loaded_ || !link_->sdk || link_->destroyed) return {};
        return PromotionText(link_->sdk->Car(car_), "banner");
    }

  private:
    // Returns a copy, so a handler may destroy the banner while the events are in use. Going
    // through a method also matters where the local is itself called events: written as "events =
    // events", it would be initialized from itself.
    ads::BannerEvents events_() const { return events; }
    void DestroyView() {
        // A banner handle can outlive the engine, and then there is no scene object left to
        // remove.
        if (!Engine::TryCurrent()) return;
        // The qualification is needed because the member Destroy() hides the free function of that
        // name.
        if (GameObject* g = view_.get()) tv::Destroy(*g);
        view_.Reset();
    }
    std::shared_ptr<Link> link_;
    Ref<GameObject> view_;
    int car_ = 0;
    bool loaded_ = false;
};

}  // namespace

DesktopAdSdk::DesktopAdSdk(DesktopAdSettings settings, std::vector<content::CarDescription> cars)
    : settings_(settings), cars_(std::move(cars)) {
    if (cars_.empty()) {
        content::CarCatalogueResult catalogue = content::LoadCarCatalogueAsset();
        // A catalogue that fails to load is logged and the service carries on. With no cars
        // NextCar gives 0, Car(0) gives null and the promotion text is empty.
        if (!catalogue.ok()) Log::Error("Desktop adverts have no cars to promote: {}", catalogue.error);
        cars_ = std::move(catalogue.cars);
    }
}

DesktopAdSdk::~DesktopAdSdk() {
    if (showing_) {
        if (GameObject* g = showing_->overlay.get()) {
            if (auto* overlay = g->GetComponent<PromoOverlay>()) overlay->sdk = nullptr;
        }
        // Closing the game's advert service under a running promotion must still give back the
        // pause state, the sound and the keys.
        Restore();
    }
    // Handles may outlive the service. With sdk null their CanShowAd answers false and their Show
    // does nothing; callbacks still queued are dropped with the queue and never run.
    for (const auto& weak : loaded_) {
        if (auto link = weak.lock()) link->sdk = nullptr;
    }
}

void DesktopAdSdk::SetRequestConfiguration(const ads::RequestConfiguration& configuration) {
    // Only how many: device identifiers never leave this call (they would reach the log through Describe).
    testDevices_ = configuration.testDeviceIds.size();
}

void DesktopAdSdk::Initialize(std::function<void(const ads::InitializationStatus*)> onComplete) {
    const bool fail = settings_.initialization == AdInitFault::Fail;
    Queue(
        [this, fail, onComplete = std::move(onComplete)] {
            if (fail) {
                if (onComplete) onComplete(nullptr);
                return;
            }
            initialized_ = true;
            // The callback receives a pointer to this local, so the status must be read or copied
            // before the callback returns. The errors handed out by Load have the same lifetime.
            const ads::InitializationStatus status{{"Tarvano desktop promotions"}};
            if (onComplete) onComplete(&status);
        },
        kInitializeSeconds);
}

template <class Handle, class Callback>
void DesktopAdSdk::Load(Kind kind, AdFault fault, const std::string& adUnitId, Callback onLoaded) {
    const double delay =
        fault == AdFault::SlowLoad ? settings_.slowLoadDelaySeconds : settings_.loadDelaySeconds;
    const bool noUnit = adUnitId.empty();
    // Counted up at the request and down on delivery, before any early return, so Describe reports
    // the loads still under way whatever their outcome.
    ++loading_[static_cast<int>(kind)];
    Queue(
        [this, kind, fault, noUnit, onLoaded = std::move(onLoaded)] {
            --loading_[static_cast<int>(kind)];
            if (!onLoaded) return;
            // A missing unit id wins over the configured fault. Of the faults, SlowLoad and
            // ShowError reach the default branch and load normally: the first has only lengthened
            // the delay, the second acts in Show.
            if (noUnit) {
                const ads::AdError error{"Invalid request: no ad unit id is set for this kind of advert."};
                onLoaded(nullptr, &error);
                return;
            }
            switch (fault) {
                case AdFault::NoFill: {
                    const ads::AdError error{"No fill: no promotion is available right now."};
                    onLoaded(nullptr, &error);
                    return;
                }
                case AdFault::LoadError: {
                    const ads::AdError error{"Network error: the promotion could not be loaded."};
                    onLoaded(nullptr, &error);
                    return;
                }
                case AdFault::NullResult:
                    onLoaded(nullptr, nullptr);
                    return;
                default:
                    break;
            }
            auto link = std::make_shared<Link>();
            link->sdk = this;
            link->kind = kind;
            link->car = NextCar();
            // The service holds weak references, because the caller owns the handle. Dropping
            // expired ones at each addition keeps the list from growing with every advert of a
            // long session.
            std::erase_if(loaded_, [](const std::weak_ptr<Link>& w) { return w.expired(); });
            loaded_.push_back(link);
            onLoaded(std::make_unique<Handle>(link), nullptr);
        },
        delay);
}

void DesktopAdSdk::LoadInterstitial(const std::string& adUnitId, const ads::AdRequest&,
                                    ads::InterstitialLoadCallback onLoaded) {
    Load<DesktopInterstitial>(Kind::Interstitial, settings_.interstitial, adUnitId, std::move(onLoaded));
}

void DesktopAdSdk::LoadRewarded(const std::string& adUnitId, const ads::AdRequest&,
                                ads::RewardedLoadCallback onLoaded) {
    Load<DesktopRewarded>(Kind::Rewarded, settings_.rewarded, adUnitId, std::move(onLoaded));
}

std::unique_ptr<ads::BannerView> DesktopAdSdk::CreateBannerView(const std::string&, ads::AdSize,
                                                                ads::AdPosition) {
    // The link keeps the default kind, Interstitial, but its ad stays null, so Describe does not
    // count a banner among the loaded interstitials.
    auto link = std::make_shared<Link>();
    link->sdk = this;
    std::erase_if(loaded_, [](const std::weak_ptr<Link>& w) { return w.expired(); });
    loaded_.push_back(link);
    return std::make_unique<DesktopBanner>(link);
}

void DesktopAdSdk::Queue(std::function<void()> fn, double delaySeconds) {
    const Time& t = Engine::Current().time();
    queue_.push_back({t.frameCount, t.unscaledTime + delaySeconds, std::move(fn)});
}

void DesktopAdSdk::QueueBanner(std::function<void()> fn, double delaySeconds) {
    Queue(std::move(fn), delaySeconds);
}

void DesktopAdSdk::DeliverEvents() {
    const Time& t = Engine::Current().time();
    std::vector<std::function<void()>> due;
    for (auto it = queue_.begin(); it != queue_.end();) {
        if (it->frame < t.frameCount && it->due <= t.unscaledTime + Time::kEpsilon) {
            due.push_back(std::move(it->fn));
            it = queue_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& fn : due) fn();
}

bool DesktopAdSdk::CanShow(const std::shared_ptr<Link>& link) const {
    return link->ad && !link->shown && !link->destroyed;
}

// Ends either with the promotion on screen or with a queued failure event; the caller gets no
// direct result. For interstitials onEarned is null.
void DesktopAdSdk::Show(const std::shared_ptr<Link>& link, std::function<void(const ads::Reward&)> onEarned) {
    const AdFault fault = link->kind == Kind::Rewarded ? settings_.rewarded : settings_.interstitial;
    std::string why;
    if (!CanShow(link))
        why = "The promotion was already shown; load a new one.";
    else if (showing_)
        why = "Another advert is on screen.";
    else if (fault == AdFault::ShowError)
        why = "The promotion could not be opened.";
    if (!why.empty()) {
        // A refused attempt also spends the handle. If B is shown while A is on screen, B fails
        // and its CanShowAd is false from then on, even after A closes.
        if (!showing_ || showing_->link != link) link->shown = true;
        Queue(AdEvent(link, [why](const ads::FullScreenAdEvents& e) {
            if (e.onAdFullScreenContentFailed) e.onAdFullScreenContentFailed(ads::AdError{why});
        }));
        return;
    }
    link->shown = true;
    showing_ = std::make_unique<Showing>();
    showing_->kind = link->kind;
    showing_->link = link;
    showing_->onEarned = std::move(onEarned);
    Time& t = Engine::Current().time();
    showing_->savedPaused = t.applicationPaused;
    // The mixer's master group, not the listener's volume: the game mutes and unmutes itself through
    // the listener (its pause menu), and a change it makes under the promotion must survive the close.
    AudioMixer& mixer = AudioService::Get().mixer();
    // The level has to be read before the next line silences the group, or Restore would bring
    // back silence.
    mixer.GetFloat(kMasterParameter, showing_->savedMasterDb);
    mixer.SetFloat(kMasterParameter, AudioMixer::kSilentDb);
    t.applicationPaused = true;
    InputService::Get().SetKeysCaptured(true);
    GameObject& overlay = BuildPromoOverlay(*this, link->kind == Kind::Rewarded, Car(link->car));
    showing_->overlay = overlay;
    // Queue order fixes what the game sees: first the loss of focus, then opened, impression and
    // paid, all in a later frame than the call to Show.
    Queue([] { Engine::Current().BroadcastApplicationFocus(false); });
    Queue(AdEvent(link, [](const ads::FullScreenAdEvents& e) {
        if (e.onAdFullScreenContentOpened) e.onAdFullScreenContentOpened();
        if (e.onAdImpressionRecorded) e.onAdImpressionRecorded();
        if (e.onAdPaid) e.onAdPaid(kNoValue);
    }));
}

void DesktopAdSdk::Release(const std::shared_ptr<Link>& link) {
    // A handle destroyed while its advert is on screen takes the advert away, without events.
    if (showing_ && showing_->link == link) {
        Restore();
        showing_.reset();
    }
}

// Undoes what Show changed, reading the saved values from showing_, so it must run before showing_
// is reset. Pause state and sound level return to what they were, while key capture is simply
// switched off. The overlay is unhooked from the service before it is destroyed.
void DesktopAdSdk::Restore() {
    Time& t = Engine::Current().time();
    t.applicationPaused = showing_->savedPaused;
    InputService::Get().SetKeysCaptured(false);
    AudioService::Get().mixer().SetFloat(kMasterParameter, showing_->savedMasterDb);
    if (GameObject* g = showing_->overlay.get()) {
        if (auto* overlay = g->GetComponent<PromoOverlay>()) {
            overlay->sdk = nullptr;
            overlay->RestoreGameScreens();
        }
        tv::Destroy(*g);
    }
    showing_->overlay.Reset();
}

void DesktopAdSdk::Close(bool watchedToEnd) {
    Restore();
    // Holds the link beyond the reset of showing_, since the closed event below still needs it.
    std::shared_ptr<Link> link = showing_->link;
    if (watchedToEnd && showing_->kind == Kind::Rewarded && showing_->onEarned) {
        // The reward is queued ahead of the closed event, so a game that acts on closing already
        // knows whether it was earned. It is not tied to the handle and still arrives if the
        // handle is deleted in between.
        Queue([onEarned = std::move(showing_->onEarned)] { onEarned(ads::Reward{"Reward", 1.0}); });
    }
    showing_.reset();
    Queue([] { Engine::Current().BroadcastApplicationFocus(true); });
    Queue(AdEvent(link, [](const ads::FullScreenAdEvents& e) {
        if (e.onAdFullScreenContentClosed) e.onAdFullScreenContentClosed();
    }));
}

// With closeAfterSeconds 5 and rewardedSeconds 15, an interstitial counts down from 5 and a
// rewarded promotion from 15. Both can be closed after 5 s, but a rewarded one closed at 6 s pays
// nothing.
double DesktopAdSdk::Length() const {
    return showing_ && showing_->kind == Kind::Rewarded ? settings_.rewardedSeconds
                                                        : settings_.closeAfterSeconds;
}

double DesktopAdSdk::CloseAfter() const {
    return settings_.closeAfterSeconds;
}

double DesktopAdSdk::SecondsLeft() const {
    if (!showing_) return 0.0;
    return std::max(0.0, Length() - showing_->elapsed);
}

bool DesktopAdSdk::CanCloseNow() const {
    return showing_ && showing_->elapsed + Time::kEpsilon >= CloseAfter();
}

void DesktopAdSdk::Advance(double unscaledSeconds) {
    if (!showing_) return;
    showing_->elapsed += unscaledSeconds;
    // A rewarded promotion closes itself at its full length and pays. An interstitial stays up
    // until it is closed.
    if (showing_->kind == Kind::Rewarded && showing_->elapsed + Time::kEpsilon >= settings_.rewardedSeconds)
        Close(true);
}

void DesktopAdSdk::OnCloseTapped() {
    if (CanCloseNow()) Close(false);
}

void DesktopAdSdk::OnPromotionTapped() {
    if (!showing_) return;
    Queue(AdEvent(showing_->link, [](const ads::FullScreenAdEvents& e) {
        if (e.onAdClicked) e.onAdClicked();
    }));
}

void DesktopAdSdk::OnOverlayGone() {
    // Removed from outside (the engine shutting down): nothing may stay paused or muted behind it.
    if (!showing_) return;
    // The object is already going away, so the reference is dropped first; Restore then skips the
    // overlay and resets only pause, sound and keys.
    showing_->overlay.Reset();
    Restore();
    showing_.reset();
}

bool DesktopAdSdk::IsShowing() const {
    return showing_ != nullptr;
}

// With watchedToEnd the promotion ends at once, whatever time has run, and a rewarded one pays.
// Without it the same waiting time applies as for the close control, and false means that nothing
// changed.
bool DesktopAdSdk::EndShowing(bool watchedToEnd) {
    if (!showing_) return false;
    if (!watchedToEnd && !CanCloseNow()) return false;
    Close(watchedToEnd);
    return true;
}

const content::CarDescription* DesktopAdSdk::Car(int index) const {
    if (index < 0 || index >= static_cast<int>(cars_.size())) return nullptr;
    return &cars_[static_cast<std::size_t>(index)];
}

// Takes the cars in turn, skipping those with no price. With prices 0, 500 and 900 the calls give
// 1, 2, 1, 2. The loop makes at most one round, so a list of free cars ends at index 0 instead of
// looping forever.
int DesktopAdSdk::NextCar() {
    if (cars_.empty()) return 0;
    const int count = static_cast<int>(cars_.size());
    // The starter car costs nothing and makes a poor promotion; it is shown only when it is all there is.
    for (int tries = 0; tries < count; ++tries) {
        const int car = nextCar_;
        nextCar_ = (nextCar_ + 1) % count;
        if (cars_[static_cast<std::size_t>(car)].price > 0) return car;
    }
    return 0;
}

std::string DesktopAdSdk::Describe() const {
    // Indexed by Kind, like loading_; another kind would need both arrays enlarged.
    int ready[2] = {0, 0};
    for (const auto& weak : loaded_) {
        auto link = weak.lock();
        if (link && link->ad && !link->shown && !link->destroyed) ++ready[static_cast<int>(link->kind)];
    }
    auto state = [&](Kind kind) {
        const int k = static_cast<int>(kind);
        std::string s = ready[k] ? std::to_string(ready[k]) + " loaded" : "none loaded";
        if (loading_[k]) s += ", " + std::to_string(loading_[k]) + " loading";
        return s;
    };
    std::string out = std::string(initialized_ ? "initialized" : "not initialized") +
                      "; interstitial: " + state(Kind::Interstitial) + "; rewarded: " + state(Kind::Rewarded);
    if (showing_) {
        const content::CarDescription* car = Car(showing_->link->car);
        // Adding 0.999 before the cut rounds up to whole seconds: 2.3 s left reads as 3, and 0
        // stays 0.
        out += "; on screen: " + std::string(KindName(showing_->kind)) + " promotion of " +
               (car ? car->displayName : std::string("no car")) + ", " +
               std::to_string(static_cast<int>(SecondsLeft() + 0.999)) + " s left" +
               (CanCloseNow() ? ", closable" : "");
    } else {
        out += "; on screen: nothing";
    }
    return out;
}

}  // namespace tv
