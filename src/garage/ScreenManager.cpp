#include "garage/ScreenManager.h"

#include "ads/AdsManager.h"
#include "core/GameConfig.h"
#include "core/PlayerManager.h"
#include "core/SavedKeys.h"
#include "garage/CameraRotate.h"
#include "garage/GarageText.h"
#include "garage/ShopManager.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/SceneLoader.h"
#include "platform/input/InputService.h"
#include "platform/localization/Localization.h"
#include "platform/store/PreferenceStore.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiStyle.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTweens.h"

namespace tv {
namespace {

void Show(const Ref<GameObject>& g, bool on) {
    if (GameObject* o = g.get()) o->SetActive(on);
}
template <class T>
void ShowOf(const Ref<T>& c, bool on) {
    if (T* t = c.get()) t->gameObject().SetActive(on);
}

Transform* Child(const Ref<GameObject>& g, std::size_t index) {
    GameObject* o = g.get();
    if (!o || o->transform().childCount() <= index) return nullptr;
    return &o->transform().GetChild(index);
}

PlayerManager& Wallet() {
    PlayerManager* kept = PlayerManager::instance();
    return kept ? *kept : PlayerManager::Instance();
}

AdsManager& Ads() {
    AdsManager* kept = AdsManager::instance();
    return kept ? *kept : AdsManager::Instance();
}

void SetLabelColor(const Ref<ui::Button>& button, ui::Color color) {
    ui::Button* b = button.get();
    if (!b) return;
    if (Transform* t = b->transform().Find("Text")) {
        if (auto* l = t->gameObject().GetComponent<ui::Label>()) l->color = color;
    }
}

}  // namespace

void ScreenManager::Awake() {
    languageListener_ = Loc().AddLanguageListener([this](int) { SetHeader(headerKey_); });
    // The test drive's advert pays here; the sequence runs on the advert service's surviving object.
    AdsManager::SetRewardHandler(AdsManager::kRewardTestDrive,
                                 [] { Ads().StartCoroutine(TestDriveReward()); });
}

void ScreenManager::OnDestroy() {
    Loc().RemoveLanguageListener(languageListener_);
}

void ScreenManager::Start() {
    if (Engine::Current().activeScene().buildIndex != kGarageBuildIndex) Destroy(gameObject());
    Prefs().SetInt(keys::kTestDrive, 0);
    AudioListener::SetVolume(1.0f);
    GameTime().timeScale = 1.0;
    SetHeader(headerKey_);
    StartCoroutine(FadeIn());
}

void ScreenManager::Update() {
    // Esc is the desktop's back button. A text field or an open dropdown takes it first; their state is
    // read from the frame before, as the toolkit may already have closed them on this very press.
    bool uiHoldsEscape = ui::UiSystem::Get().focused() != nullptr;
    for (ui::Dropdown* d : FindObjectsOfType<ui::Dropdown>())
        uiHoldsEscape = uiHoldsEscape || d->listObject();
    const bool escape = InputService::Get().GetKeyDown(SDL_SCANCODE_ESCAPE);
    if (escape && !uiHeldEscape_ && !uiHoldsEscape) Back();
    uiHeldEscape_ = uiHoldsEscape;
}

bool ScreenManager::Back() {
    auto open = [](const Ref<GameObject>& g) { return g && g->activeInHierarchy(); };
    // The top-most layer first: pop-ups and the mode screen lie over the screens.
    if (open(testConfirmation)) {
        CloseTestConfirmation();
    } else if (open(confirmationMenu)) {
        CloseConfirmation();
    } else if (open(ModeScreen)) {
        CloseModeScreen();
    } else if (open(bankScreen)) {
        BankScreenClose();
    } else if (ui::Button* b = backButton.get(); b && b->gameObject().activeInHierarchy()) {
        b->onClick.Invoke();
    } else {
        return false;
    }
    return true;
}

Sequence ScreenManager::FadeIn() {
    co_await WaitSeconds(0.3);
    ui::Image* fade = FadeImage.get();
    if (!fade) co_return;
    Ref<ui::Image> ref(*fade);
    ui::DOFade(*fade, 0.0f, 1.0f).SetEase(Ease::OutQuad).OnComplete([ref] {
        if (ui::Image* f = ref.get()) f->gameObject().SetActive(false);
    });
}

void ScreenManager::SetHeader(const std::string& tableKey) {
    headerKey_ = tableKey;
    if (ui::Label* l = headerText.get()) l->SetText(GarageText(tableKey, tableKey));
}

void ScreenManager::HeaderFlash(float toCyanSeconds, float toWhiteSeconds) {
    ui::Label* l = headerText.get();
    if (!l) return;
    // A flash eases back to the colour it started from, so one started while another runs (or was cut
    // off by a hidden header) would settle on cyan: every flash starts from white and ends on white.
    TweenEngine::Get().Kill(static_cast<const void*>(static_cast<const Component*>(l)));
    l->color = ui::kWhite;
    Ref<ui::Label> ref(*l);
    ui::DOColor(*l, ui::style::kAccent, toCyanSeconds)
        .SetEase(Ease::InFlash)
        .OnComplete([ref, toWhiteSeconds] {
            ui::Label* label = ref.get();
            if (!label) return;
            ui::DOColor(*label, ui::kWhite, toWhiteSeconds).SetEase(Ease::Flash).OnComplete([ref] {
                if (ui::Label* settled = ref.get()) settled->color = ui::kWhite;
            });
        });
}

void ScreenManager::PlayOnce(const AudioClipPtr& clip) {
    if (AudioSource* a = audioSource.get(); a && clip) a->PlayOneShot(clip);
}

void ScreenManager::CameraPreset(int pitch, int yawAbove180, int yawOtherwise, float distance) {
    CameraRotate* cam = CameraRotate::TryInstance();
    if (!cam) return;
    cam->SetCameraRotation(pitch, cam->CurrentYaw() > 180.0f ? yawAbove180 : yawOtherwise, distance);
}

// ---------------------------------------------------------------- mode screen and launch

void ScreenManager::OpenModeScreen() {
    Show(ModeScreen, true);
    PlayOnce(menuMove);
    if (GameObject* content = ModeScreenContent.get())
        DOScaleY(content->transform(), 1.0f, 0.22f).SetEase(Ease::OutBack);
}

void ScreenManager::CloseModeScreen() {
    PlayOnce(menuBack);
    GameObject* content = ModeScreenContent.get();
    if (!content) {
        Show(ModeScreen, false);
        return;
    }
    Ref<GameObject> screen = ModeScreen;
    DOScaleY(content->transform(), 0.0f, 0.18f).SetEase(Ease::InBack).OnComplete([screen] {
        Show(screen, false);
    });
}

void ScreenManager::OpenFreeDriveModeLevel(const std::string& scene) {
    GameObject* content = ModeScreenContent.get();
    // One launch per visit: a second tap while the panel closes must not load the scene twice.
    if (launching_ || !content) return;
    launching_ = true;
    Ref<ScreenManager> self(*this);
    DOScaleY(content->transform(), 0.0f, 0.18f).SetEase(Ease::InBack).OnComplete([self, scene] {
        if (ScreenManager* s = self.get()) s->LoadLevelProcess(0, scene);
    });
}

void ScreenManager::OpenTrafficDriveModeLevel(const std::string& scene) {
    GameObject* content = ModeScreenContent.get();
    if (launching_ || !content) return;
    launching_ = true;
    Ref<ScreenManager> self(*this);
    DOScaleY(content->transform(), 0.0f, 0.18f).SetEase(Ease::InBack).OnComplete([self, scene] {
        if (ScreenManager* s = self.get()) s->LoadLevelProcess(1, scene);
    });
}

void ScreenManager::LoadLevelProcess(int mode, const std::string& scene) {
    Show(ModeScreen, false);
    Prefs().SetInt(keys::kTrafficDrive, mode);
    if (ShopManager* shop = shopManager.get()) shop->SelectVehicle();
    if (!SceneLoader::Load(scene)) launching_ = false;
}

void ScreenManager::RateUs() {
    Engine::Current().GetService<UrlOpener>().Open(Config().values().storePageUrl);
}

// ---------------------------------------------------------------- pop-ups

namespace {

void OpenPopup(const Ref<GameObject>& popup) {
    Show(popup, true);
    if (Transform* panel = Child(popup, 1)) DOScaleY(*panel, 1.0f, 0.1f);
}

void ClosePopup(const Ref<GameObject>& popup) {
    Transform* panel = Child(popup, 1);
    if (!panel) {
        Show(popup, false);
        return;
    }
    DOScaleY(*panel, 0.0f, 0.125f).OnComplete([popup] { Show(popup, false); });
}

}  // namespace

void ScreenManager::OpenConfirmation() {
    OpenPopup(confirmationMenu);
}
void ScreenManager::CloseConfirmation() {
    ClosePopup(confirmationMenu);
}
void ScreenManager::OpenTestConfirmation() {
    OpenPopup(testConfirmation);
}
void ScreenManager::CloseTestConfirmation() {
    ClosePopup(testConfirmation);
}

// ---------------------------------------------------------------- home screen state

void ScreenManager::isCarLockedScreen() {
    Show(upGradeCustomizeButton, false);
    Show(driftJumpStatsBar, false);
    if (ui::Button* b = playButton.get()) b->SetInteractable(false);
    SetLabelColor(playButton, {1.0f, 1.0f, 1.0f, 0.7f});
    Show(testDriveButton, true);
    Show(carLockBuyButon, true);
    Show(costBar, true);
    if (ui::Image* bg = OpakBG.get()) {
        bg->gameObject().SetActive(true);
        TweenEngine::Get().Kill(static_cast<const void*>(bg));
        ui::DOFade(*bg, 0.44f, 0.4f);
    }
}

void ScreenManager::isCarOpenScreen() {
    Show(costBar, false);
    Show(carLockBuyButon, false);
    Show(driftJumpStatsBar, true);
    Show(upGradeCustomizeButton, true);
    if (ui::Button* b = playButton.get()) b->SetInteractable(true);
    SetLabelColor(playButton, {1.0f, 1.0f, 1.0f, 1.0f});
    Show(testDriveButton, false);
    if (ui::Image* bg = OpakBG.get()) {
        Ref<ui::Image> ref(*bg);
        TweenEngine::Get().Kill(static_cast<const void*>(bg));
        ui::DOFade(*bg, 0.0f, 0.5f).OnComplete([ref] {
            if (ui::Image* i = ref.get()) i->gameObject().SetActive(false);
        });
    }
}

// ---------------------------------------------------------------- screens

void ScreenManager::OpenUpGrade() {
    HeaderFlash();
    SetHeader("Upragade");
    ShowOf(backButton, true);
    Show(settingsButton, false);
    ShowOf(OpakBG, true);
    isBankClosedOnMainMenuActive = false;
    if (Transform* panel = Child(upGradeMenu, 0)) DOScaleY(*panel, 1.1f, 0.33f).SetEase(Ease::OutBack);
    CameraPreset(-6, 310, 33, 4.6f);
    if (CameraRotate* cam = CameraRotate::TryInstance()) {
        Transform* panel = Child(upGradeMenu, 0);
        auto* rect = panel ? panel->gameObject().GetComponent<ui::RectTransform>() : nullptr;
        cam->coveringPanel = rect ? Ref<ui::RectTransform>(*rect) : Ref<ui::RectTransform>();
    }
    if (ui::Button* b = backButton.get()) {
        b->onClick.AddListener([self = Ref<ScreenManager>(*this)] {
            if (ScreenManager* s = self.get()) s->CloseUpGrade();
        });
    }
    isCamSetPosition = true;
    Show(homeScreen, false);
    Show(upGradeMenu, true);
}

void ScreenManager::CloseUpGrade() {
    AdsManager::InsterstitialGoster();
    HeaderFlash();
    SetHeader("HeaderGaraj");
    if (Transform* panel = Child(upGradeMenu, 0)) {
        glm::vec3 s = panel->localScale();
        panel->SetLocalScale({s.x, 0.0f, s.z});
    }
    if (ui::Image* bg = OpakBG.get()) {
        bg->color.a = 0.0f;
        bg->gameObject().SetActive(false);
    }
    isBankClosedOnMainMenuActive = true;
    if (ui::Button* b = backButton.get()) {
        b->onClick.RemoveAllListeners();
        b->gameObject().SetActive(false);
    }
    Show(settingsButton, true);
    isCamSetPosition = false;
    if (CameraRotate* cam = CameraRotate::TryInstance()) {
        cam->SetDefaultCameraRotation(10);
        cam->coveringPanel = {};
    }
    Show(carStats, true);
    Show(homeScreen, true);
    Show(upGradeMenu, false);
}

void ScreenManager::OpenScreen(GameObject& screen) {
    isOpenScreen = true;
    ShowOf(backButton, true);
    Show(settingsButton, false);
    if (ui::Button* b = backButton.get()) {
        b->onClick.AddListener([self = Ref<ScreenManager>(*this)] {
            if (ScreenManager* s = self.get()) s->CloseScreen();
        });
    }
    HeaderFlash();
    if (&screen != homeScreen.get()) {
        Show(carStats, false);
        Show(homeScreen, false);
        SetHeader("Settings");
        HeaderFlash(0.15f, 0.4f);
    } else {
        SetHeader("HeaderGaraj");
    }
    screen.SetActive(true);
}

void ScreenManager::CloseScreen() {
    isOpenScreen = false;
    ShowOf(backButton, false);
    Show(settingsButton, true);
    if (ui::Button* b = backButton.get()) b->onClick.RemoveAllListeners();
    Show(bankScreen, false);
    Show(settingsScreen, false);
    Show(carStats, true);
    Show(homeScreen, true);
    SetHeader("HeaderGaraj");
    HeaderFlash();
}

void ScreenManager::BankOpenScreen() {
    // What the bank covers comes back as it was: the upgrade screen keeps its car card, customize not.
    if (!bankScreen || !bankScreen->activeSelf()) {
        carStatsBeforeBank_ = carStats && carStats->activeSelf();
        homeBeforeBank_ = homeScreen && homeScreen->activeSelf();
    }
    isOpenScreen = true;
    Show(bankScreen, true);
    Show(carStats, false);
    Show(headerBar, false);
    Show(customizeUpgradeButtons, false);
    Show(homeScreen, false);
    Wallet().UpdateShopCounter();
}

void ScreenManager::BankScreenClose() {
    isOpenScreen = false;
    Show(bankScreen, false);
    Show(headerBar, true);
    Show(customizeUpgradeButtons, true);
    if (isBankClosedOnMainMenuActive) {
        Show(carStats, true);
        Show(homeScreen, true);
    } else {
        Show(carStats, carStatsBeforeBank_);
        Show(homeScreen, homeBeforeBank_);
    }
    PlayerManager& wallet = Wallet();
    wallet.AddCash(0);
    wallet.AddDiamond(0);
    wallet.UpdateMainMenuCounter();
}

void ScreenManager::OpenCustomizeMenu() {
    HeaderFlash();
    SetHeader("Customization");
    if (CameraRotate* cam = CameraRotate::TryInstance()) cam->isRotating = false;
    isBankClosedOnMainMenuActive = false;
    Show(carStats, false);
    ShowOf(backButton, true);
    Show(settingsButton, false);
    if (ui::Button* b = backButton.get()) {
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener([self = Ref<ScreenManager>(*this)] {
            if (ScreenManager* s = self.get()) s->CloseCustomize();
        });
    }
    isOpenScreen = true;
    Show(homeScreen, false);
    Show(customizeMenu, true);
    isCompleteProcess = false;
    if (Transform* panel = Child(customizeMenu, 0)) {
        Ref<ScreenManager> self(*this);
        DOScaleY(*panel, 1.0f, 0.2f).SetEase(Ease::OutBack).OnComplete([self] {
            if (ScreenManager* s = self.get()) s->isCompleteProcess = true;
        });
    }
    isCamSetPosition = true;
    CameraPreset(4, 235, 120, 4.94f);
}

void ScreenManager::CloseCustomize() {
    AdsManager::InsterstitialGoster();
    HeaderFlash();
    SetHeader("HeaderGaraj");
    Show(carStats, true);
    if (Transform* panel = Child(customizeMenu, 0)) DOScaleY(*panel, 0.0f, 0.2f).SetEase(Ease::OutBack);
    isBankClosedOnMainMenuActive = true;
    if (ui::Button* b = backButton.get()) {
        b->onClick.RemoveAllListeners();
        b->gameObject().SetActive(false);
    }
    Show(settingsButton, true);
    Show(homeScreen, true);
    Show(customizeMenu, false);
    isCamSetPosition = false;
    if (CameraRotate* cam = CameraRotate::TryInstance()) cam->isRotating = true;
}

// ---------------------------------------------------------------- adverts

void ScreenManager::ShowAdsGecis() {
    AdsManager::InsterstitialGoster();
}

void ScreenManager::ShopCashVideoAdsShow() {
    Ads().RewardedReklamGoster(AdsManager::kRewardCash);
    AdsManager::SetRewardValue(kCashAdsAmount);
}

void ScreenManager::MainMenuDiamondAdsShow() {
    Ads().RewardedReklamGoster(AdsManager::kRewardDiamond);
    AdsManager::SetRewardValue(kDiamondAdsAmount);
}

void ScreenManager::ShowTestDriveAds() {
    Ads().RewardedReklamGoster(AdsManager::kRewardTestDrive);
}

Sequence ScreenManager::TestDriveReward() {
    co_await WaitEndOfFrame();
    Prefs().SetInt(keys::kTestDrive, 1);
    if (ShopManager* shop = FindObjectOfType<ShopManager>()) shop->SelectVehicle();
    if (ScreenManager* screens = ScreenManager::TryInstance()) screens->CloseTestConfirmation();
    co_await WaitSeconds(0.125);
    SceneLoader::Load(kTestDriveScene);
}

}  // namespace tv
