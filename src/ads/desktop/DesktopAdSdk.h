#pragma once
// The desktop's advert service: the game's own car promotions, drawn full screen over the game in its
// window. Loads complete after a short delay (unscaled time), a rewarded promotion pays only when it has
// run to its end, and every callback and event waits for DeliverEvents (main thread, a later frame).
// While a promotion covers the game, the game is paused and muted and told it lost the focus, as a phone
// does when an advert covers an app. Faults from the settings make each failure path reachable.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdSdk.h"
#include "content/CarCatalogue.h"
#include "core/GameConfig.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace tv {

class PromoOverlay;

class DesktopAdSdk final : public ads::AdSdk {
  public:
    // cars empty: the shipped catalogue is read.
    explicit DesktopAdSdk(DesktopAdSettings settings, std::vector<content::CarDescription> cars = {});
    ~DesktopAdSdk() override;

    void SetiOSAppPauseOnBackground(bool pause) override { pauseOnBackground_ = pause; }
    void SetRaiseAdEventsOnMainThread(bool mainThread) override { mainThreadEvents_ = mainThread; }
    void SetRequestConfiguration(const ads::RequestConfiguration& configuration) override;
    void Initialize(std::function<void(const ads::InitializationStatus*)> onComplete) override;

    void LoadInterstitial(const std::string& adUnitId, const ads::AdRequest& request,
                          ads::InterstitialLoadCallback onLoaded) override;
    void LoadRewarded(const std::string& adUnitId, const ads::AdRequest& request,
                      ads::RewardedLoadCallback onLoaded) override;
    std::unique_ptr<ads::BannerView> CreateBannerView(const std::string& adUnitId, ads::AdSize size,
                                                      ads::AdPosition position) override;

    void DeliverEvents() override;

    bool IsShowing() const override;
    bool EndShowing(bool watchedToEnd) override;
    std::string Describe() const override;

    // ---- for the overlay and tests
    enum class Kind { Interstitial, Rewarded };
    struct Link;  // a handle's tie to the service; cut when the handle goes
    const DesktopAdSettings& settings() const { return settings_; }
    // Seconds left of the promotion on screen (its full length for an interstitial: until closable).
    double SecondsLeft() const;
    bool CanCloseNow() const;
    // The promotion's root object while one is on screen.
    GameObject* OverlayObject() const { return showing_ ? showing_->overlay.get() : nullptr; }
    std::size_t queuedEvents() const { return queue_.size(); }

    // Called by the overlay: its close control, a tap on the promotion, one frame of unscaled time.
    void OnCloseTapped();
    void OnPromotionTapped();
    void Advance(double unscaledSeconds);
    void OnOverlayGone();

    // Called by the handles.
    bool CanShow(const std::shared_ptr<Link>& link) const;
    void Show(const std::shared_ptr<Link>& link, std::function<void(const ads::Reward&)> onEarned);
    void Release(const std::shared_ptr<Link>& link);
    void QueueBanner(std::function<void()> fn, double delaySeconds = 0.0);
    const content::CarDescription* Car(int index) const;
    int NextCar();

  private:
    struct Pending {
        std::uint64_t frame = 0;  // queued in this frame; delivered in a later one
        double due = 0.0;         // unscaled time
        std::function<void()> fn;
    };
    struct Showing {
        Kind kind = Kind::Interstitial;
        std::shared_ptr<Link> link;
        std::function<void(const ads::Reward&)> onEarned;
        double elapsed = 0.0;
        Ref<GameObject> overlay;
        float savedMasterDb = 0.0f;
        bool savedPaused = false;
    };

    void Queue(std::function<void()> fn, double delaySeconds = 0.0);
    template <class Handle, class Callback>
    void Load(Kind kind, AdFault fault, const std::string& adUnitId, Callback onLoaded);
    void Close(bool watchedToEnd);
    void Restore();
    double Length() const;
    double CloseAfter() const;

    DesktopAdSettings settings_;
    std::vector<content::CarDescription> cars_;
    int nextCar_ = 0;
    bool pauseOnBackground_ = false;
    bool mainThreadEvents_ = false;
    std::size_t testDevices_ = 0;
    bool initialized_ = false;
    int loading_[2] = {0, 0};
    std::vector<std::weak_ptr<Link>> loaded_;
    std::deque<Pending> queue_;
    std::unique_ptr<Showing> showing_;
};

}  // namespace tv
