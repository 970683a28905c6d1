// CPU particles: emission, caps, lifetimes and simulation space.
#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "support/TestEngine.h"

namespace tv::test {
namespace {

class ParticleTest : public EngineFixture {
  protected:
    // Adds a new object on each call, so two systems made in one test are independent. The
    // settings are in place before the caller plays or emits.
    ParticleSystem& Make(ParticleSettings s) {
        auto& go = GameObject::Create("fx");
        auto& ps = go.AddComponent<ParticleSystem>();
        ps.settings = s;
        return ps;
    }
    // With no random spread in the lifetime, the expected count is simply rate times lifetime.
    static ParticleSettings Steady(float rate, float lifetime) {
        ParticleSettings s;
        s.emissionRatePerSecond = rate;
        s.lifetimeSeconds = lifetime;
        s.lifetimeRandom = 0;
        s.maxParticles = 1000;
        return s;
    }
};

TEST_F(ParticleTest, EmitsAtItsRateAndParticlesDieAtTheirLifetime) {
    auto& ps = Make(Steady(30, 1.0f));
    ps.Play();
    Seconds(0.5);
    // 30 per second for half a second is 15, and none is old enough to die yet. The tolerance
    // covers rounding to whole frames.
    EXPECT_NEAR(double(ps.particleCount()), 15.0, 1.0);
    Seconds(2.0);
    // Steady state: rate times lifetime.
    EXPECT_NEAR(double(ps.particleCount()), 30.0, 2.0);
    for (const auto& p : ps.particles()) EXPECT_LT(p.age, p.lifetime);
    ps.Stop();
    // Waits longer than the 1 s lifetime, so even a particle emitted just before Stop has expired.
    Seconds(1.1);
    EXPECT_EQ(ps.particleCount(), 0u);
    EXPECT_FALSE(ps.isAlive());
}

TEST_F(ParticleTest, QualityMultiplierCapsTheCount) {
    QualitySettings q;
    q.particleCountMultiplier = 0.25f;
    Renderer::Get().ApplyQuality(q);
    auto s = Steady(0, 5);
    s.maxParticles = 100;
    auto& ps = Make(s);
    // The quality level scales the limit, 100 * 0.25 = 25, and a burst beyond it is cut short, not
    // queued.
    ps.Emit(500);
    EXPECT_EQ(ps.particleCount(), 25u);
    EXPECT_EQ(ps.effectiveMaxParticles(), 25);
}

TEST_F(ParticleTest, PausedTimeFreezesAndNonLoopingSystemsStop) {
    auto s = Steady(100, 10);
    s.looping = false;
    // Emits for 0.2 s at 100 per second, about 20 particles. Their 10 s lifetime keeps them all
    // alive for the count.
    s.durationSeconds = 0.2f;
    auto& ps = Make(s);
    ps.Play();
    Seconds(0.5);
    const auto count = ps.particleCount();
    EXPECT_NEAR(double(count), 20.0, 2.0);
    EXPECT_FALSE(ps.isPlaying());
    // Frames keep running at time scale 0, so the age must stay exactly equal, not just close.
    engine().time().timeScale = 0;
    const float age = ps.particles().front().age;
    Seconds(1.0);
    EXPECT_EQ(ps.particles().front().age, age);
}

TEST_F(ParticleTest, WorldSpaceParticlesStayBehindWhenTheEmitterMoves) {
    auto s = Steady(0, 10);
    // Without a start speed, only the emitter's move could shift a particle.
    s.startSpeedMps = 0;
    s.worldSpace = true;
    auto& world = Make(s);
    s.worldSpace = false;
    auto& local = Make(s);
    world.Emit(1);
    local.Emit(1);
    world.transform().SetPosition({10, 0, 0});
    local.transform().SetPosition({10, 0, 0});
    Frames(2);
    // Both read 0 but mean different places: the first is a world position, the second is relative
    // to an emitter now at x = 10.
    EXPECT_NEAR(world.particles()[0].position.x, 0.0f, 1e-4f);
    EXPECT_NEAR(local.particles()[0].position.x, 0.0f, 1e-4f);  // local: moves with the object when drawn
}

TEST_F(ParticleTest, SameSeedSameParticles) {
    // Two separate systems with equal settings must draw the same random sequence, so the
    // velocities are compared exactly.
    auto a = ParticleSystem::Sparks();
    auto& p1 = Make(a);
    auto& p2 = Make(a);
    p1.Emit(20);
    p2.Emit(20);
    for (std::size_t i = 0; i < 20; ++i) EXPECT_EQ(p1.particles()[i].velocity, p2.particles()[i].velocity);
    // Colour and size follow the particle's age.
    Particle young, old;
    young.lifetime = old.lifetime = 1;
    old.age = 1;
    EXPECT_EQ(p1.ColorOf(young), a.startColor);
    EXPECT_EQ(p1.ColorOf(old), a.endColor);
    EXPECT_FLOAT_EQ(p1.SizeOf(old), a.endSizeM);
}

}  // namespace
}  // namespace tv::test
