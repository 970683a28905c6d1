#include "scenes/GameScenes.h"

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "scenes/CarFactory.h"

namespace tv::scenes {

std::vector<SceneDef> BuildList() {
    std::vector<SceneDef> list(kSceneCount);
    list[kBootIndex] = {kBoot, BuildBootScene};
    list[kGarageIndex] = {kGarage, BuildGarageScene};
    list[kFreeDriveIndex] = {kFreeDrive, BuildFreeDriveScene};
    return list;
}

bool InstallGameServices(Engine&, const Paths& paths, std::string* error) {
    return InstallCarCatalogue(paths.assetsDir / "cars.json", error);
}

}  // namespace tv::scenes
