#include "scenes/GameScenes.h"

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "scenes/CarFactory.h"

namespace tv::scenes {

std::vector<SceneDef> BuildList() {
    // Index 1 must stay the garage: the boot step and the drive screens load it by name and index.
    return {
        {kBoot, BuildBootScene},
        {kGarage, BuildGarageScene},
        {kFreeDrive, BuildFreeDriveScene},
    };
}

bool InstallGameServices(Engine&, const Paths& paths, std::string* error) {
    return InstallCarCatalogue(paths.assetsDir / "cars.json", error);
}

}  // namespace tv::scenes
