/*
 * Runs the garage's screen flow: it opens and closes screens, moves the camera to suit them, shows
 * the locked or open state of the chosen car and launches drives. An opener describes its screen
 * in a ScreenDef and pushes it on the shared ScreenStack together with the matching close method,
 * so the back button and a close button take the same path. A closer pops by name and, when the
 * stack does not hold the screen, hides the object itself. The wired_ flag from Awake guards this
 * flow, and the bank uses saved visibility flags to restore what it covered.
 */
#include "garage/ScreenManager.h"

#include "ads/AdsManager.h"
#include "core/GameConfig.h"
#include "core/PlayerManager.h"
#include "core/SavedKeys.h"
#include "core/SceneNames.h"
#include "garage/CameraRotate.h"
#include "garage/GarageText.h"
#include "garage/ShopManager.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/SceneLoader.h"
#include "platform/localization/Localization.h"
#include "platform/store/PreferenceStore.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScreenStack.h"
#include "platform/ui/UiStyle.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTweens.h"

namespace tv {
namespace {

Transform& Child(GameObject& g, std::size_t index) {
    return g.transform().GetChild(index);
}
// Expects a live object with enough children: neither the handle nor the index is checked.
Ref<GameObject> ChildRef(const Ref<GameObject>& g, std::size_t index) {
    return Ref<GameObject>(Child(*g, index).gameObject());
}

// Prefers the wallet that already exists and turns to Instance() only when there is none.
PlayerManager& Wallet() {
    PlayerManager* kept = PlayerManager::instance();
    return kept ? *kept : PlayerManager::Instance();
}

AdsManager& Ads() {
    AdsManager* kept = AdsManager::instance();
    return kept ? *kept : AdsManager::Instance();
}

// Colours the child named "Text"; a button without one stays as it is.
void SetLabelColor(ui::Button& button, ui::Color color) {
    if (Transform* t = button.transform().Find("Text")) {
        if (auto* l = t->gameObject().GetComponent<ui::Label>()) l->color = color;
    }
}

// Each close operation as the stack's back step.
template <void (ScreenManager::*Close)()>
std::function<void()> BackTo(ScreenManager& screens) {
    // The stack may hold this step longer than the manager lives, so it goes through a Ref and
    // then does nothing.
    return [self = Ref<ScreenManager>(screens)] {
        if (ScreenManager* s = self.get()) (s->*Close)();
    };
}

}  // namespace

void ScreenManager::Awake() {
    // Lists the references that the methods below use without a check of their own.
    // settingsScreen, menuMove and menuBack are not in it because the code that uses them copes
    // with null.
    ui::WiringCheck check("ScreenManager", *this);
    check.Need("screenStack", screenStack)
        .Need("carStats", carStats)
        .Need("homeScreen", homeScreen)
        .Need("bankScreen", bankScreen)
        .Need("backButton", backButton)
        .Need("settingsButton", settingsButton)
        .Need("headerText", headerText)
        .Need("upGradeMenu", upGradeMenu)
        .Need("OpakBG", OpakBG)
        .Need("customizeMenu", customizeMenu)
        .Need("confirmationMenu", confirmationMenu)
        .Need("testConfirmation", testConfirmation)
        .Need("customizeUpgradeButtons", customizeUpgradeButtons)
        .Need("headerBar", headerBar)
        .Need("YesConfirmButton", YesConfirmButton)
        .Need("confirmPriceTxt", confirmPriceTxt)
        .Need("upGradeCustomizeButton", upGradeCustomizeButton)
        .Need("carLockBuyButon", carLockBuyButon)
        .Need("costBar", costBar)
        .Need("driftJumpStatsBar", driftJumpStatsBar)
        .Need("playButton", playButton)
        .Need("testDriveButton", testDriveButton)
        .Need("shopManager", shopManager)
        .Need("FadeImage", FadeImage)
        .Need("ModeScreen", ModeScreen)
        .Need("ModeScreenContent", ModeScreenContent)
        .Need("audioSource", audioSource);
    // With a single reference missing the manager stays passive: the screen methods return at once
    // instead of failing halfway through a change.
    wired_ = check.ok();
    if (wired_) {
        ui::ScreenStack& stack = *screenStack;
        stack.SetBackButton(backButton, settingsButton);
        stack.homeHeaderKey = "HeaderGaraj";
        // The stack changes headers through SetHeader, so headerKey_ also stays right for screens
        // the stack brings back.
        stack.setHeader = [self = Ref<ScreenManager>(*this)](const std::string& key) {
            if (ScreenManager* s = self.get()) s->SetHeader(key);
        };
    }
    // Captures the bare object, which is why OnDestroy has to remove the listener. It shows the
    // current header again in the new language.
    languageListener_ = Loc().AddLanguageListener([this](int) { SetHeader(headerKey_); });
    // The test drive's advert pays here; the sequence runs on the advert service's surviving object.
    AdsManager::SetRewardHandler(AdsManager::kRewardTestDrive,
                                 [] { Ads().StartCoroutine(TestDriveReward()); });
}

void ScreenManager::OnDestroy() {
    Loc().RemoveLanguageListener(languageListener_);
}

void ScreenManager::Start() {
    if (Engine::Current().activeScene().buildIndex != scenes::kGarageIndex) Destroy(gameObject());
    // Undoes what a drive may leave behind: the test drive flag set by TestDriveReward, a lowered
    // volume and a changed time scale.
    Prefs().SetInt(keys::kTestDrive, 0);
    AudioListener::SetVolume(1.0f);
    GameTime().timeScale = 1.0;
    SetHeader(headerKey_);
    if (wired_) StartCoroutine(FadeIn());
}

// False when the manager is not wired, otherwise the stack's own answer.
bool ScreenManager::Back() {
    return wired_ && screenStack->Back();
}

Sequence ScreenManager::FadeIn() {
    // Holds the black for 0.3 s and then clears it over 1 s. The image is switched off at the end,
    // so it is not kept active while fully transparent.
    co_await WaitSeconds(0.3);
    ui::DOFade(*FadeImage, 0.0f, 1.0f).SetEase(Ease::OutQuad).OnComplete([ref = FadeImage] {
        if (ui::Image* f = ref.get()) f->gameObject().SetActive(false);
    });
}

// The key doubles as its own fallback: if the table lacks "Settings", the header reads "Settings".
// It is remembered for the language listener.
void ScreenManager::SetHeader(const std::string& tableKey) {
    headerKey_ = tableKey;
    if (ui::Label* l = headerText.get()) l->SetText(GarageText(tableKey, tableKey));
}

// Runs two tweens in a chain, to the accent colour and back to white, and looks the label up again
// at each step because it may be destroyed in between.
void ScreenManager::HeaderFlash(float toCyanSeconds, float toWhiteSeconds) {
    if (!wired_) return;
    ui::Label& l = *headerText;
    // A flash eases back to the colour it started from, so one started while another runs (or was cut
    // off by a hidden header) would settle on cyan: every flash starts from white and ends on white.
    TweenEngine::Get().Kill(static_cast<const void*>(static_cast<const Component*>(&l)));
    l.color = ui::kWhite;
    Ref<ui::Label> ref(l);
    ui::DOColor(l, ui::style::kAccent, toCyanSeconds)
        .SetEase(Ease::InFlash)
        .OnComplete([ref, toWhiteSeconds] {
            ui::Label* label = ref.get();
            if (!label) return;
            ui::DOColor(*label, ui::kWhite, toWhiteSeconds).SetEase(Ease::Flash).OnComplete([ref] {
                if (ui::Label* settled = ref.get()) settled->color = ui::kWhite;
            });
        });
}

// A missing clip is silent. The audio source is not checked here, so callers test wired_ first.
void ScreenManager::PlayOnce(const AudioClipPtr& clip) {
    if (clip) audioSource->PlayOneShot(clip);
}

void ScreenManager::CameraPreset(int pitch, int yawAbove180, int yawOtherwise, float distance) {
    // The orbit camera is the scene's own singleton, absent from scenes that show no car.
    CameraRotate* cam = CameraRotate::TryInstance();
    if (!cam) return;
    // Picks the preset by the side the camera is on, which keeps the turn short. For the upgrade
    // screen's 310 and 33, a yaw of 200 goes to 310 and a yaw of 145 goes to 33; exactly 180
    // counts as the second case.
    cam->SetCameraRotation(pitch, cam->CurrentYaw() > 180.0f ? yawAbove180 : yawOtherwise, distance);
}

// ---------------------------------------------------------------- mode screen and launch

void ScreenManager::OpenModeScreen() {
    if (!wired_) return;
    ui::ScreenDef mode;
    mode.name = "ModeScreen";
    mode.root = ModeScreen;
    mode.panel = ModeScreenContent;
    mode.open = {1.0f, 0.22f, Ease::OutBack};
    mode.close = {0.0f, 0.18f, Ease::InBack};
    mode.popup = true;
    mode.onBack = BackTo<&ScreenManager::CloseModeScreen>(*this);
    screenStack->Push(std::move(mode));
    PlayOnce(menuMove);
}

void ScreenManager::CloseModeScreen() {
    if (!wired_) return;
    PlayOnce(menuBack);
    // If the stack does not hold the mode screen, it is hidden directly, so closing works either
    // way.
    if (!screenStack->Pop("ModeScreen")) ModeScreen->SetActive(false);
}

void ScreenManager::OpenFreeDriveModeLevel(const std::string& scene) {
    LaunchFromModeScreen(0, scene);
}

void ScreenManager::OpenTrafficDriveModeLevel(const std::string& scene) {
    LaunchFromModeScreen(1, scene);
}

void ScreenManager::LaunchFromModeScreen(int mode, const std::string& scene) {
    // One launch per visit: a second tap while the panel closes must not load the scene twice.
    if (launching_ || !wired_) return;
    // Stays set until a load fails, so both mode buttons are dead from the first tap on.
    launching_ = true;
    // The panel shrinks first and the loading starts from the callback. The scene name is copied
    // into it because the caller's string may be gone by then.
    ui::ScreenStack::TweenPanel(*ModeScreenContent, {0.0f, 0.18f, Ease::InBack},
                                [self = Ref<ScreenManager>(*this), mode, scene] {
                                    if (ScreenManager* s = self.get()) s->LoadLevelProcess(mode, scene);
                                });
}

void ScreenManager::LoadLevelProcess(int mode, const std::string& scene) {
    if (!wired_) return;
    if (!screenStack->Pop("ModeScreen", false)) ModeScreen->SetActive(false);
    // Stored before the load so that the drive scene can read it: 0 for free drive, 1 for traffic.
    // The selected car is settled before the load as well.
    Prefs().SetInt(keys::kTrafficDrive, mode);
    shopManager->SelectVehicle();
    // After a failed load the player is still in the garage, so launching is allowed again.
    if (!SceneLoader::Load(scene)) launching_ = false;
}

void ScreenManager::RateUs() {
    Engine::Current().GetService<UrlOpener>().Open(Config().values().storePageUrl);
}

// ---------------------------------------------------------------- pop-ups

void ScreenManager::OpenPopup(const Ref<GameObject>& popup, std::function<void()> onBack) {
    ui::ScreenDef def;
    // The object's name is the key on the stack, and ClosePopup pops by the same name, so names
    // must differ between pop-ups.
    def.name = popup->name();
    def.root = popup;
    // Only child 1 is animated as the panel, so a pop-up needs at least two children, with the
    // panel second.
    def.panel = ChildRef(popup, 1);
    def.open = {1.0f, 0.1f, {}};
    def.close = {0.0f, 0.125f, {}};
    def.popup = true;
    def.onBack = std::move(onBack);
    screenStack->Push(std::move(def));
}

void ScreenManager::ClosePopup(const Ref<GameObject>& popup) {
    // Closed by a path that never opened it (the advert's reward closes the test pop-up it may not show).
    if (!screenStack->Pop(popup->name())) popup->SetActive(false);
}

void ScreenManager::OpenConfirmation() {
    if (wired_) OpenPopup(confirmationMenu, BackTo<&ScreenManager::CloseConfirmation>(*this));
}
void ScreenManager::CloseConfirmation() {
    if (wired_) ClosePopup(confirmationMenu);
}
// Finds the text by its path inside the pop-up; if any part is missing, the old question stays.
// Changing the key and not just the text keeps the question right after a language change.
void ScreenManager::SetConfirmationQuestion(const std::string& tableKey, const std::string& fallback) {
    if (!confirmationMenu) return;
    Transform* q = confirmationMenu->transform().Find("confirmPanel/questionText");
    LocalizedText* text = q ? q->gameObject().GetComponent<LocalizedText>() : nullptr;
    if (!text) return;
    text->key = tableKey;
    text->fallback = fallback;
    text->Refresh();
}
void ScreenManager::OpenTestConfirmation() {
    if (wired_) OpenPopup(testConfirmation, BackTo<&ScreenManager::CloseTestConfirmation>(*this));
}
void ScreenManager::CloseTestConfirmation() {
    if (wired_) ClosePopup(testConfirmation);
}

// ---------------------------------------------------------------- home screen state

void ScreenManager::isCarLockedScreen() {
    if (!wired_) return;
    upGradeCustomizeButton->SetActive(false);
    driftJumpStatsBar->SetActive(false);
    playButton->SetInteractable(false);
    SetLabelColor(*playButton, {1.0f, 1.0f, 1.0f, 0.7f});
    testDriveButton->SetActive(true);
    carLockBuyButon->SetActive(true);
    costBar->SetActive(true);
    ui::Image& bg = *OpakBG;
    bg.gameObject().SetActive(true);
    // A fade-out from isCarOpenScreen may still be running, and its end would switch the backdrop
    // off again. Moving from an owned car to a locked one within 0.5 s would hit this.
    TweenEngine::Get().Kill(static_cast<const void*>(&bg));
    ui::DOFade(bg, 0.44f, 0.4f);
}

void ScreenManager::isCarOpenScreen() {
    if (!wired_) return;
    costBar->SetActive(false);
    carLockBuyButon->SetActive(false);
    driftJumpStatsBar->SetActive(true);
    upGradeCustomizeButton->SetActive(true);
    playButton->SetInteractable(true);
    SetLabelColor(*playButton, {1.0f, 1.0f, 1.0f, 1.0f});
    testDriveButton->SetActive(false);
    ui::Image& bg = *OpakBG;
    // Stops a fade-in still under way, so that the two do not pull the alpha in opposite
    // directions.
    TweenEngine::Get().Kill(static_cast<const void*>(&bg));
    // The backdrop is switched off only when fully clear; doing it at once would cut the fade.
    ui::DOFade(bg, 0.0f, 0.5f).OnComplete([ref = OpakBG] {
        if (ui::Image* i = ref.get()) i->gameObject().SetActive(false);
    });
}

// ---------------------------------------------------------------- screens

void ScreenManager::OpenUpGrade() {
    if (!wired_) return;
    HeaderFlash();
    ui::ScreenDef upgrade;
    upgrade.name = "upGradeMenu";
    upgrade.root = upGradeMenu;
    upgrade.panel = ChildRef(upGradeMenu, 0);
    upgrade.open = {1.1f, 0.33f, Ease::OutBack};
    // A close time of 0 makes the panel vanish at once, so it does not overlap the returning home
    // screen.
    upgrade.close = {0.0f, 0.0f, {}};
    upgrade.headerKey = "Upragade";
    upgrade.onBack = BackTo<&ScreenManager::CloseUpGrade>(*this);
    screenStack->Push(std::move(upgrade));
    OpakBG->gameObject().SetActive(true);
    // Tells BankScreenClose to restore the saved visibility instead of showing home, because the
    // bank can be opened from here too.
    isBankClosedOnMainMenuActive = false;
    CameraPreset(-6, 310, 33, 4.6f);
    if (CameraRotate* cam = CameraRotate::TryInstance()) {
        auto* rect = Child(*upGradeMenu, 0).gameObject().GetComponent<ui::RectTransform>();
        // Tells the camera which panel and card cover part of the view. An absent rect gives an
        // empty handle, which also replaces an earlier one.
        cam->coveringPanel = rect ? Ref<ui::RectTransform>(*rect) : Ref<ui::RectTransform>();
        auto* card = carStats->GetComponent<ui::RectTransform>();
        cam->coveringCard = card ? Ref<ui::RectTransform>(*card) : Ref<ui::RectTransform>();
    }
    isCamSetPosition = true;
    homeScreen->SetActive(false);
}

void ScreenManager::CloseUpGrade() {
    if (!wired_) return;
    AdsManager::InsterstitialGoster();
    HeaderFlash();
    // When the stack pops the screen it also takes care of the header; otherwise both are put
    // right by hand.
    if (!screenStack->Pop("upGradeMenu")) {
        SetHeader("HeaderGaraj");
        upGradeMenu->SetActive(false);
    }
    ui::Image& bg = *OpakBG;
    // Cleared along with switching it off, so the next fade-in starts from transparent.
    bg.color.a = 0.0f;
    bg.gameObject().SetActive(false);
    isBankClosedOnMainMenuActive = true;
    isCamSetPosition = false;
    if (CameraRotate* cam = CameraRotate::TryInstance()) {
        cam->SetDefaultCameraRotation(10);
        // The panel and card no longer cover the car, so the camera must stop allowing for them.
        cam->coveringPanel = {};
        cam->coveringCard = {};
    }
    carStats->SetActive(true);
    homeScreen->SetActive(true);
}

void ScreenManager::OpenScreen(GameObject& screen) {
    if (!wired_) return;
    isOpenScreen = true;
    HeaderFlash();
    // Home is recognised by identity, not by name. Any other screen hides home and the car card
    // and gets the "Settings" header.
    const bool home = &screen == homeScreen.get();
    if (!home) {
        carStats->SetActive(false);
        homeScreen->SetActive(false);
    }
    ui::ScreenDef def;
    def.name = screen.name();
    def.root = Ref<GameObject>(screen);
    def.headerKey = home ? "HeaderGaraj" : "Settings";
    def.onBack = BackTo<&ScreenManager::CloseScreen>(*this);
    // CloseScreen pops by this name. It is copied here because def is moved into the stack on the
    // next line.
    openScreen_ = def.name;
    screenStack->Push(std::move(def));
    if (!home) HeaderFlash(0.15f, 0.4f);
}

void ScreenManager::CloseScreen() {
    if (!wired_) return;
    isOpenScreen = false;
    // The bank can lie on top, so it goes first. The result does not matter, as the bank is hidden
    // below in either case.
    screenStack->Pop("bankScreen", false);
    if (!screenStack->Pop(openScreen_)) SetHeader("HeaderGaraj");
    bankScreen->SetActive(false);
    if (GameObject* settings = settingsScreen.get()) settings->SetActive(false);
    carStats->SetActive(true);
    homeScreen->SetActive(true);
    HeaderFlash();
}

void ScreenManager::BankOpenScreen() {
    if (!wired_) return;
    // What the bank covers comes back as it was: the upgrade screen keeps its car card, customize not.
    if (!bankScreen->activeSelf()) {
        // Saved only while the bank is closed. A second call with it open would record the hidden
        // state and lose what to restore.
        carStatsBeforeBank_ = carStats->activeSelf();
        homeBeforeBank_ = homeScreen->activeSelf();
    }
    isOpenScreen = true;
    ui::ScreenDef bank;
    bank.name = "bankScreen";
    bank.root = bankScreen;
    bank.popup = true;
    bank.onBack = BackTo<&ScreenManager::BankScreenClose>(*this);
    screenStack->Push(std::move(bank));
    carStats->SetActive(false);
    headerBar->SetActive(false);
    customizeUpgradeButtons->SetActive(false);
    homeScreen->SetActive(false);
    Wallet().UpdateShopCounter();
}

void ScreenManager::BankScreenClose() {
    if (!wired_) return;
    isOpenScreen = false;
    if (!screenStack->Pop("bankScreen")) bankScreen->SetActive(false);
    headerBar->SetActive(true);
    customizeUpgradeButtons->SetActive(true);
    // From the main menu, home and the car card simply come back. From the upgrade screen the
    // saved values apply: the card was visible and returns, home was hidden and stays so.
    if (isBankClosedOnMainMenuActive) {
        carStats->SetActive(true);
        homeScreen->SetActive(true);
    } else {
        carStats->SetActive(carStatsBeforeBank_);
        homeScreen->SetActive(homeBeforeBank_);
    }
    PlayerManager& wallet = Wallet();
    wallet.AddCash(0);
    wallet.AddDiamond(0);
    wallet.UpdateMainMenuCounter();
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

// Sets no amount: this reward is the handler registered in Awake, which starts TestDriveReward.
void ScreenManager::ShowTestDriveAds() {
    Ads().RewardedReklamGoster(AdsManager::kRewardTestDrive);
}

// Static and run on the advert service's object, so it goes on even if this manager is destroyed.
// For that reason it looks up the showroom and the screens when it needs them and skips whichever
// is absent.
Sequence ScreenManager::TestDriveReward() {
    co_await WaitEndOfFrame();
    Prefs().SetInt(keys::kTestDrive, 1);
    if (ShopManager* shop = FindObjectOfType<ShopManager>()) shop->SelectVehicle();
    if (ScreenManager* screens = ScreenManager::TryInstance()) screens->CloseTestConfirmation();
    // Matches the 0.125 s closing time set in OpenPopup, so the pop-up has shrunk away before the
    // scene changes.
    co_await WaitSeconds(0.125);
    SceneLoader::Load(scenes::kFreeDrive);
}

}  // namespace tv
