#pragma once
// The driving scene's traffic: cars of the catalogue's shapes that follow the road network's lanes at
// their speed limits, keep a time gap to whatever is ahead (another car, a road-network car, the
// player), give way at crossings and are real obstacles. Near the player a car is a rigid body with
// mass steered along its lane; farther away it moves on the lane without physics. A car knocked over,
// stuck or left far behind is taken away out of sight and a new one enters out of sight, so the same
// number of cars always shares the world.
//
// Off when the player chose to drive without traffic: then every object of TrafficObjects and the
// system's own object are deactivated before its first frame, and no car is made.
#include <glm/glm.hpp>

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "traffic/TrafficCarLook.h"
#include "traffic/TrafficLanes.h"
#include "traffic/TrafficSettings.h"

namespace tv {
class Rigidbody;
class BoxCollider;
class MeshRenderer;
namespace roads {
class RoadNetwork;
}
}  // namespace tv

namespace tv::traffic {

class TrafficVehicle;

inline constexpr const char* kTrafficCarLayerName = "TrafficCar";
// The road network's own cars: they collide with the player's car only.
inline constexpr const char* kRoadCarLayerName = "RoadCar";
inline constexpr double kInitialiseDelaySeconds = 0.3;

// Why a car is going slower than its lane allows.
// Tangle: in another car's way off their lanes, each holding for the other; it counts as stuck, so
// a knot that never clears is taken away.
enum class Hold { None, Car, Player, RoadCar, GiveWay, Tangle };

// On each traffic car's body: tells the system when something ran into it, so its steering lets go.
class TrafficCarBody final : public Component {
  public:
    bool hit = false;
    void OnCollisionEnter(const Collision& collision) override;
};

struct TrafficCarState {
    Ref<GameObject> object;
    Ref<Rigidbody> body;
    Ref<BoxCollider> box;
    Ref<TrafficCarBody> contact;
    Ref<MeshRenderer> paint, rest;
    int shape = 0;
    int track = -1;
    float s = 0.0f;  // metres along the track, the car's middle
    int next = -1;   // the track it takes after this one
    float speed = 0.0f;
    float targetSpeed = 0.0f;
    float pace = 1.0f;  // share of the limit this driver keeps to
    bool physical = false;
    Hold hold = Hold::None;
    int crossingHeld = -1;    // the crossing it may enter or is inside
    int heldPath = -1;        // its way through that crossing
    int approach = -1;        // the lane it came in on
    bool requesting = false;  // at the line of a crossing, not yet let in
    glm::vec3 command{0.0f};  // the velocity the steering last set
    float waitSeconds = 0.0f;
    float stuckSeconds = 0.0f;
    float tippedSeconds = 0.0f;
    float dazedSeconds = 0.0f;  // after a knock it rolls on as physics alone
    bool retire = false;
    bool waiting() const { return hold == Hold::GiveWay || hold == Hold::Car; }
};

// What else is on the road: the player's car and the road network's own cars.
struct RoadObstacle {
    glm::vec3 position{0.0f};
    glm::vec3 forward{0, 0, 1};
    float speed = 0.0f;
    float halfLength = 2.2f;
    bool player = false;
};

class TrafficSystem final : public Component {
  public:
    std::vector<Ref<GameObject>> TrafficObjects;

    TrafficSettings settings;
    // The shapes; empty: the car catalogue's.
    std::vector<content::CarDescription> shapes;
    // The network to drive; none: the scene's.
    Ref<roads::RoadNetwork> network;
    // Whose car the traffic gathers round and gives way to; none: the registered player vehicle.
    Ref<GameObject> player;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Makes the cars (what Start schedules); public for tests that place cars themselves.
    void Initialise();
    bool initialised() const { return initialised_; }
    const TrafficLanes& lanes() const { return lanes_; }
    const std::vector<TrafficCarState>& cars() const { return cars_; }
    std::vector<TrafficCarState>& cars() { return cars_; }
    // Puts a car on a track at a distance along it (tests, and the system's own entries).
    int AddCar(int track, float s, float speed = 0.0f);
    void PlaceCar(TrafficCarState& car, int track, float s);
    // How many cars were taken away and entered again since the start.
    int replacedCount() const { return replaced_; }

  private:
    void Step(float dt);
    void Rebuild();
    glm::vec3 Focus() const;
    void GatherObstacles();
    // The road network's own cars, as obstacles (they follow their lanes whatever is in the way).
    void GatherRoadCars();
    float GapAhead(const TrafficCarState& car, float& aheadSpeed, Hold& why) const;
    bool MayEnter(const TrafficCarState& car, int path) const;
    void Drive(TrafficCarState& car, float dt);
    void Steer(TrafficCarState& car, float dt);
    void SetPhysical(TrafficCarState& car, bool physical);
    void CheckRetire(TrafficCarState& car, float dt);
    bool OutOfSight(glm::vec3 p) const;
    bool FindEntry(int& track, float& s, bool first);
    void Dress(TrafficCarState& car);
    int PickNext(int track);
    float HalfLength(const TrafficCarState& car) const;

    TrafficLanes lanes_;
    TrafficLooks looks_;
    std::vector<TrafficCarState> cars_;
    std::vector<std::vector<int>> onTrack_;  // per track: cars by distance along it
    std::vector<int> touchedTracks_;
    std::vector<RoadObstacle> obstacles_;
    std::vector<Ref<TrafficVehicle>> roadCars_;
    double roadCarsFoundAt_ = -1e9;
    int layer_ = 0;
    int replaced_ = 0;
    bool initialised_ = false;
};

}  // namespace tv::traffic
