#pragma once
// A bot driver: writes its car's input (the same DriveControls a player's hands write) every physics
// step. Add it next to a VehicleController and give it one job at a time:
//   FollowPoints  pass through each point within arriveRadius at targetSpeedKmh, slowing for the bends
//                 ahead; without loop it stops on the last point (stopAtEnd) or drives on through it.
//   DriftPoints   the same course, sliding through the bends with handbrake and throttle flicks.
//   Ram           drive onto one point at speed, for knocking over small objects.
//   Reverse       back the car's hitch straight onto a point, the car facing a given heading.
//   DriftCircle   hold a drift circle at a body-slip angle once it has reached its entry speed.
//   DriftRing     slide round a circle on the ground (a turning circle, a ring on a pad), keeping to it:
//                 run up along the circle's points, flick into a slide and hold it, its pace set by how
//                 far the car has drifted off the circle's line; a slide that runs wide is given up.
//   Idle          hands off.
// When a job is done finished() turns true and the car is held still. The bot knows nothing of the
// game: missions tell it where to go.
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/input/DriveControls.h"

namespace tv {

class VehicleController;

class VehicleBot final : public Component {
  public:
    enum class Mode { FollowPoints, DriftCircle, Idle, DriftPoints, Ram, Reverse, DriftRing };
    Mode mode = Mode::FollowPoints;

    std::vector<glm::vec3> points;
    bool loop = true;
    bool stopAtEnd = false;  // without loop: brake to a stop on the last point rather than pass it
    float targetSpeedKmh = 60.0f;
    float arriveRadius = 6.0f;  // m: a point counts as reached within this distance
    float stopRadius = 0.7f;    // m: how close a stop on the last point must come (Follow sets 0.7)
    int currentPoint = 0;

    // Drift circle: turn direction (-1 left, 1 right), entry speed, slip angle to hold.
    int driftDirection = -1;
    float driftEntryKmh = 60.0f;
    float driftAngleDeg = 30.0f;

    // Drift ring: the circle, and how far off its line a slide may run before it is given up.
    glm::vec3 ringCentre{0.0f};
    float ringRadius = 20.0f;
    float ringBand = 3.0f;

    // Reverse: where the hitch must go and which way the car must face there.
    glm::vec3 reverseTarget{0.0f};
    glm::vec3 reverseHeading{0.0f, 0.0f, 1.0f};
    glm::vec3 hitchOffset{0.0f, 0.0f, -2.45f};  // the car's hitch, local to its root
    float hitchTolerance = 0.3f;                // m: the reverse ends this close

    // Jobs: each sets the mode and its data and starts it afresh.
    void Follow(std::vector<glm::vec3> route, float kmh, float radius, bool stop = true);
    void DriftThrough(std::vector<glm::vec3> route, float kmh, float radius);
    // Round the circle through `ring` (points on it, in the way to go round), sliding at about kmh.
    void DriftRound(std::vector<glm::vec3> ring, glm::vec3 centre, float kmh);
    void RamPoint(glm::vec3 point, float kmh);
    void ReverseTo(glm::vec3 hitchTarget, glm::vec3 heading);
    // Towing into a bay: the car stops with its root at `point` facing `heading` after a straight run
    // of `leadIn` metres along the heading, so that what it tows ends straight behind it.
    void TowTo(glm::vec3 point, glm::vec3 heading, float leadIn = 18.0f, float kmh = 20.0f);
    void Stop();

    bool finished() const { return finished_; }
    // Metres driven while the car reported a drift, since the job started.
    float driftMeters() const { return driftMeters_; }
    // Hitch-to-target distance when a reverse ended (or now, while it runs).
    float hitchError() const;
    void FixedUpdate() override;

  private:
    void FollowStep(VehicleController& c, bool drift);
    void Drift(VehicleController& c);
    void RingStep(VehicleController& c);
    void RamStep(VehicleController& c);
    void ReverseStep(VehicleController& c);
    void Reset();
    // The drift's hands: the handbrake flick into a slide, then holding it at driftAngleDeg.
    void Flick(float side, float seconds, float throttle, DriveControls& in);
    void HoldSlide(const VehicleController& c, float side, float slip, float rate, float paceKmh,
                   DriveControls& in) const;
    void Hold(VehicleController& c);
    // Throttle or brake toward a signed forward speed (m/s; negative: reversing).
    static void SpeedTo(const VehicleController& c, float ms, DriveControls& in);
    // Steering and speed toward a point, backing out when it lies inside the turning circle.
    void SteerAt(VehicleController& c, glm::vec3 point, float kmh, DriveControls& in);

    bool finished_ = false;
    int driftPhase_ = 0;  // 0 run-up, 1 flick, 2 hold
    float phaseTime_ = 0.0f;
    float prevSlip_ = 0.0f;
    float driftMeters_ = 0.0f;
    glm::vec3 lastPos_{0.0f};
    bool havePos_ = false;
    float backingTime_ = 0.0f;  // > 0 while backing out of a too-tight point
    float backMin_ = 0.0f;      // s the back-off lasts at least
    int backSteer_ = 0;
    float blockedTime_ = 0.0f;  // s pushing without moving
    int blockedCount_ = 0;
    bool tooTight_ = false;  // the point lies inside the circle the car can turn at its speed
    int reversePhase_ = 0;   // 0 set up in front, 1 back up, 2 pull forward for another try
    float stuckTime_ = 0.0f;
};

}  // namespace tv
