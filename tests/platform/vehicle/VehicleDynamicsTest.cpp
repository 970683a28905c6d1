/*
 * Measures a car's basic physics against numeric limits: ride height, acceleration, braking,
 * gears, reversing, holding on a slope and stability at speed. Each test lays the ground, spawns a
 * car, sets its options and inputs, then steps the simulation and reads the car's public state.
 * Inputs stay in force until they are changed, so a test sets them once and steps many times. Step
 * counts stand for time at 0.02 s a step, so 50 steps are one second.
 */
#include <algorithm>
#include <cmath>

#include "VehicleFixture.h"

namespace tv {
namespace {

using test::VehicleFixture;

class VehicleDynamicsTest : public VehicleFixture {
  protected:
    // Longest distance the car moves from where it was after `settle` seconds, over `seconds`.
    float Drift(VehicleController& c, float settle, float seconds) {
        // The settling time is stepped through first and not measured: 1 s gives 50 steps, and 10
        // s of measuring gives 500.
        Step(static_cast<int>(settle / 0.02f));
        glm::vec3 at = c.transform().position();
        float worst = 0.0f;
        for (int i = 0; i < static_cast<int>(seconds / 0.02f); ++i) {
            Step();
            // The farthest distance from the reference point, not the end position, so a car that
            // creeps away and rolls back is still caught.
            worst = std::max(worst, glm::distance(at, c.transform().position()));
        }
        return worst;
    }
};

TEST_F(VehicleDynamicsTest, RestsWithoutJitterAtTargetCompression) {
    Ground();
    VehicleController& c = Car();
    Step(1);
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 350; ++i) {
        Step();
        float y = c.transform().position().y;
        lo = std::min(lo, y);
        hi = std::max(hi, y);
    }
    // The body's height may vary by less than a tenth of a millimetre over 7 s.
    EXPECT_LT((hi - lo) * 1000.0f, 0.1f);
    for (VehicleWheel* w : c.wheels()) EXPECT_NEAR(w->compression, 0.1f, 0.0005f);
    EXPECT_TRUE(c.isGrounded);
    EXPECT_FALSE(c.driftingNow);
}

TEST_F(VehicleDynamicsTest, FiveCentimetreDropSettlesWithinASecond) {
    Ground();
    VehicleController& c = Car({0, 0.05f, 0});
    float lastOutside = 0.0f, lowest = 1e9f;
    for (int i = 1; i <= 150; ++i) {
        Step();
        float y = c.transform().position().y;
        lowest = std::min(lowest, y);
        // Keeps the last moment outside 1 mm, so a rebound after a first settling counts as well.
        // Last outside at step 40 gives 0.8 s; a car that never settles gives 3 s and fails.
        if (std::fabs(y) > 0.001f) lastOutside = i * 0.02f;
    }
    EXPECT_LT(lastOutside, 1.0f);
    EXPECT_GT(lowest, -0.01f);  // barely overshoots
}

TEST_F(VehicleDynamicsTest, AccelerationTopSpeedAndTuning) {
    Ground();
    struct Case {
        const char* name;
        bool tcs;
        bool nitro;
        float torque;
        float lo, hi;
    };
    // Stock must come first: the nitro and torque cases are compared with its time, which is 0
    // until it has run.
    const Case cases[] = {
        {"stock", true, false, 300.0f, 5.0f, 9.0f},
        {"no TCS", false, false, 300.0f, 5.0f, 9.5f},
        {"nitro", true, true, 300.0f, 4.0f, 8.0f},
        {"more torque", true, false, 400.0f, 3.5f, 8.0f},
    };
    float stock = 0.0f;
    float x = -600.0f;
    for (const Case& k : cases) {
        // The cars stay in the scene, so each gets its own lane, from x = -500 in steps of 100 m.
        VehicleController& c = Car({x += 100.0f, 0, -1900});
        c.TCS = k.tcs;
        // The nitro case needs both the option on the car and the input held.
        c.useNOS = k.nitro;
        c.maxEngineTorque = k.torque;
        c.input.nitro = k.nitro;
        Step(1);
        c.input.throttle = 1.0f;
        float t = TimeTo(c, 100.0f);
        if (std::string(k.name) == "stock") stock = t;
        EXPECT_GE(t, k.lo) << k.name;
        EXPECT_LE(t, k.hi) << k.name;
        if (k.nitro || k.torque > 300.0f) {
            EXPECT_LT(t, stock) << k.name;
        }
        if (std::string(k.name) == "stock") {
            // Flat out for 50 s: close to the limit, never past it.
            float top = 0.0f;
            for (int i = 0; i < 2500; ++i) {
                Step();
                top = std::max(top, c.speed);
            }
            EXPECT_LE(top, c.maxspeed);
            EXPECT_GT(top, c.maxspeed - 15.0f);
            EXPECT_EQ(c.currentGear, 4);
        }
    }
}

TEST_F(VehicleDynamicsTest, AbsStopsShorterThanLockedWheels) {
    Ground();
    float dist[2];
    for (int abs = 0; abs < 2; ++abs) {
        VehicleController& c = Car({abs * 20.0f, 0, -1000});
        c.ABS = abs == 1;
        Step(1);
        Launch(c, 100.0f);
        Step(1);
        c.input = {};
        c.input.brake = 1.0f;
        glm::vec3 start = c.transform().position();
        int lockedSteps = 0, steps = 0;
        // Ends when the car has all but stopped, or after 1000 steps (20 s) so that a car that
        // fails to stop cannot hang the test.
        while (c.speed > 0.5f && steps++ < 1000) {
            Step();
            // A wheel at exactly zero while the car still does over 20 km/h is locked. The speed
            // limit keeps out the last metres, where a wheel may stop along with the car.
            if (c.speed > 20.0f && c.wheel(0)->angularVelocity == 0.0f) ++lockedSteps;
        }
        dist[abs] = Travelled(c, start);
        if (abs == 1) {
            EXPECT_EQ(lockedSteps, 0);
        } else {
            EXPECT_GT(lockedSteps, 50);  // without ABS the fronts lock
        }
        EXPECT_LT(std::fabs(c.transform().position().x - abs * 20.0f), 0.5f);  // straight
    }
    EXPECT_LT(dist[1], 45.0f);
    // ABS must save at least 15 percent: if the locked car needs 50 m, the other may take 42.5 m
    // at most.
    EXPECT_LE(dist[1], 0.85f * dist[0]);
    EXPECT_LT(dist[0], 65.0f);
}

TEST_F(VehicleDynamicsTest, NeutralGearDoesNotDrive) {
    Ground();
    VehicleController& c = Car();
    c.NGear = true;
    Step(1);
    c.input.throttle = 1.0f;
    Step(150);
    EXPECT_LT(c.speed, 0.5f);
    EXPECT_GT(c.engineRPM, 3000.0f);  // it revs
    c.NGear = false;
    // The throttle is still held from before, so leaving neutral is the only change that can set
    // the car moving.
    Step(100);
    EXPECT_GT(c.speed, 20.0f);
}

TEST_F(VehicleDynamicsTest, ForcedBrakeStopsWhateverTheInput) {
    Ground();
    VehicleController& c = Car({0, 0, -1000});
    Step(1);
    Launch(c, 90.0f);
    // Set against full throttle and nitro at once, to show that the forced brake wins over the
    // inputs.
    c.gameFinishBrakeInput = true;
    c.input.throttle = 1.0f;
    c.input.nitro = true;
    c.useNOS = true;
    Step(250);
    EXPECT_LT(c.speed, 0.5f);
    EXPECT_EQ(c.direction, 1);  // held, not reversing
    glm::vec3 at = c.transform().position();
    c.input = {};
    c.input.brake = 1.0f;  // even a held brake does not engage reverse
    Step(100);
    EXPECT_LT(glm::distance(at, c.transform().position()), 0.01f);
    // The flag has to be cleared before the car will drive again.
    c.gameFinishBrakeInput = false;
    c.input = {};
    c.input.throttle = 1.0f;
    Step(100);
    EXPECT_GT(c.speed, 20.0f);
}

TEST_F(VehicleDynamicsTest, HandbrakeHoldsOnTenDegreeSlope) {
    GameObject& g = Ground(10.0f);
    (void)g;
    // Facing downhill (+Z goes down the tilted slab) and uphill.
    for (float yaw : {0.0f, 180.0f}) {
        glm::quat slope = glm::angleAxis(glm::radians(10.0f), glm::vec3(1, 0, 0));
        // The yaw is applied first and the tilt after it, so the car lies flat on the slab
        // whichever way it faces. The other order would turn it about the world's vertical and
        // lift wheels off the slope.
        glm::quat rot = slope * glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0));
        VehicleController& c = Car(slope * glm::vec3(yaw == 0.0f ? -10.0f : 10.0f, 0.0f, 0.0f), rot);
        // Set before the first step, so the car has no chance to start rolling.
        c.input.handbrake = 1.0f;
        EXPECT_LT(Drift(c, 1.0f, 10.0f) * 1000.0f, 1.0f) << "yaw " << yaw;
        Destroy(c.gameObject());
    }
}

