#pragma once
// The advertising-consent flow, before the first frame of its object: update the consent information
// (debug geography inside the EEA, the settings' hashed test device), load the form when one is
// available, show it while consent is required, and after each answer load it again so that a form is
// ready. Each failure logs one error line and ends the flow. It runs beside the advert service: the
// service itself waits for the consent service before it requests any advert. No consent service
// installed: nothing happens.
#include <memory>

#include "ads/ConsentService.h"
#include "platform/engine/Component.h"

namespace tv {

class GDPRScript : public Component {
  public:
    void Start() override;

    // The loaded form, kept until the next one replaces it.
    std::unique_ptr<ads::ConsentForm> _consentForm;

  private:
    void LoadConsentForm();
};

}  // namespace tv
