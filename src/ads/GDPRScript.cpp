/*
 * Runs the consent flow as a chain of callbacks: the information update leads to loading a form, a
 * loaded form is shown while consent is required, and a dismissed form leads back to loading. Each
 * step starts only from the success of the one before, so an error ends the chain. The callbacks
 * hold a Ref to the script and look up both it and the consent service again when they run,
 * because either may be gone by then.
 */
#include "ads/GDPRScript.h"

#include "ads/AdServices.h"
#include "core/GameConfig.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ref.h"

namespace tv {
namespace {

ads::ConsentService* Consent() {
    return AdServices::Get().consent.get();
}

// The service's message only: it never carries the device's identifiers.
void LogFormError(const char* step, const ads::FormError& error) {
    Log::Error("Advertising consent: {} failed with error {} : {}", step, error.errorCode, error.message);
}

}  // namespace

void GDPRScript::Start() {
    ads::ConsentService* consent = Consent();
    // A later scene's copy of the service object goes away; the first one's flow is the run's.
    if (!consent || gameObject().isDestroyQueued()) return;
    ads::ConsentRequestParameters request;
    request.tagForUnderAgeOfConsent = false;
    request.consentDebugSettings.debugGeography = ads::DebugGeography::EEA;
    const std::string& hashed = Config().values().consentTestDeviceHashedId;
    if (!hashed.empty()) request.consentDebugSettings.testDeviceHashedIds.push_back(hashed);
    consent->Update(request, [self = Ref<GDPRScript>(*this)](const ads::FormError* error) {
        GDPRScript* script = self.get();
        ads::ConsentService* service = Consent();
        if (!script || !service) return;
        if (error) {
            LogFormError("the consent information update", *error);
            return;
        }
        if (service->IsConsentFormAvailable()) script->LoadConsentForm();
    });
}

void GDPRScript::LoadConsentForm() {
    ads::ConsentService* consent = Consent();
    if (!consent) return;
    consent->LoadForm(
        [self = Ref<GDPRScript>(*this)](std::unique_ptr<ads::ConsentForm> form, const ads::FormError* error) {
            GDPRScript* script = self.get();
            ads::ConsentService* service = Consent();
            if (!script || !service) return;
            if (error) {
                LogFormError("loading the consent form", *error);
                return;
            }
            if (!form) return;
            // Stored before the status check, so a form is kept even when none has to be shown,
            // and the form stays owned while it is on screen.
            script->_consentForm = std::move(form);
            // This ends the cycle: after an answer the form is loaded again, and once the status
            // is no longer Required it is only kept.
            if (service->Status() != ads::ConsentStatus::Required) return;
            script->_consentForm->Show([self](const ads::FormError* dismissError) {
                GDPRScript* s = self.get();
                if (!s) return;
                if (dismissError) {
                    LogFormError("showing the consent form", *dismissError);
                    return;
                }
                s->LoadConsentForm();
            });
        });
}

}  // namespace tv
