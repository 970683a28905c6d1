/*
 * Gives the rear tyres smoke that grows with their slip. Start creates one emitter per rear wheel
 * under this object, silent at first; Update then sets each emitter's strength through SmokeAmount
 * and moves it to the tyre's contact point. With no VehicleController on the object or above it,
 * Start logs an error and creates no emitters, so Update has nothing to drive.
 */
#include "platform/vehicleview/TyreSmoke.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleWheel.h"

namespace tv {

float SmokeAmount(float forwardSlip, float sidewaysSlipRad, bool grounded, float speedKmh) {
    if (!grounded) return 0.0f;
    // Against the skid thresholds (0.25 forward, 0.20 rad sideways): 1 is the edge of a skid.
    float over = std::max(std::fabs(forwardSlip) / 0.25f, std::fabs(sidewaysSlipRad) / 0.20f);
    // An infinite slip gives no smoke rather than the maximum.
    if (!std::isfinite(over) || over < 1.0f) return 0.0f;
    // A burnout at a standstill smokes too; a slow roll with the wheels turned barely does.
    float speedFactor = std::fabs(forwardSlip) > 0.25f ? 1.0f : std::clamp(speedKmh / 20.0f, 0.0f, 1.0f);
    // Forward slip 0.5 is twice its threshold, giving 0.15 + 0.6 = 0.75 at full speed factor. The
    // cap of 1.6 is reached at about 3.4 times the threshold.
    return std::clamp(0.15f + (over - 1.0f) * 0.6f, 0.0f, 1.6f) * speedFactor;
}

ParticleSettings TyreSmoke::DefaultSettings() {
    ParticleSettings s = ParticleSystem::Smoke();
    s.emissionRatePerSecond = 45.0f;
    s.lifetimeSeconds = 2.4f;
    s.startSpeedMps = 0.6f;
    s.direction = {0.0f, 1.0f, 0.0f};
    s.spreadDeg = 50.0f;
    s.shapeRadiusM = 0.2f;
    s.startSizeM = 0.45f;
    s.endSizeM = 3.0f;
    s.maxParticles = 180;
    return s;
}

void TyreSmoke::Start() {
    VehicleController* car = GetComponent<VehicleController>();
    if (!car) car = gameObject().GetComponentInParent<VehicleController>();
    if (!car) {
        Log::Error("TyreSmoke on '{}' has no VehicleController on its object or above; add it to the car.",
                   gameObject().name());
        return;
    }
    std::vector<VehicleWheel*> wheels = car->wheels();
    // Wheels come front-left, front-right, rear-left, rear-right: the rear pair smokes.
    for (std::size_t i = 2; i < wheels.size() && i < 4; ++i) {
        GameObject& g = GameObject::Create(i == 2 ? "tyreSmokeRL" : "tyreSmokeRR", &transform());
        ParticleSystem& ps = g.AddComponent<ParticleSystem>();
        ps.settings = smoke;
        // Each emitter has its own settings, so later changes to smoke do not reach it. The wheel
        // index makes the seeds differ, so the two emitters do not share one random sequence.
        ps.settings.seed = smoke.seed + i;
        ps.settings.worldSpace = true;
        ps.emissionMultiplier = 0.0f;
        ps.Play();
        emitters_.push_back({Ref<VehicleWheel>(wheels[i]), Ref<ParticleSystem>(ps)});
        systems_.push_back(Ref<ParticleSystem>(ps));
    }
}

void TyreSmoke::Update() {
    const VehicleController* car = GetComponent<VehicleController>();
    float speed = car ? car->speed : 0.0f;
    for (Emitter& e : emitters_) {
        VehicleWheel* w = e.wheel.get();
        ParticleSystem* ps = e.system.get();
        if (!w || !ps) continue;
        float amount = SmokeAmount(w->forwardSlip, w->sidewaysSlip, w->isGrounded, speed);
        ps->emissionMultiplier = std::min(amount, maxMultiplier);
        // In the air the emitter stays at the last contact point. heightM lifts it along the
        // ground's normal, so the offset also suits a slope.
        if (w->isGrounded) ps->transform().SetPosition(w->contactPoint + w->contactNormal * heightM);
    }
}

}  // namespace tv