TEST_F(VehicleDynamicsTest, SpringTargetAndStiffnessSetRideHeight) {
    Ground();
    VehicleController& stock = Car({-10, 0, 0});
    VehicleController& lifted = Car({0, 0, 0});
    VehicleController& stiff = Car({10, 0, 0});
    // The lifted car gets a lower targetPosition and is expected to sit higher: the target is a
    // share of the suspension travel taken up at rest.
    for (VehicleWheel* w : lifted.wheels()) w->suspensionSpring.targetPosition = 0.3f;
    for (VehicleWheel* w : stiff.wheels()) w->suspensionSpring.spring *= 2.0f;
    Step(100);
    float base = stock.transform().position().y;
    EXPECT_NEAR(lifted.transform().position().y - base, 0.04f, 0.002f);  // 0.2 of 0.2 m travel
    EXPECT_NEAR(stiff.transform().position().y - base, 0.0f, 0.001f);    // the preload holds the target
    // Under an extra load the stiffer spring sags half as much.
    for (int i = 0; i < 100; ++i) {
        // Applied again before each step, to keep a steady load on the springs instead of a single
        // push.
        stock.rigid()->AddForce({0, -4000, 0});
        stiff.rigid()->AddForce({0, -4000, 0});
        Step();
    }
    float sagStock = base - stock.transform().position().y;
    float sagStiff = base - stiff.transform().position().y;
    // The load is shared by four springs of 35000 N/m: 4000 / 140000 is about 0.029 m, and about
    // half that with doubled springs.
    EXPECT_NEAR(sagStock, 4000.0f / (4 * 35000.0f), 0.004f);
    EXPECT_NEAR(sagStiff / sagStock, 0.5f, 0.1f);
}

