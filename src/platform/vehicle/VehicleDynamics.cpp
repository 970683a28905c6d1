// One physics step of a VehicleController, in numbered stages over the controller's scratch: suspension
// rays, springs, wheel frames, stability control, brakes and drive request, wheel groups, ten sub-steps
// of wheel spin with the drivetrain and the ABS/TCS loops, engine state, then caps, parking hold and
// forces, drag and the slide guard. The stages keep the arithmetic and its order exactly: the
// determinism test holds the bits of a scripted drive.
#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/vehicle/GroundSurface.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleStep.h"

namespace tv {

namespace {

// The spin of a light wheel changes much faster than the motion of the body. A step of 0.02 s
// gives sub-steps of 2 ms.
constexpr int kSubSteps = 10;
constexpr float kRadToRpm = 60.0f / 6.2831853f;
constexpr float kAirDensity = 1.225f;
constexpr float kTyreForceHeight = 0.20f;  // m above the contact: less body roll
constexpr float kHoldSpeed = 0.15f;        // m/s
constexpr float kHoldStiffness = 200000.0f;
constexpr float kHoldDamping = 16000.0f;
constexpr float kLaunchRpmShare = 0.5f;  // clutch slips below this share of the cut-off
constexpr float kEspMaxTorque = 2500.0f;
constexpr float kSpinGuardDamping = 12000.0f;
constexpr float kRespawnSettleSeconds = 0.5f;

float Sign(float x) {
    return x > 0.0f ? 1.0f : (x < 0.0f ? -1.0f : 0.0f);
}

// Finds the GroundSurface beside a collider without searching its components on each step. The
// cached answer, which may be "none", holds until the wheel meets another collider, the owner's
// component count changes, or the cached surface is destroyed (its id is set but the reference no
// longer resolves).
GroundSurface* SurfaceOf(SurfaceCache& cache, Collider& collider) {
    GameObject& owner = collider.gameObject();
    std::size_t count = owner.components().size();
    bool lost = static_cast<bool>(cache.surface.id()) && !cache.surface;
    if (cache.collider.get() != &collider || cache.componentCount != count || lost) {
        cache.collider = Ref<Collider>(collider);
        cache.componentCount = count;
        cache.surface = Ref<GroundSurface>(owner.GetComponent<GroundSurface>());
    }
    return cache.surface.get();
}

}  // namespace

// The stages talk only through scratch_ and the controller's fields, so their order matters:
// anti-roll needs the compressions of both wheels of an axle, slip needs the contact velocities,
// and the brake stage adds the torques that stability control chose.
void VehicleController::Simulate(float dt, StepInputs& in) {
    BeginStep();
    CastSuspensionRays();
    SpringForces();
    ContactFrames(dt);
    StabilityControl();
    BrakesAndDriveRequest(dt, in);
    GroupWheels();
    SpinWheels(dt, in);
    EngineState(dt, in);
    ApplyTyreForces(dt, in);
    DragAndSlideGuard();
}

// Needs rb and wheels of the scratch to be filled beforehand. forwardSpeed_ is signed along the
// nose, while speed is the length of the whole velocity, so it stays positive in reverse and
// includes vertical motion.
void VehicleController::BeginStep() {
    StepScratch& s = *scratch_;
    Rigidbody& rb = *s.rb;
    s.beh = &behavior();
    s.world = &Engine::Current().GetService<PhysicsWorld>();
    Transform& t = transform();
    s.up = t.up();
    s.bodyFwd = t.forward();
    s.bodyRight = t.right();
    s.v = rb.velocity();
    s.omegaBody = rb.angularVelocity();
    forwardSpeed_ = glm::dot(s.v, s.bodyFwd);
    speed = glm::length(s.v) * 3.6f;
    s.ms = glm::length(s.v);
    s.g = glm::length(s.world->gravity());
    s.mass = std::max(rb.mass, 1.0f);

    const std::size_t n = s.wheels.size();
    // The per-wheel work starts from its defaults each step, but the surface caches are only
    // resized, so that their contents survive from step to step.
    s.work.assign(n, WheelWork{});
    s.surfaces.resize(n);

    // Axles and weight shares.
    s.zFront = -1e9f;
    s.zRear = 1e9f;
    for (VehicleWheel* w : s.wheels) {
        s.zFront = std::max(s.zFront, w->transform().localPosition().z);
        s.zRear = std::min(s.zRear, w->transform().localPosition().z);
    }
    // The floor keeps the divisions by the wheelbase finite when the wheels share one axle
    // position.
    s.L = std::max(s.zFront - s.zRear, 0.1f);
    s.zMid = 0.5f * (s.zFront + s.zRear);
    // Held between the axles so that neither axle gets a negative share of the weight.
    s.zCom = std::clamp(rb.centerOfMass().z, s.zRear, s.zFront);
    s.frontCount = s.rearCount = 0;
    for (VehicleWheel* w : s.wheels)
        (w->transform().localPosition().z >= s.zMid ? s.frontCount : s.rearCount)++;
}

void VehicleController::CastSuspensionRays() {
    StepScratch& s = *scratch_;
    Transform& t = transform();
    for (std::size_t i = 0; i < s.wheels.size(); ++i) {
        WheelWork& ww = s.work[i];
        VehicleWheel& w = *s.wheels[i];
        ww.w = &w;
        ww.front = w.transform().localPosition().z >= s.zMid;
        ww.hardpoint = t.TransformPoint(w.transform().localPosition());
        // The ray reaches from the wheel centre at full compression down to the tyre's lowest
        // point at full extension, 0.2 + 0.33 = 0.53 m for a default wheel.
        float D = std::max(w.suspensionDistance, 0.01f), r = std::max(w.radius, 0.05f);
        RaycastHit hit;
        ww.grounded = s.world->Raycast(ww.hardpoint, -s.up, D + r, hit, wheelLayerMask, false, s.rb);
        w.groundCollider = ww.grounded ? Ref<Collider>(hit.collider) : Ref<Collider>();
        if (ww.grounded) {
            // A hit at 0.43 m on a 0.53 m ray means 0.10 m of compression. Ground nearer than the
            // wheel radius gives more than the full travel, which SpringForces answers with its
            // bump stop.
            ww.compression = D + r - hit.distance;
            ww.contact = hit.point;
            ww.normal = hit.normal;
            // Contact velocities are measured against the body underfoot, so a car can ride on a
            // moving platform. Kinematic bodies count for this too, but only dynamic ones are
            // pushed back in ApplyTyreForces.
            ww.ground = hit.rigidbody && !hit.rigidbody->isKinematic ? hit.rigidbody : nullptr;
            if (hit.rigidbody && hit.rigidbody->isKinematic) ww.ground = hit.rigidbody;
            // Ground without a surface component leaves the default grip and skid thresholds of
            // the work entry in place.
            if (GroundSurface* surface = SurfaceOf(s.surfaces[i], *hit.collider)) {
                ww.grip = surface->grip;
                ww.skidS = surface->forwardSkidThreshold;
                ww.skidA = surface->sidewaysSkidThreshold;
            }
        } else {
            ww.compression = 0.0f;
            // In the air the contact point is placed at the bottom of the fully extended wheel.
            ww.contact = ww.hardpoint - s.up * (D + r);
        }
    }
}

// The preload carries the wheel's share of the static weight, so the spring only answers
// deviations from its target position. The car therefore rests at the target height whatever its
// mass or spring rate.
void VehicleController::SpringForces() {
    StepScratch& s = *scratch_;
    Rigidbody& rb = *s.rb;
    const std::size_t n = s.work.size();
    for (std::size_t i = 0; i < n; ++i) {
        WheelWork& ww = s.work[i];
        VehicleWheel& w = *ww.w;
        if (!ww.grounded) continue;
        float D = std::max(w.suspensionDistance, 0.01f);
        const SuspensionSpring& sp = w.suspensionSpring;
        // Lever rule along the wheelbase, split among the wheels of the axle. With axles at +1.3
        // and -1.3 m and the centre of mass at 0, each of four wheels gets 0.5 / 2 = 0.25 of the
        // weight.
        float share = ww.front ? (s.zCom - s.zRear) / s.L / std::max(s.frontCount, 1)
                               : (s.zFront - s.zCom) / s.L / std::max(s.rearCount, 1);
        if (s.zFront - s.zRear < 0.1f) share = 1.0f / static_cast<float>(n);  // all on one axle
        float preload = s.mass * s.g * share;
        glm::vec3 hv = rb.GetPointVelocity(ww.hardpoint);
        if (ww.ground) hv -= ww.ground->GetPointVelocity(ww.hardpoint);
        // Positive while the hardpoint sinks toward the ground, so the damper adds force in
        // compression and removes it in rebound.
        float rate = -glm::dot(hv, s.up);
        float f = preload + sp.spring * (ww.compression - std::clamp(sp.targetPosition, 0.0f, 1.0f) * D) +
                  sp.damper * rate;
        // Bump stop: beyond full travel the spring is effectively eleven times as stiff. Two
        // centimetres too far at 35000 N/m adds 7000 N here.
        if (ww.compression > D) f += 10.0f * sp.spring * (ww.compression - D);
        // Anti-roll bar against the partner on the same axle.
        if (w.antiRollStiffness > 0.0f) {
            for (std::size_t j = 0; j < n; ++j) {
                if (j == i || s.work[j].front != ww.front || s.work[j].w->isLeft() == w.isLeft()) continue;
                // Compressions of 0.12 and 0.08 m with a stiffness of 6000 give 240 N more on the
                // outer wheel and 240 N less on its partner. A partner in the air counts as zero
                // compression.
                f += w.antiRollStiffness * (ww.compression - s.work[j].compression);
                break;
            }
        }
        // A wheel can push on the ground but never pull on it, even in a fast rebound.
        ww.spring = std::max(0.0f, f);
        // The tyre model sees only the part of the spring force that presses into the surface,
        // which shrinks as the ground tilts against the body.
        ww.load = ww.spring * std::max(0.0f, glm::dot(s.up, ww.normal));
    }
}

void VehicleController::ContactFrames(float dt) {
    StepScratch& s = *scratch_;
    Rigidbody& rb = *s.rb;
    s.grounded = 0;
    for (WheelWork& ww : s.work) {
        if (!ww.grounded) continue;
        ++s.grounded;
        glm::vec3 f = s.bodyFwd;
        if (ww.w->canSteer) f = glm::angleAxis(steerAngleRad_, s.up) * s.bodyFwd;
        // Projected onto the ground so that tyre forces stay in the contact plane; the body's nose
        // replaces it when the heading is almost parallel to the normal.
        f -= ww.normal * glm::dot(f, ww.normal);
        float len = glm::length(f);
        ww.fwd = len > 1e-5f ? f / len : s.bodyFwd;
        ww.side = glm::cross(ww.normal, ww.fwd);
        glm::vec3 vc = rb.GetPointVelocity(ww.contact);
        if (ww.ground) vc -= ww.ground->GetPointVelocity(ww.contact);
        ww.vx = glm::dot(vc, ww.fwd);
        ww.vy = glm::dot(vc, ww.side);
        glm::vec3 at = ww.contact + s.up * kTyreForceHeight;
        // Effective mass is what a force at this point has to move, rotation of the body included.
        // ApplyTyreForces uses it for its caps, so the point must be the one where the force is
        // applied there.
        float ix = rb.InverseMassAlong(at, ww.fwd), iy = rb.InverseMassAlong(at, ww.side);
        ww.mEffX = ix > 0.0f ? 1.0f / ix : s.mass;
        ww.mEffY = iy > 0.0f ? 1.0f / iy : s.mass;
        // The 1 m/s floor keeps slip finite near standstill: a 0.33 m wheel spinning at 10 rad/s
        // on a stopped car has slip 3.3. Using the magnitude also keeps the slip angle within 90
        // degrees when reversing.
        ww.denom = std::max(std::fabs(ww.vx), 1.0f);
        ww.contactSlipAngle = std::atan2(ww.vy, ww.denom);
    }
    bool wasGrounded = isGrounded;
    isGrounded = s.grounded > 0;
    // Compared with the previous step, so that only a change raises the event; without listeners
    // nothing is queued.
    if (wasGrounded != isGrounded && !onAirborne.empty())
        Raise({PendingEvent::Kind::Airborne, {}, !isGrounded, {}});
    // The drop after a respawn ends once the car has settled, landing bounce included.
    settledSteps_ = isGrounded ? settledSteps_ + 1 : 0;
    // Counts consecutive grounded steps, about 25 at 0.02 s; a single airborne step starts the
    // count again.
    if (settledSteps_ * dt >= kRespawnSettleSeconds) airborneAfterRespawn_ = false;
}

// Compares the yaw rate with the one the steering asks for and corrects the difference with one
// wheel's brake and less throttle. Yaw rate and body slip are computed before the early return
// because the slide guard needs them even when the assist is off.
void VehicleController::StabilityControl() {
    StepScratch& s = *scratch_;
    const VehicleBehavior& beh = *s.beh;
    const std::size_t n = s.work.size();
    s.espThrottle = 1.0f;
    s.espBrake.assign(n, 0.0f);
    ESPAct = false;
    s.yawRate = glm::dot(s.omegaBody, s.up);
    s.bodySlip = std::atan2(glm::dot(s.v, s.bodyRight), glm::dot(s.v, s.bodyFwd));
    // The fixed wheel indices below need four wheels in the saved order. The speed condition, 5
    // m/s or 18 km/h forward, also keeps the assist out of reversing and avoids dividing by a tiny
    // speed.
    if (!(ESP && beh.allowESP && forwardSpeed_ > 5.0f && s.grounded >= 3 && n >= 4)) return;
    float vx = forwardSpeed_;
    // Single-track car model with mild understeer. At 20 m/s, 0.05 rad of steering and a 2.6 m
    // wheelbase: 20 * 0.05 / (2.6 * 2) = 0.19 rad/s.
    float rRef = vx * steerAngleRad_ / (s.L * (1.0f + 0.0025f * vx * vx));
    // The tyres cannot hold a faster turn than their grip allows, so the wish is capped at 0.85 g
    // of lateral acceleration: about 0.42 rad/s at 20 m/s.
    float cap = 0.85f * s.g / vx;
    rRef = std::clamp(rRef, -cap, cap);
    float e = s.yawRate - rRef;
    float slipMag = std::fabs(s.bodySlip);
    if (std::fabs(e) > 0.08f || slipMag > 0.10f) {
        ESPAct = true;
        bool oversteer = std::fabs(s.yawRate) > std::fabs(rRef) || slipMag > 0.10f;
        // Both terms start at zero at the edge of their dead zones, so the brake fades in. A yaw
        // error of 0.20 rad/s with little slip gives 0.12 / 0.3 = 0.4, or 1000 N·m.
        float amount = std::max(std::fabs(e) - 0.08f, 0.0f) / 0.3f + std::max(slipMag - 0.10f, 0.0f) / 0.15f;
        float torque = std::min(kEspMaxTorque, kEspMaxTorque * amount);
        if (oversteer) {
            // Positive yaw turns right, which makes the front-left wheel the outer one. With
            // almost no yaw rate the direction of the slide decides instead.
            float turn = std::fabs(s.yawRate) > 1e-3f ? s.yawRate : -s.bodySlip;
            s.espBrake[turn > 0.0f ? 0 : 1] = torque;  // outer front
        } else {
            // Inner rear; on a locked axle that brake would hold both rear wheels and only slow the
            // car, so the throttle trim below acts alone there.
            std::size_t inner = rRef > 0.0f ? 3 : 2;
            if (!(s.wheels[2]->canPower && s.wheels[3]->canPower)) s.espBrake[inner] = torque;
        }
        // Falls to zero at an error of a third of a rad/s; an error of 0.2 leaves 40 % of the
        // throttle.
        s.espThrottle = std::clamp(1.0f - 3.0f * std::fabs(e), 0.0f, 1.0f);
    }
}

void VehicleController::BrakesAndDriveRequest(float dt, const StepInputs& in) {
    StepScratch& s = *scratch_;
    const VehicleBehavior& beh = *s.beh;
    float hbGripTarget = beh.handbrakeRearGrip;
    if (in.handbrake > 0.1f) {
        // Grip drops at once when the handbrake is pulled and returns gradually in the other
        // branch. The factor scales only the sideways force of the rear tyres.
        rearGripFactor_ = std::min(rearGripFactor_, hbGripTarget);
    } else {
        // Back to full grip over half a second.
        rearGripFactor_ =
            hbGripTarget >= 1.0f ? 1.0f : std::min(1.0f, rearGripFactor_ + dt * (1.0f - hbGripTarget) / 0.5f);
    }
    for (std::size_t i = 0; i < s.work.size(); ++i) {
        WheelWork& ww = s.work[i];
        // Pedal and fixed brakes stay apart because ABS scales only the pedal part; handbrake and
        // stability torque act in full.
        ww.pedalBrake = in.brake * ww.w->brakeTorque;
        ww.fixedBrake = in.handbrake * ww.w->handbrakeTorque + s.espBrake[i];
        // The factor lives on the wheel between steps, so it must be reset when ABS has no say.
        // Below 1.5 m/s the full brake returns, which lets the wheels lock and the car come to
        // rest.
        if (!ABS || !beh.allowABS || in.brake <= 0.0f || s.ms < 1.5f) ww.w->absFactor = 1.0f;
    }
    float speedLimit = direction == -1 ? 30.0f : maxspeed;
    // Fades the throttle over the last 3 km/h instead of cutting it: at 228.5 of 230 km/h half
    // remains.
    s.limit = std::clamp((speedLimit - speed) / 3.0f, 0.0f, 1.0f);
    s.tcsOn = TCS && beh.allowTCS;
    if (!s.tcsOn || in.drive <= 0.0f) tcsFactor_ = 1.0f;
    s.nitro = usingNitro ? nitroTorqueFactor : 1.0f;
}

// Driven wheels act as one locked axle with a single spin, and each free wheel forms a group of
// its own. The later stages work on groups, and ApplyTyreForces copies the spin back to the
// wheels.
void VehicleController::GroupWheels() {
    StepScratch& s = *scratch_;
    s.drivenGroup = -1;
    s.omega.clear();
    s.inertia.clear();
    for (std::size_t i = 0; i < s.wheels.size(); ++i) {
        VehicleWheel& w = *s.wheels[i];
        int group;
        if (w.canPower) {
            if (s.drivenGroup < 0) {
                s.drivenGroup = static_cast<int>(s.omega.size());
                // The first driven wheel supplies the spin for the whole group; the others were
                // given the same value at the end of the previous step.
                s.omega.push_back(w.angularVelocity);
                s.inertia.push_back(0.0f);
            }
            group = s.drivenGroup;
        } else {
            group = static_cast<int>(s.omega.size());
            s.omega.push_back(w.angularVelocity);
            s.inertia.push_back(0.0f);
        }
        s.inertia[static_cast<std::size_t>(group)] += std::max(w.inertia, 0.01f);
        s.work[i].group = group;
    }
    s.gears = static_cast<int>(gearRatios.size());
    float ratio =
        direction == -1
            ? reverseRatio
            : (s.gears > 0 ? gearRatios[static_cast<std::size_t>(std::clamp(currentGear, 0, s.gears - 1))]
                           : 1.0f);
    // Total reduction from engine to wheel, 3.30 * 3.70 = 12.21 in the default first gear. It
    // stays positive in reverse, where dirSign carries the direction.
    s.G = std::max(ratio * finalRatio, 0.01f);
    s.launchRpm = kLaunchRpmShare * maxEngineRPM;
    s.dirSign = static_cast<float>(direction);
}

// Integrates only the wheel spins; contact velocity, load and slip angle keep their values through
// the sub-steps. Tyre forces are summed here and averaged over the sub-steps in ApplyTyreForces.
void VehicleController::SpinWheels(float dt, const StepInputs& in) {
    StepScratch& s = *scratch_;
    const VehicleBehavior& beh = *s.beh;
    const FrictionCurve& forwardCurve = beh.forwardFriction;
    auto tyre = [&](const WheelWork& ww, float om) -> TyreForce {
        if (!ww.grounded) return {};
        // Positive when the tyre surface outruns the ground going forward, negative when it lags,
        // as under braking; a locked wheel at speed has slip -1.
        float sl = (om * ww.w->radius - ww.vx) / ww.denom;
        TyreForce f =
            CombinedTyreForce(forwardCurve, ww.front ? beh.sidewaysFrontFriction : beh.sidewaysRearFriction,
                              sl, ww.contactSlipAngle, ww.load);
        f.longitudinal *= ww.grip;
        f.lateral *= ww.grip * (ww.front ? 1.0f : rearGripFactor_);
        return f;
    };

    const float h = dt / kSubSteps;
    const std::size_t groups = s.omega.size();
    s.clutchState = 0;
    s.drivenWheelRpm = 0.0f;
    for (WheelWork& ww : s.work) {
        ww.sumFx = ww.sumFy = 0.0f;
        ww.slipAngle = ww.grounded ? ww.contactSlipAngle : 0.0f;
    }
    TCSAct = false;
    ABSAct = false;
    for (int step = 0; step < kSubSteps; ++step) {
        // Slips of this sub-step, for ABS and TCS.
        for (WheelWork& ww : s.work) {
            ww.slip = ww.grounded
                          ? (s.omega[static_cast<std::size_t>(ww.group)] * ww.w->radius - ww.vx) / ww.denom
                          : 0.0f;
        }
        // ABS: each wheel's brake eases toward the peak slip.
        if (ABS && beh.allowABS && s.ms >= 1.5f) {
            // Aims a tenth beyond the slip of peak grip, so that the brake hovers around the best
            // deceleration.
            float target = 1.1f * forwardCurve.extremumSlip;
            for (WheelWork& ww : s.work) {
                if (ww.pedalBrake <= 0.0f || !ww.grounded) continue;
                float brakingSlip = -ww.slip * Sign(ww.vx);
                // An integrating controller: in a 2 ms sub-step, braking slip at twice the target
                // lowers the factor by 0.08, and slip below the target raises it. The floor of
                // 0.05 keeps some brake on.
                ww.w->absFactor =
                    std::clamp(ww.w->absFactor + h * 40.0f * (target - brakingSlip) / target, 0.05f, 1.0f);
                if (ww.w->absFactor < 0.99f) ABSAct = true;
            }
        }
        // TCS: the throttle eases toward a driven-wheel slip of 0.12.
        if (s.tcsOn && in.drive > 0.0f && s.drivenGroup >= 0) {
            float sum = 0.0f;
            int cnt = 0;
            for (const WheelWork& ww : s.work) {
                if (ww.group == s.drivenGroup && ww.grounded) {
                    // The direction sign makes wheelspin positive in reverse as well.
                    sum += ww.slip * s.dirSign;
                    ++cnt;
                }
            }
            if (cnt > 0) {
                sum /= static_cast<float>(cnt);
                // Works like the ABS loop: an average slip of 0.24 takes 0.05 off the factor in a
                // 2 ms sub-step. With no driven wheel on the ground the factor keeps its last
                // value.
                tcsFactor_ = std::clamp(tcsFactor_ + h * 25.0f * (0.12f - sum) / 0.12f, 0.0f, 1.0f);
                if (tcsFactor_ < 0.99f) TCSAct = true;
            }
        }
        float drive = in.drive * tcsFactor_ * (ESPAct ? s.espThrottle : 1.0f) * s.limit;

        for (std::size_t gi = 0; gi < groups; ++gi) {
            float& om = s.omega[gi];
            float I = s.inertia[gi];
            float torque = 0.0f;
            if (static_cast<int>(gi) == s.drivenGroup) {
                // The engine speed these wheels would force through a closed clutch. At 20 m/s a
                // 0.33 m wheel in a 12.21 reduction asks for about 7070 rpm, just past the default
                // cut-off.
                float wheelRpm = std::fabs(om) * s.G * kRadToRpm;
                bool against = om * s.dirSign < -0.5f;
                s.drivenWheelRpm = wheelRpm;
                bool open = NGear || changingGear || in.handbrake > 0.1f || !engineRunning || s.gears == 0;
                // The driver's foot decides the clutch; assists only trim the torque.
                if (!open && in.drive < 0.05f && (wheelRpm < s.launchRpm || against)) open = true;
                if (open) {
                    s.clutchState = 0;
                } else if (wheelRpm < s.launchRpm || against) {
                    s.clutchState = 1;
                    // While the clutch slips, the engine is taken to hold its launch speed, so the
                    // car pulls away with full torque from a standstill and also while still
                    // rolling the wrong way.
                    torque = EngineTorqueAt(s.launchRpm) * drive * s.nitro * s.G * drivetrainEfficiency *
                             s.dirSign;
                } else {
                    s.clutchState = 2;
                    float te = wheelRpm >= maxEngineRPM ? 0.0f : EngineTorqueAt(wheelRpm) * drive * s.nitro;
                    // Engine braking fades as the throttle opens: 20 + 0.006 * 4000 = 44 N·m at
                    // 4000 rpm with the foot off, nothing at full drive.
                    float drag = (20.0f + 0.006f * wheelRpm) * (1.0f - drive);
                    torque = te * s.G * drivetrainEfficiency * s.dirSign - Sign(om) * drag * s.G;
                    // Only a locked clutch ties the engine's mass to the wheels. In the default
                    // first gear it adds 0.15 * 12.21² = 22.4 kg·m² to the 2.4 of two driven
                    // wheels.
                    I += engineInertia * s.G * s.G;
                }
            }
            float sumFx = 0.0f, sumFxUp = 0.0f, brake = 0.0f;
            float eps = 1e-3f * std::max(1.0f, std::fabs(om));
            for (WheelWork& ww : s.work) {
                if (ww.group != static_cast<int>(gi)) continue;
                float r = ww.w->radius;
                TyreForce f = tyre(ww, om);
                ww.sumFx += f.longitudinal;
                ww.sumFy += f.lateral;
                sumFx += f.longitudinal * r;
                // A second evaluation at a slightly higher spin gives the slope of tyre force
                // against spin, used below for a stable step.
                sumFxUp += tyre(ww, om + eps).longitudinal * r;
                brake += ww.pedalBrake * ww.w->absFactor + ww.fixedBrake;
            }
            // Past the peak the slope is negative; clamping it keeps the denominator from
            // shrinking toward zero.
            float stiffness = std::max(0.0f, (sumFxUp - sumFx) / eps);
            // Semi-implicit step: the tyre's own reaction damps the change in spin. A plain
            // explicit step could overshoot and oscillate with a stiff tyre and a light wheel.
            float denom = I + h * stiffness;
            float next = om + h * (torque - sumFx) / denom;
            // Brakes are Coulomb friction: they stop the wheel, never turn it backwards.
            float stop = h * brake / denom;
            // With stop at 5 rad/s, a spin of 8 becomes 3 and a spin of 3 becomes exactly 0. The
            // exact zero matters, since ApplyTyreForces tests for it to recognise a locked wheel.
            om = std::fabs(next) <= stop ? 0.0f : next - Sign(next) * stop;
        }
    }
}

// Derives the displayed engine speed from what the clutch did in the last sub-step. The drive
// torque in SpinWheels came from wheel speed, not from engineRPM, so the smoothing here does not
// disturb this step's forces.
void VehicleController::EngineState(float dt, const StepInputs& in) {
    const StepScratch& s = *scratch_;
    float idle = engineRunning ? minEngineRPM : 0.0f;
    float target;
    if (!engineRunning) {
        target = 0.0f;
    } else if (s.clutchState == 0) {
        target = idle + in.drive * (maxEngineRPM - idle) * 0.9f;
    } else if (s.clutchState == 1) {
        // Half throttle with the default engine gives 1000 + (3500 - 1000) * 0.5 = 2250 rpm,
        // unless the wheels already turn it faster.
        target = std::max(s.drivenWheelRpm, idle + (s.launchRpm - idle) * in.drive);
    } else {
        target = s.drivenWheelRpm;
    }
    // The clamp requires minEngineRPM not to exceed maxEngineRPM, including after tuning changes.
    target = std::clamp(target, idle, maxEngineRPM);
    // A locked clutch follows the wheels at once; otherwise a 0.02 s step closes 16 % of the gap.
    float rate = s.clutchState == 2 ? 1.0f : std::min(1.0f, dt * 8.0f);
    engineRPM += (target - engineRPM) * rate;
    clutchInput = s.clutchState == 0 ? 1.0f : (s.clutchState == 1 ? 0.5f : 0.0f);
}

void VehicleController::ApplyTyreForces(float dt, const StepInputs& in) {
    StepScratch& s = *scratch_;
    Rigidbody& rb = *s.rb;
    const VehicleBehavior& beh = *s.beh;
    const float groundedF = static_cast<float>(std::max(s.grounded, 1));
    const bool contactHeard = !onWheelContact.empty();
    const bool skidHeard = !onSkidSegment.empty();
    for (WheelWork& ww : s.work) {
        VehicleWheel& w = *ww.w;
        w.angularVelocity = s.omega[static_cast<std::size_t>(ww.group)];
        w.rpm = w.angularVelocity * kRadToRpm;
        w.spinAngle = std::fmod(w.spinAngle + glm::degrees(w.angularVelocity * dt), 360.0f);
        w.steerAngle = w.canSteer ? glm::degrees(steerAngleRad_) : 0.0f;
        w.compression = ww.compression;
        w.load = ww.load;
        // Must run before isGrounded is overwritten below, as the old value is what reveals the
        // change.
        if (contactHeard && w.isGrounded != ww.grounded)
            Raise({PendingEvent::Kind::WheelContact, Ref<VehicleWheel>(w), ww.grounded, {}});
        w.isGrounded = ww.grounded;
        w.contactPoint = ww.contact;
        w.contactNormal = ww.normal;
        w.forwardSlip = ww.slip;
        w.sidewaysSlip = ww.slipAngle;
        if (!ww.grounded) {
            // Forgetting the anchor and the last skid point stops a landing wheel from being
            // pulled back to its old spot or drawing a mark across the jump.
            w.hold.active = false;
            w.isSkidding = false;
            w.hadSkid = false;
            w.forwardForce = glm::vec3(0.0f);
            continue;
        }
        float fx = ww.sumFx / kSubSteps;
        float fy = ww.sumFy / kSubSteps;
        // Rolling resistance, never more than what stops the contact.
        fx -= Sign(ww.vx) * rollingResistance * ww.load;
        // Friction cannot reverse the contact velocity within one step.
        float capY = ww.mEffY * std::fabs(ww.vy) / (dt * groundedF);
        // Each grounded wheel may remove only its share of the sideways speed. With 1000 kg
        // effective mass, 0.5 m/s, 0.02 s and four wheels the cap is 6250 N; more could make the
        // car jitter from side to side.
        fy = std::clamp(fy, -capY, capY);
        // Only a locked wheel is capped lengthwise. A turning wheel must be able to push a car
        // that stands still, where this cap would be zero.
        if (w.angularVelocity == 0.0f) {
            float capX = ww.mEffX * std::fabs(ww.vx) / (dt * groundedF);
            fx = std::clamp(fx, -capX, capX);
        }
        // Parking hold: below walking pace without throttle, each contact is anchored by a spring.
        glm::vec3 vc = rb.GetPointVelocity(ww.contact);
        if (ww.ground) vc -= ww.ground->GetPointVelocity(ww.contact);
        // Suspension movement along the normal is left out, so a car still bouncing on its springs
        // can already be held.
        glm::vec3 vPlane = vc - ww.normal * glm::dot(vc, ww.normal);
        bool braked = ww.pedalBrake + ww.fixedBrake > 0.0f;
        if (glm::length(vPlane) < kHoldSpeed && in.drive < 0.05f) {
            if (!w.hold.active) {
                w.hold.active = true;
                w.hold.anchor = ww.contact;
            }
            glm::vec3 d = ww.contact - w.hold.anchor;
            // A spring and damper to the anchor: one centimetre of sideways creep is answered with
            // 2000 N, which holds the car on a slope where slip-based friction would let it drift.
            float hy = -kHoldStiffness * glm::dot(d, ww.side) - kHoldDamping * ww.vy;
            float hx = -kHoldStiffness * glm::dot(d, ww.fwd) - kHoldDamping * ww.vx;
            fy = hy;
            // Without brakes only the sideways hold applies, so the car can still roll freely
            // along its wheels.
            if (braked) fx = hx;
            float capHold = beh.forwardFriction.extremumValue * ww.load * ww.grip;
            float mag = std::sqrt(fy * fy + (braked ? fx * fx : 0.0f));
            // The hold cannot exceed the tyre's peak friction. Beyond it the force is scaled down
            // and the anchor moves to the present contact, so the car slides instead of stretching
            // the spring further.
            if (mag > capHold && mag > 0.0f) {
                fy *= capHold / mag;
                if (braked) fx *= capHold / mag;
                w.hold.anchor = ww.contact;
            }
            if (braked) w.angularVelocity = 0.0f;
        } else {
            w.hold.active = false;
        }
        glm::vec3 force = ww.fwd * fx + ww.side * fy;
        w.forwardForce = force;
        glm::vec3 at = ww.contact + s.up * kTyreForceHeight;
        // Tyre and spring forces go in together, at the raised point that the effective masses
        // were computed for.
        rb.AddForceAtPosition(force + s.up * ww.spring, at);
        if (ww.ground && !ww.ground->isKinematic)
            ww.ground->AddForceAtPosition(-(force + s.up * ww.spring), ww.contact);

        // Skid marks, and the event after the step.
        bool skid = s.ms > 1.0f && (std::fabs(ww.slip) > ww.skidS || std::fabs(ww.slipAngle) > ww.skidA);
        w.isSkidding = skid;
        if (skid) {
            if (skidHeard) {
                PendingEvent e{PendingEvent::Kind::Skid, Ref<VehicleWheel>(w), false, {}};
                SkidSegment& seg = e.segment;
                // The first segment of a mark starts and ends at the same point; later ones join
                // on to the previous contact.
                seg.from = w.hadSkid ? w.lastSkidPoint : ww.contact;
                seg.to = ww.contact;
                seg.normal = ww.normal;
                seg.width = w.width;
                float over = std::max(std::fabs(ww.slip) / std::max(ww.skidS, 1e-3f),
                                      std::fabs(ww.slipAngle) / std::max(ww.skidA, 1e-3f));
                // Runs from 0.3 at the threshold to 1.0 at twice the threshold; one and a half
                // times gives 0.65.
                seg.intensity = std::clamp(over - 1.0f, 0.0f, 1.0f) * 0.7f + 0.3f;
                Raise(e);
            }
            // Tracked even without listeners, so a listener added in mid-skid gets a segment that
            // joins the last contact.
            w.lastSkidPoint = ww.contact;
            w.hadSkid = true;
        } else {
            w.hadSkid = false;
        }
    }
}

void VehicleController::DragAndSlideGuard() {
    StepScratch& s = *scratch_;
    Rigidbody& rb = *s.rb;
    // Multiplying speed by the velocity vector gives a quadratic force opposite to the motion,
    // about 1070 N at 50 m/s with the default drag area.
    rb.AddForce(-0.5f * kAirDensity * dragArea * s.ms * s.v);
    if (s.beh->spinGuardAngleDeg > 0.0f && s.ms > 3.0f && isGrounded) {
        float slipDeg = std::fabs(glm::degrees(s.bodySlip));
        float excess = slipDeg - s.beh->spinGuardAngleDeg;
        // Acts only while the slip angle is still growing, so a car that is already straightening
        // is left alone.
        if (excess > 0.0f && std::fabs(s.bodySlip) > std::fabs(prevBodySlip_)) {
            // Five degrees beyond the preset's angle give k = 0.5, or 6000 N·m per rad/s of yaw;
            // the strength stops growing at thirty degrees.
            float k = std::min(3.0f, excess / 10.0f);
            rb.AddTorque(-s.up * (kSpinGuardDamping * k * s.yawRate));
        }
    }
    // Stored even when the guard is idle, so that its next comparison is with the step just
    // before.
    prevBodySlip_ = s.bodySlip;
    driftAngle = s.ms > 1.0f ? glm::degrees(s.bodySlip) : 0.0f;
}

}  // namespace tv
