/*
 * Drives one car by working out throttle, brake and steering afresh from its position each physics
 * step. A job setter fills in the mode and its data and goes through Reset; FixedUpdate then picks
 * the step routine for that mode, which writes the result into the controller's input. FollowStep
 * is shared: the ring's run-up and the reverse's setup course run on it, using the same points,
 * currentPoint and finished_. SteerAt and SpeedTo turn a point and a speed into controls, while
 * Flick and HoldSlide do so for slides. Names ending in Kmh are km/h; SpeedTo takes m/s.
 */
#include "platform/vehicle/VehicleBot.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/vehicle/VehicleController.h"

namespace tv {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kStopRadiusM = 0.7f;
constexpr float kTurnKmh = 7.0f;
constexpr float kDriftEntryKmh = 40.0f;  // slowest speed a drift bend is entered at

glm::vec3 Flat(glm::vec3 v) {
    v.y = 0.0f;
    return v;
}

// Falls back to world +z when the vector is almost vertical or zero, so callers get a unit vector
// even for a car standing on its nose.
glm::vec3 FlatDir(glm::vec3 v) {
    v.y = 0.0f;
    float l = glm::length(v);
    return l > 1e-4f ? v / l : glm::vec3(0.0f, 0.0f, 1.0f);
}

// Signed angle from a to b about the vertical, positive to the right (clockwise seen from above).
float AngleTo(glm::vec3 a, glm::vec3 b) {
    glm::vec3 right(a.z, 0.0f, -a.x);  // a turned a quarter to the right
    return std::atan2(glm::dot(b, right), glm::dot(b, a));
}

}  // namespace

// Leaves blockedCount_ alone, so the side chosen for the next back-off keeps alternating from one
// job to the next.
void VehicleBot::Reset() {
    finished_ = false;
    currentPoint = 0;
    driftPhase_ = 0;
    phaseTime_ = 0.0f;
    driftMeters_ = 0.0f;
    havePos_ = false;
    backingTime_ = 0.0f;
    backMin_ = 0.0f;
    blockedTime_ = 0.0f;
    reversePhase_ = 0;
    stuckTime_ = 0.0f;
}

void VehicleBot::Follow(std::vector<glm::vec3> route, float kmh, float radius, bool stop) {
    mode = Mode::FollowPoints;
    points = std::move(route);
    targetSpeedKmh = kmh;
    arriveRadius = radius;
    loop = false;
    stopAtEnd = stop;
    stopRadius = kStopRadiusM;
    Reset();
}

void VehicleBot::DriftThrough(std::vector<glm::vec3> route, float kmh, float radius) {
    Follow(std::move(route), kmh, radius, false);
    // Set after Follow, which puts the mode back to FollowPoints.
    mode = Mode::DriftPoints;
}

void VehicleBot::DriftRound(std::vector<glm::vec3> ring, glm::vec3 centre, float kmh) {
    ringCentre = centre;
    // Has to be read before ring is moved into Follow below. The first point alone gives the
    // radius, so the points should lie evenly far from the centre.
    ringRadius = ring.empty() ? 0.0f : glm::length(Flat(ring.front() - centre));
    Follow(std::move(ring), kmh, 6.0f, false);
    // Follow clears loop, so it is switched on again here; without it the run-up would finish at
    // the last point instead of going round.
    loop = true;
    mode = Mode::DriftRing;
}

void VehicleBot::RamPoint(glm::vec3 point, float kmh) {
    mode = Mode::Ram;
    points = {point};
    targetSpeedKmh = kmh;
    Reset();
}

void VehicleBot::ReverseTo(glm::vec3 hitchTarget, glm::vec3 heading) {
    mode = Mode::Reverse;
    reverseTarget = hitchTarget;
    reverseHeading = FlatDir(heading);
    // ReverseStep lays out its own setup course when it finds no points, so a route left from an
    // earlier job must go.
    points.clear();
    Reset();
}

