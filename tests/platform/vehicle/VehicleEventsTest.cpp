// The car's and the trailer's events: raised during a physics step, handed out once after it (after the
// world stepped), and at once when raised outside a step.
#include <vector>

#include "VehicleFixture.h"
#include "platform/vehicle/StepEventQueue.h"

namespace tv {
namespace {

using test::VehicleFixture;

// Notes the world's step count from inside the FixedUpdate phase, before the world steps.
struct StepProbe : Component {
    std::uint64_t beforeStep = 0;
    void FixedUpdate() override { beforeStep = Engine::Current().GetService<PhysicsWorld>().stepCount(); }
};

TEST_F(VehicleFixture, SkidSegmentsArriveOnceAfterTheStepThatLaidThem) {
    Ground();
    settings.SetBehavior(kBehaviorDrift);
    VehicleController& c = Car({0, 0, -1000});
    StepProbe& probe = GameObject::Create("probe").AddComponent<StepProbe>();
    Step(1);
    Launch(c, 60.0f);
    struct Heard {
        std::uint64_t step;
        VehicleWheel* wheel;
        bool duringStep;
    };
    std::vector<Heard> heard;
    int other = 0;
    c.onSkidSegment = [&](VehicleWheel& w, const SkidSegment&) {
        heard.push_back({world.stepCount(), &w, GameTime().inFixedStep});
    };
    // A second listener hears the same segments without any chaining.
    Subscription sub = c.onSkidSegment.Subscribe([&](VehicleWheel&, const SkidSegment&) { ++other; });
    c.input.handbrake = 1.0f;
    c.input.steer = 1.0f;
    int skiddingSeen = 0;
    for (int i = 0; i < 20; ++i) {
        std::size_t before = heard.size();
        Step(1);
        int skidding = 0;
        for (VehicleWheel* w : c.wheels()) skidding += w->isSkidding ? 1 : 0;
        skiddingSeen += skidding;
        // One segment per skidding wheel of that step, all after the world's step of that frame.
        EXPECT_EQ(heard.size() - before, static_cast<std::size_t>(skidding)) << "step " << i;
        for (std::size_t k = before; k < heard.size(); ++k) {
            EXPECT_EQ(heard[k].step, probe.beforeStep + 1);
            EXPECT_TRUE(heard[k].duringStep);  // still in the physics phase: before Update
            EXPECT_TRUE(heard[k].wheel->isSkidding);
        }
    }
    EXPECT_GT(skiddingSeen, 0);
    EXPECT_EQ(other, static_cast<int>(heard.size()));
}

TEST_F(VehicleFixture, AirborneAndWheelContactsFollowTheFallAndTheLanding) {
    Ground();
    VehicleController& c = Car({0, 2.0f, 0});
    std::vector<bool> airborne;
    int touchdowns = 0, liftOffs = 0;
    c.onAirborne = [&](bool inAir) { airborne.push_back(inAir); };
    Subscription contacts =
        c.onWheelContact.Subscribe([&](VehicleWheel&, bool on) { (on ? touchdowns : liftOffs)++; });
    Step(150);
    ASSERT_TRUE(c.isGrounded);
    EXPECT_EQ(airborne.size(), 1u);
    EXPECT_FALSE(airborne.at(0));  // landed
    EXPECT_EQ(touchdowns - liftOffs, 4);

    // Thrown up.
    airborne.clear();
    c.rigid()->SetVelocity({0, 8.0f, 0});
    Step(150);
    // Off and on again, alternating (a landing may bounce), and on the ground at the end.
    ASSERT_GE(airborne.size(), 2u);
    for (std::size_t i = 0; i < airborne.size(); ++i) EXPECT_EQ(airborne[i], i % 2 == 0) << i;
    EXPECT_FALSE(airborne.back());
    EXPECT_TRUE(c.isGrounded);
}

TEST_F(VehicleFixture, RespawnOutsideAStepIsHeardAtOnce) {
    Ground();
    VehicleController& c = Car();
    int respawns = 0;
    c.onRespawned = [&] { ++respawns; };
    c.Respawn({0, 1, 10}, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(respawns, 1);
}

// A trailer that hitches in one step tells its mission after that step, once.
TEST_F(VehicleFixture, HitchIsHeardAfterTheStep) {
    Ground();
    VehicleRegistry::Get().Spawn(DefaultVehicleDef(), {0, 0, 0}, glm::quat(1, 0, 0, 0), true, true, true);
    GameObject& troot = GameObject::Create("trailer");
    TrailerDef tdef;
    troot.transform().SetPosition({0, 0, -2.45f - 0.5f - (tdef.bodySize.z * 0.5f + tdef.towbarLength)});
    TrailerLink& link = BuildTrailer(tdef, troot);
    StepProbe& probe = GameObject::Create("probe").AddComponent<StepProbe>();
    std::vector<std::uint64_t> heardAt;
    link.onHitch = [&](bool on) {
        if (on) heardAt.push_back(world.stepCount());
    };
    Step(3);
    ASSERT_TRUE(link.isAttached());
    ASSERT_EQ(heardAt.size(), 1u);
    EXPECT_GE(heardAt[0], 1u);
    EXPECT_LE(heardAt[0], probe.beforeStep + 1);
}

// Asked twice in one step, a source delivers once; asked outside a step, at once.
TEST_F(VehicleFixture, QueueDeliversEachSourceOncePerStep) {
    struct Raiser : Component {
        int delivered = 0;
        static void Deliver(Component& c) { ++static_cast<Raiser&>(c).delivered; }
        void FixedUpdate() override {
            StepEventQueue::AfterStep(*this, &Deliver);
            StepEventQueue::AfterStep(*this, &Deliver);
        }
    };
    Raiser& r = GameObject::Create("raiser").AddComponent<Raiser>();
    Step(3);
    EXPECT_EQ(r.delivered, 3);
    StepEventQueue::AfterStep(r, &Raiser::Deliver);
    EXPECT_EQ(r.delivered, 4);
}

}  // namespace
}  // namespace tv
