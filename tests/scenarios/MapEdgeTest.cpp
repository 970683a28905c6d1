// The first map's edge and the things a driver meets on it: the land rises or the sea begins, never a
// wall; roads end where a car can turn; the teleporter shows where it is.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "content/WorldHills.h"
#include "content/WorldLayout.h"
#include "platform/automation/ObjectPath.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleRegistry.h"
#include "scenes/MapEdge.h"
#include "support/GameHarness.h"

namespace tv::test {
namespace {

// The car's state after one frame, in metres and metres per second.
struct Sample {
    glm::vec3 position;
    glm::vec3 velocity;
};

// Puts the player car at `from` heading `yawDeg`, gives it `speedKmh` along its heading and follows it
// for `frames` frames, coasting.
std::vector<Sample> RunInto(GameHarness& game, glm::vec3 from, float yawDeg, float speedKmh, int frames) {
    // The command takes x, y, z and yaw. One decimal is kept, so the start is rounded to 0.1 m.
    char line[96];
    std::snprintf(line, sizeof line, "teleport %.1f %.1f %.1f %.1f", from.x, from.y, from.z, yawDeg);
    EXPECT_EQ(game.Run(line), "ok");
    game.Run("frames 20");  // settle on the wheels
    VehicleController* car = VehicleRegistry::Get().playerVehicle().get();
    EXPECT_NE(car, nullptr);
    // Callers check for an empty result before they use the samples.
    if (!car) return {};
    const float yaw = glm::radians(yawDeg);
    // Yaw 0 gives +z and 90 gives +x. Dividing by 3.6 turns km/h into m/s, so 140 becomes about
    // 38.9. The speed is set once and nothing drives the car afterwards.
    car->rigid()->SetVelocity(glm::vec3(std::sin(yaw), 0.0f, std::cos(yaw)) * (speedKmh / 3.6f));
    std::vector<Sample> out;
    for (int i = 0; i < frames; ++i) {
        // Stepping one frame at a time makes neighbouring samples consecutive frames, which
        // WorstJoltKmh relies on.
        game.Run("frames 1");
        out.push_back({car->transform().position(), car->rigid()->velocity()});
    }
    return out;
}

// Leaves out the vertical part, so sinking or bobbing in the water does not count as speed.
float Horizontal(glm::vec3 v) {
    return std::hypot(v.x, v.z);
}

class MapEdgeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(game.Run("waitscene 1_garage"), "ok");
        ASSERT_EQ(game.Run("load 2NormalFreeSorunsuzFinish"), "ok");
    }
    GameHarness game;
};

// The biggest change of velocity from one frame to the next, in km/h: a bounce or a hit shows here.
float WorstJoltKmh(const std::vector<Sample>& s) {
    // Stays 0 for fewer than two samples. The push that starts the run is not counted, as the
    // first sample is taken after it.
    float worst = 0.0f;
    for (std::size_t i = 1; i < s.size(); ++i)
        worst = std::max(worst, glm::length(s[i].velocity - s[i - 1].velocity) * 3.6f);
    return worst;
}

// Each case has a unit vector pointing off the map. The dot product with it tells how far out the
// car is, so the same checks serve every side: at z = -1200 with {0, 0, -1} the result is 1200.
// Limits on the negative sides are negated to match.
TEST_F(MapEdgeTest, ACarDrivenAtTheRisingEdgeSlowsWithoutABounceAndStaysOnTheMap) {
    const scenes::MapEdge* edge = FindObjectOfType<scenes::MapEdge>();
    ASSERT_NE(edge, nullptr);
    const float half = content::DriveMapLayout().halfSizeM;
    const struct {
        const char* side;
        glm::vec3 from;
        float yawDeg;
        glm::vec3 out;
        float limit;
    } cases[] = {
        {"north hills", {300.0f, 0.6f, half - 70.0f}, 0.0f, {0, 0, 1}, edge->northLimitZ},
        {"south hills", {200.0f, 0.6f, -half + 70.0f}, 180.0f, {0, 0, -1}, -edge->southLimitZ},
        {"west ridge",
         {content::RidgeFootX(half) + 40.0f, 0.6f, 300.0f},
         270.0f,
         {-1, 0, 0},
         -edge->westLimitX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.side);
        // 600 frames are the 10 s named in the message below.
        const std::vector<Sample> s = RunInto(game, c.from, c.yawDeg, 140.0f, 600);
        ASSERT_FALSE(s.empty());
        float furthest = -1e9f;
        for (const Sample& x : s) furthest = std::max(furthest, glm::dot(x.position, c.out));
        // Guards against a car that stops early and passes the other checks. The hill cases start
        // 70 m inside the map's half size, so the car must come within 10 m of it.
        EXPECT_GT(furthest, glm::dot(c.from, c.out) + 60.0f) << "the car never reached the edge";
        // The limit is soft: the car may go past it, but by less than limitDepthM.
        EXPECT_LT(furthest, c.limit + edge->limitDepthM) << "the car got past the soft limit";
        EXPECT_LT(WorstJoltKmh(s), 30.0f) << "a violent stop or bounce";
        // A car rolling back towards the map has a negative value here and passes.
        EXPECT_LT(glm::dot(s.back().velocity, c.out), 0.5f) << "still heading out after 10 s";
        for (const Sample& x : s) ASSERT_GT(x.position.y, -5.0f) << "fell off the map";
    }
}

