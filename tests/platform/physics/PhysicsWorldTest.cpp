/*
 * Runs small scenes in the physics world and compares positions, velocities, callbacks and ray
 * hits with values that can be worked out by hand. The fixture builds a ground and boxes and
 * advances the engine in fixed steps of 0.02 s, while a recording component on an object shows
 * which callbacks reached it. Tests that move an object or change its layer step the world before
 * checking, so the change has reached the simulation by then.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/Physics.h"
#include "support/TestEngine.h"

namespace tv {
namespace {

using test::EngineFixture;

// Counts every contact callback it receives.
struct Probe : Component {
    int triggerEnter = 0, triggerStay = 0, triggerExit = 0, collisionEnter = 0, collisionExit = 0;
    // Names of the objects whose colliders entered, filled on trigger enter only. It shows which
    // object of a compound body was reported.
    std::vector<std::string> others;
    Collision lastEnter;
    void OnTriggerEnter(Collider& c) override {
        ++triggerEnter;
        others.push_back(c.gameObject().name());
    }
    void OnTriggerStay(Collider&) override { ++triggerStay; }
    void OnTriggerExit(Collider&) override { ++triggerExit; }
    void OnCollisionEnter(const Collision& c) override {
        ++collisionEnter;
        // Copied, so a test can read the collision after the callback has returned.
        lastEnter = c;
        lastEnter.contacts = c.contacts;
    }
    void OnCollisionExit(const Collision&) override { ++collisionExit; }
};

class PhysicsTest : public EngineFixture {
  protected:
    // Members are initialised after the base class, so engine() can already be called here.
    PhysicsWorld& world = engine().GetService<PhysicsWorld>();
    // Each frame lasts exactly one fixed step, so n frames give n physics steps at a time scale of
    // 1.
    void Steps(int n) { Frames(n, Time::kFixedDeltaTime); }

    GameObject& Ground(int layer = 0) {
        GameObject& g = GameObject::Create("ground");
        g.SetLayer(layer);
        // The box is 1 thick and centred at -0.5, which puts its top at y = 0. It gets no
        // Rigidbody, so it stays where it is.
        g.transform().SetPosition({0, -0.5f, 0});
        g.AddComponent<BoxCollider>().size = {100, 1, 100};
        return g;
    }
    // Makes a dynamic cube with sides of 1, so one at rest on the ground has its centre at y =
    // 0.5.
    GameObject& Box(const std::string& name, glm::vec3 pos, float mass = 10.0f) {
        GameObject& g = GameObject::Create(name);
        g.transform().SetPosition(pos);
        g.AddComponent<BoxCollider>().size = {1, 1, 1};
        g.AddComponent<Rigidbody>().mass = mass;
        return g;
    }
};

TEST_F(PhysicsTest, BoxFallsAndRestsOnGroundWithTransformFollowing) {
    Ground();
    GameObject& box = Box("box", {0, 3, 0});
    // 150 steps are 3 s. The drop of 2.5 m takes about 0.7 s at earth gravity, which leaves time
    // to settle.
    Steps(150);
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.02f);
    EXPECT_LT(glm::length(box.GetComponent<Rigidbody>()->velocity()), 0.05f);
    EXPECT_EQ(world.stepCount(), 150u);
}

TEST_F(PhysicsTest, TimeScaleZeroMakesNoSteps) {
    GameObject& box = Box("box", {0, 3, 0});
    engine().time().timeScale = 0.0;
    Steps(20);
    EXPECT_EQ(world.stepCount(), 0u);
    EXPECT_FLOAT_EQ(box.transform().position().y, 3.0f);
    engine().time().timeScale = 1.0;
    Steps(5);
    // Five and not 25: the frames that passed at time scale 0 are not made up later.
    EXPECT_EQ(world.stepCount(), 5u);
    EXPECT_LT(box.transform().position().y, 3.0f);
}

TEST_F(PhysicsTest, ForceModesChangeVelocityAsDefined) {
    // Without this, gravity would add its own change to the y velocity checked at the end.
    world.SetGravity({0, 0, 0});
    Rigidbody& rb = *Box("box", {0, 5, 0}, 4.0f).GetComponent<Rigidbody>();
    Steps(1);
    // VelocityChange ignores the mass, so the 4 kg box gains the full 2 m/s. This mode and Impulse
    // show in velocity() at once, without a step.
    rb.AddForce({2, 0, 0}, ForceMode::VelocityChange);
    EXPECT_NEAR(rb.velocity().x, 2.0f, 1e-5f);
    rb.AddForce({8, 0, 0}, ForceMode::Impulse);  // 8 N·s on 4 kg
    EXPECT_NEAR(rb.velocity().x, 4.0f, 1e-5f);
    rb.AddForce({0, 0, 100}, ForceMode::Force);  // 100 N for one 0.02 s step: +0.5 m/s
    // Acceleration ignores the mass too: 10 m/s² for 0.02 s gives 0.2 m/s. Treated as a force on 4
    // kg it would give only 0.05.
    rb.AddForce({0, 10, 0}, ForceMode::Acceleration);
    Steps(1);
    EXPECT_NEAR(rb.velocity().z, 0.5f, 1e-4f);
    EXPECT_NEAR(rb.velocity().y, 0.2f, 1e-4f);
}

TEST_F(PhysicsTest, CodeMovesStaticColliderAndTeleportsBody) {
    GameObject& wall = GameObject::Create("wall");
    wall.AddComponent<BoxCollider>().size = {1, 1, 1};
    Steps(1);
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 20, hit));
    // The wall has no Rigidbody, so its transform is what places it. At x = 5 it covers 4.5 to
    // 5.5, out of reach of the ray at x = 0.
    wall.transform().SetPosition({5, 0, 0});
    Steps(1);
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 20, hit));
    EXPECT_TRUE(Physics::Raycast({5, 10, 0}, {0, -1, 0}, 20, hit));

    world.SetGravity({0, 0, 0});
    GameObject& box = Box("box", {0, 5, 0});
    Steps(1);
    // Writing the transform of an object with a body teleports the body. After the step both must
    // say -20, so the body's old position may not overwrite the transform.
    box.transform().SetPosition({-20, 5, 0});
    Steps(1);
    EXPECT_NEAR(box.GetComponent<Rigidbody>()->position().x, -20.0f, 1e-4f);
    EXPECT_NEAR(box.transform().position().x, -20.0f, 1e-4f);
}

TEST_F(PhysicsTest, TriggerEventsReachBothSidesAndTheBodyObject) {
    world.SetGravity({0, 0, 0});
    GameObject& zone = GameObject::Create("zone");
    auto& trig = zone.AddComponent<BoxCollider>();
    trig.size = {2, 2, 2};
    trig.isTrigger = true;
    Probe& zoneProbe = zone.AddComponent<Probe>();

    // The collider sits on a child: its events go to the child and to the body's object.
    GameObject& car = GameObject::Create("car");
    car.transform().SetPosition({-5, 0, 0});
    Rigidbody& rb = car.AddComponent<Rigidbody>();
    Probe& carProbe = car.AddComponent<Probe>();
    GameObject& roof = GameObject::Create("roof", &car.transform());
    roof.AddComponent<BoxCollider>().size = {0.5f, 0.5f, 0.5f};
    Probe& roofProbe = roof.AddComponent<Probe>();

    rb.SetVelocity({5, 0, 0});  // 0.1 m per step: inside for about 25 steps
    // The roof overlaps the zone while its centre is between -1.25 and 1.25, which is 2.5 m or 25
    // steps. It starts at -5, gets in after about 38 steps and ends near +5, so one enter and one
    // exit both fit.
    Steps(100);
    EXPECT_EQ(zoneProbe.triggerEnter, 1);
    EXPECT_EQ(zoneProbe.triggerExit, 1);
    EXPECT_GT(zoneProbe.triggerStay, 15);
    // The zone is told about the object that holds the collider, not about the car that owns the
    // body.
    EXPECT_EQ(zoneProbe.others, std::vector<std::string>{"roof"});
    EXPECT_EQ(carProbe.triggerEnter, 1);
    EXPECT_EQ(carProbe.triggerExit, 1);
    EXPECT_EQ(roofProbe.triggerEnter, 1);
    EXPECT_EQ(roofProbe.others, std::vector<std::string>{"zone"});
    // Overlapping a trigger raises no collision callbacks on either side.
    EXPECT_EQ(roofProbe.collisionEnter + zoneProbe.collisionEnter, 0);
    EXPECT_NEAR(rb.velocity().x, 5.0f, 1e-4f);  // triggers do not block
}

TEST_F(PhysicsTest, CollisionCallbacksCarryImpactVelocityToBothSides) {
    GameObject& ground = Ground();
    Probe& groundProbe = ground.AddComponent<Probe>();
    GameObject& box = Box("box", {0, 0.6f, 0});
    Probe& boxProbe = box.AddComponent<Probe>();
    // The gap to the ground is 0.1 m and the box moves 0.12 m a step, so it hits almost at once,
    // before gravity adds much to the 6 m/s.
    box.GetComponent<Rigidbody>()->SetVelocity({0, -6, 0});
    Steps(10);
    ASSERT_EQ(boxProbe.collisionEnter, 1);
    ASSERT_EQ(groundProbe.collisionEnter, 1);
    EXPECT_EQ(boxProbe.lastEnter.gameObject, &ground);
    EXPECT_EQ(groundProbe.lastEnter.gameObject, &box);
    EXPECT_EQ(groundProbe.lastEnter.rigidbody, box.GetComponent<Rigidbody>());
    // Each side gets its own velocity minus the other's: -6 for the falling box, and 0 - (-6) = 6
    // for the ground.
    EXPECT_NEAR(boxProbe.lastEnter.relativeVelocity.y, -6.0f, 0.3f);
    EXPECT_NEAR(groundProbe.lastEnter.relativeVelocity.y, 6.0f, 0.3f);
    ASSERT_FALSE(boxProbe.lastEnter.contacts.empty());
    EXPECT_GT(boxProbe.lastEnter.contacts[0].normal.y, 0.9f);  // from the ground towards the box
    EXPECT_GT(boxProbe.lastEnter.impulse.y, 0.0f);

    // Fast enough to lift the box clear of the ground within the ten steps, which ends the
    // contact.
    box.GetComponent<Rigidbody>()->SetVelocity({0, 8, 0});
    Steps(10);
    EXPECT_EQ(boxProbe.collisionExit, 1);
    EXPECT_EQ(groundProbe.collisionExit, 1);
}

TEST_F(PhysicsTest, LayerMatrixLetsIgnoredLayersPassThrough) {
    Ground(3);
    GameObject& box = Box("box", {0, 2, 0});
    box.SetLayer(8);
    Physics::IgnoreLayerCollision(3, 8);
    // Set as (3, 8) and read as (8, 3), since the rule holds for the pair in either order. Layer 3
    // still collides with itself.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(8, 3));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(3, 3));
    // 1.2 s of free fall from y = 2 goes far below -2. A box stopped by the ground would stay at
    // 0.5.
    Steps(60);
    EXPECT_LT(box.transform().position().y, -2.0f);

    // Changing the matrix or the layer applies to what is already in the world.
    Physics::IgnoreLayerCollision(3, 8, false);
    GameObject& other = Box("other", {2, 2, 0});
    other.SetLayer(9);
    Physics::IgnoreLayerCollision(3, 9);
    // Only 0.1 s, so the box is still well above the ground when its layer changes.
    Steps(5);
    // Layer 9 ignores the ground but layer 8 no longer does, so the box lands only if the new
    // layer reaches a body already in the world.
    other.SetLayer(8);
    Steps(100);
    EXPECT_NEAR(other.transform().position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsTest, RaycastHonoursMasksTriggersAndIgnoredBody) {
    Ground(0);
    GameObject& near = Box("near", {0, 3, 0});
    near.SetLayer(5);
    // Kinematic, so the box hangs at y = 3 instead of falling before the rays are cast.
    near.GetComponent<Rigidbody>()->isKinematic = true;
    GameObject& zone = GameObject::Create("zone");
    zone.transform().SetPosition({0, 6, 0});
    auto& t = zone.AddComponent<SphereCollider>();
    t.isTrigger = true;
    Steps(1);

    struct Case {
        std::uint32_t mask;
        bool triggers;
        const char* expect;
        float distance;
    };
    // The ray starts at y = 10. The top of the sphere is at 6.5, that of the box at 3.5 and that
    // of the ground at 0, which gives distances of 3.5, 6.5 and 10. Leaving out layer 5 lets the
    // ray pass the box, and nothing is on layer 7.
    const Case cases[] = {
        {LayerMask::kEverything, false, "near", 6.5f},
        {LayerMask::kEverything, true, "zone", 3.5f},
        {~LayerMask::Of(5), false, "ground", 10.0f},
        {LayerMask::Of(7), false, nullptr, 0},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        // The direction has length 3 on purpose: distances must still come out in metres, not in
        // multiples of the vector.
        bool got = Physics::Raycast({0, 10, 0}, {0, -3, 0}, 50, hit, c.mask, c.triggers);
        ASSERT_EQ(got, c.expect != nullptr) << c.mask;
        // A miss has no collider to read, so the remaining checks are skipped.
        if (!got) continue;
        EXPECT_EQ(hit.collider->gameObject().name(), c.expect);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    }
    // The last argument names a body to ignore, so the ray passes through the near box and reaches
    // the ground.
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({0, 10, 0}, {0, -1, 0}, 50, hit, LayerMask::kEverything, false,
                              near.GetComponent<Rigidbody>()));
    EXPECT_EQ(hit.collider->gameObject().name(), "ground");
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 3.0f, hit));  // too short

    auto all = Physics::RaycastAll({0, 10, 0}, {0, -1, 0}, 50, LayerMask::kEverything, true);
    // Hits come nearest first, with the trigger included because the last argument is true.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].collider->gameObject().name(), "zone");
    EXPECT_EQ(all[2].collider->gameObject().name(), "ground");
    EXPECT_TRUE(Physics::SphereCast({0, 10, 0}, 0.25f, {0, -1, 0}, 50, hit));
    // The sphere touches the box top at 3.5 when its centre is at 3.75, which is 6.25 m from the
    // start. The trigger above is left out by default.
    EXPECT_NEAR(hit.distance, 6.25f, 0.05f);
}

TEST_F(PhysicsTest, ChildCollidersFormOneCompoundBody) {
    world.SetGravity({0, 0, 0});
    GameObject& root = GameObject::Create("root");
    Rigidbody& rb = root.AddComponent<Rigidbody>();
    rb.mass = 2.0f;
    for (float x : {-1.0f, 1.0f}) {
        GameObject& part = GameObject::Create(x < 0 ? "left" : "right", &root.transform());
        // Equal boxes at -1 and +1 balance, so the centre of mass is at the root's origin.
        part.transform().SetLocalPosition({x, 0, 0});
        part.SetLayer(x < 0 ? 4 : 6);
        part.AddComponent<BoxCollider>().size = {1, 1, 1};
    }
    Steps(1);
    EXPECT_EQ(rb.parts().size(), 2u);
    EXPECT_NEAR(glm::length(rb.centerOfMass()), 0.0f, 1e-5f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({1, 5, 0}, {0, -1, 0}, 10, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "right");
    EXPECT_EQ(hit.rigidbody, &rb);
    // Layers are matched per collider, not per body: the part under this ray is on layer 6, so a
    // mask for layer 4 misses it.
    EXPECT_FALSE(Physics::Raycast({1, 5, 0}, {0, -1, 0}, 10, hit, LayerMask::Of(4)));

    rb.SetCenterOfMass({0.5f, 0, 0});
    // A push through the centre of mass causes no spin, even though that centre is now off the
    // middle of the boxes. 10 N·s on 2 kg gives 5 m/s, and one step of 0.02 s moves the body 0.1
    // m.
    rb.AddForceAtPosition({0, 0, 10}, rb.worldCenterOfMass(), ForceMode::Impulse);
    Steps(1);
    EXPECT_NEAR(glm::length(rb.angularVelocity()), 0.0f, 1e-4f);
    EXPECT_NEAR(rb.velocity().z, 5.0f, 1e-4f);
    EXPECT_NEAR(root.transform().position().z, 0.1f, 1e-4f);
}

TEST_F(PhysicsTest, LayerNamesRegistry) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("PlayerCar"), 21);
    EXPECT_EQ(LayerMask::NameToLayer("Terrain"), -1);
    EXPECT_TRUE(LayerMask::SetLayerName(8, "Terrain"));
    EXPECT_EQ(LayerMask::LayerToName(8), "Terrain");
    // The unknown name adds no bit to the mask. The log capture starts after this call, so it
    // counts only the two rejected names below.
    EXPECT_EQ(LayerMask::GetMask({"Terrain", "PlayerCar", "Nope"}), (1u << 8) | (1u << 21));
    test::LogCapture log;
    // The name already belongs to layer 8. The next call fails because 40 is past the last bit of
    // a 32-bit mask.
    EXPECT_FALSE(LayerMask::SetLayerName(9, "Terrain"));
    EXPECT_FALSE(LayerMask::SetLayerName(40, "Far"));
    EXPECT_EQ(log.errorCount(), 2);
}

}  // namespace
}  // namespace tv
