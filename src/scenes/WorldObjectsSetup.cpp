#include "scenes/WorldObjectsSetup.h"

namespace tv::scenes {

void AddWorldObjects(const content::MapData&, const DriveSceneAnchors&) {}

}  // namespace tv::scenes
