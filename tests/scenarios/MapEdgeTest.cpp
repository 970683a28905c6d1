// The first map's edge and the things a driver meets on it: roads end where a car can turn, a car run
// into the edge loses its speed like a car hitting a barrier, and the teleporter shows where it is.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "content/WorldLayout.h"
#include "platform/automation/ObjectPath.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleRegistry.h"
#include "support/GameHarness.h"

namespace tv::test {
namespace {

struct Sample {
    glm::vec3 position;
    glm::vec3 velocity;
};

// Puts the player car at `from` heading `yawDeg`, gives it `speedKmh` along its heading and follows it
// for `frames` frames, coasting.
std::vector<Sample> RunInto(GameHarness& game, glm::vec3 from, float yawDeg, float speedKmh, int frames) {
    char line[96];
    std::snprintf(line, sizeof line, "teleport %.1f %.1f %.1f %.1f", from.x, from.y, from.z, yawDeg);
    EXPECT_EQ(game.Run(line), "ok");
    game.Run("frames 20");  // settle on the wheels
    VehicleController* car = VehicleRegistry::Get().playerVehicle().get();
    EXPECT_NE(car, nullptr);
    if (!car) return {};
    const float yaw = glm::radians(yawDeg);
    car->rigid()->SetVelocity(glm::vec3(std::sin(yaw), 0.0f, std::cos(yaw)) * (speedKmh / 3.6f));
    std::vector<Sample> out;
    for (int i = 0; i < frames; ++i) {
        game.Run("frames 1");
        out.push_back({car->transform().position(), car->rigid()->velocity()});
    }
    return out;
}

float Horizontal(glm::vec3 v) {
    return std::hypot(v.x, v.z);
}

// The biggest loss of speed from one frame to the next, in km/h.
float WorstDropKmh(const std::vector<Sample>& s) {
    float worst = 0.0f;
    for (std::size_t i = 1; i < s.size(); ++i)
        worst = std::max(worst, (Horizontal(s[i - 1].velocity) - Horizontal(s[i].velocity)) * 3.6f);
    return worst;
}

class MapEdgeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(game.Run("waitscene 1_garage"), "ok");
        ASSERT_EQ(game.Run("load 2NormalFreeSorunsuzFinish"), "ok");
    }
    GameHarness game;
};

TEST_F(MapEdgeTest, HeadOnHitTakesTheSpeedOverSeveralFramesAndBouncesBack) {
    const float fence = content::DriveMapLayout().wallLineM();
    std::vector<Sample> s = RunInto(game, {300.0f, 0.6f, fence - 30.0f}, 0.0f, 147.0f, 120);
    ASSERT_FALSE(s.empty());
    float deepest = -1e9f;
    for (const Sample& x : s) deepest = std::max(deepest, x.position.z);
    EXPECT_LT(deepest + 2.0f, fence + 0.5f) << "the car went through the fence";
    EXPECT_LT(WorstDropKmh(s), 60.0f) << "the car stopped dead within a frame or two";
    EXPECT_LT(s.back().velocity.z, -1.0f) << "no bounce back off the barrier";
    EXPECT_LT(Horizontal(s.back().velocity) * 3.6f, 60.0f) << "a head-on hit takes most of the speed";
}

TEST_F(MapEdgeTest, GlancingHitDeflectsAndKeepsMostOfTheSpeed) {
    const float fence = content::DriveMapLayout().wallLineM();
    // 25 degrees off the fence line, heading east-north-east into the north edge.
    std::vector<Sample> s = RunInto(game, {200.0f, 0.6f, fence - 25.0f}, 65.0f, 147.0f, 120);
    ASSERT_FALSE(s.empty());
    std::size_t deepest = 0;
    for (std::size_t i = 0; i < s.size(); ++i)
        if (s[i].position.z > s[deepest].position.z) deepest = i;
    EXPECT_GT(s[deepest].position.z, fence - 8.0f) << "the car never reached the edge";
    EXPECT_LT(s[deepest].position.z + 1.0f, fence + 0.5f) << "the car went through the fence";
    EXPECT_LT(WorstDropKmh(s), 30.0f);
    ASSERT_GE(deepest, 12u);
    std::size_t out = deepest;
    while (out < s.size() && s[out].velocity.z >= 0.0f) ++out;
    ASSERT_LT(out, s.size()) << "never deflected back into the map";
    const float before = Horizontal(s[deepest - 12].velocity), after = Horizontal(s[out].velocity);
    EXPECT_GT(after, before * 0.75f) << "the hit took " << (before - after) * 3.6f << " of " << before * 3.6f
                                     << " km/h";
    EXPECT_GT(s[out].velocity.x, std::abs(s[out].velocity.z) * 3.0f) << "goes on along the fence";
}

TEST_F(MapEdgeTest, TheStraightEndsInATurningCircleShortOfTheFence) {
    const content::WorldLayout layout = content::DriveMapLayout();
    const content::WorldRoad* circle = nullptr;
    for (const content::WorldRoad& r : layout.roads) {
        float north = -1e9f;
        for (glm::vec3 p : r.centreLine) north = std::max(north, p.z + r.widthM * 0.5f);
        EXPECT_LT(north, layout.runOffLineM()) << r.name << " runs into the edge";
        if (r.name == "TurnCircle") circle = &r;
    }
    ASSERT_NE(circle, nullptr);
    EXPECT_NEAR(content::RoadDistance(layout, {0.0f, content::drive_map::kStraightEndZ}), -5.0f, 0.5f);
    // A car driven up the straight at speed can come round the circle and back.
    const float southmost = content::drive_map::kTurnCircleCentre.z - content::drive_map::kTurnCircleRadiusM;
    EXPECT_NEAR(southmost, content::drive_map::kStraightEndZ, 0.01f) << "the straight meets the circle";
}

TEST_F(MapEdgeTest, TeleporterStandsInsideAGlowingGateThatRisesAboveTheCars) {
    GameObject* volume = FindByPath("**/Teleporter");
    GameObject* gate = FindByPath("**/TeleportGate");
    ASSERT_NE(volume, nullptr);
    ASSERT_NE(gate, nullptr) << "the teleport volume is not marked in the world";
    const glm::vec3 centre = volume->transform().position();
    const Bounds b = RenderBoundsOf(*gate);
    EXPECT_LT(b.min.x, centre.x - 3.0f);
    EXPECT_GT(b.max.x, centre.x + 3.0f);
    EXPECT_LT(b.min.z, centre.z - 3.0f);
    EXPECT_GT(b.max.z, centre.z + 3.0f);
    EXPECT_GT(b.max.y, 20.0f) << "seen over the trees from afar";
    int glowing = 0;
    for (MeshRenderer* r : gate->GetComponentsInChildren<MeshRenderer>())
        for (const auto& m : r->materials())
            if (m && m->shader() == ShaderKind::Unlit) ++glowing;
    EXPECT_GE(glowing, 2) << "the gate's arches and veil glow";
}

}  // namespace
}  // namespace tv::test
