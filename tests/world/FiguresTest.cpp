/*
 * Checks the animated people: bystanders that pick one of three looks at random, and the driver
 * whose steering and hands follow the car. The driver's PlayerAnimation eases its own steering
 * value towards the car's, passes it to the animator and turns the steering wheel; the hand
 * targets are children of the wheel, so the arms follow them round. The fixture builds bare
 * skeletons from empty objects, which is enough to read bone positions and rotations back after a
 * frame.
 */
#include <gtest/gtest.h>

#include <map>

#include "platform/physics/Physics.h"
#include "platform/vehicle/Vehicle.h"
#include "support/TestEngine.h"
#include "world/Figures.h"

namespace tv::test {
namespace {

class FiguresTest : public EngineFixture {
  protected:
    // Asks for the physics world before a test body runs, so that it is there when a test builds a
    // vehicle.
    FiguresTest() { engine().GetService<PhysicsWorld>(); }

    // A figure with the three bystander states; each only tilts the spine, so the state can be read off.
    Animator& Bystander() {
        GameObject& root = GameObject::Create("human");
        GameObject::Create("spine", &root.transform());
        Animator& a = root.AddComponent<Animator>();
        for (const char* s : {"idle2", "cheer", "claphands"}) a.AddClip({s, 1.0f, true, {}, {}});
        // Added last, so the animator and its three clips are in place when it makes its pick.
        root.AddComponent<HumanRandomAnimation>();
        return a;
    }

