/*
 * Runs the screens around a mission: start panel, countdown, failure with its nitro offer, success
 * with prize and double cash, and the return to driving. Each longer flow is a coroutine that
 * switches objects on, starts tweens and waits between them. Its handle is kept in screens_ or
 * countdown_, and the old sequence is stopped before a new one takes the handle. The Reset methods
 * bring elements back to scale 0 or alpha 0, from where the next opening unfolds them. Leave ends
 * a mission at whatever point it has reached and brings back the areas that OtherGameDeactive hid.
 */
#include "driving/GameUIManager.h"

#include <functional>
#include <initializer_list>

#include "ads/AdsManager.h"
#include "core/CarStats.h"
#include "core/PlayerManager.h"
#include "core/SavedKeys.h"
#include "driving/MissionArea.h"
#include "driving/PauseMenu.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/localization/Localization.h"
#include "platform/store/PreferenceStore.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UiTweens.h"
#include "platform/vehicle/VehicleRegistry.h"
#include "platform/vehicleview/DashboardDisplay.h"
#include "platform/vehicleview/TouchDriveButtons.h"

namespace tv {
namespace {

// Looked up afresh on every call, because a sequence may wait for seconds between two uses. The
// result can be null, so callers test it.
VehicleController* PlayerCar() {
    return VehicleRegistry::Get().playerVehicle().get();
}

// CarStats supplies the name when it has a non-empty one, otherwise the controller's own carName
// is used. CarOwnsNitro builds its preference key from this result.
std::string CarNameOf(const VehicleController& car) {
    const CarStats* stats = car.GetComponent<CarStats>();
    return stats && !stats->carName.empty() ? stats->carName : car.carName;
}

// Nitro the player owns (bought in the garage), as opposed to nitro lent by an advert.
bool CarOwnsNitro(const VehicleController& car) {
    return Prefs().HasKey(keys::CarNos(CarNameOf(car)));
}

void SetActive(const Ref<GameObject>& object, bool active) {
    if (GameObject* g = object.get()) g->SetActive(active);
}

void SetActive(Component* c, bool active) {
    if (c) c->gameObject().SetActive(active);
}

template <class T>
void SetActive(const Ref<T>& c, bool active) {
    SetActive(c.get(), active);
}

void PlayOnce(const Ref<AudioSource>& source, const AudioClipPtr& clip) {
    if (AudioSource* s = source.get(); s && clip) s->PlayOneShot(clip);
}

enum Axis : unsigned { kX = 1, kY = 2, kZ = 4, kAll = 7 };

// A zero-length tween: whatever still animates the element stops, and the axes named go to 0.
void ResetScale(const Ref<ui::RectTransform>& element, unsigned axes) {
    ui::RectTransform* r = element.get();
    if (!r) return;
    Transform& t = r->transform();
    // Killed before the write, or a tween still running would overwrite the scale on its next
    // update.
    TweenEngine::Get().Kill(t);
    glm::vec3 s = t.localScale();
    // Axes not named keep their value: with kX a title at (1, 1, 1) goes to (0, 1, 1), ready for a
    // tween on x alone to unfold it.
    if (axes & kX) s.x = 0.0f;
    if (axes & kY) s.y = 0.0f;
    if (axes & kZ) s.z = 0.0f;
    t.SetLocalScale(s);
    t.SetLocalEulerAngles({0.0f, 0.0f, 0.0f});  // the wobble's turn
}

void ResetFade(const Ref<ui::Image>& image) {
    ui::Image* i = image.get();
    if (!i) return;
    // The address is taken through ui::Graphic because in C++ a base part may sit at another
    // address than the whole object, and a lookup by bare pointer needs the same one each time.
    TweenEngine::Get().Kill(static_cast<const void*>(static_cast<const ui::Graphic*>(i)));
    i->color.a = 0.0f;
}

Tween Fade(const Ref<ui::Image>& image, float alpha, float seconds) {
    if (ui::Image* i = image.get()) return ui::DOFade(*i, alpha, seconds);
    return {};
}

Tween ScaleTo(const Ref<ui::RectTransform>& element, unsigned axes, float to, float seconds, Ease ease) {
    ui::RectTransform* r = element.get();
    if (!r) return {};
    Transform& t = r->transform();
    Tween tween;
    // Single-axis tweens are made for exactly kX and exactly kY. Every other mask, even kX | kY,
    // scales all three axes.
    if (axes == kX) {
        tween = DOScaleX(t, to, seconds);
    } else if (axes == kY) {
        tween = DOScaleY(t, to, seconds);
    } else {
        tween = DOScale(t, to, seconds);
    }
    return tween.SetEase(ease);
}

// A list of elements to put back in their hidden state.
struct Scaled {
    Ref<ui::RectTransform> element;
    unsigned axes;
};
void ResetAll(std::initializer_list<Ref<ui::Image>> fades, std::initializer_list<Scaled> scaled) {
    for (const Ref<ui::Image>& image : fades) ResetFade(image);
    for (const Scaled& s : scaled) ResetScale(s.element, s.axes);
}

// A result screen opening: its title band and dimmed world fade in, then its title unfolds.
Sequence TitleIn(Ref<ui::Image> band, Ref<ui::Image> dim, Ref<ui::RectTransform> title) {
    Fade(band, 1.0f, 0.25f);
    Fade(dim, GameUIManager::kBackgroundDim, 0.4f);
    co_await WaitEndOfFrame();

    ScaleTo(title, kX, 1.0f, 0.4f, Ease::OutBack);
    // Shorter than the 0.4 s unfold, so the caller's next element starts while the title is in its
    // last 0.1 s.
    co_await WaitSeconds(0.3);
}

// From an offer back to a screen's buttons: the offer goes and is reset, the screen shows, its buttons and
// then the line under them unfold.
Sequence ButtonsIn(Ref<GameObject> offer, std::function<void()> resetOffer, Ref<GameObject> screen,
                   Ref<ui::RectTransform> buttons, Ref<ui::RectTransform> line) {
    SetActive(offer, false);
    co_await WaitSeconds(0.06);

    // Reset only after the offer is hidden, so the player does not see it collapse.
    resetOffer();
    co_await WaitEndOfFrame();

    SetActive(screen, true);
    co_await WaitSeconds(0.175);

    ScaleTo(buttons, kX, 1.0f, 0.5f, Ease::OutBack);
    co_await WaitSeconds(0.4);

    ScaleTo(line, kY, 1.0f, 0.13f, Ease::OutBack);
}

std::string Money(long long amount) {
    return GameUIManager::kCashSign + Loc().FormatN0(amount);
}

}  // namespace

// ---------------------------------------------------------------- start-up

void GameUIManager::Start() {
    // Each reference is searched for only if it is not already set, so values assigned beforehand
    // win.
    if (!audioSource) audioSource = Ref<AudioSource>(GetComponent<AudioSource>());
    if (!display) display = Ref<DashboardDisplay>(FindObjectOfType<DashboardDisplay>(true));
    if (!nosButton) {
        if (TouchDriveButtons* touch = FindObjectOfType<TouchDriveButtons>(true); touch && touch->nitroButton)
            nosButton = Ref<GameObject>(touch->nitroButton->gameObject());
    }
    CollectMissions();
    ConnectPauseMenu();
    // The handler stays registered after this call, so it holds a Ref and checks it: a reward that
    // arrives after the manager is gone does nothing. FinishedScreenDoubleCashAds asks for the
    // advert with the same code.
    AdsManager::SetRewardHandler(kDoubleCashRewardCode, [self = Ref<GameUIManager>(*this)] {
        if (GameUIManager* m = self.get()) m->AddDoubleCashAndSet();
    });
}

void GameUIManager::CollectMissions() {
    speedGames.clear();
    jumpGames.clear();
    driftGames.clear();
    timeRaceGames.clear();
    smashGames.clear();
    carrierGames.clear();
    for (MissionArea* area : FindObjectsOfType<MissionArea>()) {
        std::string kind = area->gameKind();
        Ref<GameObject> object(area->gameObject());
        if (kind == "drift") {
            driftGames.push_back(object);
        } else if (kind == "timeRace") {
            timeRaceGames.push_back(object);
        } else if (kind == "smash") {
            smashGames.push_back(object);
        } else if (kind == "carrier") {
            carrierGames.push_back(object);
        } else {
            Log::Error("GameUIManager: area '{}' is of an unknown kind '{}'; it is never hidden.",
                       area->name(), kind);
        }
    }
}

void GameUIManager::ConnectPauseMenu() {
    PauseMenu* menu = FindObjectOfType<PauseMenu>(true);
    if (!menu) return;
    menu->isGameNow = [self = Ref<GameUIManager>(*this)] {
        const GameUIManager* m = self.get();
        return m && m->isGameNow;
    };
    if (!pauseMenuLeaveButton && menu->gameLeaveButton) {
        pauseMenuLeaveButton = Ref<ui::Button>(menu->gameLeaveButton->GetComponent<ui::Button>());
    }
}

// ---------------------------------------------------------------- start screen

void GameUIManager::OpenGameStartScreenAndUpdate(const std::string& headerName, const std::string& headerSub,
                                                 const std::string& rewardValue) {
    if (ui::Label* header = gameNameHeaderText.get())
        header->SetText(Loc().Get(headerName) + " - " + headerSub);
    if (ui::Label* prize = gameRewardAmountText.get()) prize->SetText(rewardValue);
    ui::Image* bg = gameStartBGImage.get();
    if (!bg) {
        SetActive(gameStartScreen, true);
        return;
    }
    // Stops a fade in progress, so that two tweens do not drive the same alpha and the older one's
    // completion does not open the screen early.
    TweenEngine::Get().Kill(static_cast<const void*>(static_cast<const ui::Graphic*>(bg)));
    bg->gameObject().SetActive(true);
    ui::DOFade(*bg, kStartScreenDim, 0.13f).OnComplete([screen = gameStartScreen] {
        SetActive(screen, true);
    });
}

void GameUIManager::CloseGameStartScreen() {
    // Killing the fade matters as much as clearing the alpha: left running, it would open the
    // start screen again on completion.
    ResetFade(gameStartBGImage);
    SetActive(gameStartBGImage, false);
    SetActive(gameStartScreen, false);
}

void GameUIManager::SetGameStartFinishLine(bool isStartLine) {
    std::size_t index = isStartLine ? 0 : 1;
    if (!StartFinishLine || startFinishTextures.size() <= index) return;
    StartFinishLine->SetTexture("_MainTex", startFinishTextures[index]);
}

// ---------------------------------------------------------------- countdown

void GameUIManager::StartCounterAndGoScreen(const std::string& gameTypes) {
    StopSequence(countdown_);
    countdown_ = StartCoroutine(Countdown(gameTypes));
}

Sequence GameUIManager::Countdown(std::string gameTypes) {
    // countdownRunning_ tells Leave that there is a half-done countdown to undo, and gameType lets
    // it bring back the areas hidden for this kind. The waits add up to 0.82 + 1.35 + 3 x 1.5 =
    // 6.67 s before GO!, when the car is released; isGameNow turns true 1.5 s after that.
    countdownRunning_ = true;
    gameType = gameTypes;
    OtherGameDeactive(true, gameTypes);
    if (VehicleController* car = PlayerCar()) car->NGear = true;
    co_await WaitSeconds(0.82);

    Fade(gameStartFadeImage, 0.0f, 1.32f);
    co_await WaitSeconds(1.35);

    SetActive(gameStartFadeImage, false);
    SetActive(countDownBG, true);
    ui::Image* badge = countDownBG ? countDownBG->GetComponent<ui::Image>() : nullptr;
    if (badge) badge->SetEnabled(true);
    if (ui::Label* text = countDownText.get()) text->color = {1.0f, 1.0f, 1.0f, 1.0f};
    for (const char* number : {"3", "2", "1"}) {
        // Each number starts again from scale 0, grows for 0.25 s and stands for the remaining
        // 1.25 s.
        ResetScale(countDownBG, kAll);
        if (ui::Label* text = countDownText.get()) text->SetText(number);
        PlayOnce(audioSource, countDownClip);
        ScaleTo(countDownBG, kAll, 1.0f, 0.25f, Ease::OutQuad);
        co_await WaitSeconds(1.5);
    }

    if (VehicleController* car = PlayerCar()) car->NGear = false;
    ResetScale(countDownBG, kAll);
    // Only the image component goes off; the object stays active because the scale for GO! is
    // still played on it.
    if (badge) badge->SetEnabled(false);
    if (ui::Label* text = countDownText.get()) {
        text->color = {0.0f, 1.0f, 0.0f, 1.0f};
        text->SetText("GO!");
    }
    PlayOnce(audioSource, startClip);
    ScaleTo(countDownBG, kAll, 1.15f, 0.35f, Ease::OutBack);
    co_await WaitSeconds(1.5);

    ResetScale(countDownBG, kAll);
    SetActive(countDownBG, false);
    countdownRunning_ = false;
    isGameNow = true;
}

// ---------------------------------------------------------------- failure

void GameUIManager::ShowResultView() {
    if (DashboardDisplay* d = display.get()) d->SetDisplayType(DisplayType::Customization);
    // Stays set until BackToDrivingView clears it, which Retry and Leave both call.
    if (VehicleController* car = PlayerCar()) car->gameFinishBrakeInput = true;
}

void GameUIManager::TakeBackLentNitro() {
    VehicleController* car = PlayerCar();
    if (!car || CarOwnsNitro(*car)) return;
    SetActive(nosButton, false);
    car->useNOS = false;
}

void GameUIManager::OpenFailedScreen(bool openNitro) {
    StopSequence(screens_);
    screens_ = StartCoroutine(FailedSequence(openNitro));
}

Sequence GameUIManager::FailedSequence(bool openNitro) {
    TakeBackLentNitro();
    ShowResultView();
    SetActive(faildScreen, true);
    co_await TitleIn(failedBGradient, failedBG, failedTxtTrns);

    ScaleTo(failedTryAgainTrns, kAll, 1.0f, 0.3f, Ease::InOutBack);
    VehicleController* car = PlayerCar();
    // The nitro offer comes when it is asked for and the car does not own nitro. With no player
    // car the offer is still made, since the ownership test is skipped.
    if (!openNitro || (car && CarOwnsNitro(*car))) {
        co_await FailedButtonsSequence();
        co_return;
    }
    co_await WaitSeconds(2.0);

    // Hidden but not reset: FailedButtonsSequence shows this screen again with its title already
    // unfolded, and just the buttons and their line remain to open.
    SetActive(faildScreen, false);
    co_await NitroSequence();
}

void GameUIManager::OpenNitroScreen() {
    StopSequence(screens_);
    screens_ = StartCoroutine(NitroSequence());
}

Sequence GameUIManager::NitroSequence() {
    SetActive(adNitroScreen, true);
    co_await WaitEndOfFrame();

    co_await TitleIn(nitroBGradient, nitroBG, nitroTxtTrns);

    ScaleTo(nitroTxtTrns2, kAll, 1.0f, 0.3f, Ease::InOutBack);
    co_await WaitSeconds(0.3);

    ScaleTo(nitroTryAgainButTrns, kAll, 1.0f, 0.3f, Ease::InOutBack);
    co_await WaitSeconds(1.88);

    // The decline button comes last, 0.3 + 0.3 + 1.88 = 2.48 s after the title starts, not
    // counting frame waits.
    ScaleTo(nitroNoTnksButTrns, kY, 1.0f, 0.22f, Ease::InOutBack);
}

void GameUIManager::CloseNitroOpenFailedScreen() {
    StopSequence(screens_);
    screens_ = StartCoroutine(FailedButtonsSequence());
}

Sequence GameUIManager::FailedButtonsSequence() {
    co_await ButtonsIn(
        adNitroScreen, [this] { ResetNitroScreen(); }, faildScreen, fldScreenButtons, failedLineTrns);
}

void GameUIManager::CloseNitroFaildScreen() {
    StopSequence(screens_);
    SetActive(adNitroScreen, false);
    SetActive(faildScreen, false);
    // Shows again the button that TakeBackLentNitro hid. The brake and the dashboard stay as
    // ShowResultView left them until Retry or Leave.
    SetActive(nosButton, true);
    ResetNitroScreen();
    ResetFailedScreen();
}

void GameUIManager::NitroNoThanks() {
    CloseNitroOpenFailedScreen();
}

void GameUIManager::NitroRetryAds(int adsValue) {
    AdsManager::Instance().RewardedReklamGoster(adsValue);
}

// ---------------------------------------------------------------- success

void GameUIManager::OpenFinishedScreen(int cashValue) {
    StopSequence(screens_);
    // A reward still on its way from an earlier prize must not double this one, so no offer stands
    // until the new prize has been counted.
    doubleCashOffered_ = false;
    screens_ = StartCoroutine(FinishedSequence(cashValue));
}

Sequence GameUIManager::FinishedSequence(int cashValue) {
    if (ui::NumberCounter* counter = rewardedCashValueText.get()) counter->SetValueInstant(0);
    ShowBalances();
    ShowResultView();
    co_await WaitSeconds(0.33);

    SetActive(finishedScreen, true);
    SetActive(finishedScreenChild, true);
    co_await TitleIn(finishBGradient, finishBG, finishTXTrns);

    ScaleTo(finishGoodJobTrns, kAll, 1.0f, 0.3f, Ease::InOutBack).OnComplete([element = finishGoodJobTrns] {
        if (ui::RectTransform* r = element.get()) {
            // Loops without end. ResetFinishedPanel stops it, because ResetScale kills the tweens
            // on the transform and sets its turn back to 0.
            DOPunchRotation(r->transform(), {0.0f, 0.0f, 1.0f}, 2.0f, 1, 0.3f)
                .SetDelay(1.0f)
                .SetEase(Ease::Linear)
                .SetLoops(-1, LoopType::Incremental);
        }
    });
    co_await WaitSeconds(2.5);

    SetActive(finishedScreenChild, false);
    co_await WaitSeconds(0.11);

    SetActive(rewardScreenChild, true);
    Fade(rewardedScreenBG, kPrizePanelDim, 0.4f);
    co_await WaitSeconds(0.06);

    ScaleTo(rewardedHeaderTrns, kX, 1.0f, 0.4f, Ease::OutBack);
    co_await WaitSeconds(0.3);

    ScaleTo(rewardedTxtTrns, kX, 1.0f, 0.4f, Ease::OutBack);
    co_await WaitSeconds(0.33);

    ScaleTo(rewardedCashTrns, kY, 1.0f, 0.25f, Ease::InOutBack);
    // Reached 0.33 + 0.3 + 2.5 + 0.11 + 0.06 + 0.3 + 0.33 = 3.93 s after the start, plus a frame.
    // Count and payment both hang on the sequence getting this far.
    CountPrizeTo(cashValue);
    // Paid now, before the player chooses anything: leaving from here keeps the prize.
    if (PlayerManager* wallet = PlayerManager::instance()) wallet->PayMissionPrize(cashValue);
    co_await WaitSeconds(2.77);

    if (ui::NumberCounter* counter = rewardedCashValueText.get()) counter->SetLabelText(Money(cashValue));
    ScaleTo(rewardedDoubleCshTrns, kAll, 1.0f, 0.3f, Ease::InOutBack);
    // From here until the offer is taken or declined a double-cash reward is accepted; before
    // this, FinishedScreenDoubleCashAds returns without asking for an advert.
    doubleCashOffered_ = true;
    co_await WaitSeconds(2.0);

    ScaleTo(rewardedNoThnksTrns, kY, 1.0f, 0.2f, Ease::InOutBack);
    TakeBackLentNitro();
    ShowBalances();
}

void GameUIManager::CountPrizeTo(long long value) {
    // isCountPrize switches the ticking sound: the punch's start launches PrizeTicks and its
    // completion clears the flag. Five loops of 0.44 s make 2.2 s, about 22 ticks at 0.1 s apart.
    isCountPrize = true;
    ui::NumberCounter* counter = rewardedCashValueText.get();
    if (!counter) {
        isCountPrize = false;
        return;
    }
    counter->SetValue(value);
    Transform& t = counter->transform();
    TweenEngine::Get().Kill(t);
    t.SetLocalScale(glm::vec3(1.0f));
    Ref<GameUIManager> self(*this);
    DOPunchScale(t, {0.25f, 0.3f, 0.0f}, 0.44f, 10, 1.0f)
        .SetEase(Ease::InQuart)
        .SetLoops(5, LoopType::Yoyo)
        .OnStart([self] {
            if (GameUIManager* m = self.get()) m->CountPrizeClip();
        })
        .OnComplete([self] {
            if (GameUIManager* m = self.get()) m->isCountPrize = false;
        });
}

void GameUIManager::CountPrizeClip() {
    // A loop left from an earlier count would also see the flag set and double the ticks.
    StopSequence(prizeTicks_);
    prizeTicks_ = StartCoroutine(PrizeTicks());
}

Sequence GameUIManager::PrizeTicks() {
    while (isCountPrize) {
        PlayOnce(audioSource, counterClip);
        co_await WaitSeconds(0.1);
    }
}

void GameUIManager::ShowBalances() {
    // Balances come from the saved preferences, so FinishedSequence calls this before the prize is
    // paid and again at its end.
    PreferenceStore& prefs = Prefs();
    if (ui::Label* cash = currentCashTxt.get())
        cash->SetText(Loc().FormatN0(prefs.GetInt(keys::kCashAmount)));
    if (ui::Label* gems = currentDiamondTxt.get())
        gems->SetText(Loc().FormatN0(prefs.GetInt(keys::kDiamondAmount)));
}

void GameUIManager::FinishedScreenDoubleCashAds() {
    if (!doubleCashOffered_) return;
    AdsManager::Instance().RewardedReklamGoster(kDoubleCashRewardCode);
}

void GameUIManager::AddDoubleCashAndSet() {
    // One double per prize: a late reward after "no thanks" or a second one for the same screen pays nothing.
    if (!doubleCashOffered_) {
        Log::Info("GameUIManager: a double-cash reward came with no prize on offer; nothing paid.");
        return;
    }
    doubleCashOffered_ = false;
    StopSequence(screens_);
    screens_ = StartCoroutine(DoubleCashSequence());
}

Sequence GameUIManager::DoubleCashSequence() {
    int prize = cashAmount;
    // FinishedSequence has already paid the prize once, so one more is added while the counter
    // shows the total: a prize of 5,000 adds 5,000 and counts to 10,000.
    if (PlayerManager* wallet = PlayerManager::instance()) wallet->AddCash(prize);
    PlayOnce(audioSource, positiveClip);
    ScaleTo(rewardedDoubleCshTrns, kAll, 0.0f, 0.3f, Ease::InBack);
    co_await WaitSeconds(0.2);

    ScaleTo(rewardedNoThnksTrns, kY, 0.0f, 0.2f, Ease::InBack);
    co_await WaitSeconds(0.1);

    // 2LL makes the product 64-bit: 1,500,000,000 doubles to 3,000,000,000, which is past a 32-bit
    // int's 2,147,483,647.
    long long doubled = 2LL * prize;
    CountPrizeTo(doubled);
    co_await WaitSeconds(2.0);

    if (ui::NumberCounter* counter = rewardedCashValueText.get()) counter->SetLabelText(Money(doubled));
    ShowBalances();
    co_await WaitSeconds(2.25);

    // Awaited directly, because CloseRewardScreenOpenFinishedScreen would stop screens_, the very
    // sequence running here.
    co_await RewardToFinishedSequence();
}

void GameUIManager::FinishedNoThanks() {
    CloseRewardScreenOpenFinishedScreen();
}

void GameUIManager::CloseRewardScreenOpenFinishedScreen() {
    // An advert reward that arrives after the player declines now finds no offer.
    doubleCashOffered_ = false;
    StopSequence(screens_);
    screens_ = StartCoroutine(RewardToFinishedSequence());
}

Sequence GameUIManager::RewardToFinishedSequence() {
    doubleCashOffered_ = false;
    // The prize panel alone is reset, so finishedScreenChild returns with its title still open and
    // just the buttons and their line to unfold.
    co_await ButtonsIn(
        rewardScreenChild, [this] { ResetPrizePanel(); }, finishedScreenChild, finishedButtons,
        finishedButtonsLine);
}

// ---------------------------------------------------------------- back to driving

void GameUIManager::ResetFailedScreen() {
    // Each mask must match the axes the element is opened along: a title unfolded by a tween on x
    // would stay invisible if y had been zeroed too.
    ResetAll({failedBGradient, failedBG},
             {{failedTxtTrns, kX}, {failedTryAgainTrns, kAll}, {fldScreenButtons, kX}, {failedLineTrns, kY}});
}

void GameUIManager::ResetNitroScreen() {
    ResetAll(
        {nitroBGradient, nitroBG},
        {{nitroTxtTrns, kX}, {nitroTxtTrns2, kAll}, {nitroTryAgainButTrns, kAll}, {nitroNoTnksButTrns, kY}});
}

void GameUIManager::ResetFinishedPanel() {
    ResetAll(
        {finishBGradient, finishBG},
        {{finishTXTrns, kX}, {finishGoodJobTrns, kAll}, {finishedButtons, kX}, {finishedButtonsLine, kY}});
}

void GameUIManager::ResetPrizePanel() {
    ResetAll({rewardedScreenBG}, {{rewardedHeaderTrns, kX},
                                  {rewardedTxtTrns, kX},
                                  {rewardedCashTrns, kY},
                                  {rewardedDoubleCshTrns, kAll},
                                  {rewardedNoThnksTrns, kY}});
}

void GameUIManager::BackToDrivingView() {
    if (VehicleController* car = PlayerCar()) car->gameFinishBrakeInput = false;
    if (DashboardDisplay* d = display.get()) d->SetDisplayType(DisplayType::Full);
}

void GameUIManager::Retry() {
    // The mission goes on, so isGameNow and the hidden areas are left as they are, unlike in
    // Leave.
    StopSequence(screens_);
    BackToDrivingView();
    ResetFailedScreen();
    SetActive(faildScreen, false);
}

void GameUIManager::Leave() {
    // Sequences are stopped first, or one of them could reopen a screen after the cleanup below.
    StopSequence(screens_);
    StopSequence(countdown_);
    if (countdownRunning_) {
        // Left before "GO!": the car gets its drive back and the badge goes.
        countdownRunning_ = false;
        if (VehicleController* car = PlayerCar()) car->NGear = false;
        // Stopping the coroutine does not stop the tweens it started, so the badge and the fade
        // are reset separately.
        ResetScale(countDownBG, kAll);
        SetActive(countDownBG, false);
        ResetFade(gameStartFadeImage);
        SetActive(gameStartFadeImage, false);
    }
    doubleCashOffered_ = false;
    BackToDrivingView();
    isGameNow = false;
    // Needs the kind the countdown hid areas for, since the lists to restore are chosen from it.
    OtherGameDeactive(false, gameType);
    SetActive(pauseMenuLeaveButton, false);
    ResetFailedScreen();
    ResetNitroScreen();
    ResetFinishedPanel();
    ResetPrizePanel();
    SetActive(adNitroScreen, false);
    SetActive(faildScreen, false);
    SetActive(finishedScreenChild, false);
    SetActive(rewardScreenChild, false);
    SetActive(finishedScreen, false);
    // Left from the pause screen: the player is back in the world, not in a frozen menu.
    if (PauseMenu* menu = FindObjectOfType<PauseMenu>(); menu && menu->isOpenPause) menu->GamePausedClose();
}

void GameUIManager::OtherGameDeactive(bool isDeactive, const std::string& kind) {
    // Collects the lists of the other mission kinds; speed and jump areas join them for all four
    // kinds. An unknown kind returns early, hiding and restoring nothing.
    std::vector<std::vector<Ref<GameObject>>*> others;
    if (kind == "drift") {
        others = {&smashGames, &timeRaceGames, &carrierGames};
    } else if (kind == "smash") {
        others = {&driftGames, &timeRaceGames, &carrierGames};
    } else if (kind == "timeRace") {
        others = {&driftGames, &smashGames, &carrierGames};
    } else if (kind == "carrier") {
        others = {&driftGames, &timeRaceGames, &smashGames};
    } else {
        return;
    }
    others.push_back(&speedGames);
    others.push_back(&jumpGames);
    if (isDeactive) {
        for (auto* list : others) {
            for (const Ref<GameObject>& object : *list) {
                GameObject* g = object.get();
                // An area already off is not recorded, so the restore pass does not switch on
                // something the mission did not hide.
                if (!g || !g->activeSelf()) continue;
                g->SetActive(false);
                hiddenByMission_.push_back(object);
            }
        }
        return;
    }
    // Only what a mission hid comes back: an area retired meanwhile stays gone.
    std::vector<Ref<GameObject>> still;
    // Entries whose object is gone are dropped. One that is in none of this kind's lists is kept
    // for a later call: with kind drift, a hidden timeRace area returns, while an entry from
    // driftGames stays in hiddenByMission_.
    for (const Ref<GameObject>& object : hiddenByMission_) {
        GameObject* g = object.get();
        if (!g) continue;
        bool switched = false;
        for (auto* list : others) {
            for (const Ref<GameObject>& o : *list) switched = switched || o.get() == g;
        }
        if (switched) {
            g->SetActive(true);
        } else {
            still.push_back(object);
        }
    }
    hiddenByMission_ = std::move(still);
}

void GameUIManager::StopSequence(SequenceHandle& handle) {
    if (handle) StopCoroutine(handle);
    // Cleared through the reference, so that stopping the same handle again does nothing.
    handle = {};
}

}  // namespace tv
