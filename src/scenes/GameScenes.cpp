#include "scenes/GameScenes.h"

#include <string>

#include "content/CarCatalogue.h"
#include "content/MapData.h"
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

bool InstallGameServices(Engine&, const Paths&, std::string* error) {
    // A broken map stops the game at start, as a broken catalogue does, rather than leaving an empty world.
    if (content::MapDataResult map = content::LoadMapAsset(); !map.ok()) {
        if (error) *error = map.error;
        return false;
    }
    return InstallCarCatalogue(content::kCarCatalogueAsset, error);
}

}  // namespace tv::scenes
