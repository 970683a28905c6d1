#pragma once
// The build list of the game: which scene is which index, and the function that builds each.
#include <vector>

#include "platform/engine/Scene.h"

namespace tv::scenes {

inline constexpr const char* kBoot = "0_boot";
inline constexpr const char* kGarage = "1_garage";
inline constexpr const char* kFreeDrive = "2NormalFreeSorunsuzFinish";

std::vector<SceneDef> BuildList();

void BuildBootScene(SceneBuild& build);
void BuildGarageScene(SceneBuild& build);
void BuildFreeDriveScene(SceneBuild& build);

}  // namespace tv::scenes
