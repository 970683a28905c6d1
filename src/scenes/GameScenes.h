#pragma once
// The build list of the game: the function that builds each scene of core/SceneNames.h.
#include <string>
#include <vector>

#include "core/SceneNames.h"
#include "platform/engine/Paths.h"
#include "platform/engine/Scene.h"

namespace tv {
class Engine;
}

namespace tv::scenes {

std::vector<SceneDef> BuildList();
// The game's own services that every scene relies on (car catalogue, ...), set up once per run.
// False, with the reason, when game data is broken: the game cannot start.
bool InstallGameServices(Engine& engine, const Paths& paths, std::string* error);

void BuildBootScene(SceneBuild& build);
void BuildGarageScene(SceneBuild& build);
void BuildFreeDriveScene(SceneBuild& build);

}  // namespace tv::scenes
