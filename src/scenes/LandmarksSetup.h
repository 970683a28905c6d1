#pragma once
// The map's landmarks: harbour, airfield, coast with its lighthouse, the ridge's wind turbines, the zeppelin.
#include "content/MapData.h"
#include "scenes/DriveSceneAnchors.h"

namespace tv::scenes {

void AddLandmarks(const content::MapData& map, const DriveSceneAnchors& anchors);

}  // namespace tv::scenes
