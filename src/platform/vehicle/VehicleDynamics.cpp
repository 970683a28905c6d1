// One physics step of a VehicleController: suspension, wheel frames, ten sub-steps of wheel spin with
// the drivetrain and the ABS/TCS loops, then caps, parking hold, forces, drag and the slide guard.
#include <algorithm>
#include <array>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/vehicle/GroundSurface.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleStep.h"

namespace tv {

namespace {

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

struct WheelWork {
    VehicleWheel* w = nullptr;
    bool grounded = false;
    bool front = false;
    glm::vec3 hardpoint{0.0f}, contact{0.0f}, normal{0, 1, 0};
    float compression = 0.0f, spring = 0.0f, load = 0.0f;
    glm::vec3 fwd{0, 0, 1}, side{1, 0, 0};
    float vx = 0.0f, vy = 0.0f;
    float mEffX = 0.0f, mEffY = 0.0f;
    Rigidbody* ground = nullptr;
    float grip = 1.0f, skidS = 0.25f, skidA = 0.20f;
    float pedalBrake = 0.0f, fixedBrake = 0.0f;  // N·m: pedal part (ABS acts on it), handbrake + ESP
    int group = 0;
    float sumFx = 0.0f, sumFy = 0.0f;
    float slip = 0.0f, slipAngle = 0.0f;
};

float Sign(float x) {
    return x > 0.0f ? 1.0f : (x < 0.0f ? -1.0f : 0.0f);
}

}  // namespace

void VehicleController::Simulate(float dt, StepInputs& in) {
    Rigidbody& rb = *rigid();
    const VehicleBehavior& beh = behavior();
    PhysicsWorld& world = Engine::Current().GetService<PhysicsWorld>();
    Transform& t = transform();
    const glm::vec3 up = t.up(), bodyFwd = t.forward(), bodyRight = t.right();
    const glm::vec3 v = rb.velocity();
    const glm::vec3 omegaBody = rb.angularVelocity();
    forwardSpeed_ = glm::dot(v, bodyFwd);
    speed = glm::length(v) * 3.6f;
    const float ms = glm::length(v);
    const float g = glm::length(world.gravity());
    const float mass = std::max(rb.mass, 1.0f);

    std::vector<VehicleWheel*> ws = wheels();
    const std::size_t n = ws.size();
    std::vector<WheelWork> work(n);

    // ---- axles and weight shares
    float zFront = -1e9f, zRear = 1e9f;
    for (VehicleWheel* w : ws) {
        zFront = std::max(zFront, w->transform().localPosition().z);
        zRear = std::min(zRear, w->transform().localPosition().z);
    }
    const float L = std::max(zFront - zRear, 0.1f);
    const float zMid = 0.5f * (zFront + zRear);
    const float zCom = std::clamp(rb.centerOfMass().z, zRear, zFront);
    int frontCount = 0, rearCount = 0;
    for (VehicleWheel* w : ws) (w->transform().localPosition().z >= zMid ? frontCount : rearCount)++;

    // ---- 1. suspension rays
    for (std::size_t i = 0; i < n; ++i) {
        WheelWork& ww = work[i];
        VehicleWheel& w = *ws[i];
        ww.w = &w;
        ww.front = w.transform().localPosition().z >= zMid;
        ww.hardpoint = t.TransformPoint(w.transform().localPosition());
        float D = std::max(w.suspensionDistance, 0.01f), r = std::max(w.radius, 0.05f);
        RaycastHit hit;
        ww.grounded = world.Raycast(ww.hardpoint, -up, D + r, hit, wheelLayerMask, false, &rb);
        w.groundCollider = ww.grounded ? Ref<Collider>(hit.collider) : Ref<Collider>();
        if (ww.grounded) {
            ww.compression = D + r - hit.distance;
            ww.contact = hit.point;
            ww.normal = hit.normal;
            ww.ground = hit.rigidbody && !hit.rigidbody->isKinematic ? hit.rigidbody : nullptr;
            if (hit.rigidbody && hit.rigidbody->isKinematic) ww.ground = hit.rigidbody;
            if (GroundSurface* s = hit.collider->gameObject().GetComponent<GroundSurface>()) {
                ww.grip = s->grip;
                ww.skidS = s->forwardSkidThreshold;
                ww.skidA = s->sidewaysSkidThreshold;
            }
        } else {
            ww.compression = 0.0f;
            ww.contact = ww.hardpoint - up * (D + r);
        }
    }

    // ---- 2. spring, damper, preload, anti-roll, bump stop
    for (std::size_t i = 0; i < n; ++i) {
        WheelWork& ww = work[i];
        VehicleWheel& w = *ww.w;
        if (!ww.grounded) continue;
        float D = std::max(w.suspensionDistance, 0.01f);
        const SuspensionSpring& s = w.suspensionSpring;
        float share = ww.front ? (zCom - zRear) / L / std::max(frontCount, 1)
                               : (zFront - zCom) / L / std::max(rearCount, 1);
        if (zFront - zRear < 0.1f) share = 1.0f / static_cast<float>(n);  // all on one axle
        float preload = mass * g * share;
        glm::vec3 hv = rb.GetPointVelocity(ww.hardpoint);
        if (ww.ground) hv -= ww.ground->GetPointVelocity(ww.hardpoint);
        float rate = -glm::dot(hv, up);
        float f = preload + s.spring * (ww.compression - std::clamp(s.targetPosition, 0.0f, 1.0f) * D) +
                  s.damper * rate;
        if (ww.compression > D) f += 10.0f * s.spring * (ww.compression - D);
        // Anti-roll bar against the partner on the same axle.
        if (w.antiRollStiffness > 0.0f) {
            for (std::size_t j = 0; j < n; ++j) {
                if (j == i || work[j].front != ww.front || work[j].w->isLeft() == w.isLeft()) continue;
                f += w.antiRollStiffness * (ww.compression - work[j].compression);
                break;
            }
        }
        ww.spring = std::max(0.0f, f);
        ww.load = ww.spring * std::max(0.0f, glm::dot(up, ww.normal));
    }

    // ---- 3. wheel frames and contact velocities
    int grounded = 0;
    for (WheelWork& ww : work) {
        if (!ww.grounded) continue;
        ++grounded;
        glm::vec3 f = bodyFwd;
        if (ww.w->canSteer) f = glm::angleAxis(steerAngleRad_, up) * bodyFwd;
        f -= ww.normal * glm::dot(f, ww.normal);
        float len = glm::length(f);
        ww.fwd = len > 1e-5f ? f / len : bodyFwd;
        ww.side = glm::cross(ww.normal, ww.fwd);
        glm::vec3 vc = rb.GetPointVelocity(ww.contact);
        if (ww.ground) vc -= ww.ground->GetPointVelocity(ww.contact);
        ww.vx = glm::dot(vc, ww.fwd);
        ww.vy = glm::dot(vc, ww.side);
        glm::vec3 at = ww.contact + up * kTyreForceHeight;
        float ix = rb.InverseMassAlong(at, ww.fwd), iy = rb.InverseMassAlong(at, ww.side);
        ww.mEffX = ix > 0.0f ? 1.0f / ix : mass;
        ww.mEffY = iy > 0.0f ? 1.0f / iy : mass;
    }
    isGrounded = grounded > 0;
    // The drop after a respawn ends once the car has settled, landing bounce included.
    settledSteps_ = isGrounded ? settledSteps_ + 1 : 0;
    if (settledSteps_ * dt >= kRespawnSettleSeconds) airborneAfterRespawn_ = false;

    // ---- 4. stability control: which wheel to brake and how much throttle to keep
    float espThrottle = 1.0f;
    std::vector<float> espBrake(n, 0.0f);
    ESPAct = false;
    const float yawRate = glm::dot(omegaBody, up);
    const float bodySlip = std::atan2(glm::dot(v, bodyRight), glm::dot(v, bodyFwd));
    if (ESP && beh.allowESP && forwardSpeed_ > 5.0f && grounded >= 3 && n >= 4) {
        float vx = forwardSpeed_;
        float rRef = vx * steerAngleRad_ / (L * (1.0f + 0.0025f * vx * vx));
        float cap = 0.85f * g / vx;
        rRef = std::clamp(rRef, -cap, cap);
        float e = yawRate - rRef;
        float slipMag = std::fabs(bodySlip);
        if (std::fabs(e) > 0.08f || slipMag > 0.10f) {
            ESPAct = true;
            bool oversteer = std::fabs(yawRate) > std::fabs(rRef) || slipMag > 0.10f;
            float amount =
                std::max(std::fabs(e) - 0.08f, 0.0f) / 0.3f + std::max(slipMag - 0.10f, 0.0f) / 0.15f;
            float torque = std::min(kEspMaxTorque, kEspMaxTorque * amount);
            if (oversteer) {
                float turn = std::fabs(yawRate) > 1e-3f ? yawRate : -bodySlip;
                espBrake[turn > 0.0f ? 0 : 1] = torque;  // outer front
            } else {
                // Inner rear; on a locked axle that brake would hold both rear wheels and only slow
                // the car, so the throttle trim below acts alone there.
                std::size_t inner = rRef > 0.0f ? 3 : 2;
                if (!(ws[2]->canPower && ws[3]->canPower)) espBrake[inner] = torque;
            }
            espThrottle = std::clamp(1.0f - 3.0f * std::fabs(e), 0.0f, 1.0f);
        }
    }

    // ---- 5. brakes, handbrake grip, drive request
    float hbGripTarget = beh.handbrakeRearGrip;
    if (in.handbrake > 0.1f) {
        rearGripFactor_ = std::min(rearGripFactor_, hbGripTarget);
    } else {
        // Back to full grip over half a second.
        rearGripFactor_ =
            hbGripTarget >= 1.0f ? 1.0f : std::min(1.0f, rearGripFactor_ + dt * (1.0f - hbGripTarget) / 0.5f);
    }
    for (std::size_t i = 0; i < n; ++i) {
        WheelWork& ww = work[i];
        ww.pedalBrake = in.brake * ww.w->brakeTorque;
        ww.fixedBrake = in.handbrake * ww.w->handbrakeTorque + espBrake[i];
        if (!ABS || !beh.allowABS || in.brake <= 0.0f || ms < 1.5f) ww.w->absFactor = 1.0f;
    }
    float speedLimit = direction == -1 ? 30.0f : maxspeed;
    float limit = std::clamp((speedLimit - speed) / 3.0f, 0.0f, 1.0f);
    const bool tcsOn = TCS && beh.allowTCS;
    if (!tcsOn || in.drive <= 0.0f) tcsFactor_ = 1.0f;
    float nitro = usingNitro ? nitroTorqueFactor : 1.0f;

    // ---- 6. wheel groups: the driven wheels share one spin (locked differential)
    int drivenGroup = -1;
    std::vector<int> groupOf(n);
    std::vector<float> omega;
    std::vector<float> inertia;
    for (std::size_t i = 0; i < n; ++i) {
        if (ws[i]->canPower) {
            if (drivenGroup < 0) {
                drivenGroup = static_cast<int>(omega.size());
                omega.push_back(ws[i]->angularVelocity);
                inertia.push_back(0.0f);
            }
            groupOf[i] = drivenGroup;
        } else {
            groupOf[i] = static_cast<int>(omega.size());
            omega.push_back(ws[i]->angularVelocity);
            inertia.push_back(0.0f);
        }
        inertia[static_cast<std::size_t>(groupOf[i])] += std::max(ws[i]->inertia, 0.01f);
        work[i].group = groupOf[i];
    }
    const std::size_t groups = omega.size();

    const int gears = static_cast<int>(gearRatios.size());
    float ratio =
        direction == -1
            ? reverseRatio
            : (gears > 0 ? gearRatios[static_cast<std::size_t>(std::clamp(currentGear, 0, gears - 1))]
                         : 1.0f);
    const float G = std::max(ratio * finalRatio, 0.01f);
    const float launchRpm = kLaunchRpmShare * maxEngineRPM;
    const float dirSign = static_cast<float>(direction);

    auto tyre = [&](const WheelWork& ww, float om) -> TyreForce {
        if (!ww.grounded) return {};
        float r = ww.w->radius;
        float denom = std::max(std::fabs(ww.vx), 1.0f);
        float s = (om * r - ww.vx) / denom;
        float a = std::atan2(ww.vy, denom);
        TyreForce f =
            CombinedTyreForce(beh.forwardFriction,
                              ww.front ? beh.sidewaysFrontFriction : beh.sidewaysRearFriction, s, a, ww.load);
        f.longitudinal *= ww.grip;
        f.lateral *= ww.grip * (ww.front ? 1.0f : rearGripFactor_);
        return f;
    };

    // ---- 7. sub-steps with the body frozen
    const float h = dt / kSubSteps;
    int clutchState = 0;  // 0 open, 1 slipping, 2 locked
    float drivenWheelRpm = 0.0f;
    for (WheelWork& ww : work) ww.sumFx = ww.sumFy = 0.0f;
    TCSAct = false;
    ABSAct = false;
    for (int step = 0; step < kSubSteps; ++step) {
        // Slips of this sub-step, for ABS and TCS.
        for (WheelWork& ww : work) {
            float denom = std::max(std::fabs(ww.vx), 1.0f);
            ww.slip = ww.grounded ? (omega[static_cast<std::size_t>(ww.group)] * ww.w->radius - ww.vx) / denom
                                  : 0.0f;
            ww.slipAngle = ww.grounded ? std::atan2(ww.vy, denom) : 0.0f;
        }
        // ABS: each wheel's brake eases toward the peak slip.
        if (ABS && beh.allowABS && ms >= 1.5f) {
            float target = 1.1f * beh.forwardFriction.extremumSlip;
            for (WheelWork& ww : work) {
                if (ww.pedalBrake <= 0.0f || !ww.grounded) continue;
                float brakingSlip = -ww.slip * Sign(ww.vx);
                ww.w->absFactor =
                    std::clamp(ww.w->absFactor + h * 40.0f * (target - brakingSlip) / target, 0.05f, 1.0f);
                if (ww.w->absFactor < 0.99f) ABSAct = true;
            }
        }
        // TCS: the throttle eases toward a driven-wheel slip of 0.12.
        if (tcsOn && in.drive > 0.0f && drivenGroup >= 0) {
            float s = 0.0f;
            int cnt = 0;
            for (const WheelWork& ww : work) {
                if (ww.group == drivenGroup && ww.grounded) {
                    s += ww.slip * dirSign;
                    ++cnt;
                }
            }
            if (cnt > 0) {
                s /= static_cast<float>(cnt);
                tcsFactor_ = std::clamp(tcsFactor_ + h * 25.0f * (0.12f - s) / 0.12f, 0.0f, 1.0f);
                if (tcsFactor_ < 0.99f) TCSAct = true;
            }
        }
        float drive = in.drive * tcsFactor_ * (ESPAct ? espThrottle : 1.0f) * limit;

        for (std::size_t gi = 0; gi < groups; ++gi) {
            float& om = omega[gi];
            float I = inertia[gi];
            float torque = 0.0f;
            float r = 0.33f;
            if (static_cast<int>(gi) == drivenGroup) {
                float wheelRpm = std::fabs(om) * G * kRadToRpm;
                bool against = om * dirSign < -0.5f;
                drivenWheelRpm = wheelRpm;
                bool open = NGear || changingGear || in.handbrake > 0.1f || !engineRunning || gears == 0;
                // The driver's foot decides the clutch; assists only trim the torque.
                if (!open && in.drive < 0.05f && (wheelRpm < launchRpm || against)) open = true;
                if (open) {
                    clutchState = 0;
                } else if (wheelRpm < launchRpm || against) {
                    clutchState = 1;
                    torque = EngineTorqueAt(launchRpm) * drive * nitro * G * drivetrainEfficiency * dirSign;
                } else {
                    clutchState = 2;
                    float te = wheelRpm >= maxEngineRPM ? 0.0f : EngineTorqueAt(wheelRpm) * drive * nitro;
                    float drag = (20.0f + 0.006f * wheelRpm) * (1.0f - drive);
                    torque = te * G * drivetrainEfficiency * dirSign - Sign(om) * drag * G;
                    I += engineInertia * G * G;
                }
            }
            float sumFx = 0.0f, sumFxUp = 0.0f, brake = 0.0f;
            float eps = 1e-3f * std::max(1.0f, std::fabs(om));
            for (WheelWork& ww : work) {
                if (ww.group != static_cast<int>(gi)) continue;
                r = ww.w->radius;
                TyreForce f = tyre(ww, om);
                ww.sumFx += f.longitudinal;
                ww.sumFy += f.lateral;
                sumFx += f.longitudinal * r;
                sumFxUp += tyre(ww, om + eps).longitudinal * r;
                brake += ww.pedalBrake * ww.w->absFactor + ww.fixedBrake;
            }
            float stiffness = std::max(0.0f, (sumFxUp - sumFx) / eps);
            float denom = I + h * stiffness;
            float next = om + h * (torque - sumFx) / denom;
            // Brakes are Coulomb friction: they stop the wheel, never turn it backwards.
            float stop = h * brake / denom;
            om = std::fabs(next) <= stop ? 0.0f : next - Sign(next) * stop;
        }
    }

    // ---- 8. engine state for gauges and sound
    {
        float idle = engineRunning ? minEngineRPM : 0.0f;
        float target;
        if (!engineRunning) {
            target = 0.0f;
        } else if (clutchState == 0) {
            target = idle + in.drive * (maxEngineRPM - idle) * 0.9f;
        } else if (clutchState == 1) {
            target = std::max(drivenWheelRpm, idle + (launchRpm - idle) * in.drive);
        } else {
            target = drivenWheelRpm;
        }
        target = std::clamp(target, idle, maxEngineRPM);
        float rate = clutchState == 2 ? 1.0f : std::min(1.0f, dt * 8.0f);
        engineRPM += (target - engineRPM) * rate;
        clutchInput = clutchState == 0 ? 1.0f : (clutchState == 1 ? 0.5f : 0.0f);
    }

    // ---- 9. averaged tyre forces, caps, parking hold; apply
    const float groundedF = static_cast<float>(std::max(grounded, 1));
    for (std::size_t i = 0; i < n; ++i) {
        WheelWork& ww = work[i];
        VehicleWheel& w = *ww.w;
        w.angularVelocity = omega[static_cast<std::size_t>(ww.group)];
        w.rpm = w.angularVelocity * kRadToRpm;
        w.spinAngle = std::fmod(w.spinAngle + glm::degrees(w.angularVelocity * dt), 360.0f);
        w.steerAngle = w.canSteer ? glm::degrees(steerAngleRad_) : 0.0f;
        w.compression = ww.compression;
        w.load = ww.load;
        w.isGrounded = ww.grounded;
        w.contactPoint = ww.contact;
        w.contactNormal = ww.normal;
        w.forwardSlip = ww.slip;
        w.sidewaysSlip = ww.slipAngle;
        if (!ww.grounded) {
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
        fy = std::clamp(fy, -capY, capY);
        if (w.angularVelocity == 0.0f) {
            float capX = ww.mEffX * std::fabs(ww.vx) / (dt * groundedF);
            fx = std::clamp(fx, -capX, capX);
        }
        // Parking hold: below walking pace without throttle, each contact is anchored by a spring.
        glm::vec3 vc = rb.GetPointVelocity(ww.contact);
        if (ww.ground) vc -= ww.ground->GetPointVelocity(ww.contact);
        glm::vec3 vPlane = vc - ww.normal * glm::dot(vc, ww.normal);
        bool braked = ww.pedalBrake + ww.fixedBrake > 0.0f;
        if (glm::length(vPlane) < kHoldSpeed && in.drive < 0.05f) {
            if (!w.hold.active) {
                w.hold.active = true;
                w.hold.anchor = ww.contact;
            }
            glm::vec3 d = ww.contact - w.hold.anchor;
            float hy = -kHoldStiffness * glm::dot(d, ww.side) - kHoldDamping * ww.vy;
            float hx = -kHoldStiffness * glm::dot(d, ww.fwd) - kHoldDamping * ww.vx;
            fy = hy;
            if (braked) fx = hx;
            float capHold = beh.forwardFriction.extremumValue * ww.load * ww.grip;
            float mag = std::sqrt(fy * fy + (braked ? fx * fx : 0.0f));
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
        glm::vec3 at = ww.contact + up * kTyreForceHeight;
        rb.AddForceAtPosition(force + up * ww.spring, at);
        if (ww.ground && !ww.ground->isKinematic)
            ww.ground->AddForceAtPosition(-(force + up * ww.spring), ww.contact);

        // Skid marks and their hook.
        bool skid = ms > 1.0f && (std::fabs(ww.slip) > ww.skidS || std::fabs(ww.slipAngle) > ww.skidA);
        w.isSkidding = skid;
        if (skid) {
            SkidSegment seg;
            seg.from = w.hadSkid ? w.lastSkidPoint : ww.contact;
            seg.to = ww.contact;
            seg.normal = ww.normal;
            seg.width = w.width;
            float over = std::max(std::fabs(ww.slip) / std::max(ww.skidS, 1e-3f),
                                  std::fabs(ww.slipAngle) / std::max(ww.skidA, 1e-3f));
            seg.intensity = std::clamp(over - 1.0f, 0.0f, 1.0f) * 0.7f + 0.3f;
            w.lastSkidPoint = ww.contact;
            w.hadSkid = true;
            if (onSkidSegment) onSkidSegment(w, seg);
        } else {
            w.hadSkid = false;
        }
    }

    // ---- 10. air drag and the slide guard
    rb.AddForce(-0.5f * kAirDensity * dragArea * ms * v);
    if (beh.spinGuardAngleDeg > 0.0f && ms > 3.0f && isGrounded) {
        float slipDeg = std::fabs(glm::degrees(bodySlip));
        float excess = slipDeg - beh.spinGuardAngleDeg;
        if (excess > 0.0f && std::fabs(bodySlip) > std::fabs(prevBodySlip_)) {
            float k = std::min(3.0f, excess / 10.0f);
            rb.AddTorque(-up * (kSpinGuardDamping * k * yawRate));
        }
    }
    prevBodySlip_ = bodySlip;
    driftAngle = ms > 1.0f ? glm::degrees(bodySlip) : 0.0f;
}

}  // namespace tv
