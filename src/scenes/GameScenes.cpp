#include "scenes/GameScenes.h"

namespace tv::scenes {

std::vector<SceneDef> BuildList() {
    // Index 1 must stay the garage: the boot step and the drive screens load it by name and index.
    return {
        {kBoot, BuildBootScene},
        {kGarage, BuildGarageScene},
        {kFreeDrive, BuildFreeDriveScene},
    };
}

void InstallGameServices(Engine&, const Paths&) {}

}  // namespace tv::scenes