TEST_F(VehicleDynamicsTest, TransportMovesAndStopsTheCar) {
    Ground();
    VehicleController& c = Car({0, 0, -500});
    Step(1);
    Launch(c, 80.0f);
    c.input.throttle = 1.0f;
    Step(20);
    glm::quat turn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    c.Transport({50, 0, 50}, turn);
    // The throttle is released before the next step, so any speed left would come from the move
    // itself.
    c.input = {};
    Step(1);
    EXPECT_LT(c.speed, 1.0f);
    Step(50);
    EXPECT_LT(glm::distance(c.transform().position(), glm::vec3(50, 0, 50)), 0.05f);
    // A yaw of 90 degrees turns the forward axis from +Z to +X.
    EXPECT_NEAR(glm::dot(c.transform().forward(), glm::vec3(1, 0, 0)), 1.0f, 1e-3f);
    for (VehicleWheel* w : c.wheels()) EXPECT_NEAR(w->angularVelocity, 0.0f, 0.1f);
}

TEST_F(VehicleDynamicsTest, BrakeAtStandstillReversesAndThrottleGoesForwardAgain) {
    Ground();
    VehicleController& c = Car();
    Step(1);
    c.input.brake = 1.0f;
    Step(150);
    EXPECT_EQ(c.direction, -1);
    // The signed speed shows the direction of travel: -2 m/s is 7.2 km/h backwards.
    EXPECT_LT(c.forwardSpeedMs(), -2.0f);
    EXPECT_LE(c.speed, 31.0f);
    c.input = {};
    c.input.throttle = 1.0f;  // brakes the backward roll, then drives on
    Step(200);
    EXPECT_EQ(c.direction, 1);
    EXPECT_GT(c.forwardSpeedMs(), 2.0f);
}

