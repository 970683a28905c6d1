/*
 * Runs a trailer level from its start to a win, a loss or an early exit. StartCarrierGame places
 * the trailer, listens for its hitch and resets the display; TrailerAttach then swaps the pick-up
 * marker for the finish bay. Sensors report through SetCorner into four flags, which GameControls
 * has checked after updating the clock or reward bar. levelRunning_ gates both the hitch handling
 * and the running rules, so it must be cleared as a level ends. Wins, losses, exits and restarts
 * all give up the trailer through RemoveTrailer.
 */
#include "driving/CarrierGameManager.h"

#include "driving/GameUIManager.h"
#include "driving/ParkTrigger.h"
#include "platform/localization/Localization.h"
#include "platform/tween/Tweens.h"
#include "platform/vehicle/TrailerLink.h"

namespace tv {

namespace {

void Show(const Ref<GameObject>& object, bool shown) {
    if (GameObject* g = object.get()) g->SetActive(shown);
}

}  // namespace

// An index outside the level list yields 0, so callers may ask without checking the range first.
int CarrierGameManager::levelReward(int level) const {
    if (level < 0 || level >= levelCount()) return 0;
    return carrierLevelsData[static_cast<std::size_t>(level)].gameRewardValue;
}

// Flags left set from the previous parking would satisfy the four-corner test as soon as the next
// level runs.
void CarrierGameManager::ClearCorners() {
    isCollFrontLeft = isCollFrontRight = isCollRearLeft = isCollRearRight = false;
}

// The first matching flag on the sensor decides, so one sensor drives one corner; a sensor with
// none of them set changes nothing.
void CarrierGameManager::SetCorner(const ParkTrigger& sensor, bool covered) {
    if (sensor.isFrontLeftTrigger)
        isCollFrontLeft = covered;
    else if (sensor.isFrontRightTrigger)
        isCollFrontRight = covered;
    else if (sensor.isRearLeftTrigger)
        isCollRearLeft = covered;
    else if (sensor.isRearRightTrigger)
        isCollRearRight = covered;
}

// Sets the sign's height at once and keeps its X and Z scale. A tween still running is killed
// first, as it would otherwise overwrite the value set here.
void CarrierGameManager::SetHintScale(float y) {
    GameObject* sign = attentionObj.get();
    if (!sign) return;
    TweenEngine::Get().Kill(sign->transform());
    glm::vec3 s = sign->transform().localScale();
    sign->transform().SetLocalScale({s.x, y, s.z});
}

void CarrierGameManager::TweenHint(float y, float seconds, float delay) {
    GameObject* sign = attentionObj.get();
    if (!sign) return;
    // A newer hint replaces one still waiting: a hitch before the delay keeps the sign down.
    TweenEngine::Get().Kill(sign->transform());
    Tween t = DOScaleY(sign->transform(), y, seconds);
    if (delay > 0.0f) t.SetDelay(delay);
}

void CarrierGameManager::PlayConnected() {
    if (AudioSource* a = audioSource.get(); a && trailerConnectedClip) a->PlayOneShot(trailerConnectedClip);
}

// Ends the link between the mission and its trailer, then destroys the trailer now or after the
// delay. It is harmless to call with no trailer, which is what happens on a first start.
void CarrierGameManager::RemoveTrailer(double delay) {
    // Dropped before the trailer is detached, so that letting go here cannot come back through
    // TrailerAttach and raise the hint again.
    hitchSubscription_.Reset();
    hitched_ = false;
    if (delay <= 0.0) {
        // One still waiting to go after a win or a time-out goes with it.
        if (GameObject* old = leavingTrailer_.get()) Destroy(*old);
        leavingTrailer_.Reset();
    }
    GameObject* trailer = tempTrailer.get();
    // Cleared even for a delayed removal: from here on the old trailer is tracked by
    // leavingTrailer_, leaving tempTrailer free for the next level.
    tempTrailer.Reset();
    if (!trailer) return;
    if (TrailerLink* link = trailer->GetComponent<TrailerLink>()) {
        link->DetachTrailer();
        // It must not hitch again in the moment it still stands behind the car.
        link->SetEnabled(false);
    }
    if (delay <= 0.0) {
        Destroy(*trailer);
        return;
    }
    // The delayed call holds a Ref, since a retry may destroy this trailer earlier; the call then
    // finds null and does nothing.
    Ref<GameObject> doomed(*trailer);
    leavingTrailer_ = doomed;
    Invoke(
        [doomed] {
            if (GameObject* g = doomed.get()) Destroy(*g);
        },
        delay);
}

// Sets up the current level from scratch, for a first try and a retry alike. An index out of range
// leaves everything untouched. The order matters: the old trailer goes before the new one is made,
// and the countdown starts only after the display, buttons and reward are ready.
void CarrierGameManager::StartCarrierGame() {
    if (currentLevel < 0 || currentLevel >= levelCount()) return;
    GameArea& level = carrierLevelsData[static_cast<std::size_t>(currentLevel)];
    ClearCorners();
    FadeAndTransport(kFadeSeconds);
    if (VehicleController* car = target.get()) car->gameFinishBrakeInput = false;

    // A retry pressed before the last trailer went takes that one away at once.
    RemoveTrailer(0.0);
    if (level.carCarrierTrailer) {
        GameObject& trailer = level.carCarrierTrailer(nullptr);
        trailer.transform().SetPositionAndRotation(level.carTrailerStartPos,
                                                   QuatFromEuler({0.0f, level.carTrailerStartYaw, 0.0f}));
        tempTrailer = Ref<GameObject>(trailer);
        if (TrailerLink* link = trailer.GetComponent<TrailerLink>()) {
            link->carrierGameManager = Ref<Component>(static_cast<Component&>(*this));
            // Not before the car stands at the start: a car still waiting at the pick-up would hitch the
            // new trailer and drag it along through the fade's transport.
            link->SetEnabled(false);
            Ref<TrailerLink> later(*link);
            // With a 0.4 s fade and a 0.1 s margin, hitching becomes possible 0.5 s after the
            // start. The Ref covers a trailer removed before then.
            Invoke(
                [later] {
                    if (TrailerLink* l = later.get()) l->SetEnabled(true);
                },
                kFadeSeconds + kHitchArmDelaySeconds);
            Ref<CarrierGameManager> self(this);
            Ref<GameObject> mine(trailer);
            hitchSubscription_ = link->onHitch.Subscribe([self, mine](bool attached) {
                CarrierGameManager* m = self.get();
                // Only the trailer of the running level speaks to the mission.
                if (m && mine && m->tempTrailer.get() == mine.get()) m->TrailerAttach(attached);
            });
        }
        // Activated only after it is placed, its link is switched off and the subscription is
        // made, so nothing that activation triggers meets a half-prepared trailer.
        trailer.SetActive(true);
    }

    if (GameObject* pickUp = trailerStartArea.get()) {
        // The marker lies under the level's trailer, wherever its pick-up is.
        pickUp->transform().SetPositionAndRotation(level.carTrailerStartPos,
                                                   QuatFromEuler({0.0f, level.carTrailerStartYaw, 0.0f}));
        pickUp->SetActive(true);
    }
    Show(attentionObj, true);
    // The sign starts flat and takes 0.4 s to grow after waiting 8.25 s, so a quick hitch happens
    // before it is seen.
    SetHintScale(0.0f);
    TweenHint(1.0f, kHintGrowSeconds, kHintDelaySeconds);
    if (ui::Label* l = attentionText.get()) l->SetText(Loc().Get("attentionTextSet"));
    // Set to the full prize before ShowRewardBar reads it, so an untimed level with a prize opens
    // at 100 percent.
    currentRewardValueTemp = level.gameRewardValue;

    GameUIManager* screens = Screens();
    if (screens) screens->SetGameStartFinishLine(true);
    GameBaseDeactive();
    currentTimeLeft = static_cast<float>(level.carrierLevelTimeLeft);
    updateTimer(currentTimeLeft);

    SetGameActive();
    levelRunning_ = true;
    Show(carSettingsUI, false);
    Show(statsUI, true);
    Show(startSignAndHumans, true);
    // The reward bar and the clock exclude each other; isTimeLeftOpen picks which one is shown.
    Show(rewardUiObj, !level.isTimeLeftOpen);
    Show(timeUIbj, level.isTimeLeftOpen);
    // The bar reads right during the countdown too, before the per-frame rule takes over.
    if (!level.isTimeLeftOpen) ShowRewardBar(level.gameRewardValue);
    if (screens) screens->cashAmount = level.gameRewardValue;
    RewireButtons();
    RegisterRetryReward();
    if (screens) screens->StartCounterAndGoScreen(gameKind());
}

// Moves the level between fetching and parking. Events outside a running level are ignored. Coming
// loose brings back the hint with the text for taking the trailer, while the finish bay stays as
// it is.
void CarrierGameManager::TrailerAttach(bool isAttached) {
    if (!isGameActive() || !levelRunning_) return;
    if (currentLevel < 0 || currentLevel >= levelCount()) return;
    const GameArea& level = carrierLevelsData[static_cast<std::size_t>(currentLevel)];
    hitched_ = isAttached;
    if (isAttached) {
        TweenHint(0.0f, kHintShrinkSeconds);
        Show(attentionObj, false);
        Show(trailerStartArea, false);
        PlayConnected();
        // The bay is shared by the levels, so its place, turn and size are written from the
        // current level's data on each hitch.
        if (GameObject* bay = trailerFinishArea.get()) {
            bay->SetActive(true);
            Transform& t = bay->transform();
            t.SetLocalPosition(level.trailerFinishAreaPosition);
            t.SetLocalEulerAngles(level.trailerFinishAreaRotation);
            t.SetLocalScale(level.trailerFinishAreaScale);
        }
        return;
    }
    Show(attentionObj, true);
    TweenHint(1.0f, kHintRegrowSeconds);
    if (ui::Label* l = attentionText.get()) l->SetText(Loc().Get("attentionTextTake"));
}

// Turns the remaining reward into a percentage that drives both colour and slider: 350 left of 500
// gives 70 percent and a slider value of 0.7. A prize of zero counts as 100 percent, which avoids
// dividing by zero.
void CarrierGameManager::ShowRewardBar(int prize) {
    float p =
        prize > 0 ? static_cast<float>(currentRewardValueTemp) / static_cast<float>(prize) * 100.0f : 100.0f;
    ui::Color band = BandColor(p, orange);
    if (ui::Image* bg = rewardSliderBG.get()) bg->color = band;
    if (ui::Label* l = currentRewardTxt.get()) {
        l->color = band;
        l->SetText(Loc().FormatN0(currentRewardValueTemp));
    }
    if (ui::Label* l = maxRewardTxt.get()) l->SetText(Loc().FormatN0(prize));
    if (ui::Slider* s = rewardSlider.get()) s->SetValue(p / 100.0f);
}

// Applies the running level's rules and does nothing before play begins or after the level ends.
void CarrierGameManager::GameControls() {
    GameUIManager* screens = Screens();
    if (!screens || !screens->isGameNow || !levelRunning_) return;
    if (currentLevel < 0 || currentLevel >= levelCount()) return;
    const GameArea& level = carrierLevelsData[static_cast<std::size_t>(currentLevel)];
    if (level.isTimeLeftOpen) {
        // The clock is tested before it is reduced. With 0.01 s left and a 0.02 s frame, this call
        // still reaches the parking check and can win; the loss comes on the next call.
        if (currentTimeLeft > 0.0f) {
            currentTimeLeft -= static_cast<float>(GameTime().deltaTime());
            updateTimer(currentTimeLeft);
        } else {
            LoseLevel();
            RemoveTrailer(kTrailerRemoveSeconds);
            // Clearing both flags makes the guard at the top return from now on, so the loss is
            // reported once.
            screens->isGameNow = false;
            levelRunning_ = false;
            currentTimeLeft = 0.0f;
            Show(statsUI, false);
            return;
        }
    } else {
        ShowRewardBar(level.gameRewardValue);
    }
    TrailerParkControlsGameReward();
}

// Wins the level once all four corners are covered together; three are not enough. Both running
// flags are cleared before WinLevel, so a later frame cannot win again.
void CarrierGameManager::TrailerParkControlsGameReward() {
    if (!(isCollFrontLeft && isCollFrontRight && isCollRearLeft && isCollRearRight)) return;
    Show(statsUI, false);
    if (GameUIManager* screens = Screens()) screens->isGameNow = false;
    levelRunning_ = false;
    Show(trailerFinishArea, false);
    Show(attentionObj, false);
    PlayConnected();
    // The trailer is let go at once but destroyed a second later, so it remains standing in the
    // bay as the win begins.
    RemoveTrailer(kTrailerRemoveSeconds);
    WinLevel();
}

void CarrierGameManager::GameContinue() {
    SetHintScale(0.0f);
    Show(attentionObj, false);
    MissionArea::GameContinue();
}

// Stops the level before taking its objects down, and hands over to the base class last.
void CarrierGameManager::GameLeave() {
    levelRunning_ = false;
    SetHintScale(0.0f);
    Show(attentionObj, false);
    // Leaving early takes the level's trailer and markings with it: the world is left as it was found.
    RemoveTrailer(0.0);
    Show(trailerFinishArea, false);
    Show(trailerStartArea, false);
    MissionArea::GameLeave();
}

// StartCarrierGame calls this on every start, so a retry after a hitch hides the bay again until
// the new trailer is attached.
void CarrierGameManager::GameBaseDeactive() {
    Show(trailerFinishArea, false);
    MissionArea::GameBaseDeactive();
}

void CarrierGameManager::updateTimer(float currentTime) {
    if (ui::Label* l = currentCarrierStatsText.get()) l->SetText(TimerText(currentTime));
}

}  // namespace tv
