// The traffic system on small road networks: gaps to the car ahead and to the player, give-way at a
// crossing, cars taken away and entering out of sight, the switch that turns traffic off, and its
// settings file.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <array>
#include <cmath>

#include "core/SavedKeys.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/roads/RoadNetwork.h"
#include "platform/store/PreferenceStore.h"
#include "support/TestEngine.h"
#include "traffic/TrafficSettings.h"
#include "traffic/TrafficSystem.h"

namespace tv::test {
namespace {

using traffic::TrafficCarState;
using traffic::TrafficSystem;

// Gives pieces + 1 points with both ends included: 20 pieces over 1200 m make 21 points 60 m
// apart. The count must be above zero, since 0 / 0 would put NaN into the only point.
std::vector<glm::vec3> Line(glm::vec3 a, glm::vec3 b, int pieces) {
    std::vector<glm::vec3> out;
    for (int i = 0; i <= pieces; ++i) out.push_back(glm::mix(a, b, static_cast<float>(i) / pieces));
    return out;
}

// One straight road north from the origin, a lane each way, dead ends at both ends.
roads::RoadNetworkData Straight(float lengthM) {
    roads::RoadNetworkData data;
    roads::RoadData road;
    road.name = "straight";
    road.speedLimit = 50.0f;
    road.centreLine = Line({0, 0, 0}, {0, 0, lengthM}, 10);
    road.rightLanes = {Line({3, 0, 0}, {3, 0, lengthM}, 20)};
    // Points are listed in driving order, so the southbound lane starts at the far end and
    // finishes at z = 0.
    road.leftLanes = {Line({-3, 0, lengthM}, {-3, 0, 0}, 20)};
    data.roads.push_back(road);
    return data;
}

// Four roads out of a crossing at the origin (north, east, south, west), every way through it.
roads::RoadNetworkData FourWay(float armM) {
    roads::RoadNetworkData data;
    const std::array<glm::vec3, 4> dirs{glm::vec3(0, 0, 1), glm::vec3(1, 0, 0), glm::vec3(0, 0, -1),
                                        glm::vec3(-1, 0, 0)};
    const float edge = 9.0f;
    roads::CrossingData crossing;
    crossing.name = "cross";
    for (int i = 0; i < 4; ++i) {
        // The right-hand side is the heading turned a quarter clockwise seen from above: north (0,
        // 0, 1) gives east (1, 0, 0). Right lanes therefore lead away from the crossing and left
        // lanes lead into it.
        glm::vec3 d = dirs[static_cast<std::size_t>(i)], right(d.z, 0, -d.x);
        roads::RoadData road;
        road.name = "arm" + std::to_string(i);
        road.speedLimit = 50.0f;
        road.centreLine = Line(d * edge, d * (edge + armM), 8);
        road.rightLanes = {Line(d * edge + right * 3.0f, d * (edge + armM) + right * 3.0f, 20)};
        road.leftLanes = {Line(d * (edge + armM) - right * 3.0f, d * edge - right * 3.0f, 20)};
        road.startCrossing = 0;
        road.startConnection = i;
        data.roads.push_back(road);
        // Pushed in arm order, so connection i belongs to road i. The lane paths below use the
        // same number for both.
        crossing.connections.push_back({i, roads::RoadEnd::Start});
    }
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            // No turning back into the same arm, which leaves 4 x 3 = 12 ways through.
            if (i == j) continue;
            glm::vec3 a = data.roads[static_cast<std::size_t>(i)].leftLanes[0].back();
            glm::vec3 b = data.roads[static_cast<std::size_t>(j)].rightLanes[0].front();
            glm::vec3 inDir = -dirs[static_cast<std::size_t>(i)], outDir = dirs[static_cast<std::size_t>(j)];
            // Control points 5 m inside the crossing, along the way in and the way out, so the
            // curve meets both lanes without a kink. From north to south, a = (-3, 0, 9) and b =
            // (-3, 0, -9) give c1 at z = 4 and c2 at z = -4, a straight run.
            glm::vec3 c1 = a + inDir * 5.0f, c2 = b - outDir * 5.0f;
            roads::LanePathData path;
            path.fromConnection = i;
            path.fromLane = 0;
            path.connector.endConnectionIndex = j;
            path.connector.endLaneIndex = 0;
            path.connector.speedLimit = 30.0f;
            // Eleven samples of the cubic Bezier curve. At t = 0 and t = 1 it gives exactly a and
            // b, so the path joins the lanes with no gap.
            for (int k = 0; k <= 10; ++k) {
                float t = k / 10.0f, u = 1.0f - t;
                path.connector.points.push_back(u * u * u * a + 3 * u * u * t * c1 + 3 * u * t * t * c2 +
                                                t * t * t * b);
            }
            crossing.lanePaths.push_back(path);
        }
    data.crossings.push_back(crossing);
    return data;
}

// The footprints of two cars (centre, heading, half sizes) overlap, by separating axes on the ground.
bool Overlap(const GameObject& a, const GameObject& b, glm::vec2 halfA, glm::vec2 halfB) {
    auto axes = [](const GameObject& g) {
        glm::vec3 f = g.transform().forward();
        glm::vec2 fw = glm::normalize(glm::vec2(f.x, f.z));
        // Right first, then forward, to match the half sizes: x is half the width and y half the
        // length.
        return std::array<glm::vec2, 2>{glm::vec2(fw.y, -fw.x), fw};
    };
    glm::vec2 pa(a.transform().position().x, a.transform().position().z);
    glm::vec2 pb(b.transform().position().x, b.transform().position().z);
    auto ax = axes(a), bx = axes(b);
    // Two rectangles can only be apart along one of their own side directions, so these four axes
    // settle it.
    for (const auto& set : {ax, bx})
        for (glm::vec2 n : set) {
            // How far each footprint reaches from its centre along n. Two parallel cars of half
            // width 0.9 reach 1.8 together, so centres 2 m apart sideways are clear of each other.
            float ra = halfA.x * std::fabs(glm::dot(ax[0], n)) + halfA.y * std::fabs(glm::dot(ax[1], n));
            float rb = halfB.x * std::fabs(glm::dot(bx[0], n)) + halfB.y * std::fabs(glm::dot(bx[1], n));
            // A gap on one axis is proof enough that they are apart. Footprints that just touch
            // still count as overlapping.
            if (std::fabs(glm::dot(pb - pa, n)) > ra + rb) return false;
        }
    return true;
}

class TrafficSystemTest : public EngineFixture {
  protected:
    TrafficSystemTest() {
        engine().GetService<PhysicsWorld>();
        // Traffic has to be switched on before a test creates its system; at 0 the system makes no
        // cars.
        Prefs().SetInt(keys::kTrafficDrive, 1);
    }
    roads::RoadNetwork& Network(roads::RoadNetworkData data) {
        auto& n = GameObject::Create("RoadNetwork").AddComponent<roads::RoadNetwork>();
        n.Build(std::move(data));
        return n;
    }
    // A system that makes no cars of its own; tests place them.
    TrafficSystem& System(roads::RoadNetwork& net, int cars = 0) {
        GameObject& g = GameObject::Create("TrafficSystem");
        auto& s = g.AddComponent<TrafficSystem>();
        // The network and settings are filled in before the first frame is stepped, ahead of the
        // system's delayed set-up.
        s.network = net;
        s.settings.cars = cars;
        s.settings.physicsNearM = 0.0f;  // on the lanes alone unless a test wants physics
        content::CarDescription car;
        car.name = "TESTCAR";
        s.shapes = {car};
        return s;
    }
    GameObject& Player(glm::vec3 at) {
        GameObject& p = GameObject::Create("player");
        p.transform().SetPosition(at);
        return p;
    }
    // The straight road's lane that runs north, on the east side.
    static int NorthLane(const TrafficSystem& sys) {
        // Told apart by the side of the road: in Straight the northbound lane starts at x = 3 and
        // the southbound one at x = -3. This does not suit networks with other roads.
        for (int lane : sys.lanes().roadLanes())
            if (sys.lanes().track(lane).points.front().x > 0.0f) return lane;
        // ADD_FAILURE records the failure without leaving the function, so a lane number must
        // still be returned.
        ADD_FAILURE() << "no northbound lane";
        return 0;
    }
    static float Z(const TrafficCarState& c) { return c.object->transform().position().z; }
};

TEST_F(TrafficSystemTest, ACarClosesOnASlowerOneAndStaysBehindIt) {
    // A standing car is taken away after 20 s; the follower has stopped behind it well before.
    struct Case {
        const char* name;
        float leadPace;
        int frames;
    };
    // The stopped case lasts 18 s, which ends it before the 20 s limit. The slow case has a full
    // minute for the follower to catch up and settle.
    for (Case k : {Case{"stopped", 0.0f, 60 * 18}, Case{"slow", 0.3f, 60 * 60}}) {
        SCOPED_TRACE(k.name);
        auto& net = Network(Straight(1200));
        TrafficSystem& sys = System(net);
        sys.player = Player({300, 0, 150});  // off the road, near enough to keep the cars
        // The system sets itself up only after 0.3 s, and the lanes looked up below come from
        // that.
        Seconds(0.5);
        ASSERT_TRUE(sys.initialised());
        int lane = NorthLane(sys);
        int lead = sys.AddCar(lane, 100.0f, 0.0f);
        // Starts 80 m behind at 14 m/s, so it has to brake for the car ahead rather than begin at
        // rest.
        int follower = sys.AddCar(lane, 20.0f, 14.0f);
        sys.cars()[static_cast<std::size_t>(lead)].pace = k.leadPace;
        float minGap = 1e9f;
        for (int f = 0; f < k.frames; ++f) {
            Frames(1);
            const auto& a = sys.cars()[static_cast<std::size_t>(lead)];
            const auto& b = sys.cars()[static_cast<std::size_t>(follower)];
            // Positions are car centres, so taking off one car length, 4.3 m, leaves the space
            // between the bumpers. At the start that is 100 - 20 - 4.3 = 75.7 m. The minimum over
            // the whole run also catches a brief lunge that the final state would hide.
            minGap = std::min(minGap, Z(a) - Z(b) - 4.3f);
        }
        const auto& a = sys.cars()[static_cast<std::size_t>(lead)];
        const auto& b = sys.cars()[static_cast<std::size_t>(follower)];
        // A fifth of the standing gap is allowed for overshoot while braking.
        EXPECT_GT(minGap, 0.8f * sys.settings.minGapM) << "never closer than the standing gap";
        if (k.leadPace == 0.0f) {
            EXPECT_LT(b.speed, 0.1f);
            EXPECT_LT(Z(a) - Z(b) - 4.3f, sys.settings.minGapM + 1.5f) << "stops close behind, not far off";
        } else {
            EXPECT_NEAR(b.speed, a.speed, 0.5f) << "follows at the slower car's speed";
            // At least one second of the leader's speed on top of the standing gap: at 4 m/s that
            // is 4 m more.
            EXPECT_GT(Z(a) - Z(b) - 4.3f, sys.settings.minGapM + a.speed * 1.0f) << "with a time gap";
        }
        EXPECT_EQ(b.hold, traffic::Hold::Car);
        // Both cases share one engine, so this case's system and network go, and a frame passes,
        // before the next case makes its own.
        Destroy(sys.gameObject());
        Destroy(net.gameObject());
        Frames(1);
    }
}

TEST_F(TrafficSystemTest, ACarBrakesForThePlayersCarInItsLaneButNotBesideIt) {
    auto& net = Network(Straight(800));
    TrafficSystem& sys = System(net);
    // At x = 3 the player stands in the middle of the northbound lane.
    GameObject& player = Player({3, 0, 200});
    sys.player = player;
    Seconds(0.5);
    int lane = NorthLane(sys);
    int car = sys.AddCar(lane, 20.0f, 14.0f);
    Seconds(30);  // well before it counts as stuck behind a car that never moves off
    const auto& c = sys.cars()[static_cast<std::size_t>(car)];
    EXPECT_LT(c.speed, 0.1f);
    EXPECT_EQ(c.hold, traffic::Hold::Player);
    // Counts the player as a car of the same 4.3 m length. The limits below put the waiting car's
    // centre between z = 183.7 and z = 192.7.
    float gap = 200.0f - Z(c) - 4.3f;
    EXPECT_GT(gap, 3.0f);
    EXPECT_LT(gap, 12.0f);
    // The player moves onto the other lane: the car drives past.
    player.transform().SetPosition({-3, 0, 200});
    Seconds(20);
    // 20 m beyond the player, so the car has passed and not merely crept up alongside.
    EXPECT_GT(Z(c), 220.0f);
}

TEST_F(TrafficSystemTest, CarsArrivingTogetherAtACrossingTakeTurnsAndNeverTouch) {
    auto& net = Network(FourWay(150));
    TrafficSystem& sys = System(net);
    sys.player = Player({300, 0, 0});
    Seconds(0.5);
    ASSERT_EQ(sys.lanes().crossingCount(), 1);
    // Two cars on every way in, the first of each the same distance from the crossing.
    for (int lane : sys.lanes().roadLanes()) {
        const auto& t = sys.lanes().track(lane);
        // Lanes that end at no crossing lead outwards. The four that lead in get two cars each,
        // which makes the eight checked below.
        if (t.endCrossing < 0) continue;
        // Equal distances and speeds on all four arms make the front cars reach the crossing
        // together, the hardest case for giving way.
        sys.AddCar(lane, t.length - 40.0f, 10.0f);
        sys.AddCar(lane, t.length - 60.0f, 10.0f);
    }
    ASSERT_EQ(sys.cars().size(), 8u);
    std::vector<bool> through(sys.cars().size(), false);
    // Half of a car 1.8 m wide and 4.3 m long.
    const glm::vec2 half(0.9f, 2.15f);
    for (int f = 0; f < 60 * 90; ++f) {
        Frames(1);
        const auto& cars = sys.cars();
        for (std::size_t i = 0; i < cars.size(); ++i) {
            const auto& t = sys.lanes().track(cars[i].track);
            // A road lane with no crossing at its end is an outward one, and no car started there,
            // so being on it means the crossing is behind. The flag stays set, whatever the car
            // does afterwards.
            if (t.roadLane && t.endCrossing < 0) through[i] = true;
            // Starting at i + 1 checks each pair once: 28 pairs for eight cars, on every frame, so
            // that a contact of a single frame is caught.
            for (std::size_t j = i + 1; j < cars.size(); ++j)
                ASSERT_FALSE(Overlap(*cars[i].object, *cars[j].object, half, half))
                    << "cars " << i << " and " << j << " touch at frame " << f;
        }
    }
    for (std::size_t i = 0; i < through.size(); ++i) EXPECT_TRUE(through[i]) << "car " << i << " got through";
}

// Two roads that cross with no crossing between them (a map may have that): the cars keep clear of one
// another all the same, and both get past.
TEST_F(TrafficSystemTest, CarsOnRoadsThatMeetWithoutACrossingNeverTouch) {
    // Moved back by half its length, the road runs from z = -200 to z = 200 with its middle at the
    // origin.
    roads::RoadNetworkData data = Straight(400);
    for (auto& road : data.roads) {
        for (auto* lanes : {&road.rightLanes, &road.leftLanes})
            for (auto& lane : *lanes)
                for (glm::vec3& p : lane) p.z -= 200.0f;
        for (glm::vec3& p : road.centreLine) p.z -= 200.0f;
    }
    // Copied after the shift, so the quarter turn about the origin keeps the lanes' middle in
    // place: (3, 0, 200) becomes (200, 0, -3).
    roads::RoadData across = data.roads.front();
    across.name = "across";
    // Turned a quarter round: the same road running east.
    for (auto* lanes : {&across.rightLanes, &across.leftLanes})
        for (auto& lane : *lanes)
            for (glm::vec3& p : lane) p = glm::vec3(p.z, p.y, -p.x);
    data.roads.push_back(across);
    auto& net = Network(data);
    TrafficSystem& sys = System(net);
    sys.player = Player({250, 0, 250});
    Seconds(0.5);
    // Two roads with a lane each way, and no path lanes counted among them.
    ASSERT_EQ(sys.lanes().roadLanes().size(), 4u);
    // One car on every lane, each 60 m before the middle.
    for (int lane : sys.lanes().roadLanes()) {
        const auto& t = sys.lanes().track(lane);
        // The lanes are 400 m long, so each car starts at 140 m and all have the same way to go to
        // the middle.
        sys.AddCar(lane, t.length * 0.5f - 60.0f, 11.0f);
    }
    const glm::vec2 half(0.9f, 2.15f);
    std::vector<float> travelled(sys.cars().size(), 0.0f);
    for (int f = 0; f < 60 * 60; ++f) {
        Frames(1);
        const auto& cars = sys.cars();
        for (std::size_t i = 0; i < cars.size(); ++i) {
            // Adds up speed times frame time, which measures the distance driven whatever the
            // direction. The 120 m asked for at the end is 60 m to the middle and as much again
            // beyond it.
            travelled[i] += cars[i].speed * static_cast<float>(kFrame);
            for (std::size_t j = i + 1; j < cars.size(); ++j)
                ASSERT_FALSE(Overlap(*cars[i].object, *cars[j].object, half, half))
                    << "cars " << i << " and " << j << " touch at frame " << f;
        }
    }
    for (std::size_t i = 0; i < travelled.size(); ++i)
        EXPECT_GT(travelled[i], 120.0f) << "car " << i << " got past";
}

TEST_F(TrafficSystemTest, ACarLeftFarBehindIsTakenAwayAndANewOneEntersOutOfSight) {
    auto& net = Network(Straight(2000));
    TrafficSystem& sys = System(net);
    GameObject& player = Player({3, 0, 1000});
    sys.player = player;
    GameObject& camera = GameObject::Create("MainCamera");
    camera.SetTag("MainCamera");
    camera.AddComponent<Camera>();
    // glm takes w first, so (1, 0, 0, 0) is no rotation and the camera faces along +z.
    camera.transform().SetPositionAndRotation({3, 3, 990}, glm::quat(1, 0, 0, 0));  // looking north
    Seconds(0.5);
    int lane = NorthLane(sys);
    int car = sys.AddCar(lane, 300.0f, 0.0f);  // 700 m south of the player
    // Pace 0 keeps the car from driving back towards the player.
    sys.cars()[static_cast<std::size_t>(car)].pace = 0.0f;
    Frames(2);
    EXPECT_EQ(sys.replacedCount(), 1);
    // The new car takes over the old one's place in the list, so the same index now reads the
    // replacement.
    const auto& c = sys.cars()[static_cast<std::size_t>(car)];
    glm::vec3 at = c.object->transform().position();
    // Distance to the player on the ground, leaving height out.
    float d = glm::length(glm::vec2(at.x - 3, at.z - 1000));
    EXPECT_GE(d, sys.settings.enterMinM);
    EXPECT_LE(d, sys.settings.enterMaxM);
    // Behind the camera, which stands at z = 990, distance does not matter. In front of it a car
    // has to be beyond hiddenBeyondM.
    EXPECT_TRUE(at.z < 990.0f || d > sys.settings.hiddenBeyondM) << "entered where the camera does not look";
}

TEST_F(TrafficSystemTest, AStuckCarInSightStaysUntilTheCameraLooksAway) {
    auto& net = Network(Straight(2000));
    TrafficSystem& sys = System(net);
    // Starts on the other lane, so the car can be placed before its way is blocked.
    GameObject& player = Player({-3, 0, 1000});
    sys.player = player;
    GameObject& camera = GameObject::Create("MainCamera");
    camera.SetTag("MainCamera");
    camera.AddComponent<Camera>();
    camera.transform().SetPositionAndRotation({3, 3, 990}, glm::quat(1, 0, 0, 0));
    Seconds(0.5);
    int lane = NorthLane(sys);
    int car = sys.AddCar(lane, 1060.0f, 0.0f);  // 60 m ahead, in view
    // The player's car stands right in front of it: not its turn to wait, so it counts as stuck.
    player.transform().SetPosition({3, 0, 1068});
    // Longer than the 20 s after which a standing car is to be taken away.
    Seconds(25);
    // Marked for removal but still in place: the mark and the replacement are separate steps, and
    // the second waits until the car is out of sight.
    EXPECT_TRUE(sys.cars()[static_cast<std::size_t>(car)].retire);
    EXPECT_EQ(sys.replacedCount(), 0) << "never taken away before the player's eyes";
    // Half a turn about the vertical axis points the camera south, leaving the car behind it.
    camera.transform().SetRotation(glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)));
    Frames(2);
    EXPECT_EQ(sys.replacedCount(), 1);
}

