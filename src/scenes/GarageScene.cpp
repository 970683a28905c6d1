/*
 * Puts the garage scene together: the garage comes first, because the settings screen is built
 * under the parent it returns, then found there by name for garage.screens.
 */
#include "garage/GarageSetup.h"
#include "garage/ScreenManager.h"
#include "scenes/GameScenes.h"
#include "scenes/MusicPlayer.h"
#include "scenes/SettingsScreen.h"

namespace tv::scenes {

void BuildGarageScene(SceneBuild&) {
    GarageBuild garage = BuildGarage(kFreeDrive);
    BuildSettingsScreen(*garage.settingsParent);
    if (Transform* screen = garage.settingsParent->Find(kSettingsScreenName)) {
        garage.screens->settingsScreen = Ref<GameObject>(screen->gameObject());
    }
    CreateMusicPlayer();
}

}  // namespace tv::scenes
