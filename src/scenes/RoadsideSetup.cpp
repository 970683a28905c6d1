#include "scenes/RoadsideSetup.h"

namespace tv::scenes {

void AddRoadside(const content::MapData&, ui::RectTransform&) {}

}  // namespace tv::scenes
