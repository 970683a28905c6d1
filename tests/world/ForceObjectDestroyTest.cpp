/*
 * Checks a breakable barrel: what makes it burst, what a burst does and when the object is
 * removed. Two tests drive a heavy body into it through the physics step, while others hand it a
 * made-up contact or call Burst() directly, so that speed and layer are exact. Results are read
 * from the burst count, the removal delay and a reference that turns false once the barrel is
 * gone.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/physics/Physics.h"
#include "support/TestEngine.h"
#include "world/ForceObjectDestroy.h"

namespace tv::test {
namespace {

class ForceObjectDestroyTest : public EngineFixture {
  protected:
    ForceObjectDestroyTest() {
        engine().GetService<PhysicsWorld>();
        // There is no floor in these scenes, so with gravity the bodies would fall away before
        // they meet.
        Physics::SetGravity({0, 0, 0});
    }

    ForceObjectDestroy& Barrel(glm::vec3 at = {0, 0.5f, 0}) {
        GameObject& g = GameObject::Create("Barrel");
        g.transform().SetPosition(at);
        g.AddComponent<BoxCollider>().size = {0.6f, 0.9f, 0.6f};
        g.AddComponent<Rigidbody>().mass = 15.0f;
        g.AddComponent<AudioSource>().playOnAwake = false;
        // Comes after the body and the sound source, so both exist when the component starts.
        return g.AddComponent<ForceObjectDestroy>();
    }
    Rigidbody& Rammer(glm::vec3 at, glm::vec3 velocity, int layer) {
        GameObject& g = GameObject::Create("Rammer");
        g.transform().SetPosition(at);
        g.SetLayer(layer);
        g.AddComponent<BoxCollider>().size = {1.8f, 1.0f, 1.0f};
        Rigidbody& rb = g.AddComponent<Rigidbody>();
        rb.mass = 1200.0f;
        // The body gets a frame in the world before its velocity is set. That frame also starts a
        // barrel created earlier.
        Frames(1);
        rb.SetVelocity(velocity);
        return rb;
    }
    // A contact as the physics step reports it, from a shape on `layer`.
    static Collision Hit(GameObject& other, float speed) {
        Collision c;
        c.collider = other.GetComponent<Collider>();
        c.gameObject = &other;
        // The speed lies along one axis, so the length of this vector is exactly the number the
        // test gave.
        c.relativeVelocity = {speed, 0, 0};
        return c;
    }
};

TEST_F(ForceObjectDestroyTest, TheCarRammingItBurstsItAndItGoesWithinTheRemovalWindow) {
    ForceObjectDestroy& barrel = Barrel();
    GameObject& fx = GameObject::Create("FX");
    // Starts hidden, so that seeing it active later proves the burst switched it on.
    fx.SetActive(false);
    barrel.FX = Ref<GameObject>(fx);
    Ref<GameObject> barrelObject(barrel.gameObject());
    // The facing sides are 4 - 0.5 - 0.3 = 3.2 m apart, which 12 m/s covers in about 0.27 s.
    Rammer({0, 0.5f, -4}, {0, 0, 12}, LayerNames::kPlayerCar);
    double start = engine().time().time;
    for (int i = 0; i < 60 && barrel.burstCount() == 0; ++i) Frames(1);
    ASSERT_EQ(barrel.burstCount(), 1);
    EXPECT_TRUE(fx.activeSelf());
    EXPECT_GE(barrel.destroyDelay(), 0.5);
    EXPECT_LE(barrel.destroyDelay(), 1.1);
    EXPECT_FALSE(barrel.Rb->isKinematic);
    // Counted from the burst, not from the start. The longest delay allowed is 1.1 s, so waiting
    // 1.2 s covers each possible draw.
    double burstAt = engine().time().time;
    while (barrelObject && engine().time().time < burstAt + 1.2) Frames(1);
    EXPECT_FALSE(barrelObject) << "removed after " << engine().time().time - start << " s";
}

TEST_F(ForceObjectDestroyTest, OnlyHitsFasterThanStrengthFromThePlayerCarBreakIt) {
    struct Case {
        float speed;
        int layer;
        int bursts;
    };
    // The limit itself does not count: 5.0 leaves the barrel whole and 5.01 breaks it. From the
    // other layers even 30 m/s does nothing.
    for (Case c : {Case{5.0f, LayerNames::kPlayerCar, 0}, Case{5.01f, LayerNames::kPlayerCar, 1},
                   Case{30.0f, 0, 0}, Case{30.0f, LayerNames::kSmashProps, 0}}) {
        ForceObjectDestroy& barrel = Barrel();
        // The handler is called by hand below, so the barrel needs a frame first to get through
        // its start.
        Frames(1);
        GameObject& other = GameObject::Create("Other");
        other.SetLayer(c.layer);
        other.AddComponent<BoxCollider>();
        barrel.OnCollisionEnter(Hit(other, c.speed));
        EXPECT_EQ(barrel.burstCount(), c.bursts) << c.speed << " m/s from layer " << c.layer;
        Destroy(barrel.gameObject());
        Destroy(other);
        Frames(1);
    }
}

TEST_F(ForceObjectDestroyTest, ABodyOnAnotherLayerPushesItWithoutBreakingIt) {
    ForceObjectDestroy& barrel = Barrel();
    // Same place and speed as the ramming test; just the layer differs, so the layer alone must
    // prevent the burst.
    Rammer({0, 0.5f, -4}, {0, 0, 12}, 0);
    Seconds(1.0);
    EXPECT_EQ(barrel.burstCount(), 0);
    EXPECT_GT(barrel.transform().position().z, 1.0f) << "it is a loose body all the same";
}

TEST_F(ForceObjectDestroyTest, EachHardHitBurstsAgainAndTheSoundPitchIsVaried) {
    ForceObjectDestroy& barrel = Barrel();
    Frames(1);
    float pitch = barrel.GetComponent<AudioSource>()->pitch;
    EXPECT_GE(pitch, 0.7f);
    EXPECT_LE(pitch, 1.1f);
    GameObject& car = GameObject::Create("Car");
    car.SetLayer(LayerNames::kPlayerCar);
    car.AddComponent<BoxCollider>();
    barrel.OnCollisionEnter(Hit(car, 8.0f));
    // Kept to show that a second burst counts again but neither draws a new delay nor puts the
    // removal off.
    double firstDelay = barrel.destroyDelay();
    barrel.OnCollisionEnter(Hit(car, 8.0f));
    EXPECT_EQ(barrel.burstCount(), 2);
    EXPECT_EQ(barrel.destroyDelay(), firstDelay) << "the first burst sets when it goes";
}

TEST_F(ForceObjectDestroyTest, AKeptBarrelStaysAfterBursting) {
    ForceObjectDestroy& barrel = Barrel();
    // Set before the first frame, so it already applies when the barrel starts.
    barrel.DestroyAftertime = false;
    Ref<GameObject> kept(barrel.gameObject());
    Frames(1);
    barrel.Burst();
    // Well past the longest removal delay of 1.1 s, so a barrel due to go would be gone by now.
    Seconds(2.0);
    EXPECT_TRUE(kept);
}

}  // namespace
}  // namespace tv::test
