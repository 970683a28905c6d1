/*
 * Runs one timed level at a time. StartSmashGame resets score, clock and displays, puts the
 * arena's objects back and marks the level as running. GameControls then has to be called once per
 * frame: it counts down, redraws the score and ends the level by a win or a loss. Smash items
 * change the score in between through AddPoint and SubstractPoint, which never end the level
 * themselves. The rule acts only while both the shared isGameNow and this area's levelRunning_ are
 * true.
 */
#include "driving/SmashGameManager.h"

#include <cmath>

#include "driving/GameUIManager.h"
#include "platform/localization/Localization.h"
#include "platform/physics/Rigidbody.h"

namespace tv {

namespace {

constexpr ui::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr ui::Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};

// An empty or destroyed reference is skipped, so optional scene objects need no check at the call.
void Show(const Ref<GameObject>& object, bool shown) {
    if (GameObject* g = object.get()) g->SetActive(shown);
}

}  // namespace

int SmashGameManager::levelReward(int level) const {
    // Out of range pays nothing: with three levels, index 3 gives 0.
    if (level < 0 || level >= levelCount()) return 0;
    return smashLevelsData[static_cast<std::size_t>(level)].gameRewardValue;
}

void SmashGameManager::StartSmashGame() {
    if (currentLevel < 0 || currentLevel >= levelCount()) return;
    GameArea& level = smashLevelsData[static_cast<std::size_t>(currentLevel)];
    FadeAndTransport(0.5f);
    if (VehicleController* car = target.get()) car->gameFinishBrakeInput = false;
    GameUIManager* screens = Screens();
    if (screens) screens->SetGameStartFinishLine(true);
    GameBaseDeactive();

    if (ui::Label* l = requiredSmashStatsText.get()) l->SetText(Loc().FormatN0(level.requiredSmashPoint));
    currentTimeLeft = static_cast<float>(level.smashTimeLeft);
    updateTimer(currentTimeLeft);
    currentSmashPoint = 0;
    smashValuePercent = 0.0f;
    if (ui::Slider* s = smashStatsSlider.get()) s->SetValue(0.0f);
    if (ui::Image* fill = smashValueSliderFill.get()) fill->color = kRed;
    if (ui::Label* l = currentSmashPointStatsText.get()) {
        l->color = kRed;
        l->SetText("0");
    }
    if (ui::Label* l = smashPercentText.get()) l->SetText("%0");

    Show(level.gameGuardArea, true);
    PlaceBarrels(level);
    for (const Ref<GameObject>& item : level.gameItems) {
        GameObject* g = item.get();
        if (!g) continue;
        // Set before the item is shown, because SmashItem::Hit ignores an item without a manager.
        if (auto* s = g->GetComponent<SmashItem>()) s->smashManager = Ref<SmashGameManager>(this);
        g->SetActive(true);
    }

    SetGameActive();
    levelRunning_ = true;
    Show(carSettingsUI, false);
    Show(statsUI, true);
    Show(startSignAndHumans, true);
    if (screens) screens->cashAmount = level.gameRewardValue;
    RewireButtons();
    RegisterRetryReward();
    if (screens) screens->StartCounterAndGoScreen(gameKind());
}

