#pragma once
// Idle bystanders at the mission starts.
#include "content/MapData.h"
#include "scenes/DriveSceneAnchors.h"

namespace tv::scenes {

void AddBystanders(const content::MapData& map, const DriveSceneAnchors& anchors);

}  // namespace tv::scenes
