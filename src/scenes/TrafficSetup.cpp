#include "scenes/TrafficSetup.h"

namespace tv::scenes {

void AddTraffic(const content::MapData&, const DriveSceneAnchors&) {}

}  // namespace tv::scenes
