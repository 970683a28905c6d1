/*
 * Checks the helpers around the player's car against a real vehicle and physics world: respawning,
 * righting, teleporting, boosting, air stabilising, centre of mass and engine sound. The fixture
 * builds a car and registers it as the player's, which lets the helpers find it without being
 * handed it. Several tests wait a fraction of a second before acting, because the helpers pick the
 * car up after a delay. Tests that count physics steps use Step and mostly turn gravity off, so
 * that velocities and positions change only through the helper under test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/SoundLibrary.h"
#include "platform/physics/Physics.h"
#include "platform/vehicle/Vehicle.h"
#include "support/TestEngine.h"
#include "world/World.h"

namespace tv::test {
namespace {

class PlayerAidsTest : public EngineFixture {
  protected:
    PlayerAidsTest() { engine().GetService<PhysicsWorld>(); }

    // The box is 1 high and centred at -0.5, so its top lies at y = 0. It reaches 1000 out on each
    // side, far enough to lie under the point at x = 500.
    void Ground() {
        GameObject& g = GameObject::Create("ground");
        g.transform().SetPosition({0, -0.5f, 0});
        g.AddComponent<BoxCollider>().size = {2000, 1, 2000};
    }
    // The default rotation is the identity, as glm's quaternion takes w first. The roof shape is
    // added before registering; the teleporter test needs it, since that volume reacts to the roof
    // and not to the body.
    VehicleController& Car(glm::vec3 at = {0, 0, 0}, glm::quat rot = {1, 0, 0, 0}) {
        GameObject& root = GameObject::Create("car");
        root.transform().SetPositionAndRotation(at, rot);
        VehicleController& car = BuildVehicle(DefaultVehicleDef(), root);
        AddRoofShape(car);
        VehicleRegistry::Get().RegisterPlayerVehicle(car);
        return car;
    }
    std::vector<Ref<GameObject>> Points(std::initializer_list<glm::vec3> at) {
        std::vector<Ref<GameObject>> out;
        for (glm::vec3 p : at) {
            GameObject& g = GameObject::Create("point");
            g.transform().SetPosition(p);
            out.emplace_back(g);
        }
        return out;
    }
    // A car lower than the given height counts as fallen, so the default of -20 catches the one a
    // test places at -25.
    CarReSpawn& Respawn(std::initializer_list<glm::vec3> at, int height = -20) {
        CarReSpawn& r = GameObject::Create("CarReSpawn").AddComponent<CarReSpawn>();
        r.pointArray = Points(at);
        r.spawnYPosition = height;
        return r;
    }
    // Each frame lasts exactly one fixed step, so n frames give n physics steps and per-step
    // effects can be counted.
    void Step(int n = 1) { Frames(n, Time::kFixedDeltaTime); }
    static glm::quat UpsideDown() { return glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 0, 1)); }
};

TEST_F(PlayerAidsTest, NearestPointKeepsTheEarlierOnTiesAndSkipsDestroyedPoints) {
    // Seen from the origin the first two are both 10 away, so only the order in the list can
    // decide. From (0, 0, 25) the third is 5 away and the others about 27.
    auto points = Points({{10, 0, 0}, {-10, 0, 0}, {0, 0, 30}});
    EXPECT_EQ(NearestPoint(points, {0, 0, 0}), points[0].get());
    EXPECT_EQ(NearestPoint(points, {0, 0, 25}), points[2].get());
    Destroy(*points[0]);
    Frames(1);
    EXPECT_EQ(NearestPoint(points, {0, 0, 0}), points[1].get());
    EXPECT_EQ(NearestPoint({}, {0, 0, 0}), nullptr);
}

TEST_F(PlayerAidsTest, ACarOnItsRoofIsRightedAfterThreeSecondsAndSentToRespawnAfterTheThirdReset) {
    Ground();
    VehicleController& car = Car({0, 1.2f, 0}, UpsideDown());
    CarReSpawn& respawn = Respawn({{500, 0.5f, 0}, {40, 0.5f, 40}});
    Seconds(0.5);  // the respawn takes the car at 0.3 s and hooks the reset escalation
    ASSERT_EQ(respawn.PlayerCar.get(), &car);
    for (int round = 0; round < 3; ++round) {
        // Turned over again and lifted 1.2 each round so that it drops back onto its roof.
        car.Transport(car.transform().position() + glm::vec3(0, 1.2f, 0), UpsideDown());
        bool righted = false;
        for (int i = 0; i < 60 * 5 && !righted; ++i) {
            float y = car.transform().position().y;
            Frames(1);
            // Righting lifts the car by more than 2.5 within one frame, which neither falling nor
            // settling does, so the jump in height marks the frame of the reset.
            righted = car.transform().position().y > y + 2.5f;
        }
        ASSERT_TRUE(righted) << "round " << round;
        EXPECT_GT(car.transform().up().y, 0.99f);
        // The count is 1 and then 2. After the third reset the respawn may already have set it
        // back, so it is read only at the end, where it must be 0.
        if (round < 2) {
            EXPECT_EQ(car.resetCount, round + 1);
            Seconds(1.5);  // lands on its wheels
        }
    }
    Frames(2);
    glm::vec3 p = car.transform().position();
    // Height is left out because the car may already be dropping from the point. (40, 40) is
    // chosen as it is about 57 from the car, against 500 for the other point.
    EXPECT_LT(glm::distance(glm::vec2(p.x, p.z), glm::vec2(40, 40)), 0.5f)
        << "the next slow frame after the third reset moves the car to the nearest point";
    EXPECT_EQ(car.resetCount, 0);
}

TEST_F(PlayerAidsTest, AFallenCarIsMovedWithinTenFramesKeepingItsRotation) {
    VehicleController& car = Car({0, -25, 0}, glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0)));
    // A kinematic body doesn't fall, so the height changes only when the respawn moves the car.
    car.rigid()->isKinematic = true;  // hold it below the line
    CarReSpawn& respawn = Respawn({{0, 0.5f, 100}, {0, 0.5f, 20}});
    int calls = 0;
    respawn.openTerrainRenderUpDown = [&] { ++calls; };
    // Just past the 0.3 s at which the respawn takes the car; the frames counted below then
    // measure its reaction and not that wait.
    Seconds(0.35);
    glm::quat before = car.transform().rotation();
    int frames = 0;
    // Both points are at y = 0.5, so a height of zero or more means the move has happened.
    while (frames < 10 && car.transform().position().y < 0.0f) {
        Frames(1);
        ++frames;
    }
    EXPECT_LE(frames, 10);
    EXPECT_LT(glm::distance(car.transform().position(), glm::vec3(0, 0.5f, 20)), 1e-3f);
    EXPECT_GT(std::fabs(glm::dot(car.transform().rotation(), before)), 1.0f - 1e-6f);
    EXPECT_EQ(calls, 1);

    // Called directly, with no frame between. x = -950 is past the -900 line, so the count must
    // stay at the 1 reached by the earlier move to x = 0.
    respawn.pointArray = Points({{-950, 0.5f, 0}});
    respawn.CarTeleport();
    EXPECT_EQ(calls, 1) << "x <= -900 leaves the terrain as it was";
}

TEST_F(PlayerAidsTest, TeleporterMovesTheCarOnceItsRoofEnters) {
    Physics::SetGravity({0, 0, 0});
    VehicleController& car = Car({0, 5, 0});
    GameObject& volume = GameObject::Create("Teleporter");
    // With a depth of 2 the volume spans z from 2 to 4: the nose of a car at z = 0 reaches in
    // while its roof stays outside.
    volume.transform().SetPosition({0, 5, 3.0f});
    BoxCollider& box = volume.AddComponent<BoxCollider>();
    box.size = {6, 4, 2};
    box.isTrigger = true;
    Teleporter& t = volume.AddComponent<Teleporter>();
    t.pointArray = Points({{300, 1, 0}, {100, 1, 0}});
    Step(3);
    EXPECT_LT(car.transform().position().x, 1.0f) << "only the body's nose is inside";
    EXPECT_EQ(t.carController.get(), &car);
    // Moving 1.5 forward brings the roof in as well. The car then goes to the point at x = 100,
    // nearer than the one at 300 although it comes second.
    car.Transport({0, 5, 1.5f}, glm::quat(1, 0, 0, 0));
    Step(3);
    EXPECT_LT(glm::distance(car.transform().position(), glm::vec3(100, 1, 0)), 1e-3f);
}

TEST_F(PlayerAidsTest, BoostPadAddsOneMetrePerSecondPerStepOncePerCar) {
    Physics::SetGravity({0, 0, 0});
    VehicleController& car = Car({0, 3, 0});
    GameObject& pad = GameObject::Create("BoostPad");
    pad.transform().SetPosition({0, 3, 0});
    pad.transform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));  // pushes along +X
    BoxCollider& box = pad.AddComponent<BoxCollider>();
    // Wide enough that the car can't leave the pad during the seven steps, even while it gains
    // speed along x.
    box.size = {20, 4, 20};
    box.isTrigger = true;
    BoostPad& boost = pad.AddComponent<BoostPad>();
    // Already set when AddComponent returns, as no frame has run yet.
    ASSERT_TRUE(boost.direction);
    EXPECT_EQ(boost.direction->name(), "Boost Direction");
    // Lets the contact begin before the speed is read, so the five steps that follow are all
    // boosted ones.
    Step(2);
    float before = car.rigid()->velocity().x;
    Step(5);
    // Five steps at 1 m/s make 5. Counting body and roof separately would give 10.
    EXPECT_NEAR(car.rigid()->velocity().x - before, 5.0f, 0.05f) << "body and roof both touch the pad";
}

TEST_F(PlayerAidsTest, StabilizerPaysJumpCashOnlyInTheAirAboveFourteenKmh) {
    Physics::SetGravity({0, 0, 0});
    VehicleController& car = Car({0, 20, 0});
    VehicleStabilizer& s = car.gameObject().AddComponent<VehicleStabilizer>();
    float cash = 0.0f;
    int calls = 0;
    s.addJumpCash = [&](float v) {
        cash += v;
        ++calls;
    };
    // Velocities are in metres per second: 10 km/h is about 2.8 and 20 km/h about 5.6, either side
    // of the limit of 14 km/h.
    car.rigid()->SetVelocity({0, 0, 10.0f / 3.6f});
    Step(10);
    EXPECT_EQ(calls, 0) << "10 km/h";
    car.rigid()->SetVelocity({0, 0, 20.0f / 3.6f});
    Step(10);
    // Nine of the ten steps are enough, which leaves room for one step that pays nothing.
    EXPECT_GE(calls, 9);
    EXPECT_FLOAT_EQ(cash, 2.0f * static_cast<float>(calls));

    // The torque turns a tilted body back towards world up, and a still body is not pushed around.
    glm::vec3 tilted = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 0, 1)) * glm::vec3(0, 1, 0);
    glm::vec3 torque = VehicleStabilizer::StabilizingTorque(tilted, glm::vec3(0.0f), 0.33f, 40.0f);
    EXPECT_LT(torque.z, 0.0f);
    // The strength grows with the sine of the tilt: 40² = 1600, times sin 30° = 0.5, gives 800.
    // The sign of z above shows that it turns against the tilt.
    EXPECT_NEAR(glm::length(torque), 1600.0f * 0.5f, 1.0f);
    EXPECT_EQ(VehicleStabilizer::StabilizingTorque({0, 1, 0}, {0, 0, 0}, 0.33f, 40.0f), glm::vec3(0.0f));
}

TEST_F(PlayerAidsTest, CenterOfMassUsesTheMarkersLocalPosition) {
    VehicleController& car = Car({0, 3, 0});
    GameObject& marker = GameObject::Create("mass", &car.transform());
    marker.transform().SetLocalPosition({0, 0.3f, 0.2f});
    CenterOfMass& com = car.gameObject().AddComponent<CenterOfMass>();
    com.massPosition = Ref<GameObject>(marker);
    Frames(1);
    // The car stands at y = 3, so the marker's world position would be near (0, 3.3, 0.2); the
    // expected value can only be the local one.
    EXPECT_EQ(car.rigid()->centerOfMass(), glm::vec3(0, 0.3f, 0.2f));
}

TEST_F(PlayerAidsTest, EngineSoundFeedFollowsTheThrottleRule) {
    Ground();
    VehicleController& car = Car();
    GameObject& sound = AddEngineSound(car);
    Seconds(0.3);
    EngineSoundRpmFeed& feed = *sound.GetComponent<EngineSoundRpmFeed>();
    MobileEngineSound& engine = *sound.GetComponent<MobileEngineSound>();
    ASSERT_TRUE(feed.initialised());
    EXPECT_EQ(engine.maxRPMLimit, car.maxEngineRPM);
    EXPECT_EQ(engine.carMaxSpeed, car.maxspeed);
    struct Case {
        float throttle;
        bool shifting, before, after;
    };
    // Throttle alone sets the flag. Shifting, or a throttle near zero on either side, clears it.
    // The last two rows share a throttle of -0.5 and differ only in the flag's earlier value,
    // which stays as it was.
    const Case cases[] = {{1.0f, false, false, true},  {0.1f, true, true, false},
                          {0.05f, false, true, false}, {-0.05f, false, true, false},
                          {-0.5f, false, true, true},  {-0.5f, false, false, false}};
    for (const Case& c : cases) {
        car.throttleInput = c.throttle;
        car.changingGear = c.shifting;
        engine.gasPedalPressing = c.before;
        // Called by hand so that no frame passes in which the vehicle could change the inputs just
        // written.
        feed.Update();
        EXPECT_EQ(engine.gasPedalPressing, c.after) << c.throttle;
    }
    car.direction = -1;
    feed.Update();
    EXPECT_TRUE(engine.isReversing);
}

// Needs no fixture, as the weights come from a static function of the engine speed. At a band's
// own speed that band has the full weight, halfway between two each has 0.5, and at 20000 the last
// band still plays in full.
TEST(MobileEngineSound, BandWeightsCrossFadeNeighbouringBands) {
    auto bands = SoundLibrary::EngineBands();
    for (std::size_t i = 0; i < bands.size(); ++i) {
        auto w = MobileEngineSound::BandWeights(bands[i].nominalRpm);
        EXPECT_FLOAT_EQ(w[i], 1.0f) << i;
    }
    auto mid = MobileEngineSound::BandWeights((bands[1].nominalRpm + bands[2].nominalRpm) * 0.5f);
    EXPECT_FLOAT_EQ(mid[1], 0.5f);
    EXPECT_FLOAT_EQ(mid[2], 0.5f);
    EXPECT_FLOAT_EQ(MobileEngineSound::BandWeights(20000.0f).back(), 1.0f);
}

}  // namespace
}  // namespace tv::test
