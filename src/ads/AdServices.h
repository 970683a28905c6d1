#pragma once
// The platform services behind adverts, consent and reminders for this run, installed by the session
// (or a test). An empty slot means the platform has none: no advert is ever loaded, no consent is asked,
// no reminder is kept. The frame hook delivers the SDKs' callbacks on the main thread.
#include <memory>

#include "ads/AdSdk.h"
#include "ads/ConsentService.h"
#include "ads/NotificationService.h"
#include "platform/engine/EngineService.h"

namespace tv {

class AdServices final : public EngineService {
  public:
    static AdServices& Get();

    std::unique_ptr<ads::AdSdk> sdk;
    std::unique_ptr<ads::ConsentService> consent;
    std::unique_ptr<ads::NotificationService> notifications;

    void OnInputPhase() override;
};

}  // namespace tv
