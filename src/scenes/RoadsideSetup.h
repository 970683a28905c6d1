#pragma once
// The roadside of a driving scene: speed and jump cameras, gates and diamond pickups, from the map's data.
#include "content/MapData.h"
#include "platform/ui/RectTransform.h"

namespace tv::scenes {

// Called once by the driving scene's builder, after AddDriveLoop (whose HUD safe area it gets).
void AddRoadside(const content::MapData& map, ui::RectTransform& hudSafe);

}  // namespace tv::scenes
