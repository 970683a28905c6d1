#pragma once
// The map's road graph as the road-network package reads it: the same roads, lanes and crossings that
// the map builder draws.
#include "content/WorldLayout.h"
#include "platform/roads/RoadNetwork.h"

namespace tv::content {

roads::RoadNetworkData MakeRoadNetworkData(const WorldLayout& layout);

}  // namespace tv::content