void VehicleBot::TowTo(glm::vec3 point, glm::vec3 heading, float leadIn, float kmh) {
    glm::vec3 d = FlatDir(heading);
    // With the default leadIn of 18 m the points lie 18 m and 9 m before the target and on it,
    // which pulls the car onto the line early. The speed is capped at 25 km/h whatever the caller
    // asks.
    Follow({point - d * leadIn, point - d * (leadIn * 0.5f), point}, std::min(kmh, 25.0f), 3.0f, true);
}

// With no points FollowStep just holds the car. No job has been completed, so finished() stays
// false.
void VehicleBot::Stop() {
    mode = Mode::FollowPoints;
    points.clear();
    Reset();
}

float VehicleBot::hitchError() const {
    const VehicleController* c = GetComponent<VehicleController>();
    if (!c) return 0.0f;
    return glm::length(Flat(c->transform().TransformPoint(hitchOffset) - reverseTarget));
}

void VehicleBot::FixedUpdate() {
    VehicleController* c = GetComponent<VehicleController>();
    if (!c) return;
    glm::vec3 pos = c->transform().position();
    // havePos_ is false on the first step after Reset, so the way from a position of the last job
    // is not counted.
    if (havePos_ && c->driftingNow) driftMeters_ += glm::length(pos - lastPos_);
    lastPos_ = pos;
    havePos_ = true;
    switch (mode) {
        case Mode::FollowPoints:
            FollowStep(*c, false);
            break;
        case Mode::DriftPoints:
            FollowStep(*c, true);
            break;
        case Mode::DriftCircle:
            Drift(*c);
            break;
        case Mode::DriftRing:
            RingStep(*c);
            break;
        case Mode::Ram:
            RamStep(*c);
            break;
        case Mode::Reverse:
            ReverseStep(*c);
            break;
        case Mode::Idle:
            c->input = {};
            break;
    }
}

// Replaces the whole input, so throttle and steering from the step before do not linger. The foot
// brake works above 1 km/h and the handbrake from there down.
void VehicleBot::Hold(VehicleController& c) {
    DriveControls in;
    in.brake = c.speed > 1.0f ? 1.0f : 0.0f;
    in.handbrake = c.speed <= 1.0f ? 1.0f : 0.0f;
    c.input = in;
}

// Sets one pedal in proportion to the speed error and leaves the other as the caller had it. Going
// forward, 1.4 m/s too slow gives throttle 0.5 and 2.1 m/s too fast gives brake 0.5.
void VehicleBot::SpeedTo(const VehicleController& c, float ms, DriveControls& in) {
    float fwd = c.forwardSpeedMs();
    if (ms >= 0.0f) {
        float err = ms - fwd;
        if (err > 0.0f)
            in.throttle = std::clamp(err / 2.8f, 0.0f, 1.0f);
        else
            in.brake = std::clamp(-err / 4.2f, 0.0f, 1.0f);
    } else {
        // Brake held at a standstill engages reverse, and then drives backwards.
        float err = fwd - ms;
        // In reverse the controller swaps the pedals, so throttle is what slows a car going
        // backwards too fast.
        if (err > 0.0f)
            in.brake = std::clamp(err / 1.5f, 0.0f, 1.0f);
        else
            in.throttle = std::clamp(-err / 3.0f, 0.0f, 1.0f);
    }
}

