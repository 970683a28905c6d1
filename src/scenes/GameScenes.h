#pragma once
// The build list of the game: which scene is which index, and the function that builds each.
#include <string>
#include <vector>

#include "platform/engine/Paths.h"
#include "platform/engine/Scene.h"

namespace tv {
class Engine;
}

namespace tv::scenes {

inline constexpr const char* kBoot = "0_boot";
inline constexpr const char* kGarage = "1_garage";
inline constexpr const char* kFreeDrive = "2NormalFreeSorunsuzFinish";

std::vector<SceneDef> BuildList();
// The game's own services that every scene relies on (car catalogue, ...), set up once per run.
// False, with the reason, when game data is broken: the game cannot start.
bool InstallGameServices(Engine& engine, const Paths& paths, std::string* error);

void BuildBootScene(SceneBuild& build);
void BuildGarageScene(SceneBuild& build);
void BuildFreeDriveScene(SceneBuild& build);

}  // namespace tv::scenes
