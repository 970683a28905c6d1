#include "scenes/BystanderSetup.h"

namespace tv::scenes {

void AddBystanders(const content::MapData&, const DriveSceneAnchors&) {}

}  // namespace tv::scenes
