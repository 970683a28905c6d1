#pragma once
// The map's landmarks: harbour, airfield, coast with its lighthouse, the ridge's wind turbines, the zeppelin.
#include "content/LandmarkData.h"
#include "content/MapData.h"
#include "platform/engine/GameObject.h"
#include "scenes/DriveSceneAnchors.h"

namespace tv::scenes {

// Reads assets/maps/landmarks.json and builds what it places; a broken file is logged ("The landmarks
// cannot be built: …") and leaves the map without landmarks, the rest of it as it was.
void AddLandmarks(const content::MapData& map, const DriveSceneAnchors& anchors);

// Builds the placements on a layout's land, under a new "Landmarks" object.
GameObject& BuildLandmarks(const content::LandmarkPlacements& placements, const content::WorldLayout& layout);

}  // namespace tv::scenes
