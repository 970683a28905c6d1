/*
 * Runs a course of checkpoints against a countdown. StartTimeRaceGame prepares a level and starts
 * the countdown screen, GameControls then takes time off the clock, and UpdateCheckPointSystem
 * handles a passed gate. A level ends either in GameControls, when time runs out, or in
 * UpdateCheckPointSystem, after the last gate. The two share racing_, which whichever ends the
 * level clears so that the other does nothing more. playedLevel_ remembers whose course is
 * standing, separately from currentLevel.
 */
#include "driving/TimeRaceGameManager.h"

#include "core/SavedKeys.h"
#include "driving/CheckPoint.h"
#include "driving/GameUIManager.h"
#include "driving/MissionHud.h"
#include "platform/engine/Engine.h"

namespace tv {

const char* TimeRaceGameManager::levelKeySuffix() const {
    return keys::mission::kTimeRaceGameLevel;
}

// A level outside the list, such as the one after the last, is worth 0.
int TimeRaceGameManager::levelReward(int level) const {
    if (level < 0 || level >= levelCount()) return 0;
    return timeRaceLevelsData[static_cast<std::size_t>(level)].gameRewardValue;
}

void TimeRaceGameManager::updateTimer(float currentTime) {
    if (ui::Label* l = currentTimeRaceStatsText.get()) l->SetText(TimerText(currentTime));
}

void TimeRaceGameManager::StartTimeRaceGame() {
    // The nitro retry may still call in after the last level retired the area.
    if (currentLevel < 0 || currentLevel >= levelCount()) return;
    GameArea& level = timeRaceLevelsData[static_cast<std::size_t>(currentLevel)];
    // Kept apart from currentLevel, which may have moved on by the time the course has to be
    // hidden.
    playedLevel_ = currentLevel;
    GameUIManager* screens = Screens();

    FadeAndTransport(kFadeSeconds);
    if (VehicleController* car = Car()) car->gameFinishBrakeInput = false;
    for (const Ref<GameObject>& cp : level.checkPoints) {
        // Each gate is pointed at this area before the course begins. Empty references and objects
        // without a CheckPoint are skipped.
        if (CheckPoint* c = cp ? cp->GetComponent<CheckPoint>() : nullptr) c->SetManager(*this);
    }
    if (screens) screens->SetGameStartFinishLine(true);
    GameBaseDeactive();

    // The full limit is written at once, because GameControls leaves the clock alone until
    // isGameNow is set, and the label would otherwise keep its old text through the countdown.
    currentTimeLeft = static_cast<float>(level.timeRaceLeft);
    updateTimer(currentTimeLeft);

    currentCheckPointValue = 0;
    requiredCheckPointValue = static_cast<int>(level.checkPoints.size());
    // A retry starts the course afresh from its first gate.
    course::Begin(level.checkPoints, level.roadGuards);
    // Marks this area as the one racing, but the clock still waits for isGameNow.
    racing_ = true;

    SetGameActive();
    ShowPlayingProps();
    if (screens) screens->cashAmount = level.gameRewardValue;
    RewireButtons();

    RegisterRetryReward();
    RegisterRetryReward(kNitroRetryCodeAlt);
    // Comes last, when the course, clock, prize and retry codes are all in place for the run.
    if (screens) screens->StartCounterAndGoScreen(gameKind());
}

void TimeRaceGameManager::GameControls() {
    GameUIManager* screens = Screens();
    // Only this area's own running level is on the clock: an ended area of the same kind stays still
    // while another one races.
    if (racing_ && screens && screens->isGameNow) {
        // The check comes before the subtraction, so the loss falls one call after the time is
        // used up. With 0.01 s left and a 0.016 s frame, the value drops to -0.006, and the next
        // call ends the level and sets it to 0.
        if (currentTimeLeft > 0.0f) {
            currentTimeLeft -= static_cast<float>(GameTime().deltaTime());
            updateTimer(currentTimeLeft);
        } else {
            racing_ = false;
            LoseLevel();
            screens->isGameNow = false;
            currentTimeLeft = 0.0f;
            currentCheckPointValue = 0;
            if (playedLevel_ >= 0 && playedLevel_ < levelCount())
                SetAllActive(timeRaceLevelsData[static_cast<std::size_t>(playedLevel_)].checkPoints, false);
            if (GameObject* hud = statsUI.get()) hud->SetActive(false);
        }
    }
    // Runs outside the racing check, so the count is also refreshed during the countdown and shows
    // 0 passed after a timeout.
    if (ui::Label* l = checkPointStatsText.get())
        l->SetText(mission_hud::CheckpointText(currentCheckPointValue, requiredCheckPointValue));
}

void TimeRaceGameManager::UpdateCheckPointSystem() {
    GameUIManager* screens = Screens();
    if (!screens || !screens->isGameNow || !racing_) return;
    // With no gates required, 0 >= 0 returns here as well, so such a level can end only on the
    // clock.
    if (currentCheckPointValue >= requiredCheckPointValue) return;
    if (playedLevel_ < 0 || playedLevel_ >= levelCount()) return;
    GameArea& level = timeRaceLevelsData[static_cast<std::size_t>(playedLevel_)];

    // True means the course goes on, so only the clip is played. False means that was the last
    // gate, and the code below ends the level.
    if (course::Pass(level.checkPoints, level.roadGuards, currentCheckPointValue, screens)) {
        PlayCheckPointClip();
        return;
    }

    SetAllActive(level.checkPoints, false);
    if (GameObject* hud = statsUI.get()) hud->SetActive(false);
    racing_ = false;
    // The clock may already be at or just below zero while GameControls has yet to end the level;
    // a last gate passed in that gap still loses.
    if (currentTimeLeft <= 0.0f) {
        LoseLevel();
        return;
    }
    screens->isGameNow = false;
    WinLevel();
}

void TimeRaceGameManager::GameLeave() {
    racing_ = false;
    // playedLevel_ is -1 until a level has been started, in which case there is no course to hide.
    if (playedLevel_ >= 0 && playedLevel_ < levelCount()) {
        GameArea& level = timeRaceLevelsData[static_cast<std::size_t>(playedLevel_)];
        course::Hide(level.checkPoints, level.roadGuards);
    }
    MissionArea::GameLeave();
}

}  // namespace tv