void SmashGameManager::PlaceBarrels(GameArea& level) {
    // Despite its name, true means that the places are not recorded yet. All levels are recorded
    // together at the first start, before play can shove a barrel.
    if (isfirstPositionSet) {
        // Each level remembers where its own barrels stood when the scene loaded.
        for (GameArea& each : smashLevelsData) {
            each.BarrelsPosition.resize(each.BarrelItems.size());
            for (std::size_t i = 0; i < each.BarrelItems.size(); ++i) {
                if (GameObject* b = each.BarrelItems[i].get())
                    each.BarrelsPosition[i] = b->transform().position();
            }
        }
        isfirstPositionSet = false;
    }
    // Keeps the recorded places and only matches the length to BarrelItems, so that index i is
    // valid in both lists.
    level.BarrelsPosition.resize(level.BarrelItems.size());
    for (std::size_t i = 0; i < level.BarrelItems.size(); ++i) {
        glm::vec3 home = level.BarrelsPosition[i];
        GameObject* barrel = level.BarrelItems[i].get();
        // An empty entry is a destroyed barrel. Its copy starts 0.13 above the recorded place and
        // goes into the same slot, where HideLevel and the next start find it.
        if (!barrel) {
            if (!Barrel) continue;
            GameObject* parent = BarrelsParent.get();
            GameObject& made = Barrel(parent ? &parent->transform() : nullptr);
            made.transform().SetPositionAndRotation(home + glm::vec3(0.0f, kBarrelRaiseM, 0.0f),
                                                    glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
            made.SetActive(true);
            level.BarrelItems[i] = Ref<GameObject>(made);
            continue;
        }
        // A barrel that was only hidden at the end of the last play stands at its place again.
        if (!barrel->activeSelf()) {
            barrel->transform().SetPositionAndRotation(home, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
            // Clears the speed left from the last play while the barrel is still hidden, so that
            // it does not move off when shown.
            if (Rigidbody* rb = barrel->GetComponent<Rigidbody>()) {
                rb->SetVelocity(glm::vec3(0.0f));
                rb->SetAngularVelocity(glm::vec3(0.0f));
            }
        }
        barrel->SetActive(true);
    }
}

// Only hides: surviving barrels and items are kept for the next start.
void SmashGameManager::HideLevel(GameArea& level) {
    Show(level.gameGuardArea, false);
    for (const Ref<GameObject>& b : level.BarrelItems) Show(b, false);
    for (const Ref<GameObject>& item : level.gameItems) Show(item, false);
}

void SmashGameManager::GameControls() {
    SmashGameControls();
    // The pop-up's clock also runs when no level does, so a pop-up still showing at the end of a
    // level goes away in time.
    if (addPointTimeLeft > 0.0f) {
        addPointTimeLeft -= static_cast<float>(GameTime().deltaTime());
        Show(smashEffectUi, true);
    } else {
        Show(smashEffectUi, false);
        // The sum restarts only once the pop-up has gone. Two hits of 250 one second apart show
        // "+250", then "+500", as each hit sets the clock back to 1.5 s.
        smashPoint = 0;
    }
}

void SmashGameManager::SmashGameControls() {
    GameUIManager* screens = Screens();
    // Only the level this area started: an ended area of the same kind stays out of another's run.
    if (!screens || !screens->isGameNow || !levelRunning_) return;
    if (currentLevel < 0 || currentLevel >= levelCount()) return;
    GameArea& level = smashLevelsData[static_cast<std::size_t>(currentLevel)];

    // The call that uses up the time still goes on to the score check, and the loss follows on the
    // next call. With 0.01 s left and a frame of 0.016 s, points scored by then can still win.
    if (currentTimeLeft > 0.0f) {
        currentTimeLeft -= static_cast<float>(GameTime().deltaTime());
        updateTimer(currentTimeLeft);
    } else {
        currentTimeLeft = 0.0f;
        currentSmashPoint = 0;
        // Both flags drop before LoseLevel, so the ended level is not counted again.
        screens->isGameNow = false;
        levelRunning_ = false;
        Show(statsUI, false);
        HideLevel(level);
        LoseLevel();
        return;
    }

    int required = level.requiredSmashPoint;
    // A requirement of 0 counts as 100 percent, which avoids dividing by zero.
    float p =
        required > 0 ? static_cast<float>(currentSmashPoint) / static_cast<float>(required) * 100.0f : 100.0f;
    smashValuePercent = p;
    ui::Color band = BandColor(p, orange);
    if (ui::Image* fill = smashValueSliderFill.get()) fill->color = band;
    if (ui::Label* l = currentSmashPointStatsText.get()) {
        l->color = band;
        l->SetText(Loc().FormatN0(currentSmashPoint));
    }
    // The cast cuts the fraction off: 999 of 1000 points shows "%99".
    if (ui::Label* l = smashPercentText.get()) l->SetText("%" + std::to_string(static_cast<int>(p)));
    if (ui::Label* l = requiredSmashStatsText.get()) l->SetText(Loc().FormatN0(required));
    if (ui::Slider* s = smashStatsSlider.get()) s->SetValue(p / 100.0f);

    // Compares the whole numbers and not p, so float rounding cannot decide a win.
    if (currentSmashPoint >= required) {
        HideLevel(level);
        Show(statsUI, false);
        screens->isGameNow = false;
        levelRunning_ = false;
        WinLevel();
    }
}

void SmashGameManager::GameLeave() {
    levelRunning_ = false;
    // Past the last level, currentLevel no longer names the one just played: with maxLevel 5 and
    // currentLevel 5, level 4 is hidden.
    int index = currentLevel < maxLevel ? currentLevel : currentLevel - 1;
    if (index >= 0 && index < levelCount()) HideLevel(smashLevelsData[static_cast<std::size_t>(index)]);
    MissionArea::GameLeave();
}

void SmashGameManager::updateTimer(float currentTime) {
    if (ui::Label* l = smashTimeLeftText.get()) l->SetText(TimerText(currentTime));
}

void SmashGameManager::ShowPopup() {
    ui::Label* l = smashPointTextUi.get();
    if (l && smashPoint < 0) {
        l->SetText(Loc().FormatN0(smashPoint));
        l->color = kRed;
    } else if (l && smashPoint > 0) {
        // Only the plus is added by hand; a negative number brings its own sign.
        l->SetText("+" + Loc().FormatN0(smashPoint));
        l->color = kGreen;
    }
    addPointTimeLeft = kPopupSeconds;
}

// Feeds two totals: currentSmashPoint decides the level, smashPoint is just the pop-up's sum.
void SmashGameManager::AddPoint(int value) {
    currentSmashPoint += value;
    smashPoint += value;
    ShowPopup();
}

void SmashGameManager::SubstractPoint() {
    // Taken whole or not at all, so the score stays at or above zero: 250 drops to 0, while 100
    // stays 100. The pop-up counts the minus either way.
    if (currentSmashPoint >= kMinusPoints) currentSmashPoint -= kMinusPoints;
    smashPoint -= kMinusPoints;
    ShowPopup();
}

}  // namespace tv
