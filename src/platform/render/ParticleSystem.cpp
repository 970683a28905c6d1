/*
 * Keeps a vector of live particles and advances it once per Update. Simulate first ages, moves and
 * removes old particles, then turns the emission rate into whole particles, which pass through
 * Emit, where the cap applies, to Spawn. Awake, Play and Emit can each seed the random generator,
 * so spawning works whichever comes first. Size and colour are not stored but worked out from a
 * particle's age on request.
 */
#include "platform/render/ParticleSystem.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Renderer.h"

namespace tv {

ParticleSettings ParticleSystem::Smoke() {
    ParticleSettings s;
    s.emissionRatePerSecond = 30;
    s.lifetimeSeconds = 2.2f;
    s.startSpeedMps = 0.8f;
    s.direction = {0, 1, -0.3f};
    s.spreadDeg = 35;
    s.shapeRadiusM = 0.15f;
    s.startSizeM = 0.35f;
    s.endSizeM = 2.4f;
    s.startColor = {0.86f, 0.86f, 0.88f, 0.55f};
    s.endColor = {0.80f, 0.80f, 0.82f, 0.0f};
    // Positive y makes the smoke rise; against the drag it settles near 0.35 / 1.2, about 0.3 m/s.
    s.gravityMps2 = {0, 0.35f, 0};
    s.dragPerSecond = 1.2f;
    s.maxParticles = 160;
    return s;
}

ParticleSettings ParticleSystem::Sparks() {
    ParticleSettings s;
    s.emissionRatePerSecond = 60;
    s.lifetimeSeconds = 0.45f;
    s.lifetimeRandom = 0.4f;
    s.startSpeedMps = 6;
    s.speedRandom = 0.5f;
    s.spreadDeg = 60;
    s.startSizeM = 0.05f;
    s.endSizeM = 0.02f;
    s.startColor = {1.0f, 0.85f, 0.4f, 1.0f};
    s.endColor = {1.0f, 0.35f, 0.05f, 0.0f};
    s.gravityMps2 = {0, -9.81f, 0};
    s.maxParticles = 120;
    s.blend = ParticleBlend::Additive;
    s.stretch = 0.04f;
    return s;
}

ParticleSettings ParticleSystem::LevelUpBurst() {
    ParticleSettings s;
    s.looping = false;
    s.durationSeconds = 0.1f;
    // With no rate, Play() alone spawns nothing. Playing ends after 0.1 s, but particles already
    // emitted live out their own lifetime.
    s.emissionRatePerSecond = 0;  // one burst via Emit()
    s.lifetimeSeconds = 1.2f;
    s.startSpeedMps = 4;
    s.speedRandom = 0.4f;
    // 180 degrees opens the cone to a full sphere, so direction no longer matters.
    s.spreadDeg = 180;
    s.startSizeM = 0.18f;
    s.endSizeM = 0.05f;
    s.startColor = {0.3f, 1.0f, 1.0f, 1.0f};
    s.endColor = {1.0f, 1.0f, 1.0f, 0.0f};
    s.gravityMps2 = {0, -2.0f, 0};
    s.dragPerSecond = 1.5f;
    s.maxParticles = 150;
    s.blend = ParticleBlend::Additive;
    return s;
}

int ParticleSystem::effectiveMaxParticles() const {
    float mult = 1.0f;
    if (Engine* e = Engine::TryCurrent()) {
        if (const Renderer* r = e->FindService<Renderer>()) mult = r->quality().particleCountMultiplier;
    }
    // Rounds to nearest: 150 particles at a multiplier of 0.25 give 37.5, hence 38. Without an
    // engine or renderer the setting applies unscaled.
    return std::max(0, int(std::floor(settings.maxParticles * mult + 0.5f)));
}

void ParticleSystem::Awake() {
    random_.SetSeed(settings.seed);
    seeded_ = true;
    if (settings.playOnAwake) Play();
}

void ParticleSystem::Play() {
    if (!seeded_) {
        random_.SetSeed(settings.seed);
        seeded_ = true;
    }
    playing_ = true;
    cycleTime_ = 0;
}

void ParticleSystem::Stop() {
    playing_ = false;
}
void ParticleSystem::Clear() {
    particles_.clear();
}

void ParticleSystem::Spawn() {
    Particle p;
    const ParticleSettings& s = settings;
    // The floor keeps the divisions by lifetime in SizeOf and ColorOf away from zero.
    p.lifetime =
        std::max(0.01f, s.lifetimeSeconds * (1.0f + random_.Range(-s.lifetimeRandom, s.lifetimeRandom)));
    // A direction inside the cone around settings.direction.
    glm::vec3 axis = glm::length(s.direction) > 1e-6f ? glm::normalize(s.direction) : glm::vec3(0, 1, 0);
    float cosMax = std::cos(glm::radians(std::clamp(s.spreadDeg, 0.0f, 180.0f)));
    // Drawing the cosine evenly, not the angle, spreads directions evenly over the cone instead of
    // bunching them at its axis. At 60 degrees cosMax is 0.5, so a draw of 0.5 gives cz = 0.75,
    // about 41 degrees off axis.
    float cz = 1.0f - random_.Value() * (1.0f - cosMax);
    float phi = random_.Value() * glm::two_pi<float>();
    float sz = std::sqrt(std::max(0.0f, 1.0f - cz * cz));
    // The helper must not be parallel to axis, or the cross product would vanish and normalize
    // would divide by zero.
    glm::vec3 t = std::abs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    glm::vec3 u = glm::normalize(glm::cross(axis, t)), v = glm::cross(axis, u);
    glm::vec3 dir = axis * cz + (u * std::cos(phi) + v * std::sin(phi)) * sz;
    float speed = s.startSpeedMps * (1.0f + random_.Range(-s.speedRandom, s.speedRandom));
    glm::vec3 offset(0);
    if (s.shapeRadiusM > 0) {
        offset =
            glm::vec3(random_.Range(-1.0f, 1.0f), random_.Range(-1.0f, 1.0f), random_.Range(-1.0f, 1.0f)) *
            s.shapeRadiusM;
    }
    p.rotation = random_.Value() * glm::two_pi<float>();
    // World-space particles stay behind when the object moves on; the others are stored in its
    // local space, and whoever reads them has to apply the transform.
    if (s.worldSpace) {
        const Transform& tr = transform();
        p.position = tr.TransformPoint(offset);
        p.velocity = tr.TransformDirection(dir * speed);
    } else {
        p.position = offset;
        p.velocity = dir * speed;
    }
    particles_.push_back(p);
}

void ParticleSystem::Emit(int count) {
    if (!seeded_) {
        random_.SetSeed(settings.seed);
        seeded_ = true;
    }
    const int cap = effectiveMaxParticles();
    // At the cap the rest of the request is dropped, not queued. Emit ignores playing_, so bursts
    // work on a stopped system.
    for (int i = 0; i < count && int(particles_.size()) < cap; ++i) Spawn();
}

void ParticleSystem::Simulate(float dt) {
    // Written this way round so that a NaN step is rejected too.
    if (!(dt > 0)) return;
    const ParticleSettings& s = settings;
    // Exponential decay makes the drag independent of frame rate: two half steps multiply to the
    // same factor as one full step.
    const float dragFactor = std::exp(-std::max(0.0f, s.dragPerSecond) * dt);
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity = p.velocity * dragFactor + s.gravityMps2 * dt;
        p.position += p.velocity * dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
    // Comes after the ageing, so a stopped system still lets its live particles fade out.
    if (!playing_) return;
    cycleTime_ += dt;
    const float rate = std::max(0.0f, s.emissionRatePerSecond * std::max(0.0f, emissionMultiplier));
    // The fraction is carried between frames: 30 per second at 60 frames per second adds 0.5 each
    // time, one particle every second frame. Truncating without the carry would emit none.
    emitCarry_ += rate * dt;
    int whole = int(emitCarry_);
    emitCarry_ -= float(whole);
    Emit(whole);
    if (!s.looping && cycleTime_ >= s.durationSeconds) playing_ = false;
}

float ParticleSystem::SizeOf(const Particle& p) const {
    float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return settings.startSizeM + (settings.endSizeM - settings.startSizeM) * t;
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return glm::mix(settings.startColor, settings.endColor, t);
}

void ParticleSystem::Update() {
    Simulate(float(GameTime().frameDeltaTime));
}

void ParticleSystem::OnEnable() {
    Renderer::Get().Register(*this);
}
void ParticleSystem::OnDisable() {
    Renderer::Get().Unregister(*this);
}

}  // namespace tv
