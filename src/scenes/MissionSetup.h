#pragma once
// The missions of a driving scene: the mission screens (GameUIManager), and every mission area of the
// map with its levels, props, HUD panel and components. The driving scene's builder calls AddMissions
// once, after AddDriveLoop; each Add* below builds one part of it.
#include <memory>
#include <string>
#include <vector>

#include "content/MapData.h"
#include "content/MissionLevels.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/render/Material.h"
#include "platform/ui/RectTransform.h"

namespace tv::scenes {

// What every area needs from the rest of the scene.
struct MissionSceneRefs {
    ui::RectTransform* hudSafe = nullptr;       // the driving HUD's safe area, for the missions' HUD panels
    Ref<GameObject> carSettingsUI;              // hidden while a level runs; may be empty
    std::shared_ptr<Material> startFinishLine;  // the banners' shared material
};

// The mission screens on canvases of their own; returns the banners' material.
std::shared_ptr<Material> AddGameUI();
// Drift and time-race areas of the map, with their courses.
void AddCourseAreas(const content::MapData& map, const std::vector<content::MissionLevelRecord>& levels,
                    const MissionSceneRefs& refs);
// Smash and carrier areas of the map.
void AddArenaAreas(const content::MapData& map, const std::vector<content::MissionLevelRecord>& levels,
                   const MissionSceneRefs& refs);
// All of the above, with the level records loaded and checked against the map; false (and the error
// logged and returned) when the records are broken, and then no mission is built.
bool AddMissions(const content::MapData& map, ui::RectTransform& hudSafe, std::string* error = nullptr);

}  // namespace tv::scenes
