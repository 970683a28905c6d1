#include "scenes/TestDriveSetup.h"

#include "driving/PauseMenu.h"
#include "driving/TestDriveController.h"
#include "driving/TestDriveScreen.h"
#include "platform/ui/Ui.h"

namespace tv::scenes {

void AddTestDrive() {
    GameObject& host = GameObject::Create("TestDriveController");
    // Wired before it wakes, so that the wake-time check sees the references.
    host.SetActive(false);
    TestDriveController& controller = host.AddComponent<TestDriveController>();
    ui::Canvas& canvas = ui::CreateCanvas("TestDriveCanvas", kTestDriveCanvasOrder);
    BuildTestDriveScreen(canvas, controller);
    if (PauseMenu* menu = FindObjectOfType<PauseMenu>(true)) controller.pauseMenu = Ref<PauseMenu>(*menu);
    host.SetActive(true);
}

}  // namespace tv::scenes
