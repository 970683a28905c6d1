#pragma once
// The platform's user-consent service for advertising: consent information updated from request
// parameters, a consent form to load and show, and the status on the scale the game logs. Callbacks
// arrive on the main thread in a later frame (from DeliverEvents). The desktop build installs the game's
// own form (ads/desktop); tests install scripted ones.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tv::ads {

enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };
enum class DebugGeography { Disabled = 0, EEA = 1, NotEEA = 2 };

struct ConsentDebugSettings {
    DebugGeography debugGeography = DebugGeography::Disabled;
    std::vector<std::string> testDeviceHashedIds;
};

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
    ConsentDebugSettings consentDebugSettings;
};

struct FormError {
    int errorCode = 0;
    std::string message;
};

class ConsentForm {
  public:
    virtual ~ConsentForm() = default;
    // onDismissed gets an error, or null when the player answered.
    virtual void Show(std::function<void(const FormError* error)> onDismissed) = 0;
};

class ConsentService {
  public:
    virtual ~ConsentService() = default;
    // onComplete gets an error, or null on success.
    virtual void Update(const ConsentRequestParameters& request,
                        std::function<void(const FormError* error)> onComplete) = 0;
    virtual bool IsConsentFormAvailable() const = 0;
    virtual void LoadForm(
        std::function<void(std::unique_ptr<ConsentForm> form, const FormError* error)> onLoaded) = 0;
    virtual ConsentStatus Status() const = 0;
    // True once the status allows adverts to be requested: not required, or obtained with the player's
    // consent. A refusal keeps it false.
    virtual bool CanRequestAds() const = 0;
    virtual void DeliverEvents() = 0;

    // ---- automation: answer the form on screen as a player would; false when none is on screen
    virtual bool IsFormShowing() const = 0;
    virtual bool AnswerForm(bool consent) = 0;
};

}  // namespace tv::ads
