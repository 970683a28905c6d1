/*
 * Runs a drift level in which gates mark progress and the drift total decides the result.
 * StartDriftGame resets the totals, ties the gates to this mission and starts the countdown.
 * GameControls redraws the figures and caps the total, while UpdateCheckPointSystem, called by the
 * gates, advances the course and judges the level at the last one. playedLevel_ records whose
 * course is standing, for passing gates and for leaving.
 */
#include "driving/DriftGameManager.h"

#include <cmath>

#include "core/SavedKeys.h"
#include "driving/CarGameManager.h"
#include "driving/CheckPoint.h"
#include "driving/GameUIManager.h"
#include "driving/MissionHud.h"
#include "platform/localization/Localization.h"

namespace tv {

namespace {

constexpr ui::Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};

void SetText(const Ref<ui::Label>& label, const std::string& text) {
    if (ui::Label* l = label.get()) l->SetText(text);
}

void SetColor(const Ref<ui::Label>& label, ui::Color c) {
    if (ui::Label* l = label.get()) l->color = c;
}

// Rounds to the nearest whole number, halves away from zero, so 12.5 is formatted as 13.
std::string N0(float value) {
    return Loc().FormatN0(std::llround(value));
}

}  // namespace

const char* DriftGameManager::levelKeySuffix() const {
    return keys::mission::kDriftGameLevel;
}

int DriftGameManager::levelReward(int level) const {
    if (level < 0 || level >= levelCount()) return 0;
    return DriftLevelsData[static_cast<std::size_t>(level)].gameRewardValue;
}

void DriftGameManager::StartDriftGame() {
    // The nitro retry may still call in after the last level retired the area.
    if (currentLevel < 0 || currentLevel >= levelCount()) return;
    GameArea& level = DriftLevelsData[static_cast<std::size_t>(currentLevel)];
    // Kept apart from currentLevel so that gate passes and GameLeave still reach the course
    // started here if currentLevel changes.
    playedLevel_ = currentLevel;
    GameUIManager* screens = Screens();

    FadeAndTransport(kFadeSeconds);
    VehicleController* car = Car();
    if (car) car->gameFinishBrakeInput = false;
    // A gate reports to the manager it was given, so this must be done before it is driven
    // through. Empty entries and objects without a CheckPoint are skipped.
    for (const Ref<GameObject>& cp : level.checkPoints) {
        if (CheckPoint* c = cp ? cp->GetComponent<CheckPoint>() : nullptr) c->SetManager(*this);
    }
    if (screens) screens->SetGameStartFinishLine(true);
    GameBaseDeactive();
    if (car) car->SetBehavior(kDriftBehavior);

    // Both counters restart at zero, so drift collected in a failed try does not count towards the
    // retry.
    currentDriftValue = 0.0f;
    currentCheckPointValue = 0;
    requiredDriftValue = static_cast<float>(level.requiredDriftValue);
    if (ui::Label* l = requiredDriftStatsText.get()) l->SetText(N0(requiredDriftValue));
    requiredCheckPointValue = static_cast<int>(level.checkPoints.size());

    // A retry starts the course afresh from its first gate.
    course::Begin(level.checkPoints, level.roadGuards);

    SetGameActive();
    ShowPlayingProps();
    if (screens) screens->cashAmount = level.gameRewardValue;
    RewireButtons();

    // Points the drive manager at this mission, so that drifts finished from now on are added to
    // its total and not to one started earlier.
    if (CarGameManager* drive = CarGameManager::TryInstance()) drive->driftGameManager = Ref(this);
    RegisterRetryReward();
    if (screens) screens->StartCounterAndGoScreen(gameKind());
}

// Shows progress towards the required drift: 450 of 600 gives "%75" and a bar value of 0.75. The
// percentage is cut, not rounded, so 599 of 600 still reads "%99" and "%100" appears only once the
// target is met.
void DriftGameManager::GameControls() {
    ui::Slider* bar = driftStatsSlider.get();
    ui::Image* fill = driftValueSliderFill.get();
    // A requirement of zero takes the other branch and counts as met, which also keeps the
    // division below from seeing a zero.
    if (requiredDriftValue > 0.0f && currentDriftValue < requiredDriftValue) {
        driftValuePercent = currentDriftValue / requiredDriftValue * 100.0f;
        ui::Color c = BandColor(driftValuePercent, orange);
        if (fill) fill->color = c;
        SetColor(currentDriftStatsText, c);
        SetText(driftPercentText, "%" + std::to_string(static_cast<int>(driftValuePercent)));
        SetText(currentDriftStatsText, N0(currentDriftValue));
        SetText(requiredDriftStatsText, N0(requiredDriftValue));
        if (bar) bar->SetValueWithoutNotify(currentDriftValue / requiredDriftValue);
    } else {
        // The total stops at the requirement.
        currentDriftValue = requiredDriftValue;
        driftValuePercent = 100.0f;
        if (fill) fill->color = kGreen;
        SetColor(currentDriftStatsText, kGreen);
        SetText(driftPercentText, "%100");
        SetText(currentDriftStatsText, N0(currentDriftValue));
        if (bar) bar->SetValueWithoutNotify(1.0f);
    }
    SetText(checkPointStatsText,
            mission_hud::CheckpointText(currentCheckPointValue, requiredCheckPointValue));
}

void DriftGameManager::UpdateCheckPointSystem() {
    if (playedLevel_ < 0 || playedLevel_ >= levelCount()) return;
    // Once the last gate is counted, further triggers stop here, so the level cannot be won or
    // lost twice.
    if (currentCheckPointValue >= requiredCheckPointValue) return;
    GameArea& level = DriftLevelsData[static_cast<std::size_t>(playedLevel_)];
    GameUIManager* screens = Screens();

    // Pass raises currentCheckPointValue through its reference and returns true while gates
    // remain; the code below runs only for the last gate.
    if (course::Pass(level.checkPoints, level.roadGuards, currentCheckPointValue, screens)) {
        PlayCheckPointClip();
        return;
    }

    SetAllActive(level.checkPoints, false);
    if (GameObject* hud = statsUI.get()) hud->SetActive(false);
    // Drift is judged only here, so a low total does not end the level earlier. Reaching the
    // requirement exactly is a win.
    if (currentDriftValue < requiredDriftValue) {
        LoseLevel();
        return;
    }
    WinLevel();
}

void DriftGameManager::GameLeave() {
    // Undoes the drift behaviour set at the start, before the base class finishes the exit.
    if (VehicleController* car = Car()) car->SetBehavior(kNormalBehavior);
    // A level left half-way leaves no gates or guards standing in the world.
    if (playedLevel_ >= 0 && playedLevel_ < levelCount()) {
        GameArea& level = DriftLevelsData[static_cast<std::size_t>(playedLevel_)];
        course::Hide(level.checkPoints, level.roadGuards);
    }
    MissionArea::GameLeave();
}

}  // namespace tv
