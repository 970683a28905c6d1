/*
 * Asks the player for advert consent, saves the answer in the preferences and derives from it
 * whether adverts may be requested. The usual path is Update, which sets the status, then
 * LoadForm, which hands out a form, then Show on that form, which builds the canvas; a button
 * press ends in AnswerForm. Completion callbacks wait in a queue for DeliverEvents in a later
 * frame. The saved answer is the lasting state, while the status and the updated flag hold for
 * this run.
 */
#include "ads/desktop/DesktopConsent.h"

#include "ads/desktop/PromoOverlay.h"
#include "core/SavedKeys.h"
#include "garage/GarageUiKit.h"
#include "platform/engine/Engine.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/UiStyle.h"
#include "platform/ui/Widgets.h"

namespace tv {
namespace {

namespace style = ui::style;
constexpr int kConsentCanvasOrder = 1100;

// The form reaches the service through a shared pointer cell that the service's destructor sets to
// null. A form kept longer than the service does nothing on Show and does not call onDismissed.
class DesktopConsentForm final : public ads::ConsentForm {
  public:
    explicit DesktopConsentForm(std::shared_ptr<DesktopConsent*> service) : service_(std::move(service)) {}
    void Show(std::function<void(const ads::FormError*)> onDismissed) override {
        if (DesktopConsent* s = *service_) s->ShowForm(std::move(onDismissed));
    }

