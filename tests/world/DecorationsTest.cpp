/*
 * Checks the scenery that moves by itself: wind turbines, the lighthouse lamp, the zeppelin, the
 * pair of parked aircraft and the timed projectile. Each test creates the component, runs a frame
 * so that its start-up choices are made, and then compares the pose or active state over time.
 * Where a component draws at random, the test repeats it and accepts a range of counts, or works
 * out from the result which choice was drawn.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "support/TestEngine.h"
#include "world/Decorations.h"

namespace tv::test {
namespace {

class DecorationsTest : public EngineFixture {};

// The dot product of two unit quaternions is the cosine of half the angle between them. A
// quaternion and its negative are the same rotation, hence the absolute value; the cap at 1 keeps
// rounding from making acos return NaN. Results lie between 0 and 180 degrees.
float AngleDeg(glm::quat a, glm::quat b) {
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
}

TEST_F(DecorationsTest, TurbinesTurnAtTheirDrawnSpeedAndOneInFiveNeverTurns) {
    std::vector<WindTurbine*> turbines;
    for (int i = 0; i < 60; ++i) {
        GameObject& g = GameObject::Create("Rotor");
        // A rotor hub tilted back a little, turning about its own forward axis.
        g.transform().SetRotation(glm::angleAxis(glm::radians(6.0f * i), glm::vec3(0, 1, 0)) *
                                  glm::angleAxis(glm::radians(-5.0f), glm::vec3(1, 0, 0)));
        auto& t = g.AddComponent<WindTurbine>();
        t.minSpeed = 30.0f;
        t.maxSpeed = 50.0f;
        turbines.push_back(&t);
    }
    // Speeds are drawn and some rotors switch themselves off in this frame, so the starting
    // rotations are taken after it.
    Frames(1);
    std::vector<glm::quat> start;
    for (WindTurbine* t : turbines) start.push_back(t->transform().rotation());
    Seconds(1.0);
    int off = 0;
    for (std::size_t i = 0; i < turbines.size(); ++i) {
        const WindTurbine& t = *turbines[i];
        EXPECT_GE(t.speed, 30.0f);
        EXPECT_LE(t.speed, 50.0f);
        const glm::quat now = t.transform().rotation();
        if (!t.enabled()) {
            ++off;
            EXPECT_EQ(now, start[i]) << "a turbine that switched itself off never turns";
            continue;
        }
        // One second at 30 to 50 degrees per second stays well below 180, so the shortest angle is
        // the angle really turned.
        EXPECT_NEAR(AngleDeg(now, start[i]), t.speed * 1.0f, 0.5f);
        // About its own forward axis: the axis stays where it was.
        EXPECT_NEAR(glm::length(now * glm::vec3(0, 0, 1) - start[i] * glm::vec3(0, 0, 1)), 0.0f, 1e-4f);
    }
    // One in five of 60 is 12 on average, with a standard deviation of about 3.1, so 4 to 22
    // leaves room for chance.
    EXPECT_GE(off, 4);
    EXPECT_LE(off, 22) << off << " of 60 stand still";
}

TEST_F(DecorationsTest, TheLighthouseLampTurnsFortyDegreesASecondAboutItsOwnUp) {
    GameObject& lamp = GameObject::Create("Lamp");
    lamp.AddComponent<Lighthouse>();
    Frames(1);
    const glm::quat start = lamp.transform().rotation();
    Seconds(2.0);
    // Two seconds at 40 degrees per second make 80.
    EXPECT_NEAR(AngleDeg(lamp.transform().rotation(), start), 80.0f, 0.2f);
    EXPECT_NEAR(glm::length(lamp.transform().up() - glm::vec3(0, 1, 0)), 0.0f, 1e-5f);
}

TEST_F(DecorationsTest, TheZeppelinStartsAtASpawnPositionAndDriftsOnItsPunchForEver) {
    const std::vector<glm::vec3> spawns{{0, 180, 0}, {-400, 200, 450}, {500, 170, -350}};
    GameObject& g = GameObject::Create("Zeppelin");
    g.AddComponent<Zeeplin>().spawnPositions = spawns;
    Frames(1);
    glm::vec3 start(0.0f);
    float nearest = 1e9f;
    // The first frame may already have drifted a little, so the exact spawn point is recovered as
    // the nearest one. They lie hundreds of metres apart, so there is no doubt which it was.
    for (glm::vec3 s : spawns) {
        if (glm::distance(s, g.transform().position()) < nearest) {
            nearest = glm::distance(s, g.transform().position());
            start = s;
        }
    }
    EXPECT_LT(nearest, 0.5f) << "it starts where one of the spawn positions is";
    const float yaw = g.transform().eulerAngles().y;
    EXPECT_NEAR(yaw, std::round(yaw), 0.01f) << "turned a whole number of degrees";
    float farthest = 0.0f;
    for (int i = 0; i < 240 * 2 + 120; ++i) {
        Frames(1, 0.25);  // two and a half rounds of the 240 s punch
        // Measured from the spawn point, not from the last frame, so drift that added up would
        // break the limits of 50, 15 and 30 on the axes.
        const glm::vec3 off = g.transform().position() - start;
        EXPECT_LE(std::abs(off.x), 50.0f + 1e-3f);
        EXPECT_LE(std::abs(off.y), 15.0f + 1e-3f);
        EXPECT_LE(std::abs(off.z), 30.0f + 1e-3f);
        farthest = std::max(farthest, glm::length(off));
    }
    EXPECT_GT(farthest, 20.0f);
    EXPECT_GT(glm::distance(g.transform().position(), start), 5.0f) << "still drifting after two rounds";
}

TEST_F(DecorationsTest, SetPlaneShowsExactlyOneAircraftAndBothComeUp) {
    GameObject& a = GameObject::Create("Plane1");
    GameObject& b = GameObject::Create("Plane2");
    auto& planes = GameObject::Create("Planes").AddComponent<PlaneController>();
    planes.plane1 = Ref<GameObject>(a);
    planes.plane2 = Ref<GameObject>(b);
    int second = 0;
    for (int i = 0; i < 40; ++i) {
        planes.SetPlane();
        EXPECT_NE(a.activeSelf(), b.activeSelf());
        second += b.activeSelf() ? 1 : 0;
    }
    // Even odds would give 20 of 40. The bounds sit more than four standard deviations away, so a
    // failure points to a lopsided choice.
    EXPECT_GT(second, 5);
    EXPECT_LT(second, 35);
    planes.plane2 = nullptr;
    planes.SetPlane();  // one aircraft missing: the other still switches, nothing crashes
}

TEST_F(DecorationsTest, AProjectileGoesFiveSecondsAfterItsStart) {
    GameObject& g = GameObject::Create("Shell");
    g.AddComponent<Projectile>().timer = 100.0f;  // the start sets its own lifetime
    // The reference turns false once the object is destroyed, so it can be tested safely after
    // that.
    Ref<GameObject> shell(g);
    // 4.9 s and then 5.1 s close in on the five seconds from both sides; the timer of 100 set
    // above would keep the shell alive past both.
    Seconds(4.9);
    EXPECT_TRUE(shell);
    Seconds(0.2);
    EXPECT_FALSE(shell);
}

}  // namespace
}  // namespace tv::test
