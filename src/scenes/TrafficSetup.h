#pragma once
// Both kinds of traffic on the map's road network: the road-network cars and, when the player chose to drive
// with traffic, the traffic system's cars.
#include "content/MapData.h"
#include "scenes/DriveSceneAnchors.h"

namespace tv::scenes {

void AddTraffic(const content::MapData& map, const DriveSceneAnchors& anchors);

}  // namespace tv::scenes