TEST_F(VehicleDynamicsTest, NormalPresetIsStableAt200) {
    Ground();
    VehicleController& c = Car({0, 0, -1900});
    Step(1);
    Launch(c, 200.0f);
    float worst = 0.0f;
    for (int i = 0; i < 300; ++i) {
        c.input.throttle = 1.0f;
        // A full left and right sweep takes 2 s, or 100 steps, so the 300 steps hold three of them
        // at a quarter of full steer.
        c.input.steer = 0.25f * std::sin(i * 0.02f * 3.1416f);  // lane changes
        Step();
        worst = std::max(worst, std::fabs(c.driftAngle));
    }
    EXPECT_LT(worst, 3.0f);
    EXPECT_GT(c.speed, 170.0f);
    EXPECT_FALSE(c.driftingNow);
    EXPECT_GT(c.transform().up().y, 0.99f);
}

TEST_F(VehicleDynamicsTest, HeldFullLockWithThrottleKeepsItsPace) {
    // The stability control used to brake the inner rear wheel, which on a locked axle brakes both
    // and scrubbed the car from 45 to walking pace.
    Ground();
    VehicleController& c = Car({0, 0, -1000});
    Step(1);
    Launch(c, 45.0f);
    c.input.throttle = 1.0f;
    c.input.steer = 1.0f;
    float slowest = 1e9f;
    for (int i = 0; i < 500; ++i) {
        Step();
        // The first second is skipped, so that the speed lost on turning in is not judged
        // directly, only the pace held afterwards.
        if (i > 50) slowest = std::min(slowest, c.speed);
    }
    EXPECT_GT(slowest, 30.0f);
    EXPECT_GT(c.transform().up().y, 0.95f);
}

TEST_F(VehicleDynamicsTest, AutomaticGearboxHoldsItsGearInTheAir) {
    Ground();
    VehicleController& c = Car({0, 60, -1000});
    Step(1);
    Launch(c, 110.0f);
    int gear = c.currentGear;
    ASSERT_GT(gear, 0);
    c.input.throttle = 1.0f;  // the free wheels spin up at once
    int shifts = 0, airSteps = 0;
    // Stops 5 m above the ground or after 3 s. At 9.81 m/s² a fall of 3 s covers about 44 m of the
    // 60, so the loop stays clear of the landing.
    for (int i = 0; i < 150 && c.transform().position().y > 5.0f; ++i) {
        Step();
        if (c.isGrounded) continue;
        ++airSteps;
        // Counts each airborne step spent shifting or in another gear, so even a shift that is
        // undone later shows up.
        if (c.changingGear || c.currentGear != gear) ++shifts;
    }
    // Guards against an empty pass: without enough airborne steps, zero shifts would prove
    // nothing.
    EXPECT_GT(airSteps, 100);
    EXPECT_EQ(shifts, 0);
    EXPECT_EQ(c.currentGear, gear);
}

}  // namespace
}  // namespace tv