TEST_F(TrafficSystemTest, AKnockedOverCarIsReplaced) {
    auto& net = Network(Straight(1200));
    GameObject& ground = GameObject::Create("ground");
    auto& box = ground.AddComponent<BoxCollider>();
    box.size = {200, 1, 2400};
    // The box is 1 m high, so a centre at y = -0.5 puts its top at y = 0, level with the lanes.
    // Along z it covers -600 to 1800, more than the whole road.
    ground.transform().SetPosition({0, -0.5f, 600});
    TrafficSystem& sys = System(net);
    // The car is placed 20 m up the road from the player, well inside this range, so it gets a
    // physics body. The helper's 0 would leave it on the lanes alone.
    sys.settings.physicsNearM = 120.0f;
    sys.player = Player({-3, 0, 400});
    Seconds(0.5);
    int car = sys.AddCar(NorthLane(sys), 420.0f, 0.0f);
    sys.cars()[static_cast<std::size_t>(car)].pace = 0.0f;
    Seconds(1);
    auto& c = sys.cars()[static_cast<std::size_t>(car)];
    ASSERT_TRUE(c.physical);
    ASSERT_GT(c.body->mass, 1000.0f);
    glm::vec3 at = c.body->position();
    // Half a turn about the lengthwise axis puts the car on its roof. The 1.5 m lift keeps the
    // turned body from starting inside the ground.
    c.body->Teleport(at + glm::vec3(0, 1.5f, 0), glm::angleAxis(glm::pi<float>(), glm::vec3(0, 0, 1)));
    Seconds(1.0);
    EXPECT_EQ(sys.replacedCount(), 0) << "not before two seconds upside down";
    // Three seconds after the turn, past the two-second limit that the first check stayed under.
    Seconds(2.0);
    EXPECT_EQ(sys.replacedCount(), 1);
    // An up vector above 0.95 means a lean of less than about 18 degrees; the car on its roof
    // would give about -1.
    glm::vec3 up = c.object->transform().up();
    EXPECT_GT(up.y, 0.95f) << "the new car enters on its wheels";
}

