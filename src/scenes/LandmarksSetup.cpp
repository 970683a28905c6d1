#include "scenes/LandmarksSetup.h"

namespace tv::scenes {

void AddLandmarks(const content::MapData&, const DriveSceneAnchors&) {}

}  // namespace tv::scenes