void VehicleBot::SteerAt(VehicleController& c, glm::vec3 point, float kmh, DriveControls& in) {
    const float dt = static_cast<float>(Time::kFixedDeltaTime);
    glm::vec3 to = Flat(point - c.transform().position());
    glm::vec3 fwd = FlatDir(c.transform().forward());
    glm::vec3 right = FlatDir(c.transform().right());
    float x = glm::dot(to, right), z = glm::dot(to, fwd);
    // Zero when the point is dead ahead, positive to the right: 3 m right and 2 m ahead gives
    // about 56 degrees.
    float angle = std::atan2(x, z);
    if (backingTime_ > 0.0f) {
        // Backing out of a point too tight to reach: reverse with the wheels turned away from it,
        // which swings the nose toward it.
        backingTime_ -= dt;
        backMin_ -= dt;
        in.steer = -static_cast<float>(backSteer_);
        SpeedTo(c, -2.5f, in);
        // Ends the back-off early once the nose is within 30 degrees of the point, but not before
        // the minimum time is up.
        if (backMin_ <= 0.0f && std::fabs(angle) < glm::radians(30.0f)) backingTime_ = 0.0f;
        return;
    }
    float v = std::max(c.speed / 3.6f, 0.1f);
    // The tightest circle at 6 m/s² of side acceleration, but at least 4.5 m. At 36 km/h that is
    // 100 / 6, about 16.7 m.
    float radius = std::max(4.5f, v * v / 6.0f);
    glm::vec2 centre(x >= 0.0f ? radius : -radius, 0.0f);
    // The circle touches the car and lies on the point's side; a point inside it can't be reached
    // by steering alone. Standing still, a point 3 m right and 2 m ahead is 2.5 m from a centre
    // 4.5 m to the right, so it counts as inside.
    bool inside = glm::length(glm::vec2(x, z) - centre) < radius * 0.95f;
    tooTight_ = inside && std::fabs(angle) > glm::radians(30.0f);
    if (tooTight_) {
        // Backing out starts below 6 km/h and acts from the next step; this step still steers
        // forward.
        if (c.speed < 6.0f) {
            backingTime_ = 2.5f;
            // No minimum here, since the nose starts more than 30 degrees off and the angle test
            // can end the manoeuvre by itself.
            backMin_ = 0.0f;
            backSteer_ = x >= 0.0f ? 1 : -1;
        }
        kmh = std::min(kmh, 8.0f);
    }
    // Full lock from 25 degrees off the point, in proportion below that.
    in.steer = std::clamp(angle / glm::radians(25.0f), -1.0f, 1.0f);
    // Slower the more it has to turn, but not to a crawl.
    float bend = std::min(1.0f, std::fabs(angle) / glm::radians(60.0f));
    // At 60 km/h a point 30 degrees off gives 42, and one 60 degrees or more off gives 24. The
    // floor is 7 km/h, or kmh itself when that is lower, so a slow approach is not sped up.
    SpeedTo(c, std::max(kmh * (1.0f - 0.6f * bend), std::min(kmh, kTurnKmh)) / 3.6f, in);
    // Pushing but not moving: something is in the way. Back off, turning a different way each time.
    blockedTime_ = in.throttle > 0.3f && c.speed < 5.0f ? blockedTime_ + dt : 0.0f;
    if (blockedTime_ > 1.5f) {
        blockedTime_ = 0.0f;
        backingTime_ = 2.5f;
        // A blocked car often already faces its point, so without a minimum the angle test would
        // end the back-off on its first step.
        backMin_ = 1.5f;
        backSteer_ = (++blockedCount_ % 2) ? 1 : -1;
    }
}

// Yanks the car sideways with full steering and handbrake, then moves to the hold phase once the
// time is up. The caller must advance phaseTime_ first and clear any brake it has already set.
void VehicleBot::Flick(float side, float seconds, float throttle, DriveControls& in) {
    in.steer = side;
    in.handbrake = 1.0f;
    in.throttle = throttle;
    if (phaseTime_ >= seconds) {
        driftPhase_ = 2;
        phaseTime_ = 0.0f;
    }
}