TEST_F(TrafficSystemTest, TrafficDriveZeroMakesNoCarsAndSwitchesItsObjectsOff) {
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        Prefs().SetInt(keys::kTrafficDrive, mode);
        auto& net = Network(Straight(1200));
        GameObject& sign = GameObject::Create("trafficSigns");
        TrafficSystem& sys = System(net, 5);
        sys.player = Player({3, 0, 0});
        sys.TrafficObjects = {Ref<GameObject>(sign)};
        // One frame is enough for the switch to act on the signs and on the system's own object,
        // while the cars wait for the delayed set-up.
        Frames(1);
        EXPECT_EQ(sign.activeSelf(), mode == 1);
        EXPECT_EQ(sys.gameObject().activeSelf(), mode == 1);
        EXPECT_FALSE(sys.initialised()) << "not before 0.3 s";
        Seconds(0.35);
        // Holds in both modes: set-up still finishes when the system's object has been switched
        // off, and only the number of cars differs.
        EXPECT_TRUE(sys.initialised());
        EXPECT_EQ(sys.cars().size(), mode == 1 ? 5u : 0u);
        Destroy(sys.gameObject());
        Destroy(net.gameObject());
        Frames(1);
    }
}

TEST(TrafficSettingsTest, TheShippedFileLoadsAndBadFieldsAreNamed) {
    Engine engine;
    traffic::TrafficSettingsResult shipped = traffic::LoadTrafficSettingsAsset();
    ASSERT_TRUE(shipped.ok()) << shipped.error;
    EXPECT_EQ(shipped.settings.cars, 40);
    EXPECT_GE(shipped.settings.colors.size(), 6u);
    struct Case {
        const char* json;
        const char* says;
    };
    // One case for each kind of mistake: a number out of range, a wrong type, a bad list entry
    // named with its index, two fields that contradict each other, and a root that is not an
    // object.
    for (Case k :
         {Case{R"({"cars": -1})", "'cars'"}, Case{R"({"cars": "many"})", "'cars'"},
          Case{R"({"minGapM": 0})", "'minGapM'"}, Case{R"({"colors": ["red"]})", "'colors'[0]"},
          Case{R"({"enterMinM": 500, "enterMaxM": 400})", "'enterMaxM'"}, Case{"[1, 2]", "object"}}) {
        SCOPED_TRACE(k.json);
        // The file name is only a label for the error text here; the JSON comes from the string.
        auto r = traffic::ParseTrafficSettings(nlohmann::json::parse(k.json), "traffic.json");
        EXPECT_FALSE(r.ok());
        EXPECT_NE(r.error.find(k.says), std::string::npos) << r.error;
        EXPECT_NE(r.error.find("traffic.json"), std::string::npos) << r.error;
        // Even a file whose bad field is cars itself, such as -1, leaves the count at 40, so a
        // failed result still carries usable settings.
        EXPECT_EQ(r.settings.cars, 40) << "the defaults stand";
    }
}

}  // namespace
}  // namespace tv::test
