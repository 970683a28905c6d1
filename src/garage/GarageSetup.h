#pragma once
// Builds the garage scene's content: the lit studio with its turntable, the garage camera with its orbit,
// the managers (screens, showroom, stats sliders, wallet, advert service, customizer, thumbnail warm-up)
// and the UI of every garage screen, wired as the managers expect. The scene adds what other modules own
// (the settings screen under settingsParent, the music player). Object names follow the console's naming
// rule (docs/garage.md lists them).
#include <string>

#include "platform/engine/Ref.h"

namespace tv {

class CameraRotate;
class ScreenManager;
struct ScreenManagerRefs;
class ShopManager;
class StatsManagerUI;
class Transform;
class VehicleController;

namespace ui {
class Canvas;
class RectTransform;
}  // namespace ui

struct GarageBuild {
    ScreenManager* screens = nullptr;
    ShopManager* shop = nullptr;
    StatsManagerUI* stats = nullptr;
    CameraRotate* camera = nullptr;
    Transform* settingsParent = nullptr;  // a stretched rect under the safe area, between home and pop-ups
};

// driveScene: the scene both mode buttons launch (free drive and drive with traffic).
GarageBuild BuildGarage(const std::string& driveScene);

// The 3-D studio: floor, turntable, backdrop, lights and the environment. Returns the turntable spot
// where the display cars stand.
Transform& BuildShowroomStudio();

namespace garage_ui {
// Internal pieces of BuildGarage, one per screen group: each fills its part of the screen manager's
// references, which BuildGarage hands over in one piece.
void BuildHeaderAndHome(ui::RectTransform& safe, ScreenManager& screens, ScreenManagerRefs& refs,
                        ShopManager& shop, StatsManagerUI& stats);
void BuildUpgradeScreen(ui::RectTransform& safe, ScreenManagerRefs& refs);
void BuildBankScreen(ui::RectTransform& safe, ScreenManager& screens, ScreenManagerRefs& refs,
                     ShopManager& shop);
// The customize screen: the main, paint and decals panels (children 0, 1, 2 of customizeMenu) and their
// entries, each calling its ScreenManager opener.
void BuildCustomizeScreen(ui::RectTransform& safe, ScreenManager& screens, ScreenManagerRefs& refs);
void BuildModeScreen(ui::RectTransform& safe, ScreenManager& screens, ScreenManagerRefs& refs,
                     const std::string& driveScene);
void BuildPopups(ui::RectTransform& safe, ScreenManager& screens, ScreenManagerRefs& refs, ShopManager& shop);
}  // namespace garage_ui

}  // namespace tv