void VehicleBot::HoldSlide(const VehicleController& c, float side, float slip, float rate, float paceKmh,
                           DriveControls& in) const {
    // Counter-steer by the angle error and its rate, throttle likewise, and keep the pace.
    float err = slip - driftAngleDeg;
    // Positive err means the car slides further than wanted, so it steers against side; too little
    // angle steers into the turn. With driftAngleDeg 30, slip 40 and no rate, this gives 0.4 of
    // lock against the turn. The rate term reacts before the angle has grown.
    in.steer = -side * std::clamp(0.04f * err + 0.02f * rate, -1.0f, 1.0f);
    // Aims at 70 percent of the given pace, since a sliding car runs slower. With err 10, pace 60
    // and speed 32 the sum is 0.5 - 0.2 + 0.2 = 0.5.
    in.throttle =
        std::clamp(0.5f - 0.02f * err - 0.01f * rate + 0.02f * (paceKmh * 0.7f - c.speed), 0.0f, 1.0f);
}

void VehicleBot::FollowStep(VehicleController& c, bool drift) {
    const float dt = static_cast<float>(Time::kFixedDeltaTime);
    if (points.empty() || finished_) {
        Hold(c);
        return;
    }
    const int n = static_cast<int>(points.size());
    // The index and the list are public and may have been changed since the last step.
    currentPoint = std::clamp(currentPoint, 0, n - 1);
    glm::vec3 pos = c.transform().position();
    glm::vec3 fwd = FlatDir(c.transform().forward());
    auto at = [&](int i) { return points[static_cast<std::size_t>(i)]; };
    bool stopHere = !loop && stopAtEnd && currentPoint == n - 1;
    glm::vec3 to = Flat(at(currentPoint) - pos);
    float dist = glm::length(to);
    if (stopHere) {
        // On the stop point, or just past it: done once the car stands.
        if (dist < stopRadius || (dist < 2.5f && glm::dot(to, fwd) <= 0.0f)) {
            // The car may still be rolling here; the early return at the top keeps calling Hold
            // until it stands.
            finished_ = true;
            Hold(c);
            return;
        }
    } else if (dist < arriveRadius) {
        ++currentPoint;
        if (currentPoint >= n) {
            if (!loop) {
                finished_ = true;
                // Keeps the index on a real point after the course is over.
                currentPoint = n - 1;
                Hold(c);
                return;
            }
            currentPoint = 0;
        }
        // Starts again with the new point, so this step's controls already aim at it.
        FollowStep(c, drift);
        return;
    }

    float kmh = targetSpeedKmh;
    // Stays -1 at the end of an open course, where there is no bend to slow for. A loop of one
    // point gives that same point and is skipped below.
    int next = currentPoint + 1 < n ? currentPoint + 1 : (loop ? 0 : -1);
    if (next >= 0 && next != currentPoint) {
        // Slow in time for the bend at the point ahead.
        float turn = std::fabs(AngleTo(FlatDir(to), FlatDir(at(next) - at(currentPoint))));
        // A drift takes the bend sliding, faster than grip would.
        float slowest = drift ? kDriftEntryKmh : 18.0f;
        // A 90 degree bend at 60 km/h leaves 35 percent, 21 km/h, which a drift raises to its
        // floor of 40. The floor may lie above the target speed; the min below keeps it from
        // speeding the car up.
        float corner =
            std::max(slowest, targetSpeedKmh * (1.0f - 0.65f * std::min(1.0f, turn / (kPi * 0.5f))));
        float v = c.speed / 3.6f, vc = corner / 3.6f;
        // Distance to slow at 5 m/s² plus 4 m of margin: from 60 to 21 km/h about 24.4 + 4 = 28.4
        // m.
        float brakeDist = std::max(0.0f, (v * v - vc * vc) / (2.0f * 5.0f)) + 4.0f;
        if (dist - arriveRadius * 0.5f < brakeDist) kmh = std::min(kmh, corner);
    }
    // The speed from which 2.5 m/s² stops the car 0.3 m short, plus 2 km/h so that it still creeps
    // over the last bit. At 5.3 m this gives 18 + 2 = 20 km/h.
    if (stopHere) kmh = std::min(kmh, 3.6f * std::sqrt(2.0f * 2.5f * std::max(0.0f, dist - 0.3f)) + 2.0f);

    DriveControls in;
    SteerAt(c, at(currentPoint), kmh, in);
    // Runs after SteerAt and overwrites its controls during a flick or a hold; in the run-up they
    // stand as they are. A back-off takes precedence over sliding.
    if (drift && backingTime_ <= 0.0f) {
        // Slide through the bends: flick into the bend with the handbrake, then hold the slide with
        // counter-steer and throttle until the car travels toward the point again.
        glm::vec3 vel = c.rigid() ? Flat(c.rigid()->velocity()) : fwd;
        // The bend is judged from the way the car travels, as the nose points elsewhere in a
        // slide. Below 1 m/s that direction means little, so the nose is used.
        glm::vec3 vdir = glm::length(vel) > 1.0f ? FlatDir(vel) : fwd;
        float ev = glm::degrees(AngleTo(vdir, FlatDir(to)));
        phaseTime_ += dt;
        float side = driftDirection < 0 ? -1.0f : 1.0f;
        float slip = -side * c.driftAngle;
        float rate = (slip - prevSlip_) / dt;
        prevSlip_ = slip;
        switch (driftPhase_) {
            case 0:
                // The threshold lies 5 km/h under the slowest corner speed, so a car that has
                // braked to 40 for the bend still starts its slide.
                if (c.speed > kDriftEntryKmh - 5.0f && std::fabs(ev) > 25.0f && dist > 8.0f && !tooTight_) {
                    driftPhase_ = 1;
                    phaseTime_ = 0.0f;
                    driftDirection = ev < 0.0f ? -1 : 1;
                }
                break;
            case 1:
                in.brake = 0.0f;
                Flick(side, 0.35f, 0.4f, in);
                break;
            default: {
                in.brake = 0.0f;
                HoldSlide(c, side, slip, rate, targetSpeedKmh, in);
                // Signed on purpose: it also holds when the car has swung past the point. Sliding
                // right with the point 3 degrees to the left gives -3, which ends the slide.
                bool aligned = ev * side < 8.0f;
                // The wait gives the slide time to build before a small angle counts as a loss.
                bool lost = phaseTime_ > 0.8f && std::fabs(c.driftAngle) < 5.0f;
                if (aligned || lost) {
                    driftPhase_ = 0;
                    phaseTime_ = 0.0f;
                }
                break;
            }
        }
    }
    c.input = in;
}

