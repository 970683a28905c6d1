// The road-network traffic's set-up: one car from the template on every road that is not a side object,
// each on a lane of its road with its own profile, and the set-up's failures.
#include "traffic/TrafficManager.h"

#include <gtest/gtest.h>

#include <set>

#include "content/MapData.h"
#include "content/RoadNetworkData.h"
#include "platform/render/MeshRenderer.h"
#include "platform/roads/TestRoadNetwork.h"
#include "support/TestEngine.h"
#include "traffic/TrafficData.h"
#include "traffic/TrafficVehicle.h"
#include "traffic/VehicleSetColor.h"

namespace tv::traffic {
namespace {

class TrafficManagerTest : public test::EngineFixture {
  protected:
    // A template car: a body with a child renderer, coloured by VehicleSetColor, marked as traffic.
    GameObject& Template() {
        GameObject& car = GameObject::Create("TrafficCar");
        car.transform().SetPosition({500, 0, 500});
        car.AddComponent<TrafficData>();
        GameObject& body = GameObject::Create("Body", &car.transform());
        auto material = std::make_shared<Material>();
        auto& renderer = body.AddComponent<MeshRenderer>(std::make_shared<Mesh>(), material);
        auto& colour = car.AddComponent<VehicleSetColor>();
        colour.colors = {Color(1, 0, 0, 1), Color(0, 0, 1, 1)};
        colour.bodyRenderer = {&renderer};
        return car;
    }
    TrafficManager& Manager(GameObject* templ) {
        auto& m = GameObject::Create("Traffic").AddComponent<TrafficManager>();
        m.vehicle = templ;
        return m;
    }
};

TEST_F(TrafficManagerTest, OneCarPerTrafficRoadNamedInOrder) {
    roads::RoadNetwork& net = test::AddRoadNetwork(test::ThreeRoads(roads::TrafficDirection::LeftHand));
    GameObject& templ = Template();
    Manager(&templ);
    Frames(1);

    EXPECT_EQ(TrafficManager::trafficDirection, roads::TrafficDirection::LeftHand);
    GameObject* first = FindObject("Vehicle 1");
    GameObject* second = FindObject("Vehicle 2");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(FindObject("Vehicle 3"), nullptr);  // West is a side object
    const auto roads = net.GetRoadObjects();
    const roads::NetworkRoad* expected[] = {roads[0], roads[1]};
    int i = 0;
    for (GameObject* car : {first, second}) {
        SCOPED_TRACE(car->name());
        auto* v = car->GetComponent<TrafficVehicle>();
        ASSERT_TRUE(v);
        EXPECT_TRUE(v->enabled());
        EXPECT_EQ(v->road, expected[i++]);
        EXPECT_EQ(v->lane, 0);
        EXPECT_EQ(v->points, v->road->GetLanePoints(0, roads::LaneDirection::Left));
        EXPECT_GE(v->profile, 1.0f);
        EXPECT_LE(v->profile, 9.0f);
        EXPECT_NEAR(v->targetSpeed, TrafficVehicle::TargetSpeedKmh(50.0f, v->profile) / 3.6f, 1e-4f);
        // Started between the lane's fourth point and its fourth from last, and already on it.
        EXPECT_GE(v->currentElement, 3);
        EXPECT_LE(v->currentElement, 7);
        EXPECT_LT(glm::distance(car->transform().position(),
                                (*v->points)[static_cast<std::size_t>(v->currentElement)]),
                  kRideHeight + 1.0f);
        // Its own copy of the body, coloured apart from the template's.
        EXPECT_TRUE(car->GetComponent<TrafficData>());
        auto* colour = car->GetComponent<VehicleSetColor>();
        ASSERT_TRUE(colour && colour->bodyRenderer.size() == 1u);
        MeshRenderer* body = colour->bodyRenderer[0].get();
        ASSERT_TRUE(body);
        EXPECT_EQ(&body->gameObject().transform().parent()->gameObject(), car);
        EXPECT_EQ(body->sharedMaterial(),
                  templ.GetComponent<VehicleSetColor>()->bodyRenderer[0]->sharedMaterial());
        EXPECT_TRUE(body->propertyBlock().HasProperty("_Color"));
    }
    // The template stays a template: it has a traffic car that does not drive.
    auto* own = templ.GetComponent<TrafficVehicle>();
    ASSERT_TRUE(own);
    EXPECT_FALSE(own->enabled());
    Frames(30);
    EXPECT_EQ(templ.transform().position(), glm::vec3(500, 0, 500));
}

TEST_F(TrafficManagerTest, ProfilesAndStartsVaryFromCarToCar) {
    roads::RoadNetworkData data;
    for (int i = 0; i < 40; ++i) {
        roads::RoadData r{.name = "R" + std::to_string(i)};
        r.rightLanes = {test::Line({0, 0, 0}, {0, 0, 100}, 11), test::Line({4, 0, 0}, {4, 0, 100}, 11)};
        r.leftLanes = {test::Line({-2, 0, 100}, {-2, 0, 0}, 11), test::Line({-6, 0, 100}, {-6, 0, 0}, 11)};
        data.roads.push_back(r);
    }
    test::AddRoadNetwork(data);
    Manager(&Template());
    Frames(1);
    std::set<float> profiles;
    std::set<int> lanes, starts;
    for (TrafficVehicle* v : FindObjectsOfType<TrafficVehicle>()) {
        if (!v->enabled()) continue;
        profiles.insert(v->profile);
        lanes.insert(v->lane);
        starts.insert(v->currentElement);
    }
    EXPECT_EQ(profiles.size(), 9u);  // 1..9, all of them in forty draws
    EXPECT_EQ(lanes, (std::set<int>{0, 1}));
    EXPECT_EQ(starts, (std::set<int>{3, 4, 5, 6, 7}));
}

TEST_F(TrafficManagerTest, SetUpFailuresAreLogged) {
    {
        test::LogCapture log;
        test::AddRoadNetwork(test::ThreeRoads());
        Manager(nullptr);
        Frames(1);
        ASSERT_EQ(log.errorCount(), 1);
        EXPECT_NE(log.errors()[0].find("vehicle template"), std::string::npos);
        EXPECT_EQ(FindObject("Vehicle 1"), nullptr);
    }
    engine_.reset();
    engine_ = std::make_unique<Engine>();
    {
        // A lane without points: the road's name; the car has nothing to follow until the crossing at
        // the lane's end gives it a way on.
        roads::RoadNetworkData data = test::ThreeRoads();
        data.roads[1].leftLanes[0].clear();
        test::AddRoadNetwork(data);
        Manager(&Template());
        test::LogCapture log;
        Frames(1);
        EXPECT_TRUE(log.Contains("East"));
        GameObject* car = FindObject("Vehicle 2");
        ASSERT_TRUE(car);
        auto* v = car->GetComponent<TrafficVehicle>();
        EXPECT_EQ(v->vehicleLocation, VehicleLocation::Crossing);
        ASSERT_TRUE(v->points);
        EXPECT_LT(glm::distance(car->transform().position(), v->points->front()), kRideHeight + 1.0f);
    }
    engine_.reset();
    engine_ = std::make_unique<Engine>();
    {
        test::LogCapture log;
        Manager(&Template());
        Frames(1);
        EXPECT_TRUE(log.Contains("road network"));
    }
}

// The shipped map: every car keeps going through its crossings and dead ends, with nothing logged.
TEST_F(TrafficManagerTest, TheShippedMapsCarsKeepDriving) {
    content::MapDataResult loaded = content::LoadMapAsset();
    ASSERT_TRUE(loaded.ok()) << loaded.error;
    test::AddRoadNetwork(content::MakeRoadNetworkData(loaded.map.layout));
    Manager(&Template());
    test::LogCapture log;
    Frames(1);
    std::vector<TrafficVehicle*> cars;
    for (TrafficVehicle* v : FindObjectsOfType<TrafficVehicle>())
        if (v->enabled()) cars.push_back(v);
    ASSERT_EQ(cars.size(), loaded.map.layout.roads.size());
    int crossingsTaken = 0;
    for (int check = 0; check < 12; ++check) {
        std::vector<glm::vec3> before;
        for (TrafficVehicle* v : cars) before.push_back(v->transform().position());
        for (int f = 0; f < 300; ++f) {
            Frames(1);
            for (TrafficVehicle* v : cars) crossingsTaken += v->vehicleLocation == VehicleLocation::Crossing;
        }
        for (std::size_t i = 0; i < cars.size(); ++i)
            EXPECT_GT(glm::distance(cars[i]->transform().position(), before[i]), 5.0f) << cars[i]->name();
    }
    EXPECT_EQ(log.errorCount(), 0) << (log.errors().empty() ? "" : log.errors()[0]);
    EXPECT_GT(crossingsTaken, 0);
}

}  // namespace
}  // namespace tv::traffic