  private:
    std::shared_ptr<DesktopConsent*> service_;
};

GameObject& BuildForm(DesktopConsent& service) {
    ui::Canvas& canvas = ui::CreateCanvas("ConsentForm", kConsentCanvasOrder);
    // The question has to stay up when a scene change happens before the player answers.
    DontDestroyOnLoad(canvas.gameObject());
    // Stops every tap reaching the game until the player answers.
    garage_ui::Dim(canvas.transform(), "Dim", 0.78f);
    ui::RectTransform& safe = ui::CreateSafeArea(canvas);
    ui::Image& panel = garage_ui::Panel(safe.transform(), "Panel", {1160.0f, 800.0f});
    Transform& p = panel.transform();
    ui::Label& title = garage_ui::Label(p, "Title", {"consentTitle", "Your privacy"}, style::kFontLarge, true,
                                        {1060.0f, 90.0f});
    garage_ui::Place(title, ui::AnchorPreset::Top, {0.0f, -48.0f});
    ui::Label& body = garage_ui::Label(p, "Body",
                                       {"consentBody",
                                        "Tarvano shows adverts to stay free. With your consent, our advert "
                                        "partners may store and read data on "
                                        "this device to show adverts and measure them. You can play either "
                                        "way; without consent no adverts are "
                                        "requested."},
                                       style::kFontBody, false, {1040.0f, 330.0f}, ui::TextAlign::Left);
    body.color = style::kTextSecondary;
    body.bestFitMinSize = 22.0f;
    garage_ui::Place(body, ui::AnchorPreset::Top, {0.0f, -160.0f});

    // Builds the handler for either button. The canvas is checked on each press, so a press that
    // comes after the form is gone saves nothing.
    auto answer = [ref = Ref<ui::Canvas>(canvas), &service](bool consent) {
        return [ref, service = &service, consent] {
            if (ref.get()) service->AnswerForm(consent);
        };
    };
    ui::Button& refuse = garage_ui::IconButton(p, "DoNotConsent", IconShape::Close,
                                               {"consentRefuse", "Do not consent"}, {500.0f, 110.0f});
    garage_ui::Place(refuse, ui::AnchorPreset::Bottom, {-270.0f, 130.0f});
    refuse.onClick.AddListener(answer(false));
    ui::Button& accept = garage_ui::IconButton(p, "Consent", IconShape::Play, {"consentAccept", "Consent"},
                                               {500.0f, 110.0f}, {0.0f, 0.45f, 0.5f, 0.95f});
    garage_ui::Place(accept, ui::AnchorPreset::Bottom, {270.0f, 130.0f});
    accept.onClick.AddListener(answer(true));

    ui::Button& policy = ui::CreateButton(p, "PrivacyPolicy", "", {900.0f, 70.0f});
    garage_ui::Place(policy, ui::AnchorPreset::Bottom, {0.0f, 36.0f});
    if (auto* img = policy.gameObject().GetComponent<ui::Image>()) {
        // Turns the button into a plain text link: the background becomes fully transparent and
        // loses its shadow and outline, while the button keeps its full 900 by 70 size.
        img->color = {0.0f, 0.0f, 0.0f, 0.0f};
        img->shadow = false;
        img->outlineThickness = 0.0f;
    }
    if (Transform* t = policy.transform().Find("Text")) {
        if (auto* l = t->gameObject().GetComponent<ui::Label>()) {
            l->fontSize = style::kFontSmall;
            l->color = style::kAccent;
            Localize(*l, "consentPolicy", "Read our privacy policy");
        }
    }
    // Opening the policy is not an answer; the form stays up and still waits for one of the other
    // two buttons.
    policy.onClick.AddListener([ref = Ref<ui::Canvas>(canvas), service = &service] {
        if (ref.get()) service->OpenPrivacyPolicy();
    });
    return canvas.gameObject();
}

}  // namespace

DesktopConsent::DesktopConsent(ConsentFault fault)
    : fault_(fault), self_(std::make_shared<DesktopConsent*>(this)) {}

// Forms still held by callers are cut off first, then a form on screen is removed, since its
// buttons point to this service. The engine may already be gone, in which case there is nothing to
// remove.
DesktopConsent::~DesktopConsent() {
    *self_ = nullptr;
    if (Engine::TryCurrent()) {
        if (GameObject* g = form_.get()) Destroy(*g);
    }
}

// Gives 1 for consent, 0 for refusal and -1 for no usable answer. A value saved under another type
// counts as no answer, and so does a number such as 7.
int DesktopConsent::StoredAnswer() {
    const PreferenceStore& prefs = Prefs();
    if (!prefs.HasKey(keys::kAdConsent) || prefs.TypeOf(keys::kAdConsent) != PreferenceStore::Type::Int)
        return -1;
    const int v = prefs.GetInt(keys::kAdConsent);
    // Anything else is a damaged save: ask again rather than guess an answer the player never gave.
    return v == 0 || v == 1 ? v : -1;
}

void DesktopConsent::Queue(std::function<void()> fn) {
    queue_.emplace_back(Engine::Current().time().frameCount, std::move(fn));
}

void DesktopConsent::DeliverEvents() {
    const std::uint64_t frame = Engine::Current().time().frameCount;
    std::vector<std::function<void()>> due;
    // Entries are added in frame order, so the first one from the current frame ends the search.
    // Something queued in frame 40 runs in frame 41 at the earliest, and what a callback queues
    // here waits for the next frame.
    while (!queue_.empty() && queue_.front().first < frame) {
        due.push_back(std::move(queue_.front().second));
        queue_.pop_front();
    }
    for (auto& fn : due) fn();
}

// On an error updated_ and status_ stay as they were, so a saved answer from an earlier run still
// counts. Otherwise the saved answer is read on delivery, not at the request, and one given in
// between is seen.
void DesktopConsent::Update(const ads::ConsentRequestParameters& request,
                            std::function<void(const ads::FormError*)> onComplete) {
    const ads::DebugGeography geography = request.consentDebugSettings.debugGeography;
    Queue([this, geography, onComplete = std::move(onComplete)] {
        if (fault_ == ConsentFault::UpdateError) {
            const ads::FormError error{2, "Consent information could not be updated: no network connection."};
            if (onComplete) onComplete(&error);
            return;
        }
        updated_ = true;
        if (fault_ == ConsentFault::NotRequired || geography == ads::DebugGeography::NotEEA)
            status_ = ads::ConsentStatus::NotRequired;
        else
            status_ = StoredAnswer() >= 0 ? ads::ConsentStatus::Obtained : ads::ConsentStatus::Required;
        if (onComplete) onComplete(nullptr);
    });
}

// Holds for Obtained as well as Required, so a player who has already answered can open the form
// again and change the choice.
bool DesktopConsent::IsConsentFormAvailable() const {
    return updated_ && status_ != ads::ConsentStatus::NotRequired;
}

void DesktopConsent::LoadForm(
    std::function<void(std::unique_ptr<ads::ConsentForm>, const ads::FormError*)> onLoaded) {
    Queue([this, onLoaded = std::move(onLoaded)] {
        if (!onLoaded) return;
        if (fault_ == ConsentFault::FormLoadError) {
            const ads::FormError error{3, "The consent form could not be loaded."};
            onLoaded(nullptr, &error);
            return;
        }
        if (!IsConsentFormAvailable()) {
            const ads::FormError error{1,
                                       "No consent form is available: update the consent information first."};
            onLoaded(nullptr, &error);
            return;
        }
        onLoaded(std::make_unique<DesktopConsentForm>(self_), nullptr);
    });
}

void DesktopConsent::ShowForm(std::function<void(const ads::FormError*)> onDismissed) {
    // Failures are queued too, so onDismissed is never called from inside Show.
    auto fail = [this](std::function<void(const ads::FormError*)> cb, ads::FormError error) {
        Queue([cb = std::move(cb), error] {
            if (cb) cb(&error);
        });
    };
    if (fault_ == ConsentFault::DismissError)
        return fail(std::move(onDismissed), {4, "The consent form could not be shown."});
    // Checked before onDismissed_ is assigned, because the form already on screen still needs its
    // own callback.
    if (form_) return fail(std::move(onDismissed), {5, "A consent form is already on screen."});
    onDismissed_ = std::move(onDismissed);
    form_ = BuildForm(*this);
}

// Obtained means that the player has answered, not that they agreed: a saved refusal gives it too.
// CanRequestAds is the one to ask before loading adverts.
ads::ConsentStatus DesktopConsent::Status() const {
    if (updated_) return status_;
    return StoredAnswer() >= 0 ? ads::ConsentStatus::Obtained : ads::ConsentStatus::Unknown;
}

// Where consent is not required adverts are allowed even over a saved refusal. In all other cases,
// including before or after a failed Update, only a saved 1 allows them.
bool DesktopConsent::CanRequestAds() const {
    if (updated_ && status_ == ads::ConsentStatus::NotRequired) return true;
    return StoredAnswer() == 1;
}

bool DesktopConsent::IsFormShowing() const {
    return form_.get() != nullptr;
}

// Returns false and saves nothing when no form is on screen. The answer is stored before the
// dismissal is queued, so the callback can already rely on CanRequestAds.
bool DesktopConsent::AnswerForm(bool consent) {
    GameObject* g = form_.get();
    if (!g) return false;
    Prefs().SetInt(keys::kAdConsent, consent ? 1 : 0);
    status_ = ads::ConsentStatus::Obtained;
    updated_ = true;
    Destroy(*g);
    form_.Reset();
    Queue([cb = std::move(onDismissed_)] {
        if (cb) cb(nullptr);
    });
    // A moved-from std::function is left in an unspecified state, so it is emptied explicitly.
    onDismissed_ = nullptr;
    return true;
}

void DesktopConsent::OpenPrivacyPolicy() {
    Engine::Current().GetService<UrlOpener>().Open(Config().values().privacyPolicyUrl);
}

}  // namespace tv