    // A seated right arm's chain from (0.2, 1.4, 0) of 0.3 m and 0.26 m, and the left one mirrored.
    struct Driver {
        // Plain pointers into the scene; the struct does not own the objects.
        GameObject* root;
        Animator* animator;
        GameObject* hands[2];  // left, right
    };
    Driver MakeDriver(Transform* parent) {
        Driver d{};
        d.root = &GameObject::Create("driver", parent);
        d.animator = &d.root->AddComponent<Animator>();
        for (int side = 0; side < 2; ++side) {
            const float x = side == 0 ? -0.2f : 0.2f;
            GameObject& up = GameObject::Create(side == 0 ? "upperArmL" : "upperArmR", &d.root->transform());
            up.transform().SetLocalPosition({x, 1.4f, 0});
            GameObject& low = GameObject::Create(side == 0 ? "lowerArmL" : "lowerArmR", &up.transform());
            // The offsets add up down the chain, so the hand hangs at 1.4 - 0.3 - 0.26 = 0.84 m
            // and can reach 0.56 m from the shoulder.
            low.transform().SetLocalPosition({0, -0.3f, 0});
            GameObject& hand = GameObject::Create(side == 0 ? "handL" : "handR", &low.transform());
            hand.transform().SetLocalPosition({0, -0.26f, 0});
            Animator::ArmBones& arm = side == 0 ? d.animator->leftArm : d.animator->rightArm;
            arm.upper = Ref<GameObject>(up);
            arm.lower = Ref<GameObject>(low);
            arm.hand = Ref<GameObject>(hand);
            d.hands[side] = &hand;
        }
        return d;
    }
};

TEST_F(FiguresTest, BystandersPickEachOfTheThreeStatesAboutEquallyOften) {
    std::map<std::string, int> seen;
    constexpr int kFigures = 300;
    for (int seed = 0; seed < kFigures; ++seed) {
        // A seed of its own for each figure makes the picks the same on each run. The added 1
        // keeps the first seed from being 0.
        engine().random().SetSeed(static_cast<std::uint64_t>(seed) * 7919u + 1u);
        Animator& a = Bystander();
        Frames(1);
        ++seen[a.currentState()];
    }
    ASSERT_EQ(seen.size(), 3u) << "only the three states, and all of them";
    for (const auto& [state, n] : seen) {
        // Equal odds give 100 of 300 for each state, with a standard deviation of about 8, so the
        // limits lie more than three of those away.
        EXPECT_GT(n, 70) << state;
        EXPECT_LT(n, 130) << state;
    }
}

TEST_F(FiguresTest, ABystanderWithoutAnAnimatorOnlyLogs) {
    LogCapture log;
    GameObject::Create("human").AddComponent<HumanRandomAnimation>();
    Frames(2);
    EXPECT_TRUE(log.Contains("no animator"));
}

TEST_F(FiguresTest, TheDriversSteeringFollowsTheCarsSmoothlyAndFeedsTheAnimator) {
    GameObject& carRoot = GameObject::Create("car");
    VehicleController& car = BuildVehicle(DefaultVehicleDef(), carRoot);
    // The driver hangs below the car's root, which is how the component can find the controller
    // among its parents.
    Driver d = MakeDriver(&carRoot.transform());
    auto& anim = d.root->AddComponent<PlayerAnimation>();
    anim.player = Ref<GameObject>(*d.root);
    Frames(1);
    ASSERT_EQ(anim.carController.get(), &car) << "taken from the figure's parents";
    ASSERT_EQ(anim.animator.get(), d.animator) << "taken from 'player'";

    // Ordinary frames ease towards the car's input; a long frame (5 dt above 1) lands on it at once.
    struct Step {
        float steer;
        double dt;
        int frames;
    } steps[] = {{1.0f, kFrame, 20}, {-1.0f, kFrame, 12}, {0.3f, 0.5, 1}};
    float expected = 0.0f;
    for (const Step& s : steps) {
        // This is the raw input. The car's own `steerInput`, read after the frame, is what the
        // animation eases towards.
        car.input.steer = s.steer;
        for (int i = 0; i < s.frames; ++i) {
            Frames(1, s.dt);
            // Repeats the easing step by step. At dt 0.5 the factor 5 × 0.5 = 2.5 is capped to 1,
            // so the value lands on the car's; without the cap it would overshoot.
            expected += (car.steerInput - expected) * std::min(1.0f, 5.0f * static_cast<float>(s.dt));
            ASSERT_NEAR(anim.steerInput, expected, 1e-4f) << "steer " << s.steer << " frame " << i;
            // Compared without tolerance, because the animator must receive this frame's value and
            // not the one from the frame before.
            ASSERT_EQ(d.animator->GetFloat("Steer"), anim.steerInput);
        }
    }
    EXPECT_NEAR(anim.steerInput, car.steerInput, 1e-5f);
    // Without this the test could pass with both values resting at 0.
    EXPECT_GT(std::abs(car.steerInput), 0.1f) << "the car did take the input";
}

TEST_F(FiguresTest, TheDriversHandsGoToTheirTargetsAndRideTheTurningWheel) {
    GameObject& wheel = GameObject::Create("steeringWheel");
    wheel.transform().SetPosition({0, 1.2f, 0.45f});
    wheel.transform().SetLocalEulerAngles({24, 0, 0});
    GameObject& left = GameObject::Create("leftHandTarget", &wheel.transform());
    // Both targets sit 0.19 m from the hub as children of the wheel, so turning the wheel carries
    // them along the rim.
    left.transform().SetLocalPosition({-0.19f, 0, 0});
    GameObject& right = GameObject::Create("rightHandTarget", &wheel.transform());
    right.transform().SetLocalPosition({0.19f, 0, 0});
    // A turned target makes the rotation check mean something; a hand that simply kept its own
    // rotation would fail it.
    right.transform().SetLocalEulerAngles({0, 0, 90});

    Driver d = MakeDriver(nullptr);
    auto& anim = d.root->AddComponent<PlayerAnimation>();
    anim.player = Ref<GameObject>(*d.root);
    anim.leftHandObj = Ref<GameObject>(left);
    anim.rightHandObj = Ref<GameObject>(right);
    anim.steeringWheel = Ref<GameObject>(wheel);
    for (float steer : {0.0f, 0.8f, -0.8f}) {
        anim.steerInput = steer;  // no car: the smoothing eases back to 0, a frame's worth
        Frames(1);
        SCOPED_TRACE(steer);
        // With the wheel straight the right target is about 0.49 m from its shoulder, within the
        // arm's 0.56 m, so the hand can really get there.
        EXPECT_LT(glm::distance(d.hands[0]->transform().position(), left.transform().position()), 0.01f);
        EXPECT_LT(glm::distance(d.hands[1]->transform().position(), right.transform().position()), 0.01f);
        const glm::quat r = d.hands[1]->transform().rotation(), want = right.transform().rotation();
        // The absolute value accepts both signs of the quaternion, which stand for the same
        // rotation.
        EXPECT_GT(std::abs(glm::dot(r, want)), 0.99999f) << "the hand takes its target's rotation";
    }
    // Steering right lifts the left hand and drops the right one (the rim turns clockwise to the driver).
    anim.steerInput = 1.0f;
    Frames(1);
    // On a rim of 0.19 m tilted by 24 degrees, a height difference of 0.05 m takes a turn of about
    // 17 degrees, so a barely moving wheel would not pass.
    EXPECT_GT(d.hands[0]->transform().position().y, wheel.transform().position().y + 0.05f);
    EXPECT_LT(d.hands[1]->transform().position().y, wheel.transform().position().y - 0.05f);
}

}  // namespace
}  // namespace tv::test
