// Traffic in the whole game: with traffic on, a bot drives the player's car through the map's streets
// for ten simulated minutes while no traffic car runs into another or stands stuck, and the player's
// car can hit one; with traffic off there is none.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Physics.h"
#include "platform/vehicle/PlayerVehicleInput.h"
#include "platform/vehicle/VehicleBot.h"
#include "platform/vehicle/VehicleRegistry.h"
#include "support/GameHarness.h"
#include "traffic/TrafficSystem.h"

namespace tv::test {
namespace {

using traffic::TrafficCarState;
using traffic::TrafficSystem;

#if defined(__SANITIZE_ADDRESS__)
// At 30 s a pass, 120 s makes 120 / 30 = 4 passes of the drive loop, and 600 s makes 20.
constexpr int kDriveSeconds = 120;  // the sanitizers run the game several times slower
#else
constexpr int kDriveSeconds = 600;
#endif

// How deep two cars' footprints overlap (0 when apart), by separating axes on the ground.
float Penetration(const TrafficCarState& a, const TrafficCarState& b) {
    // Gives the car's right and forward directions on the ground as (x, z) pairs. A car facing +z
    // has forward (0, 1) and right (1, 0). The tiny nudge in x keeps normalize from dividing by
    // zero when the car points straight up or down.
    auto axes = [](const TrafficCarState& c) {
        glm::vec3 f = c.object->transform().forward();
        glm::vec2 fw = glm::normalize(glm::vec2(f.x, f.z) + glm::vec2(1e-6f, 0.0f));
        return std::array<glm::vec2, 2>{glm::vec2(fw.y, -fw.x), fw};
    };
    // Half the width and half the length, from the box's unscaled size. The footprint is taken as
    // centred on the object's position.
    auto half = [](const TrafficCarState& c) { return glm::vec2(c.box->size.x, c.box->size.z) * 0.5f; };
    glm::vec3 pa3 = a.object->transform().position(), pb3 = b.object->transform().position();
    glm::vec2 d(pb3.x - pa3.x, pb3.z - pa3.z);
    // A cheap way out before the axis test. It holds as long as two cars' half diagonals add up to
    // less than 8 m.
    if (glm::length(d) > 8.0f) return 0.0f;
    auto ax = axes(a), bx = axes(b);
    glm::vec2 ha = half(a), hb = half(b);
    // The smallest overlap over the four axes is the depth, and one axis with a gap is enough to
    // make it negative. Two cars 2 m wide and 4 m long, both facing +z and offset by (1.5, 3),
    // overlap by 1 + 1 - 1.5 = 0.5 across and 2 + 2 - 3 = 1 along, so the depth is 0.5.
    float depth = 1e9f;
    for (const auto& set : {ax, bx})
        for (glm::vec2 n : set) {
            // Each footprint's reach along n: its half extents projected on the axis and added up.
            float ra = ha.x * std::fabs(glm::dot(ax[0], n)) + ha.y * std::fabs(glm::dot(ax[1], n));
            float rb = hb.x * std::fabs(glm::dot(bx[0], n)) + hb.y * std::fabs(glm::dot(bx[1], n));
            depth = std::min(depth, ra + rb - std::fabs(glm::dot(d, n)));
        }
    return std::max(depth, 0.0f);
}

// Watches the traffic every physics step: overlaps that last, cars standing without a reason.
class TrafficWatch final : public Component {
  public:
    Ref<TrafficSystem> system;
    float longestOverlapSeconds = 0.0f;
    float deepestOverlapM = 0.0f;
    float longestStuckSeconds = 0.0f;
    // Seconds each pair has overlapped without a break, keyed by the cars' places in cars(), the
    // smaller first.
    std::map<std::pair<int, int>, float> overlapping;