void VehicleBot::RamStep(VehicleController& c) {
    if (points.empty() || finished_) {
        Hold(c);
        return;
    }
    glm::vec3 p = points.front();
    // The point in the car's own frame, x to its side and z along its length, so the box below
    // turns with the car.
    glm::vec3 local = glm::inverse(c.transform().rotation()) * (p - c.transform().position());
    // Under the car's nose or body: hit.
    if (std::fabs(local.x) < 1.3f && local.z > -2.3f && local.z < 2.7f) {
        finished_ = true;
        Hold(c);
        return;
    }
    DriveControls in;
    SteerAt(c, p, targetSpeedKmh, in);
    c.input = in;
}

void VehicleBot::ReverseStep(VehicleController& c) {
    const float dt = static_cast<float>(Time::kFixedDeltaTime);
    glm::vec3 d = reverseHeading, h = reverseTarget;
    // Points to the left of the heading, so a positive e below means left of the line.
    glm::vec3 side(-d.z, 0.0f, d.x);
    glm::vec3 pos = c.transform().position();
    float hitchBack = -hitchOffset.z;
    if (finished_) {
        Hold(c);
        return;
    }
    if (reversePhase_ == 0 || reversePhase_ == 2) {
        if (points.empty()) {
            // Position relative to the target: u metres ahead of it along the heading, e metres
            // off the line.
            float u = glm::dot(Flat(pos - h), d), e = glm::dot(Flat(pos - h), side);
            bool facing = glm::dot(FlatDir(c.transform().forward()), d) > std::cos(glm::radians(20.0f));
            // With the default hitch offset the car must be over 3.95 m ahead, within 1 m of the
            // line and within 20 degrees of the heading to skip the setup course.
            if (reversePhase_ == 0 && facing && u > hitchBack + 1.5f && std::fabs(e) < 1.0f) {
                reversePhase_ = 1;  // already in line in front of it
                stuckTime_ = 0.0f;
                return;
            }
            // Line up in front of the target, facing the heading; come round the side when behind it.
            float s = e >= 0.0f ? 1.0f : -1.0f;
            if (reversePhase_ == 0 && u < hitchBack + 3.0f)
                points.push_back(h + d * 6.0f + side * (s * 9.0f));
            if (reversePhase_ == 0 && u < hitchBack + 3.0f) points.push_back(h + d * (hitchBack + 3.0f));
            // At least 11 m beyond the hitch length, or 8 m further on than now, which gives room
            // to straighten up. A retry uses this point alone.
            points.push_back(h + d * std::max(hitchBack + 11.0f, u + 8.0f));
            currentPoint = 0;
            targetSpeedKmh = 20.0f;
            arriveRadius = 2.5f;
            stopRadius = 1.5f;
            loop = false;
            stopAtEnd = true;
        }
        FollowStep(c, false);
        // This finish belongs to the setup course. It is cleared in the same step so that
        // finished() does not report the reverse as done.
        if (finished_) {
            finished_ = false;
            points.clear();
            reversePhase_ = 1;
            stuckTime_ = 0.0f;
        }
        return;
    }
    // Back up along the line through the target: aim the hitch at a point on the line ahead of it.
    glm::vec3 hitch = Flat(c.transform().TransformPoint(hitchOffset));
    glm::vec3 rel = hitch - Flat(h);
    float u = glm::dot(rel, d), e = glm::dot(rel, side);
    // Once the hitch is level with the target or past it, further reversing can't help, so the job
    // ends there even if it is off to the side.
    if (glm::length(rel) < hitchTolerance || u < 0.05f) {
        finished_ = true;
        Hold(c);
        return;
    }
    // Too little distance is left to correct a sideways error of over 0.4 m, or the car has stood
    // for 3 s.
    if ((u < 1.0f && std::fabs(e) > 0.4f) || stuckTime_ > 3.0f) {
        reversePhase_ = 2;  // off the line: pull forward and try again
        points.clear();
        return;
    }
    // Aims nearer as the hitch closes in: at u = 5 the aim point is 3 m on, at u = 1 it is the
    // target itself. The max below keeps it from passing the target.
    float look = std::clamp(0.6f * u, 1.0f, 4.0f);
    glm::vec3 carrot = Flat(h) + d * std::max(0.0f, u - look);
    glm::vec3 to = carrot - hitch;
    glm::vec3 fwd = FlatDir(c.transform().forward()), right = FlatDir(c.transform().right());
    // Measured from the tail, hence the minus: zero is straight behind, positive is to the car's
    // right. Steering right in reverse takes the tail right.
    float a = std::atan2(glm::dot(to, right), -glm::dot(to, fwd));
    DriveControls in;
    in.steer = std::clamp(a / glm::radians(20.0f), -1.0f, 1.0f);
    // Slows with the distance: 2.3 m/s at 4 m, and at least 0.4 m/s so that the car does not stall
    // short.
    SpeedTo(c, -std::clamp(0.5f * u + 0.3f, 0.4f, 3.0f), in);
    stuckTime_ = c.speed < 0.3f ? stuckTime_ + dt : 0.0f;
    c.input = in;
}

