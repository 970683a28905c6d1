/*
 * Checks how the desktop consent service derives its status, shows its form and stores the answer.
 * Install puts a new DesktopConsent into AdServices, Update and LoadForm make a request and step
 * two frames so that the queued callback has run, and a test then shows the form and clicks its
 * controls. The order is update, load, show, since no form loads before an update. The answer lies
 * in the preference store and so carries over to the next Install.
 */
#include <gtest/gtest.h>

#include "ads/AdServices.h"
#include "ads/desktop/DesktopConsent.h"
#include "core/GameConfig.h"
#include "core/SavedKeys.h"
#include "platform/automation/ObjectPath.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/UiSystem.h"
#include "support/TestEngine.h"

namespace tv {
namespace {

using ads::ConsentStatus;
using ads::DebugGeography;

class DesktopConsentTest : public test::EngineFixture {
  protected:
    // Replaces the service but not the stored answer, so a test deletes the key where it needs a
    // player who has not answered yet.
    DesktopConsent& Install(ConsentFault fault = ConsentFault::None) {
        auto c = std::make_unique<DesktopConsent>(fault);
        consent_ = c.get();
        AdServices::Get().consent = std::move(c);
        return *consent_;
    }
    // Update as the game asks (EEA unless told), then wait; returns the error text, "" on success.
    std::string Update(DebugGeography geography = DebugGeography::EEA) {
        ads::ConsentRequestParameters request;
        request.consentDebugSettings.debugGeography = geography;
        // Tells a callback that never came from success, which sets an empty text.
        std::string error = "no callback";
        consent_->Update(request, [&](const ads::FormError* e) { error = e ? e->message : ""; });
        // The callback refers to these locals, so it has to run before the function returns.
        Frames(2);
        return error;
    }
    // A null result means that the load failed; the reason goes to error if the caller passed one.
    // On success error is left as it was.
    std::unique_ptr<ads::ConsentForm> LoadForm(std::string* error = nullptr) {
        std::unique_ptr<ads::ConsentForm> form;
        consent_->LoadForm([&](std::unique_ptr<ads::ConsentForm> f, const ads::FormError* e) {
            form = std::move(f);
            if (e && error) *error = e->message;
        });
        Frames(2);
        return form;
    }
    // Null while no form is on screen, so a caller dereferences the result only after the form is
    // up.
    GameObject* Control(const char* name) {
        GameObject* root = consent_->FormObject();
        if (!root) return nullptr;
        return FindByPath(std::string("**/") + name);
    }
    DesktopConsent* consent_ = nullptr;
    test::LogCapture log;
};

TEST_F(DesktopConsentTest, StatusFollowsTheGeographyTheStoredAnswerAndTheFault) {
    // Status and permission are separate columns: a stored 0 is an answer, so the status is
    // Obtained, yet adverts may not be requested. The NotRequired rows allow them without an
    // answer.
    struct Case {
        DebugGeography geography;
        int stored;  // -1: absent
        ConsentFault fault;
        ConsentStatus status;
        bool canRequest;
    } cases[] = {
        {DebugGeography::EEA, -1, ConsentFault::None, ConsentStatus::Required, false},
        {DebugGeography::Disabled, -1, ConsentFault::None, ConsentStatus::Required, false},
        {DebugGeography::NotEEA, -1, ConsentFault::None, ConsentStatus::NotRequired, true},
        {DebugGeography::EEA, -1, ConsentFault::NotRequired, ConsentStatus::NotRequired, true},
        {DebugGeography::EEA, 1, ConsentFault::None, ConsentStatus::Obtained, true},
        {DebugGeography::EEA, 0, ConsentFault::None, ConsentStatus::Obtained, false},
        // A damaged answer is no answer: the player is asked again.
        {DebugGeography::EEA, 7, ConsentFault::None, ConsentStatus::Required, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << int(c.geography) << " " << c.stored << " " << ConsentFaultName(c.fault));
        Prefs().DeleteKey(keys::kAdConsent);
        if (c.stored >= 0) Prefs().SetInt(keys::kAdConsent, c.stored);
        DesktopConsent& consent = Install(c.fault);
        // A valid stored answer counts before any update; otherwise the status is Unknown, as for
        // the damaged 7.
        EXPECT_EQ(consent.Status(),
                  c.stored == 0 || c.stored == 1 ? ConsentStatus::Obtained : ConsentStatus::Unknown);
        EXPECT_EQ(Update(c.geography), "");
        EXPECT_EQ(consent.Status(), c.status);
        EXPECT_EQ(consent.CanRequestAds(), c.canRequest);
        EXPECT_EQ(consent.IsConsentFormAvailable(), c.status != ConsentStatus::NotRequired);
    }
}

TEST_F(DesktopConsentTest, TheAnswerIsStoredDismissesTheFormAndDecidesTheAdverts) {
    for (bool consent : {true, false}) {
        SCOPED_TRACE(consent);
        // Without this the second pass would find the answer of the first.
        Prefs().DeleteKey(keys::kAdConsent);
        DesktopConsent& service = Install();
        ASSERT_EQ(Update(), "");
        auto form = LoadForm();
        ASSERT_TRUE(form);
        int dismissed = 0;
        form->Show([&](const ads::FormError* e) {
            ++dismissed;
            EXPECT_EQ(e, nullptr);
        });
        ASSERT_TRUE(service.IsFormShowing());
        EXPECT_EQ(ui::UiSystem::Get().ClickObject(*Control(consent ? "Consent" : "DoNotConsent")), "");
        EXPECT_FALSE(service.IsFormShowing());
        EXPECT_EQ(dismissed, 0);  // later, from the frame pump
        Frames(2);
        EXPECT_EQ(dismissed, 1);
        EXPECT_EQ(Prefs().GetInt(keys::kAdConsent, -1), consent ? 1 : 0);
        EXPECT_EQ(service.Status(), ConsentStatus::Obtained);
        EXPECT_EQ(service.CanRequestAds(), consent);
        EXPECT_FALSE(service.AnswerForm(true));  // nothing on screen any more
    }
}

TEST_F(DesktopConsentTest, FaultsReachTheirCallbacksAsErrors) {
    Prefs().DeleteKey(keys::kAdConsent);
    Install(ConsentFault::UpdateError);
    EXPECT_NE(Update().find("could not be updated"), std::string::npos);
    EXPECT_EQ(consent_->Status(), ConsentStatus::Unknown);

    Install(ConsentFault::FormLoadError);
    ASSERT_EQ(Update(), "");
    std::string error;
    EXPECT_FALSE(LoadForm(&error));
    EXPECT_NE(error.find("could not be loaded"), std::string::npos);

    Install(ConsentFault::DismissError);
    ASSERT_EQ(Update(), "");
    auto form = LoadForm();
    ASSERT_TRUE(form);
    std::string dismissError;
    // Three outcomes stay apart: an empty text means no callback, "none" means a dismissal without
    // an error, and anything else is the error itself.
    form->Show([&](const ads::FormError* e) { dismissError = e ? e->message : "none"; });
    EXPECT_FALSE(consent_->IsFormShowing());
    Frames(2);
    EXPECT_NE(dismissError.find("could not be shown"), std::string::npos);
    // A form that never opened leaves no answer behind, so the player still counts as not asked.
    EXPECT_FALSE(Prefs().HasKey(keys::kAdConsent));

    // Before any update there is no form to load.
    Install();
    // The error text still holds the earlier load failure, so the different wording expected below
    // shows that a new callback ran.
    EXPECT_FALSE(LoadForm(&error));
    EXPECT_NE(error.find("update the consent information first"), std::string::npos);
}

TEST_F(DesktopConsentTest, ThePolicyLineOpensThePrivacyAddressAndTheFormStaysOpen) {
    Prefs().DeleteKey(keys::kAdConsent);
    Config().mutableValues().privacyPolicyUrl = "https://tarvano.example.com/privacy";
    Install();
    ASSERT_EQ(Update(), "");
    auto form = LoadForm();
    ASSERT_TRUE(form);
    form->Show([](const ads::FormError*) {});
    EXPECT_EQ(ui::UiSystem::Get().ClickObject(*Control("PrivacyPolicy")), "");
    EXPECT_EQ(engine().GetService<UrlOpener>().opened(),
              std::vector<std::string>{"https://tarvano.example.com/privacy"});
    EXPECT_TRUE(consent_->IsFormShowing());
    // A second form on top of the first is refused rather than stacked.
    std::string error;
    // The same handle is shown a second time while its form is up; the refusal arrives through the
    // dismiss callback.
    form->Show([&](const ads::FormError* e) { error = e ? e->message : ""; });
    Frames(2);
    EXPECT_NE(error.find("already on screen"), std::string::npos);
}

}  // namespace
}  // namespace tv
