#include "scenes/MissionSetup.h"

#include "platform/engine/Log.h"

namespace tv::scenes {

bool AddMissions(const content::MapData& map, ui::RectTransform& hudSafe, std::string* error) {
    content::MissionLevelsResult levels = content::LoadMissionLevels();
    std::string problem =
        levels.ok() ? content::CheckAgainstMap(levels.levels, map, std::string(content::kMissionLevelsAsset))
                    : levels.error;
    if (!problem.empty()) {
        Log::Error("The missions cannot be built: {}", problem);
        if (error) *error = problem;
        return false;
    }
    MissionSceneRefs refs;
    refs.hudSafe = &hudSafe;
    // The driving view keeps its car settings in the pause menu, so there is no panel to hide.
    refs.startFinishLine = AddGameUI();
    AddCourseAreas(map, levels.levels, refs);
    AddArenaAreas(map, levels.levels, refs);
    return true;
}

}  // namespace tv::scenes
