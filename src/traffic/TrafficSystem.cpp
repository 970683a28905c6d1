/*
 * Drives a fixed set of cars along the lanes of a road network and moves cars that are lost, stuck
 * or left behind to a new place out of sight. Each step gathers obstacles, switches cars near the
 * player to rigid bodies, sorts the cars by track, notes who asks for a crossing, then drives each
 * car and checks whether it must be replaced. A car's place is its track and the distance along
 * it; a lane-only car is drawn from that, while a physical car is steered and its distance read
 * back from its body. The per-track lists hold indices into the car list, so they must be rebuilt
 * after cars are erased.
 */
#include "traffic/TrafficSystem.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "content/WorldDressing.h"
#include "core/SavedKeys.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/roads/RoadNetwork.h"
#include "platform/store/PreferenceStore.h"
#include "platform/vehicle/VehicleRegistry.h"

namespace tv::traffic {

namespace {

constexpr float kLaneHalfWidthM = 1.7f;
constexpr float kObstacleHalfWidthM = 1.0f;
constexpr float kOwnHalfWidthM = 1.0f;
constexpr float kHardestBrakeMs2 = 9.0f;
constexpr float kKnockMs = 3.0f;      // a change of speed the steering did not ask for: a hit
constexpr float kHitMs = 1.5f;        // something running into the car this fast knocks it
constexpr float kDazeSeconds = 2.5f;  // after a hit the car rolls as physics alone
constexpr float kLostM = 15.0f;       // this far off its lane a car has lost it
constexpr float kLeanUp = 0.7f;       // leaning more than this the steering lets the car settle
// Keeps a car at the edge from switching back and forth: with physicsNearM at 120 it becomes a
// rigid body below 120 m and gives it up only beyond 140 m.
constexpr float kPhysicsHysteresisM = 20.0f;
constexpr float kNearbyM = 30.0f;      // other ways than its own are searched this close
constexpr float kTouchAheadM = 0.6f;   // a car stops when a little farther on it would touch another
constexpr float kEntryClearM = 20.0f;  // no car this close to where a new one enters
// FindEntry makes four times this many tries, 192, and drops the far limit for the first cars
// after 96.
constexpr int kEntryTries = 48;
// The height of the car's up vector: 0.5 is a lean of 60 degrees, as cos 60° = 0.5.
constexpr float kTippedUp = 0.5f;
constexpr float kTippedSeconds = 2.0f;
constexpr float kStuckMs = 1.0f;
constexpr float kStuckSeconds = 20.0f;
// Wider than most screens, so a car is never taken away at the edge of a wide one.
constexpr float kViewAspect = 2.4f;

// The vertical part of the cross product: positive when turning from a to b is a positive turn
// about the y axis. From +z to +x it gives 1, from +z to -x it gives -1. The steering and the
// right-of-way rules both depend on this sign.
float Cross2(glm::vec3 a, glm::vec3 b) {
    return a.z * b.x - a.x * b.z;
}
float Dot2(glm::vec3 a, glm::vec3 b) {
    return a.x * b.x + a.z * b.z;
}
// Ground distance; height is ignored, so a road on a bridge counts as near the one below it.
float Flat(glm::vec3 a, glm::vec3 b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}
// The turn about y that points +z along dir: +z gives 0 and +x gives 90 degrees. The slope of the
// lane is dropped, so cars placed this way stay level.
glm::quat Heading(glm::vec3 dir) {
    return glm::angleAxis(std::atan2(dir.x, dir.z), glm::vec3(0, 1, 0));
}

// Distance along a polyline (from `from`) to the point nearest p, when p is within `halfWidth` of it.
bool AlongTrack(const Track& t, float from, glm::vec3 p, float halfWidth, float maxAlong, float& along,
                float* lateral = nullptr) {
    if (t.points.size() < 2) return false;
    // Finds the segment that holds `from`, so the walk does not start at the beginning of the
    // track. With points at 0, 10 and 20 and `from` at 12 it starts at the second segment.
    auto it = std::upper_bound(t.along.begin(), t.along.end(), from);
    std::size_t i = it == t.along.begin() ? 0 : static_cast<std::size_t>(it - t.along.begin()) - 1;
    for (; i + 1 < t.points.size(); ++i) {
        // Only the start of a segment is held against maxAlong, so a hit on the last segment may
        // lie somewhat beyond it.
        if (t.along[i] - from > maxAlong) return false;
        glm::vec3 a = t.points[i], b = t.points[i + 1];
        glm::vec2 ab(b.x - a.x, b.z - a.z), ap(p.x - a.x, p.z - a.z);
        float len2 = glm::dot(ab, ab);
        // A segment of almost no length is treated as its first point, which avoids a division by
        // zero.
        float u = len2 > 1e-8f ? std::clamp(glm::dot(ap, ab) / len2, 0.0f, 1.0f) : 0.0f;
        float off = glm::length(ap - ab * u);
        if (off > halfWidth) continue;
        float s = t.along[i] + u * (t.along[i + 1] - t.along[i]);
        if (s < from + 0.5f) continue;  // beside or behind the car is not in its way
        // The result counts from `from`, not from the start of the track, and the first segment
        // close enough wins even if a later one passes nearer.
        along = s - from;
        if (lateral) *lateral = off;
        return true;
    }
    return false;
}

// Whether two cars' footprints (middle, heading, width/height/length) overlap on the ground.
bool Footprints(glm::vec3 pa, glm::vec3 fa, glm::vec3 sa, glm::vec3 pb, glm::vec3 fb, glm::vec3 sb) {
    // The sideways and forward axes of a footprint on the ground. A heading that points straight
    // up or down has no ground direction, so +z stands in for it.
    auto axes = [](glm::vec3 f) {
        glm::vec2 w(f.x, f.z);
        float len = glm::length(w);
        w = len > 1e-6f ? w / len : glm::vec2(0, 1);
        return std::array<glm::vec2, 2>{glm::vec2(w.y, -w.x), w};
    };
    const auto ax = axes(fa), bx = axes(fb);
    const glm::vec2 ha(sa.x * 0.5f, sa.z * 0.5f), hb(sb.x * 0.5f, sb.z * 0.5f);
    const glm::vec2 d(pb.x - pa.x, pb.z - pa.z);
    // Separating axis test: two rectangles are apart exactly when their shadows on one of the four
    // side directions do not meet. For two parallel cars 2 m wide and side by side, the shadows
    // reach 1 + 1 = 2 m, so middles 1.9 m apart overlap and 2.1 m apart do not.
    for (const auto& set : {ax, bx})
        for (glm::vec2 n : set) {
            float ra = ha.x * std::fabs(glm::dot(ax[0], n)) + ha.y * std::fabs(glm::dot(ax[1], n));
            float rb = hb.x * std::fabs(glm::dot(bx[0], n)) + hb.y * std::fabs(glm::dot(bx[1], n));
            if (std::fabs(glm::dot(d, n)) > ra + rb) return false;
        }
    return true;
}

// Acceleration of a driver closing on something `gap` metres ahead moving at `ahead` m/s.
float Follow(float v, float v0, float gap, float ahead, float minGap, float timeGap, float a, float b) {
    // The wanted gap grows with speed and with the speed of closing in. With the default settings
    // at 10 m/s behind a car at 10 m/s it is 6 + 15 + 0 = 21 m; behind a standing one the last
    // term adds about 18.9 m.
    float desired = minGap + v * timeGap + v * (v - ahead) / (2.0f * std::sqrt(a * b));
    // A car ahead that pulls away makes the last term negative; the wanted gap still never drops
    // below minGap.
    desired = std::max(desired, minGap);
    float free = 1.0f - std::pow(v / std::max(v0, 0.5f), 4.0f);
    // Must come before the division: a gap of zero would divide by zero, and a negative one would
    // lose its sign in the square.
    if (gap <= 0.05f) return -kHardestBrakeMs2 * 4.0f;
    float r = desired / gap;
    // With v 10, v0 20, a 2 and a wanted gap of 21 m, a real gap of 42 m gives 2 * (0.9375 - 0.25)
    // = 1.375 m/s². A gap as short as the wanted one gives braking.
    return a * (free - r * r);
}

}  // namespace

// Only raises a flag, which stays up until Steer takes it, so a knock between two steps is not
// lost.
void TrafficCarBody::OnCollisionEnter(const Collision& collision) {
    // The ground and kerbs are static; anything with a body that arrives fast enough is a knock.
    if (collision.rigidbody && glm::length(collision.relativeVelocity) > kHitMs) hit = true;
}

void TrafficSystem::Start() {
    // A preference that was never stored reads as 0, which means no traffic.
    if (Prefs().GetInt(keys::kTrafficDrive, 0) == 0) {
        for (const Ref<GameObject>& o : TrafficObjects)
            if (o) o->SetActive(false);
        gameObject().SetActive(false);
    }
    Invoke([this] { Initialise(); }, kInitialiseDelaySeconds);
}

void TrafficSystem::OnDestroy() {
    cars_.clear();
}

// Runs once: the flag is set before the early returns, so a failed set-up is not tried again. The
// preference is read again here because Start queues this call whatever it found.
void TrafficSystem::Initialise() {
    if (initialised_) return;
    initialised_ = true;
    if (Prefs().GetInt(keys::kTrafficDrive, 0) == 0) return;
    roads::RoadNetwork* net = network ? network.get() : roads::RoadNetwork::Instance();
    if (!net) {
        Log::Error("TrafficSystem: the scene has no road network; no traffic is made");
        return;
    }
    lanes_.Build(*net);
    // One list for each track, so it must follow Build; track numbers index straight into it.
    onTrack_.assign(lanes_.tracks().size(), {});
    if (lanes_.roadLanes().empty()) {
        Log::Error("TrafficSystem: the road network has no lane to drive; no traffic is made");
        return;
    }
    if (shapes.empty()) {
        content::CarCatalogueResult catalogue = content::LoadCarCatalogueAsset();
        if (catalogue.ok())
            shapes = catalogue.cars;
        else
            Log::Error("TrafficSystem: {}; the traffic drives plain cars", catalogue.error);
    }
    // Also covers a catalogue that loaded but is empty. From here on there is at least one shape
    // to choose from.
    if (shapes.empty()) {
        content::CarDescription plain;
        plain.name = "TRAFFIC";
        shapes.push_back(plain);
    }
    looks_ = BuildTrafficLooks(shapes);
    layer_ = std::max(content::WorldLayer(kTrafficCarLayerName), 0);
    // FindEntry keeps new cars clear of the obstacles, so they must be gathered before the first
    // car is placed.
    GatherObstacles();
    for (int i = 0; i < settings.cars; ++i) {
        int track = -1;
        float s = 0.0f;
        // A failed search means that 192 tries found no free place, so the map is taken as full
        // and fewer cars are made.
        if (!FindEntry(track, s, true)) break;
        const Track& t = lanes_.track(track);
        // Cars start at half the limit: on a 50 km/h lane that is 50 / 3.6 * 0.5, about 6.9 m/s.
        AddCar(track, s, t.speedLimitKmh / 3.6f * 0.5f);
    }
    if (static_cast<int>(cars_.size()) < settings.cars)
        Log::Info("TrafficSystem: room for {} of {} cars on this map", cars_.size(), settings.cars);
}

// Returns the index of the new car, or -1 for a track that does not exist. The lists and looks are
// made here if missing, so the call does not depend on Initialise having reached that point.
int TrafficSystem::AddCar(int track, float s, float speed) {
    if (track < 0 || track >= static_cast<int>(lanes_.tracks().size())) return -1;
    if (onTrack_.size() != lanes_.tracks().size()) onTrack_.assign(lanes_.tracks().size(), {});
    if (looks_.shapes.empty())
        looks_ = BuildTrafficLooks(shapes.empty() ? std::vector<content::CarDescription>{{}} : shapes);
    TrafficCarState car;
    GameObject& g = GameObject::Create("TrafficCar " + std::to_string(cars_.size() + 1), &transform());
    g.SetLayer(layer_);
    auto& body = g.AddComponent<Rigidbody>();
    body.mass = settings.massKg;
    body.angularDrag = 0.5f;
    auto& box = g.AddComponent<BoxCollider>();
    box.material.friction = 0.4f;
    car.contact = g.AddComponent<TrafficCarBody>();
    // The model is two meshes on child objects, so the paint can take a colour of its own while
    // the rest keeps the shared look.
    GameObject& paint = GameObject::Create("paint", &g.transform());
    GameObject& rest = GameObject::Create("rest", &g.transform());
    paint.SetLayer(layer_);
    rest.SetLayer(layer_);
    car.object = g;
    car.body = body;
    car.box = box;
    car.paint = paint.AddComponent<MeshRenderer>();
    car.rest = rest.AddComponent<MeshRenderer>();
    // Every car begins without physics; Step switches it on once the car is near enough to the
    // player.
    body.SetEnabled(false);
    box.SetEnabled(false);
    car.speed = speed;
    cars_.push_back(car);
    // Taken after the push, since growing the list may move its elements. For the same reason no
    // reference to a car may be kept across a call to AddCar.
    TrafficCarState& added = cars_.back();
    Dress(added);
    PlaceCar(added, track, s);
    return static_cast<int>(cars_.size()) - 1;
}

// Gives the car a random shape, colour and pace; used for new cars and again when one is replaced.
// The draws are used as indices, so they rely on the range leaving out its upper end.
void TrafficSystem::Dress(TrafficCarState& car) {
    Random& random = Engine::Current().random();
    car.shape = random.Range(0, static_cast<int>(looks_.shapes.size()));
    const TrafficShape& shape = looks_.shapes[static_cast<std::size_t>(car.shape)];
    car.paint->SetMesh(shape.paint);
    car.paint->SetSharedMaterial(looks_.paint);
    car.rest->SetMesh(shape.rest);
    car.rest->SetSharedMaterial(looks_.rest);
    MaterialPropertyBlock block;
    Color c = settings.colors.empty() ? colors::kWhite
                                      : settings.colors[static_cast<std::size_t>(
                                            random.Range(0, static_cast<int>(settings.colors.size())))];
    // The colour is set on this renderer through the block, so the paint material can be shared by
    // all cars.
    block.SetColor("_Color", c);
    car.paint->SetPropertyBlock(block);
    // The box is a little lower than the model but at least 0.8 m high. A car 1.5 m high gets a
    // box of 1.3 m with its centre at 0.65 m, so its underside lies at the car's origin.
    car.box->size = {shape.size.x, std::max(shape.size.y - 0.2f, 0.8f), shape.size.z};
    car.box->center = {0.0f, car.box->size.y * 0.5f, 0.0f};  // on its wheels, as drawn
    if (car.box->enabled()) car.box->Refresh();
    // The pace scales the speed limits for this car: a spread of 0.1 gives 0.9 to 1.1 times the
    // limit.
    car.pace = 1.0f + random.Range(-settings.speedSpread, settings.speedSpread);
}

// Puts the car on the lane and draws a new way onward. A caller whose car must keep its way has to
// save `next` and put it back, as SetPhysical does.
void TrafficSystem::PlaceCar(TrafficCarState& car, int track, float s) {
    const Track& t = lanes_.track(track);
    car.track = track;
    car.s = std::clamp(s, 0.0f, t.length);
    car.next = PickNext(track);
    glm::vec3 p = t.PointAt(car.s);
    glm::quat q = Heading(t.DirectionAt(car.s));
    if (car.physical && car.body) {
        car.body->Teleport(p, q);
        car.body->SetVelocity(t.DirectionAt(car.s) * car.speed);
        car.body->SetAngularVelocity({0, 0, 0});
        // The command must match the velocity just set, or Steer would take the difference for a
        // knock.
        car.command = t.DirectionAt(car.s) * car.speed;
    } else {
        car.object->transform().SetPositionAndRotation(p, q);
    }
}

// A random way onward from this track, or -1 at a dead end, where the car then stops.
int TrafficSystem::PickNext(int track) {
    const Track& t = lanes_.track(track);
    if (t.next.empty()) return -1;
    return t
        .next[static_cast<std::size_t>(Engine::Current().random().Range(0, static_cast<int>(t.next.size())))];
}

float TrafficSystem::HalfLength(const TrafficCarState& car) const {
    return looks_.shapes.empty() ? 2.2f : looks_.shapes[static_cast<std::size_t>(car.shape)].size.z * 0.5f;
}

// The point that distances are measured from: the player set on the component, else the registered
// player vehicle, else the main camera, else the origin.
glm::vec3 TrafficSystem::Focus() const {
    if (player) return player->transform().position();
    if (VehicleController* v = VehicleRegistry::Get().playerVehicle().get()) return v->transform().position();
    if (Camera* cam = Camera::Main()) return cam->transform().position();
    return glm::vec3(0.0f);
}

void TrafficSystem::GatherObstacles() {
    // The list is built anew each time, the player first; GatherRoadCars then only appends to it.
    obstacles_.clear();
    GameObject* p = player ? player.get() : nullptr;
    if (!p) {
        if (VehicleController* v = VehicleRegistry::Get().playerVehicle().get()) p = &v->gameObject();
    }
    if (p && p->activeInHierarchy()) {
        RoadObstacle o;
        o.player = true;
        o.position = p->transform().position();
        o.forward = p->transform().forward();
        if (Rigidbody* rb = p->GetComponent<Rigidbody>()) o.speed = glm::length(rb->velocity());
        obstacles_.push_back(o);
    }
    GatherRoadCars();
}

// Sorts the cars into lists by track, in order of distance: front() is nearest the track's start
// and back() nearest its end. GapAhead, MayEnter and the asking for crossings depend on this
// order. Only tracks used last time are cleared, so the cost follows the number of cars and not
// the size of the network.
void TrafficSystem::Rebuild() {
    for (int t : touchedTracks_) onTrack_[static_cast<std::size_t>(t)].clear();
    touchedTracks_.clear();
    for (std::size_t i = 0; i < cars_.size(); ++i) {
        int t = cars_[i].track;
        if (t < 0) continue;
        auto& list = onTrack_[static_cast<std::size_t>(t)];
        if (list.empty()) touchedTracks_.push_back(t);
        list.push_back(static_cast<int>(i));
    }
    for (int t : touchedTracks_) {
        auto& list = onTrack_[static_cast<std::size_t>(t)];
        std::sort(list.begin(), list.end(), [&](int a, int b) {
            float sa = cars_[static_cast<std::size_t>(a)].s, sb = cars_[static_cast<std::size_t>(b)].s;
            // Ties are settled by index, which gives the sort a strict order and agrees with the
            // tie rule in GapAhead.
            return sa != sb ? sa < sb : a < b;
        });
    }
}

void TrafficSystem::Update() {
    if (!initialised_ || cars_.empty()) return;
    Step(static_cast<float>(GameTime().deltaTime()));
}

void TrafficSystem::Step(float dt) {
    // No time has passed, for example while the game is paused, so nothing may move.
    if (dt <= 0.0f) return;
    // A car destroyed by something else is simply gone (the density drops by one).
    std::erase_if(cars_,
                  [](const TrafficCarState& c) { return !c.object || !c.body || !c.box || !c.contact; });
    if (cars_.empty()) return;
    GatherObstacles();
    const glm::vec3 focus = Focus();
    // Physics near the player, lanes alone farther off.
    for (TrafficCarState& car : cars_) {
        float d = Flat(car.object->transform().position(), focus);
        if (!car.physical && d < settings.physicsNearM)
            SetPhysical(car, true);
        else if (car.physical && d > settings.physicsNearM + kPhysicsHysteresisM)
            SetPhysical(car, false);
    }
    // Where the physical cars have got to along their lanes.
    for (TrafficCarState& car : cars_) {
        if (!car.physical) continue;
        glm::vec3 p = car.body->position();
        // Up to three tracks in one step, so that a car crossing very short pieces does not fall
        // behind its own body. Within 0.05 m of the end counts as having reached it.
        for (int hop = 0; hop < 3; ++hop) {
            const Track& t = lanes_.track(car.track);
            float s = t.Project(p, car.s);
            car.s = s;
            if (s < t.length - 0.05f || car.next < 0) break;
            if (lanes_.track(car.next).crossing >= 0 && car.crossingHeld != lanes_.track(car.next).crossing) {
                // Pushed over the line: it is in the crossing now, so the others must wait for it.
                car.crossingHeld = lanes_.track(car.next).crossing;
                car.heldPath = car.next;
                car.approach = car.track;
            }
            car.track = car.next;
            car.next = PickNext(car.track);
            car.s = 0.0f;
        }
    }
    Rebuild();
    // Asking is settled for all cars before one of them drives, so MayEnter sees the wishes of
    // cars that come later in the list as well.
    for (TrafficCarState& car : cars_) {
        car.requesting = false;
        if (car.next < 0) continue;
        const Track& n = lanes_.track(car.next);
        // A short lane between two crossings: it asks for the next one while still holding the last.
        if (n.crossing < 0 || n.crossing == car.crossingHeld) continue;
        // Only the first car of a lane asks: one behind it holding the crossing would block it for ever.
        const auto& queue = onTrack_[static_cast<std::size_t>(car.track)];
        if (!queue.empty() && &cars_[static_cast<std::size_t>(queue.back())] != &car) continue;
        float toLine = lanes_.track(car.track).length - car.s - HalfLength(car);
        // It asks once the line is within braking distance plus 8 m, and at 15 m at the latest. At
        // 14 m/s with braking of 3.5 that is 196 / 7 + 8 = 36 m; at 5 m/s the 15 m apply.
        float reach = std::max(15.0f, car.speed * car.speed / (2.0f * settings.brakingMs2) + 8.0f);
        car.requesting = toLine < reach;
    }
    // One after the other on purpose: a crossing granted to one car is marked as held at once, so
    // a later car in the same step sees it and cannot be granted a conflicting path.
    for (TrafficCarState& car : cars_) Drive(car, dt);
    for (TrafficCarState& car : cars_) CheckRetire(car, dt);
}

// Returns the free distance from bumper to bumper along the car's route, with the speed and kind
// of what limits it; 1e9 means a free road. Four searches each lower the result: cars on the
// route's own tracks, the player and road cars, traffic on other tracks, and cars about to be
// touched.
float TrafficSystem::GapAhead(const TrafficCarState& car, float& aheadSpeed, Hold& why) const {
    const float half = HalfLength(car);
    const float look = 40.0f + car.speed * 4.0f;
    float best = 1e9f;
    aheadSpeed = 0.0f;
    why = Hold::None;
    // The route is this track, the next one and, when that is a path through a crossing, the lane
    // behind it.
    int route[3] = {car.track, car.next, -1};
    if (car.next >= 0 && !lanes_.track(car.next).roadLane && !lanes_.track(car.next).next.empty())
        route[2] = lanes_.track(car.next).next.front();
    // The distance from the car to the start of the track being looked at. At 20 m on a 100 m lane
    // the next track starts at 80; a car 5 m into it, with half lengths of 2.2 m, leaves a gap of
    // 80 + 5 - 4.4 = 80.6 m.
    float offset = -car.s;
    for (int r = 0; r < 3 && route[r] >= 0 && offset < look; ++r) {
        const auto& list = onTrack_[static_cast<std::size_t>(route[r])];
        for (int i : list) {
            const TrafficCarState& o = cars_[static_cast<std::size_t>(i)];
            if (&o == &car) continue;
            // Cars behind are skipped. Of two at the very same distance only the one earlier in
            // the list sees the other as ahead, so they do not both wait.
            if (r == 0 && (o.s < car.s || (o.s == car.s && &o < &car))) continue;
            float gap = offset + o.s - half - HalfLength(o);
            if (gap < best) {
                best = gap;
                aheadSpeed = o.speed;
                why = Hold::Car;
            }
            break;  // the nearest on this track is the one that matters
        }
        if (why == Hold::Car) break;
        offset += lanes_.track(route[r]).length;
    }
    // Things that do not drive on our tracks: the player and the road network's cars.
    const glm::vec3 here = car.object->transform().position();
    for (const RoadObstacle& o : obstacles_) {
        if (Flat(o.position, here) > look + 5.0f) continue;
        float off = -car.s;
        for (int r = 0; r < 3 && route[r] >= 0; ++r) {
            const Track& t = lanes_.track(route[r]);
            float along = 0.0f;
            float from = r == 0 ? car.s : 0.0f;
            if (AlongTrack(t, from, o.position, kLaneHalfWidthM + kObstacleHalfWidthM, look, along)) {
                float gap = off + from + along - half - o.halfLength;
                if (gap < best) {
                    best = gap;
                    glm::vec3 dir = t.DirectionAt(from + along);
                    // Only the speed along the lane counts. Something crossing at a right angle or
                    // coming the other way is treated as standing still.
                    aheadSpeed = std::max(0.0f, o.speed * Dot2(o.forward, dir));
                    why = o.player ? Hold::Player : Hold::RoadCar;
                }
                break;
            }
            off += t.length;
        }
    }
    // Other traffic cars in its way off its own tracks: ahead of it on a sibling way through a crossing,
    // on a road that crosses without a crossing, or thrown off their lane. When two are in each other's
    // way the older one goes first, so neither waits for ever.
    for (const TrafficCarState& o : cars_) {
        if (&o == &car || o.track == route[0] || o.track == route[1] || o.track == route[2]) continue;
        glm::vec3 p = o.object->transform().position();
        if (Flat(p, here) > kNearbyM) continue;
        float off = -car.s;
        for (int r = 0; r < 3 && route[r] >= 0; ++r) {
            const Track& t = lanes_.track(route[r]);
            float along = 0.0f, lateral = 0.0f;
            float from = r == 0 ? car.s : 0.0f;
            // A car across the way reaches out by half its length, one along it by half its width.
            const TrafficShape& theirShape = looks_.shapes[static_cast<std::size_t>(o.shape)];
            // First a wide search with half the other car's full length, as if it stood square
            // across; the exact reach for its heading is tested below.
            if (AlongTrack(t, from, p, kOwnHalfWidthM + theirShape.size.z * 0.5f + 0.3f, kNearbyM, along,
                           &lateral)) {
                glm::vec3 dir = t.DirectionAt(from + along);
                float across = std::fabs(Cross2(o.object->transform().forward(), dir));
                // For a car 1.8 m wide and 4.4 m long the reach is 1.3 + 0.9 = 2.2 m when it
                // points along the way and 1.3 + 2.2 = 3.5 m when it stands square across it.
                float reach = kOwnHalfWidthM + 0.3f + theirShape.size.x * 0.5f * (1.0f - across) +
                              theirShape.size.z * 0.5f * across;
                if (lateral > reach) break;
                float back = 0.0f;
                const Track& theirs = lanes_.track(o.track);
                // Whether this car is also in the other's way. A dazed car is not following its
                // lane, so it cannot be expected to yield.
                bool mutual =
                    o.dazedSeconds <= 0.0f &&
                    AlongTrack(theirs, o.s, here, kLaneHalfWidthM + kObstacleHalfWidthM, kNearbyM, back);
                float gap = off + from + along - half - HalfLength(o);
                // Each in the other's way: the one nearer the place where their ways meet goes first (the
                // older on a tie); touching already, both hold.
                const float mine = off + from + along;
                // With 8 m to go for this car and 12 m for the other, this one ignores the other
                // and drives on, while the other holds. Within half a metre of each other, the
                // place in the car list decides.
                if (mutual && gap > 0.5f && (mine < back - 0.5f || (mine <= back + 0.5f && &car < &o))) break;
                if (gap < best) {
                    best = gap;
                    aheadSpeed = o.dazedSeconds > 0.0f
                                     ? 0.0f
                                     : o.speed * std::max(0.0f, Dot2(o.object->transform().forward(),
                                                                     t.DirectionAt(from + along)));
                    why = mutual ? Hold::Tangle : Hold::Car;
                }
                break;
            }
            off += t.length;
        }
    }
    // Last of all: never drive into a car already touching distance ahead, whatever way it is on.
    const glm::vec3 fwd = car.object->transform().forward();
    const TrafficShape& mineShape = looks_.shapes[static_cast<std::size_t>(car.shape)];
    for (const TrafficCarState& o : cars_) {
        if (&o == &car) continue;
        glm::vec3 d = o.object->transform().position() - here;
        // Only cars less than 8 m away (64 is 8 squared) and in front are tested, so a car is not
        // held by one that touches it from behind.
        if (glm::dot(glm::vec2(d.x, d.z), glm::vec2(d.x, d.z)) > 64.0f || Dot2(d, fwd) <= 0.0f) continue;
        const TrafficShape& theirShape = looks_.shapes[static_cast<std::size_t>(o.shape)];
        if (Footprints(here + fwd * kTouchAheadM, fwd, mineShape.size, o.object->transform().position(),
                       o.object->transform().forward(), theirShape.size) &&
            best > 0.0f) {
            // A gap of 0 makes Drive stop the car dead. The result is Tangle, which CheckRetire
            // does not count as waiting, so cars locked together are replaced in time.
            best = 0.0f;
            aheadSpeed = 0.0f;
            why = Hold::Tangle;
        }
    }
    return best;
}

// Whether the car may take this path through its crossing now. The checks run from hard to soft:
// room behind the crossing, paths already held, the player and road cars, and last the right of
// way among the cars that are asking.
bool TrafficSystem::MayEnter(const TrafficCarState& car, int path) const {
    const Track& p = lanes_.track(path);
    const int c = p.crossing;
    // Room on the far side, so a car never stops inside the crossing.
    if (!p.next.empty()) {
        const auto& exitCars = onTrack_[static_cast<std::size_t>(p.next.front())];
        const Track& exit = lanes_.track(p.next.front());
        // The car's own length plus the standing gap: 4.4 + 6 = 10.4 m by default for a 4.4 m car.
        // A slow car whose rear is nearer than that to the start of the exit blocks the way; one
        // doing 3 m/s or more is expected to make room.
        float need = 2.0f * HalfLength(car) + settings.minGapM;
        if (!exitCars.empty() && exit.length > need + 2.0f) {
            const TrafficCarState& first = cars_[static_cast<std::size_t>(exitCars.front())];
            if (first.s - HalfLength(first) < need && first.speed < 3.0f) return false;
        }
    }
    for (const TrafficCarState& o : cars_) {
        if (&o == &car) continue;
        if (o.crossingHeld == c && o.heldPath >= 0 && lanes_.Conflict(path, o.heldPath)) return false;
    }
    // The road network's cars and the player never wait: nothing enters across their way.
    const glm::vec3 centre = lanes_.crossingCentre(c);
    const float reach = lanes_.crossingRadius(c) + 10.0f;
    for (const RoadObstacle& o : obstacles_) {
        if (Flat(o.position, centre) > reach) continue;
        float along = 0.0f;
        // Tests where the obstacle is and a point 6 m ahead of it, so one about to cut across the
        // path counts as well.
        for (glm::vec3 q : {o.position, o.position + o.forward * 6.0f})
            if (AlongTrack(p, 0.0f, q, 3.0f, 1e9f, along)) return false;
    }
    // Breaks a ring in which each car yields to the next. Equal waits do not block each other
    // here; the first one driven in the step takes the crossing and the held-path check stops the
    // other.
    if (car.waitSeconds >= settings.giveUpPrioritySeconds) {
        // Past its patience a car yields only to those that have waited longer still.
        for (const TrafficCarState& o : cars_)
            if (&o != &car && o.requesting && o.crossingHeld < 0 && lanes_.track(o.next).crossing == c &&
                o.waitSeconds > car.waitSeconds && lanes_.Conflict(path, o.next))
                return false;
        return true;
    }
    const bool rightHand = lanes_.rightHand();
    // The heading at the end of the approach lane, not the car's own, so a car still in a bend is
    // judged by how it will arrive.
    const glm::vec3 mine = lanes_.track(car.track).DirectionAt(lanes_.track(car.track).length);
    const glm::vec3 myExit = p.DirectionAt(p.length);
    const float myTurn = Cross2(mine, myExit);
    for (const TrafficCarState& o : cars_) {
        if (&o == &car || !o.requesting || o.crossingHeld >= 0) continue;
        if (lanes_.track(o.next).crossing != c || !lanes_.Conflict(path, o.next)) continue;
        // This car is still patient, so it lets one go whose patience has run out.
        if (o.waitSeconds >= settings.giveUpPrioritySeconds) return false;
        const Track& oLane = lanes_.track(o.track);
        const glm::vec3 theirs = oLane.DirectionAt(oLane.length);
        const float side = Cross2(mine, theirs);
        const float facing = Dot2(mine, theirs);
        bool theyGoFirst = false;
        if (facing < -0.5f) {
            // Oncoming: the one turning across the other's way waits.
            const Track& op = lanes_.track(o.next);
            float theirTurn = Cross2(theirs, op.DirectionAt(op.length));
            // In right-hand traffic a turn across the oncoming lane has a positive Cross2, in
            // left-hand traffic a negative one. If both or neither turn across, neither waits for
            // this reason.
            bool iCross = rightHand ? myTurn > 0.3f : myTurn < -0.3f;
            bool theyCross = rightHand ? theirTurn > 0.3f : theirTurn < -0.3f;
            theyGoFirst = iCross && !theyCross;
        } else if (std::fabs(side) > 0.5f) {
            // With this car heading +z and the other heading +x the side is 1: the other comes
            // from -x, which is on the right when facing +z.
            theyGoFirst = rightHand ? side > 0.0f : side < 0.0f;  // from the right (left-hand traffic: left)
        } else {
            // Arriving in nearly the same direction: the one earlier in the car list goes first,
            // so exactly one of them waits.
            theyGoFirst = &o < &car;
        }
        if (theyGoFirst) return false;
    }
    return true;
}

// Takes the lowest of the accelerations asked for by the speed limit, by what is ahead and by a
// crossing not yet granted, then moves the car by it. `hold` records which of them is in force;
// CheckRetire reads it afterwards.
void TrafficSystem::Drive(TrafficCarState& car, float dt) {
    const Track& t = lanes_.track(car.track);
    const float half = HalfLength(car);
    const float a = settings.accelerationMs2, b = settings.brakingMs2;
    float v0 = t.speedLimitKmh / 3.6f * car.pace;
    float toEnd = t.length - car.s;
    if (car.next >= 0) {
        // Slow down into a slower lane or path before reaching it.
        float vn = lanes_.track(car.next).speedLimitKmh / 3.6f * car.pace;
        // The highest speed from which comfortable braking still reaches vn in time. For vn 5,
        // braking 3.5 and 20 m to go it is sqrt(25 + 140), about 12.8 m/s.
        if (vn < v0) v0 = std::min(v0, std::sqrt(vn * vn + 2.0f * b * std::max(0.0f, toEnd - half)));
    }
    float aheadSpeed = 0.0f;
    Hold why = Hold::None;
    float gap = GapAhead(car, aheadSpeed, why);
    // A driver told to keep still (a pace of 0) brakes to a stop and stays there.
    float acc = v0 < 0.1f ? -b : a * (1.0f - std::pow(car.speed / std::max(v0, 0.5f), 4.0f));
    car.hold = Hold::None;
    if (gap < 1e8f) {
        float follow =
            Follow(car.speed, v0, gap, aheadSpeed, settings.minGapM, settings.timeGapSeconds, a, b);
        if (follow < acc) {
            acc = follow;
            car.hold = why;
        }
    }
    if (car.requesting) {
        int path = car.next;
        if (MayEnter(car, path)) {
            // Taking the crossing is what keeps others out. The approach lane is remembered so
            // that the release below can tell it from the lane on the far side.
            car.crossingHeld = lanes_.track(path).crossing;
            car.heldPath = path;
            car.approach = car.track;
            car.waitSeconds = 0.0f;
            car.requesting = false;
        } else {
            float line = toEnd - half - 0.5f - lanes_.StopBack(car.track);
            // The line is treated as a standing car with a much shorter gap than in a queue. The
            // floor of 0.06 m keeps Follow out of its emergency braking, which starts at 0.05 m.
            float stop = Follow(car.speed, v0, std::max(line, 0.06f), 0.0f, 0.5f, 0.6f, a, b);
            if (line < 0.5f && car.speed < 1.0f) stop = -kHardestBrakeMs2 * 4.0f;
            if (stop < acc) {
                acc = stop;
                car.hold = Hold::GiveWay;
            }
            car.waitSeconds += dt;
        }
    }
    if (car.hold == Hold::GiveWay && car.speed < 0.5f) car.hold = Hold::GiveWay;
    acc = std::max(acc, -kHardestBrakeMs2 * 4.0f);
    car.speed = std::max(0.0f, car.speed + acc * dt);
    if (gap < 0.2f || (car.hold == Hold::GiveWay && toEnd - half < 0.0f)) car.speed = 0.0f;

    if (car.physical) {
        Steer(car, dt);
    } else {
        // Without physics the distance is moved directly; a physical car's distance is read back
        // from its body in the next Step.
        car.s += car.speed * dt;
        while (car.s > lanes_.track(car.track).length) {
            const int into = car.next >= 0 ? lanes_.track(car.next).crossing : -1;
            if (car.next < 0 || (into >= 0 && into != car.crossingHeld)) {
                // Never into a crossing without its turn.
                car.s = lanes_.track(car.track).length;
                car.speed = 0.0f;
                break;
            }
            // The remainder is carried over: 0.4 m past the end of one track becomes 0.4 m along
            // the next, so no distance is lost.
            car.s -= lanes_.track(car.track).length;
            car.track = car.next;
            car.next = PickNext(car.track);
        }
        const Track& now = lanes_.track(car.track);
        car.object->transform().SetPositionAndRotation(now.PointAt(car.s), Heading(now.DirectionAt(car.s)));
    }
    // Freed only when the car's rear is a metre into the lane beyond, at 3.2 m for a half length
    // of 2.2 m. The approach lane must be ruled out: it is a road lane too, and the car would give
    // up its turn there right after getting it.
    if (car.crossingHeld >= 0 && lanes_.track(car.track).roadLane && car.track != car.approach &&
        car.s > half + 1.0f) {
        car.crossingHeld = -1;
        car.heldPath = -1;
    }
}

// Drives the rigid body by setting its velocity towards a point ahead on the lane. After a hit it
// leaves the body to physics for a while and only keeps the speed in step, so the car drives on
// from the speed it really has.
void TrafficSystem::Steer(TrafficCarState& car, float dt) {
    Rigidbody& body = *car.body;
    glm::vec3 v = body.velocity();
    glm::vec3 p = body.position();
    glm::vec3 up = body.rotation() * glm::vec3(0, 1, 0);
    if (car.dazedSeconds > 0.0f) {
        if (std::exchange(car.contact->hit, false)) car.dazedSeconds = kDazeSeconds;  // hit again
        car.dazedSeconds -= dt;
        car.speed = glm::length(glm::vec2(v.x, v.z));
        if (car.dazedSeconds <= 0.0f) {
            const Track& t = lanes_.track(car.track);
            float s = t.Project(p, car.s);
            // Still leaning over: let it settle. Off its lane it steers back onto it.
            if (up.y < kLeanUp)
                car.dazedSeconds = 0.5f;
            else
                car.s = s;
        }
        return;
    }
    // What physics has changed since the last command. Only the ground part is compared below, so
    // falling or a bump in the road is not taken for a hit.
    glm::vec3 delta = v - car.command;
    const bool hit = std::exchange(car.contact->hit, false);
    if (hit || glm::length(glm::vec2(delta.x, delta.z)) > kKnockMs || up.y < kLeanUp) {
        car.dazedSeconds = kDazeSeconds;
        car.speed = glm::length(glm::vec2(v.x, v.z));
        return;
    }
    const Track& t = lanes_.track(car.track);
    // Thrown far off its lane it will not find it again: taken away once out of sight.
    if (Flat(t.PointAt(car.s), p) > kLostM) car.retire = true;
    // Aim at a point a little ahead on the lane: it steers back onto the line by itself.
    float ahead = car.s + std::max(4.0f, car.speed * 0.6f);
    glm::vec3 aim;
    if (ahead <= t.length || car.next < 0) {
        aim = t.PointAt(ahead);
    } else {
        aim = lanes_.track(car.next).PointAt(ahead - t.length);
    }
    glm::vec3 dir = aim - p;
    dir.y = 0.0f;
    float len = glm::length(dir);
    dir = len > 1e-3f ? dir / len : t.DirectionAt(car.s);
    glm::vec3 want = dir * car.speed;
    // The vertical speed is left to physics, so gravity and slopes still act on the car.
    body.SetVelocity({want.x, v.y, want.z});
    car.command = {want.x, v.y, want.z};
    glm::vec3 fwd = body.rotation() * glm::vec3(0, 0, 1);
    float yaw = std::atan2(Cross2(fwd, dir), Dot2(fwd, dir));
    glm::vec3 w = body.angularVelocity();
    // Turns at five times the heading error, at most 3 rad/s: an error of 0.2 rad gives 1 rad/s,
    // and 1 rad is cut to 3. The other two axes lose a fifth of their spin per call, which calms
    // rocking.
    body.SetAngularVelocity({w.x * 0.8f, std::clamp(yaw * 5.0f, -3.0f, 3.0f), w.z * 0.8f});
}

void TrafficSystem::SetPhysical(TrafficCarState& car, bool physical) {
    if (car.physical == physical) return;
    if (physical) {
        // Set before PlaceCar, which looks at this flag to decide between moving the body and
        // moving the transform. An old hit is cleared so that the car does not start out dazed.
        car.physical = true;
        car.box->SetEnabled(true);
        car.box->Refresh();
        car.body->SetEnabled(true);
        car.dazedSeconds = 0.0f;
        car.contact->hit = false;
        int next = car.next;  // keep the way it meant to go: it may hold a crossing for it
        PlaceCar(car, car.track, car.s);
        car.next = next;
    } else {
        // The position is read while the body is still on. The car then snaps to the nearest place
        // on its lane; if that is more than 15 m away it is also marked to be replaced.
        glm::vec3 p = car.body->position();
        car.body->SetEnabled(false);
        car.box->SetEnabled(false);
        car.physical = false;
        const Track& t = lanes_.track(car.track);
        float s = t.Project(p, car.s);
        if (Flat(t.PointAt(s), p) > kLostM) car.retire = true;
        int next = car.next;
        car.dazedSeconds = 0.0f;
        car.tippedSeconds = 0.0f;
        PlaceCar(car, car.track, s);
        car.next = next;
    }
}

// True without a camera, beyond hiddenBeyondM, or when a box of 6 by 3 by 6 m around the place
// lies outside the view. The box is larger than a plain car, so no part of one shows at the edge.
bool TrafficSystem::OutOfSight(glm::vec3 p) const {
    Camera* cam = Camera::Main();
    if (!cam) return true;
    glm::vec3 eye = cam->transform().position();
    if (glm::length(p - eye) > settings.hiddenBeyondM) return true;
    Frustum f = Frustum::FromMatrix(cam->ViewProjection(kViewAspect));
    return !f.Intersects(Bounds::FromCenterSize(p + glm::vec3(0, 1, 0), glm::vec3(6.0f, 3.0f, 6.0f)));
}

// Marks a car for replacement when it is tipped over, stuck or too far away, and moves it once
// nobody can see it. The mark stays set, so a car in view keeps it until a later step succeeds.
void TrafficSystem::CheckRetire(TrafficCarState& car, float dt) {
    glm::vec3 p = car.object->transform().position();
    if (car.physical) {
        glm::vec3 up = car.body->rotation() * glm::vec3(0, 1, 0);
        car.tippedSeconds = up.y < kTippedUp ? car.tippedSeconds + dt : 0.0f;
        if (car.tippedSeconds >= kTippedSeconds) car.retire = true;
    }
    float moving = car.physical ? glm::length(car.body->velocity()) : car.speed;
    // Queuing or giving way is not being stuck. A car held by the player or by a tangle does
    // count, and is replaced after 20 seconds once out of sight.
    bool waitingTurn = car.hold == Hold::GiveWay || car.hold == Hold::Car || car.hold == Hold::RoadCar;
    car.stuckSeconds = moving < kStuckMs && !waitingTurn ? car.stuckSeconds + dt : 0.0f;
    if (car.stuckSeconds >= kStuckSeconds) car.retire = true;
    if (Flat(p, Focus()) > settings.leftBehindM) car.retire = true;
    if (!car.retire || !OutOfSight(p)) return;
    int track = -1;
    float s = 0.0f;
    // With no free place found the car stays where it is and the search runs again in the next
    // step.
    if (!FindEntry(track, s, false)) return;
    // Must come before the mark is cleared, since switching physics off can set it again for a car
    // far off its lane.
    if (car.physical) SetPhysical(car, false);
    car.retire = false;
    // A crossing still held must be given up here, or the others would wait for a car that is no
    // longer there.
    car.crossingHeld = car.heldPath = car.approach = -1;
    car.waitSeconds = car.stuckSeconds = car.tippedSeconds = car.dazedSeconds = 0.0f;
    car.hold = Hold::None;
    Dress(car);
    // After Dress, because that draws the new pace used here.
    car.speed = lanes_.track(track).speedLimitKmh / 3.6f * car.pace * 0.5f;
    PlaceCar(car, track, s);
    ++replaced_;
}

// Looks for a free place by random tries. Returns false when all of them fail; track and s are
// written only on success.
bool TrafficSystem::FindEntry(int& track, float& s, bool first) {
    const auto& lanes = lanes_.roadLanes();
    if (lanes.empty()) return false;
    const glm::vec3 focus = Focus();
    Random& random = Engine::Current().random();
    float total = 0.0f;
    for (int l : lanes) total += lanes_.track(l).length;
    for (int attempt = 0; attempt < kEntryTries * 4; ++attempt) {
        // Picks evenly over the total lane length, so long lanes get more cars. With lanes of 100
        // and 50 m, a draw of 120 falls on the second with 20 m left over, which becomes the place
        // along it.
        float u = random.Value() * total;
        int pick = lanes.back();
        for (int l : lanes) {
            if (u < lanes_.track(l).length) {
                pick = l;
                break;
            }
            u -= lanes_.track(l).length;
        }
        const Track& t = lanes_.track(pick);
        // Cars enter at least 6 m from either end, so a lane under 12 m has no valid place and
        // would turn the bounds of the clamp around.
        if (t.length < 12.0f) continue;
        float along = std::clamp(u, 6.0f, t.length - 6.0f);
        glm::vec3 p = t.PointAt(along);
        float d = Flat(p, focus);
        // The first cars may stand anywhere near; later ones come in out of sight, at a distance.
        bool relaxed = attempt >= kEntryTries * 2;
        if (first) {
            if (d > settings.enterMaxM && !relaxed) continue;
            // Holds for the relaxed tries too, so no first car is made right beside the player.
            if (d < 30.0f) continue;
        } else {
            if (d < settings.enterMinM || d > settings.enterMaxM) continue;
            if (!OutOfSight(p)) continue;
        }
        bool clear = true;
        for (const TrafficCarState& o : cars_)
            if (o.object && Flat(o.object->transform().position(), p) < kEntryClearM) {
                clear = false;
                break;
            }
        for (const RoadObstacle& o : obstacles_)
            if (Flat(o.position, p) < kEntryClearM) clear = false;
        if (!clear) continue;
        track = pick;
        s = along;
        return true;
    }
    return false;
}

}  // namespace tv::traffic
