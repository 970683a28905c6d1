#pragma once
// The reference player of the missions: drives the player car to an area's base, taps start, waits for
// "GO!", plays the level as a player would (through the car's controls, with the VehicleBot's hands) and
// taps its way off the result screen. It reads the missions' public state to know where to drive; it
// never moves the car or calls a mission to win. Put it on a scene object and call Play(); done() turns
// true with result() "won LEVEL PRIZE" or "failed LEVEL REASON" (LEVEL counted from 1).
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace tv {

class MissionArea;
class VehicleBot;
class VehicleController;
class PlayerVehicleInput;
struct MissionBotMap;

class MissionBot final : public Component {
  public:
    enum class Phase { Idle, ToBase, PressStart, WaitGo, Playing, Result, Done };

    // After a win: continue into the next level (true) or leave the area (false). The last level always
    // leaves, which retires the area.
    bool continueAfterWin = true;
    float approachSeconds = 300.0f;  // simulated: reaching the base and its start screen
    float levelSeconds = 600.0f;     // simulated: one level from "GO!" to its result screen
    float cruiseKmh = 70.0f;
    float logEverySeconds = 0.0f;  // > 0: log the play's progress this often (simulated seconds)

    // Plays the current level of the area. A level already running (after a continue) is played on.
    void Play(MissionArea& area);
    // Hands the car back to the player; a level in play is left as it stands.
    void Halt();

    Phase phase() const { return phase_; }
    bool done() const { return phase_ == Phase::Done; }
    const std::string& result() const { return result_; }
    // What the mission's counters say now ("gates 2/5, drift 120 of 300 m").
    std::string Progress() const;
    // True while it slides round an open place to make up a drift total the course did not give.
    bool makingUpDrift() const { return phase_ == Phase::Playing && (ringStage_ == 2 || ringStage_ == 4); }
    // Simulated seconds from Play() to the result.
    float elapsed() const { return elapsed_; }

    void Update() override;
    void OnDestroy() override;

    // An open round place to drift round: a pad's middle or quarter, or a road that closes on itself (a
    // turning circle) circled on its centre line; `band` is how far off that line the car may slide.
    struct DriftRing {
        glm::vec3 centre{0.0f};
        float radius = 0.0f;
        float band = 0.0f;
        bool onRoad = false;
    };

  private:
    VehicleController* Car() const;
    VehicleBot* Hands();
    void Finish(const std::string& result);
    void Fail(const std::string& reason);
    void PlayDrift();
    void PlayTimeRace();
    void PlaySmash();
    void PlayCarrier();
    // Follows a course from the mission's checkpoint index on; returns the checkpoints' positions.
    void FollowCourse(const std::vector<glm::vec3>& gates, int passed, bool drift);
    // Drives to an open round place clear of the gate and drifts round it; false when there is none.
    bool DriftOnARing(glm::vec3 keepClearOf);
    float ringSlideKmh() const;
    float ringGripKmh() const;
    std::vector<glm::vec3> RingAhead() const;
    bool ReadResult();
    bool TapResultButtons();
    bool LevelStarted() const;

    std::shared_ptr<const MissionBotMap> map_;
    Ref<MissionArea> area_;
    Ref<VehicleBot> hands_;
    Ref<PlayerVehicleInput> playerInput_;
    bool addedHands_ = false;
    Phase phase_ = Phase::Idle;
    std::string result_;
    std::string pending_;  // the result read from the screen, reported once a button has been tapped
    bool won_ = false;
    int level_ = 0;  // the level in play, from 0
    float elapsed_ = 0.0f, phaseTime_ = 0.0f;
    int followedFrom_ = -1;  // the checkpoint index the course was last set from
    float aheadTime_ = 0.0f;
    float stoppedAt_ = 0.0f;  // phase time the approach stopped at the base
    // Drifting for the total: 0 not, 1 on the way, 2 sliding round the ring, 4 with grip round it, 3
    // circling in place, 5 standing.
    int ringStage_ = 0;
    float ringTime_ = 0.0f;
    DriftRing ring_;
    float ringSense_ = 1.0f;       // 1 anticlockwise seen from above
    bool driftingCourse_ = false;  // the course is being driven sliding
    int nextGateAt_ = 0;           // where the next gate sits in the bot's route
    int carrierStage_ = 0;         // 0 back onto the trailer, 1 tow to the bay
    Ref<Component> smashTarget_;
};

}  // namespace tv
