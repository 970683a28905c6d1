#pragma once
// The time race: a course of checkpoints, one shown at a time, against the clock. The clock starts at
// "GO!" and stands still during the countdown and on the result screens; passing the last checkpoint
// with time left wins, running out of time fails.
#include <vector>

#include "driving/MissionArea.h"
#include "platform/ui/Label.h"

namespace tv {

class TimeRaceGameManager : public MissionArea {
  public:
    static constexpr float kFadeSeconds = 0.5f;
    static constexpr int kNitroRetryCode = 8;
    static constexpr int kNitroRetryCodeAlt = 9;  // the advert service's second code for this retry

    // One level: the time limit in seconds, the prize, the course in driving order and its road guards.
    struct GameArea {
        int timeRaceLeft = 0;
        int gameRewardValue = 0;
        std::vector<Ref<GameObject>> checkPoints;
        std::vector<Ref<GameObject>> roadGuards;
    };

    float currentTimeLeft = 0.0f;
    int requiredCheckPointValue = 0;
    int currentCheckPointValue = 0;
    Ref<ui::Label> currentTimeRaceStatsText;
    Ref<ui::Label> checkPointStatsText;
    std::vector<GameArea> timeRaceLevelsData;

    bool isTimeRaceGameActive() const { return isGameActive(); }
    // This area's level is on the clock (not another area's of the same kind).
    bool isRacing() const { return racing_; }

    const char* gameKind() const override { return "timeRace"; }
    const char* levelKeySuffix() const override;
    int nitroRewardCode() const override { return kNitroRetryCode; }
    int levelCount() const override { return static_cast<int>(timeRaceLevelsData.size()); }
    int levelReward(int level) const override;

    void StartGame() override { StartTimeRaceGame(); }
    void StartTimeRaceGame();
    void UpdateCheckPointSystem();
    void GameControls() override;
    void GameLeave() override;
    void updateTimer(float currentTime);

  private:
    int playedLevel_ = -1;  // the level last started, whose course may still stand
    bool racing_ = false;
};

}  // namespace tv
