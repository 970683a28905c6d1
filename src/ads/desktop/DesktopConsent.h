#pragma once
// The desktop's consent service: the player's answer is kept in the saved game (1 consented, 0
// refused); until there is one, a player inside the EEA (or with no debug geography) is asked with the
// game's own full-screen form. Callbacks wait for DeliverEvents (main thread, a later frame).
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

#include "ads/ConsentService.h"
#include "core/GameConfig.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace tv {

class DesktopConsent final : public ads::ConsentService {
  public:
    explicit DesktopConsent(ConsentFault fault = ConsentFault::None);
    ~DesktopConsent() override;

    void Update(const ads::ConsentRequestParameters& request,
                std::function<void(const ads::FormError*)> onComplete) override;
    bool IsConsentFormAvailable() const override;
    void LoadForm(
        std::function<void(std::unique_ptr<ads::ConsentForm>, const ads::FormError*)> onLoaded) override;
    ads::ConsentStatus Status() const override;
    bool CanRequestAds() const override;
    void DeliverEvents() override;
    bool IsFormShowing() const override;
    bool AnswerForm(bool consent) override;

    // The form's own controls.
    void OpenPrivacyPolicy();
    GameObject* FormObject() const { return form_.get(); }
    // The stored answer: 1 consented, 0 refused, -1 none (absent or not a valid answer).
    static int StoredAnswer();

    void ShowForm(std::function<void(const ads::FormError*)> onDismissed);

  private:
    void Queue(std::function<void()> fn);

    ConsentFault fault_;
    bool updated_ = false;
    ads::ConsentStatus status_ = ads::ConsentStatus::Unknown;
    std::deque<std::pair<std::uint64_t, std::function<void()>>> queue_;
    Ref<GameObject> form_;
    std::function<void(const ads::FormError*)> onDismissed_;
    std::shared_ptr<DesktopConsent*> self_;  // what form handles hold; cleared when the service goes
};

}  // namespace tv
