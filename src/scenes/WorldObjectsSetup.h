#pragma once
// Street furniture that tidies itself, breakable crates, terrain volumes and the camera shake.
#include "content/MapData.h"
#include "scenes/DriveSceneAnchors.h"

namespace tv::scenes {

void AddWorldObjects(const content::MapData& map, const DriveSceneAnchors& anchors);

}  // namespace tv::scenes