// Speeds up straight ahead to driftEntryKmh, flicks, then holds the slide until it is lost. This
// mode does not set finished_.
void VehicleBot::Drift(VehicleController& c) {
    const float dt = static_cast<float>(Time::kFixedDeltaTime);
    DriveControls in;
    float side = driftDirection < 0 ? -1.0f : 1.0f;
    // Slip measured in the slide's own sense: positive while sliding the chosen way.
    float slip = -side * c.driftAngle;
    float rate = (slip - prevSlip_) / dt;
    prevSlip_ = slip;
    phaseTime_ += dt;
    switch (driftPhase_) {
        case 0:
            in.throttle = 1.0f;
            if (c.speed >= driftEntryKmh) {
                driftPhase_ = 1;
                phaseTime_ = 0.0f;
            }
            break;
        case 1:
            Flick(side, 0.5f, 0.3f, in);
            break;
        default: {
            HoldSlide(c, side, slip, rate, driftEntryKmh, in);
            // The slide was lost: run up again.
            if (phaseTime_ > 1.0f && std::fabs(c.driftAngle) < 5.0f) {
                driftPhase_ = 0;
                phaseTime_ = 0.0f;
            }
            break;
        }
    }
    c.input = in;
}

void VehicleBot::RingStep(VehicleController& c) {
    const float dt = static_cast<float>(Time::kFixedDeltaTime);
    glm::vec3 toCentre = Flat(ringCentre - c.transform().position());
    float wide = glm::length(toCentre) - ringRadius;  // > 0 outside the line
    phaseTime_ += dt;
    if (driftPhase_ == 0) {
        // phaseTime_ has just gone up from zero, so this holds on the first step of each run-up.
        if (phaseTime_ <= dt) {
            // Back on grip after a slide: on from the point ahead, not the one the slide passed by.
            const int n = static_cast<int>(points.size());
            int nearest = 0;
            for (int i = 1; i < n; ++i)
                if (glm::length(Flat(points[static_cast<std::size_t>(i)] - c.transform().position())) <
                    glm::length(Flat(points[static_cast<std::size_t>(nearest)] - c.transform().position())))
                    nearest = i;
            currentPoint = n > 0 ? (nearest + 1) % n : 0;
        }
        // Grip along the points; slide once up to pace and on the line.
        FollowStep(c, false);
        float side = AngleTo(FlatDir(c.transform().forward()), FlatDir(toCentre)) >= 0.0f ? 1.0f : -1.0f;
        // With a target of 40 km/h and a band of 3 m, the slide starts above 30 km/h and within
        // 1.2 m of the line, after at least a second of run-up.
        if (c.speed > targetSpeedKmh * 0.75f && std::fabs(wide) < ringBand * 0.4f && phaseTime_ > 1.0f &&
            backingTime_ <= 0.0f) {
            driftPhase_ = 1;
            phaseTime_ = 0.0f;
            driftDirection = side < 0.0f ? -1 : 1;
        }
        return;
    }
    DriveControls in;
    float side = driftDirection < 0 ? -1.0f : 1.0f;
    float slip = -side * c.driftAngle;
    // On the first flick step prevSlip_ is left from an earlier slide, but Flick does not use the
    // rate, and by the hold it is one step old.
    float rate = (slip - prevSlip_) / dt;
    prevSlip_ = slip;
    if (driftPhase_ == 1) {
        Flick(side, 0.3f, 0.4f, in);
    } else {
        // Sliding, the pace sets the circle: wide of the line, ease off and the slide tightens.
        HoldSlide(c, side, slip, rate, targetSpeedKmh, in);
        // Two metres outside takes 0.3 off the throttle; inside the line wide is negative and adds
        // some, which opens the slide.
        in.throttle = std::clamp(in.throttle - 0.15f * wide, 0.0f, 1.0f);
        bool lost = phaseTime_ > 0.8f && std::fabs(c.driftAngle) < 5.0f;
        if (lost || std::fabs(wide) > ringBand) {
            driftPhase_ = 0;
            phaseTime_ = 0.0f;
        }
    }
    c.input = in;
}

}  // namespace tv
