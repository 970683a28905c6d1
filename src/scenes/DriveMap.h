#pragma once
// The first open map, built from its map file (content/MapData.h): a large flat ground with a road loop,
// a kilometre straight ending in a turning circle, a paved drift area, two jump ramps, a 10° slope, and
// at the edge a gravel bed, soft barriers and a fence before the hills. Returns where spawns, respawns,
// pads and the teleport volume go.
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "scenes/DriveSceneAnchors.h"

namespace tv {
class VehicleController;
}
namespace tv::content {
struct MapData;
}

namespace tv::scenes {

// Builds the map, or nothing when its file is broken: then the error (file and field) is logged and
// returned, and the scene stays empty rather than half built. mapOut, if given, receives the map's data
// for the rest of the scene (its missions).
std::optional<DriveSceneAnchors> BuildDriveMap(std::string* error = nullptr,
                                               content::MapData* mapOut = nullptr);
// Where the drive loop's pieces go on a map.
DriveSceneAnchors AnchorsOf(const content::MapData& map);

}  // namespace tv::scenes
