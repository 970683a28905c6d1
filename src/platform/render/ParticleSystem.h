#pragma once
// CPU particles: tyre smoke, sparks, bursts. Simulated in Update with the scaled frame time (so a
// paused game freezes them) and drawn by the Renderer as camera-facing soft quads. The live count
// is capped by maxParticles times the quality setting's particle multiplier.
#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Random.h"
#include "platform/render/Color.h"

namespace tv {

enum class ParticleBlend { Alpha, Additive };

struct ParticleSettings {
    bool looping = true;
    bool playOnAwake = true;
    float durationSeconds = 5.0f;  // one cycle; a non-looping system stops emitting after it
    float emissionRatePerSecond = 10.0f;
    float lifetimeSeconds = 2.0f;
    float lifetimeRandom = 0.2f;  // fraction, +-
    float startSpeedMps = 1.0f;
    float speedRandom = 0.3f;      // fraction, +-
    glm::vec3 direction{0, 1, 0};  // local direction of emission
    float spreadDeg = 20.0f;       // half angle of the emission cone
    float shapeRadiusM = 0.0f;     // particles start inside this sphere
    float startSizeM = 0.3f;
    float endSizeM = 1.0f;
    Color startColor{1, 1, 1, 0.6f};
    Color endColor{1, 1, 1, 0.0f};
    glm::vec3 gravityMps2{0, 0, 0};
    float dragPerSecond = 0.0f;  // velocity loss per second (0..)
    bool worldSpace = true;      // particles stay where they were born when the object moves
    int maxParticles = 200;
    ParticleBlend blend = ParticleBlend::Alpha;
    float stretch = 0.0f;  // > 0 stretches quads along their velocity (sparks)
    std::uint64_t seed = 1;
};

struct Particle {
    glm::vec3 position{0};  // world or local, per the settings
    glm::vec3 velocity{0};
    float age = 0;
    float lifetime = 1;
    float rotation = 0;
};

class ParticleSystem : public Component {
  public:
    ParticleSettings settings;
    // Scales the emission rate at run time (smoke that thickens with slip).
    float emissionMultiplier = 1.0f;

    static ParticleSettings Smoke();
    static ParticleSettings Sparks();
    static ParticleSettings LevelUpBurst();

    void Play();
    void Stop();   // stops emitting; live particles finish
    void Clear();  // removes every live particle
    void Emit(int count);
    void Simulate(float dtSeconds);
    bool isPlaying() const { return playing_; }
    bool isAlive() const { return playing_ || !particles_.empty(); }
    const std::vector<Particle>& particles() const { return particles_; }
    std::size_t particleCount() const { return particles_.size(); }
    int effectiveMaxParticles() const;
    // Size and colour of a particle at its age.
    float SizeOf(const Particle& p) const;
    Color ColorOf(const Particle& p) const;

    void Awake() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Spawn();
    std::vector<Particle> particles_;
    Random random_{1};
    bool seeded_ = false;
    bool playing_ = false;
    float cycleTime_ = 0;
    float emitCarry_ = 0;
};

}  // namespace tv