TEST_F(MapEdgeTest, ACarDrivenIntoTheSeaIsSlowedAndPutBackOnTheMap) {
    const scenes::MapEdge* edge = FindObjectOfType<scenes::MapEdge>();
    ASSERT_NE(edge, nullptr);
    const float half = content::DriveMapLayout().halfSizeM, coast = content::CoastLineX(half);
    const struct {
        const char* where;
        glm::vec3 from;
        float speedKmh;
    } cases[] = {
        {"off the beach", {coast - 50.0f, 0.6f, 1000.0f}, 110.0f},
        {"off the quay", {coast - 30.0f, 1.9f, -300.0f}, 60.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        const std::vector<Sample> s = RunInto(game, c.from, 90.0f, c.speedKmh, 420);
        ASSERT_FALSE(s.empty());
        // Index of the first sample in the water, or the number of samples if the car never got
        // there.
        std::size_t wet = 0;
        while (wet < s.size() && !edge->InWater(s[wet].position)) ++wet;
        ASSERT_LT(wet, s.size()) << "the car never reached the water";
        // Makes sure the sample read next exists. At 60 frames a second, 90 frames are 1.5 s in
        // the water.
        ASSERT_LT(wet + 90, s.size());
        EXPECT_LT(Horizontal(s[wet + 90].velocity) * 3.6f, 15.0f) << "the water hardly slowed the car";
        float east = -1e9f;
        // Looks at the whole run, since the last sample alone would show only where the car was
        // put back.
        for (const Sample& x : s) east = std::max(east, x.position.x);
        EXPECT_LT(east, half - 5.0f) << "drove on to the end of the ground";
        const Sample& last = s.back();
        EXPECT_FALSE(edge->InWater(last.position)) << "never put back";
        // More than 50 m inland from the coast line. The quay run starts only 30 m from it, so
        // returning the car to its starting point would not be enough.
        EXPECT_LT(last.position.x, coast - 50.0f) << "put back on the map, not left on the shore";
        EXPECT_GT(last.position.y, -1.0f);
    }
}

// Checks the layout data against itself and needs nothing from the running scene.
TEST_F(MapEdgeTest, TheStraightEndsInATurningCircleShortOfTheEdge) {
    const content::WorldLayout layout = content::DriveMapLayout();
    const content::WorldRoad* circle = nullptr;
    for (const content::WorldRoad& r : layout.roads) {
        float north = -1e9f;
        // Half the width is added to each centre point to get the road's edge: a 10 m wide road
        // with a point at z = 100 reaches 105.
        for (glm::vec3 p : r.centreLine) north = std::max(north, p.z + r.widthM * 0.5f);
        EXPECT_LT(north, layout.runOffLineM()) << r.name << " runs into the edge";
        // Points into the local layout, which must stay alive while the pointer is used.
        if (r.name == "TurnCircle") circle = &r;
    }
    ASSERT_NE(circle, nullptr);
    // The expected distance is negative, about 5 m inside the road's edge, so there is no gap
    // where the straight ends.
    EXPECT_NEAR(content::RoadDistance(layout, {0.0f, content::drive_map::kStraightEndZ}), -5.0f, 0.5f);
    // A car driven up the straight at speed can come round the circle and back.
    const float southmost = content::drive_map::kTurnCircleCentre.z - content::drive_map::kTurnCircleRadiusM;
    EXPECT_NEAR(southmost, content::drive_map::kStraightEndZ, 0.01f) << "the straight meets the circle";
}

// The volume and the gate are separate objects, so the test ties them together: the gate's bounds
// must reach more than 3 m past the volume's centre on all four sides.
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
    // Counts materials and not renderers, so one mesh with two unlit materials is enough. Unlit
    // surfaces keep their brightness whatever the scene's lighting.
    int glowing = 0;
    for (MeshRenderer* r : gate->GetComponentsInChildren<MeshRenderer>())
        for (const auto& m : r->materials())
            if (m && m->shader() == ShaderKind::Unlit) ++glowing;
    EXPECT_GE(glowing, 2) << "the gate's arches and veil glow";
}

}  // namespace
}  // namespace tv::test
