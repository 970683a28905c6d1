#pragma once
// What every mission area of a driving map is built from, whatever its kind: the area's object, the
// shared scene data of its MissionArea (start volume, base marker, start pose, start props, sound), its
// holder under the HUD's safe area, and the level records it plays.
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "content/MapData.h"
#include "content/MissionLevels.h"
#include "driving/MissionArea.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "scenes/MissionSetup.h"

namespace tv::scenes {

glm::quat YawOf(const content::MapPose& pose);
// A child of `parent` at a map pose.
GameObject& Placed(const std::string& name, Transform& parent, const content::MapPose& pose);

// The area's root object at its base, unturned, named by kind and id ("drift1").
GameObject& AreaObject(const content::MissionArea& area);
// The scene data every area has, on the area's root: start volume, base, start pose, props and sound.
void WireShared(MissionArea& m, GameObject& root, const content::MissionArea& area,
                const MissionSceneRefs& refs);
// The area's own holder under the HUD's safe area ("drift1Hud"), so that two areas' panels keep distinct
// paths and the area's own name finds the area; null when the scene has no HUD.
ui::RectTransform* HudHolder(const MissionSceneRefs& refs, const std::string& areaName);
// The area's level records, cut to the levels the map has too; a mismatch is logged (the loader's check
// names it as well).
std::vector<content::MissionLevelRecord> PlayedLevels(const content::MissionArea& area,
                                                      const std::vector<content::MissionLevelRecord>& levels,
                                                      const std::string& name);

}  // namespace tv::scenes