    void FixedUpdate() override {
        if (!system) return;
        const auto& cars = system->cars();
        const float dt = static_cast<float>(Time::kFixedDeltaTime);
        for (std::size_t i = 0; i < cars.size(); ++i) {
            longestStuckSeconds = std::max(longestStuckSeconds, cars[i].stuckSeconds);
            for (std::size_t j = i + 1; j < cars.size(); ++j) {
                float depth = Penetration(cars[i], cars[j]);
                auto key = std::make_pair(static_cast<int>(i), static_cast<int>(j));
                // Overlaps of up to 0.3 m count as apart, so a light touch neither starts nor
                // keeps up a count.
                if (depth > 0.3f) {
                    deepestOverlapM = std::max(deepestOverlapM, depth);
                    // A new pair starts at zero, since the map's operator[] makes the missing
                    // entry.
                    float& t = overlapping[key];
                    t += dt;
                    longestOverlapSeconds = std::max(longestOverlapSeconds, t);
                } else {
                    // Dropping the entry restarts the count, so longestOverlapSeconds measures one
                    // unbroken overlap and not a sum of short ones.
                    overlapping.erase(key);
                }
            }
        }
    }
};

// The player's bot keeps its distance from the traffic ahead, as a careful driver would.
class CarefulDriver final : public Component {
  public:
    Ref<TrafficSystem> system;
    Ref<VehicleBot> bot;
    float cruiseKmh = 50.0f;
    float waited = 0.0f;
    void FixedUpdate() override {
        // Looked up again at every step, so no pointer to the player's car is kept between steps.
        VehicleController* car = VehicleRegistry::Get().playerVehicle().get();
        if (!system || !bot || !car) return;
        glm::vec3 p = car->transform().position(), f = car->transform().forward();
        float nearest = 1e9f;
        for (const TrafficCarState& c : system->cars()) {
            glm::vec3 d = c.object->transform().position() - p;
            glm::vec3 g = c.object->transform().forward();
            // How far ahead and how far to the side the other car is on the ground. For a car
            // facing +z and an offset of (2, 0, 10), along is 10 and side is 2.
            float along = d.x * f.x + d.z * f.z;
            float side = std::fabs(d.x * f.z - d.z * f.x);
            // Cars going its way; oncoming ones in a tight turn are passed, as a driver would.
            if (along > 0.0f && side < 2.5f && g.x * f.x + g.z * f.z > 0.3f)
                nearest = std::min(nearest, along);
        }
        // Zero at a gap of 12 m or less, 20 km/h at 20 m, and the full 50 from 32 m on. With
        // nobody ahead, nearest stays huge and the clamp gives cruiseKmh.
        float kmh = std::clamp((nearest - 12.0f) * 2.5f, 0.0f, cruiseKmh);
        // A driver held up for long goes on slowly.
        waited = kmh < 1.0f ? waited + static_cast<float>(Time::kFixedDeltaTime) : 0.0f;
        // Creeping at 15 km/h breaks a standoff in which both sides wait for each other. It lasts
        // until the gap passes 12.4 m, where kmh reaches 1 and waited goes back to zero.
        bot->targetSpeedKmh = waited > 8.0f ? 15.0f : kmh;
    }
};

class TrafficScenario : public ::testing::Test {
  protected:
    // EXPECT, since gtest's ASSERT macros return from the function and can't be used in a
    // constructor.
    TrafficScenario() { EXPECT_EQ(game.Run("waitscene 1_garage"), "ok"); }
    void Drive(int trafficDrive) {
        // The choice is stored before the scene is loaded, so that the scene starts with it; the
        // 60 frames then let the scene settle.
        ASSERT_EQ(game.Run("pref set int trafficDrive " + std::to_string(trafficDrive)), "ok");
        ASSERT_EQ(game.Run("load 2NormalFreeSorunsuzFinish"), "ok");
        ASSERT_EQ(game.Run("frames 60"), "ok");
    }
    // Reuses the car's bot if it has one, so that two bots never drive the same car.
    static VehicleBot* Hands(VehicleController& car) {
        VehicleBot* bot = car.GetComponent<VehicleBot>();
        return bot ? bot : &car.gameObject().AddComponent<VehicleBot>();
    }
    // Searches inactive objects too: with traffic off, the system's own object is switched off and
    // would not be found otherwise.
    static TrafficSystem* System() { return FindObjectOfType<TrafficSystem>(true); }
    // A long way round the map's lanes from the lane nearest the car, never turning round at a dead end.
    static std::vector<glm::vec3> Route(const TrafficSystem& sys, glm::vec3 from, float lengthM) {
        const traffic::TrafficLanes& lanes = sys.lanes();
        // Stays -1 when there are no road lanes; the route is then empty, which the caller must
        // check.
        int track = -1;
        float best = 1e9f;
        for (int l : lanes.roadLanes()) {
            const traffic::Track& t = lanes.track(l);
            float s = t.Project(from, 0.0f);
            glm::vec3 q = t.PointAt(s);
            float d = glm::length(glm::vec2(q.x - from.x, q.z - from.z));
            // Rather a lane the car already faces along.
            if (glm::dot(t.DirectionAt(s), glm::vec3(0, 0, 1)) < 0.5f) d += 30.0f;
            // The 30 m added to lanes more than 60 degrees off +z makes such a lane 5 m away count
            // as 35, so one 20 m away that heads along +z wins.
            if (d < best) {
                best = d;
                track = l;
            }
        }
        std::vector<glm::vec3> out;
        Random& random = Engine::Current().random();
        float length = 0.0f;
        // Starts 5 m past the car's place on the first lane, since a point behind it would make
        // the bot turn back.
        float skip = track >= 0 ? lanes.track(track).Project(from, 0.0f) + 5.0f : 0.0f;  // only ahead
        while (track >= 0 && length < lengthM) {
            const traffic::Track& t = lanes.track(track);
            for (std::size_t i = 0; i < t.points.size(); ++i) {
                const glm::vec3& p = t.points[i];
                if (t.along[i] < skip) continue;
                // Keeps points at least 4 m apart, also where one track joins the next.
                if (!out.empty() && glm::length(p - out.back()) < 4.0f) continue;
                if (!out.empty()) length += glm::length(p - out.back());
                out.push_back(p);
            }
            skip = 0.0f;
            std::vector<int> ways;
            // Crossings and road lanes are preferred; other ways on are taken only when a track
            // offers nothing else, and a track with no way on ends the route early.
            for (int n : t.next)
                if (lanes.track(n).crossing >= 0 || lanes.track(n).roadLane) ways.push_back(n);
            if (ways.empty()) ways = t.next;
            if (ways.empty()) break;
            track = ways[static_cast<std::size_t>(random.Range(0, static_cast<int>(ways.size())))];
        }
        return out;
    }
    GameHarness game;
};

TEST_F(TrafficScenario, TenMinutesThroughTheStreetsWithoutACarRunningIntoAnotherOrStuck) {
    Drive(1);
    TrafficSystem* sys = System();
    ASSERT_TRUE(sys);
    ASSERT_TRUE(sys->initialised());
    EXPECT_EQ(static_cast<int>(sys->cars().size()), sys->settings.cars);
    VehicleController* car = VehicleRegistry::Get().playerVehicle().get();
    ASSERT_TRUE(car);
    // Player input is switched off so that it does not work the controls against the bot.
    car->GetComponent<PlayerVehicleInput>()->SetEnabled(false);
    VehicleBot* bot = Hands(*car);
    bot->SetEnabled(true);
    // 600 s at 50 km/h is about 8.3 km, so a full 12 km route outlasts the drive.
    std::vector<glm::vec3> route = Route(*sys, car->transform().position(), 12000.0f);
    ASSERT_GT(route.size(), 20u);
    bot->Follow(route, 50.0f, 8.0f, false);
    GameObject& watcher = GameObject::Create("trafficWatch");
    auto& watch = watcher.AddComponent<TrafficWatch>();
    watch.system = sys;
    auto& careful = watcher.AddComponent<CarefulDriver>();
    careful.system = sys;
    careful.bot = bot;
    const glm::vec3 start = car->transform().position();
    float farthest = 0.0f;
    // A pass is 1800 frames, counted as 30 s. The distance is sampled after each pass and its
    // maximum kept, because the route may lead back near the start.
    for (int minute = 0; minute < kDriveSeconds / 30; ++minute) {
        ASSERT_EQ(game.Run("frames 1800", 2000), "ok");
        glm::vec3 p = car->transform().position();
        farthest = std::max(farthest, glm::length(p - start));
    }
    EXPECT_GT(farthest, 300.0f) << "the bot drove through the map";
    EXPECT_LE(watch.longestOverlapSeconds, 0.5f) << "deepest " << watch.deepestOverlapM << " m";
    EXPECT_LE(watch.longestStuckSeconds, 20.5f);
    EXPECT_EQ(static_cast<int>(sys->cars().size()), sys->settings.cars) << "the density kept";
    // These figures go into the test report, to show how near a passing run came to its limits.
    RecordProperty("replacedCars", sys->replacedCount());
    RecordProperty("farthestM", static_cast<int>(farthest));
    RecordProperty("longestStuckSeconds", static_cast<int>(watch.longestStuckSeconds));
}

TEST_F(TrafficScenario, ThePlayersCarHitsATrafficCarAndPushesIt) {
    Drive(1);
    TrafficSystem* sys = System();
    ASSERT_TRUE(sys);
    VehicleController* car = VehicleRegistry::Get().playerVehicle().get();
    ASSERT_TRUE(car);
    car->GetComponent<PlayerVehicleInput>()->SetEnabled(false);
    // A traffic car on a long stretch of lane; the player's car waits 35 m ahead of it, facing it.
    int target = -1;
    // Takes the first car with more than 80 m of lane left, so that the point 35 m ahead lies on
    // the same lane.
    for (std::size_t i = 0; i < sys->cars().size() && target < 0; ++i) {
        const TrafficCarState& c = sys->cars()[i];
        const traffic::Track& t = sys->lanes().track(c.track);
        if (t.roadLane && t.length - c.s > 80.0f) target = static_cast<int>(i);
    }
    ASSERT_GE(target, 0);
    // c is read again after many frames, so the test depends on cars() keeping this element in
    // place.
    const TrafficCarState& c = sys->cars()[static_cast<std::size_t>(target)];
    const traffic::Track& lane = sys->lanes().track(c.track);
    glm::vec3 facing = -lane.DirectionAt(c.s + 35.0f);
    glm::vec3 at = lane.PointAt(c.s + 35.0f) + glm::vec3(0, 0.5f, 0);
    // The yaw comes from atan2(x, z): facing +z gives 0 and facing +x gives 90 degrees, in radians
    // as glm expects.
    ASSERT_TRUE(VehicleRegistry::Get().TransportPlayer(
        at, glm::angleAxis(std::atan2(facing.x, facing.z), glm::vec3(0, 1, 0))));
    ASSERT_EQ(game.Run("frames 300"), "ok");
    ASSERT_TRUE(c.physical) << "a car near the player is a rigid body";
    EXPECT_LT(c.speed, 1.0f) << "it stopped for the player's car in its way";
    EXPECT_EQ(c.hold, traffic::Hold::Player);
    // Taken once the car has stopped, so that its own driving does not count as being pushed.
    const glm::vec3 before = c.object->transform().position();
    VehicleBot* bot = Hands(*car);
    bot->SetEnabled(true);
    bot->RamPoint(before, 45.0f);
    float hardest = 0.0f;
    // Steps one frame at a time, because the speed from the hit dies away and a longer step could
    // miss its peak.
    for (int f = 0; f < 240; ++f) {
        ASSERT_EQ(game.Run("frames 1"), "ok");
        hardest = std::max(hardest, glm::length(c.body->velocity()));
    }
    const glm::vec3 after = c.object->transform().position();
    EXPECT_GT(hardest, 2.0f) << "the hit threw the car";
    EXPECT_GT(glm::length(after - before), 1.0f) << "the traffic car moved";
    EXPECT_GT(c.body->mass, 1000.0f);
}

TEST_F(TrafficScenario, WithoutTrafficThereIsNone) {
    Drive(0);
    TrafficSystem* sys = System();
    ASSERT_TRUE(sys);
    ASSERT_EQ(game.Run("frames 60"), "ok");
    // Setup has run and chosen no cars; without this check, an empty list could just mean it had
    // not happened yet.
    EXPECT_TRUE(sys->initialised());
    EXPECT_TRUE(sys->cars().empty());
    EXPECT_FALSE(sys->gameObject().activeSelf());
    EXPECT_EQ(game.Run("exists **/TrafficCar 1"), "false");
    // Nor do the road network's own cars drive.
    EXPECT_NE(game.Run("active **/Vehicle 1"), "true");
}

}  // namespace
}  // namespace tv::test
