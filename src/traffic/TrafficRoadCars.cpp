#include "platform/engine/Engine.h"
#include "traffic/TrafficSystem.h"
#include "traffic/TrafficVehicle.h"

namespace tv::traffic {

namespace {
// The road network's cars are made once at the scene's start; looking for them now and then is enough.
constexpr double kFindRoadCarsEverySeconds = 2.0;
}  // namespace

void TrafficSystem::GatherRoadCars() {
    const double now = GameTime().time;
    if (now - roadCarsFoundAt_ >= kFindRoadCarsEverySeconds) {
        roadCarsFoundAt_ = now;
        roadCars_.clear();
        for (TrafficVehicle* v : FindObjectsOfType<TrafficVehicle>())
            if (v->enabled()) roadCars_.emplace_back(v);
    }
    for (const Ref<TrafficVehicle>& ref : roadCars_) {
        TrafficVehicle* v = ref.get();
        if (!v || !v->isActiveAndEnabled()) continue;
        RoadObstacle o;
        const Transform& t = v->transform();
        o.position = t.position() - glm::vec3(0.0f, kRideHeight, 0.0f);
        o.forward = t.forward();
        o.speed = v->speed;
        obstacles_.push_back(o);
    }
}

}  // namespace tv::traffic
