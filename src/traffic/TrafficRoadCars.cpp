#include "traffic/TrafficSystem.h"

namespace tv::traffic {

void GatherRoadCars(std::vector<RoadObstacle>&) {}

}  // namespace tv::traffic
