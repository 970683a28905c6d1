#pragma once
// The first open map: a large flat ground with a road loop, a kilometre straight, a paved drift area,
// two jump ramps, a 10° slope and perimeter walls. Returns where spawns, respawns, pads and the
// teleport volume go.
#include "scenes/DriveSceneAnchors.h"

namespace tv::scenes {

inline constexpr float kMapHalfSizeM = 800.0f;

DriveSceneAnchors BuildDriveMap();

}  // namespace tv::scenes
