// Screenshots of the drive loop's screens in the real window (docs/screenshots/drive-*.png). Runs only when
// TARVANO_DRIVE_SCREENSHOTS names the output folder and a display (Xvfb or SDL's offscreen driver) exists:
//   TARVANO_DRIVE_SCREENSHOTS=$PWD/docs/screenshots xvfb-run -a -s "-screen 0 2400x1080x24"
//       build/tests/test_scenarios --gtest_filter=DriveScreenshots*
#include <gtest/gtest.h>

#include "driving/CarGameManager.h"
#include "driving/PauseMenu.h"
#include "platform/vehicle/Vehicle.h"
#include "platform/vehicle/VehicleRegistry.h"
#include "support/WindowScreenshots.h"

namespace tv::test {
namespace {

// TARVANO_DRIVE_SCREENSHOT_SIZE=2400x1080 checks a phone's screen (files get the size in their name).
class DriveScreenshots : public WindowScreenshots {
  protected:
    void SetUp() override { OpenWindow("TARVANO_DRIVE_SCREENSHOTS", "TARVANO_DRIVE_SCREENSHOT_SIZE"); }
};

TEST_F(DriveScreenshots, BannerPopupsAndPauseScreen) {
    Run("waitscene 1_garage");
    Run("pref set int selectedCar 0");
    Run("load 2NormalFreeSorunsuzFinish");
    Run("input throttle 0.6");
    Run("seconds 3");
    Run("input release");

    CarGameManager& m = CarGameManager::Instance();
    PauseMenu& menu = *FindObjectOfType<PauseMenu>();
    TotalDistance& meter = *VehicleRegistry::Get().playerVehicle()->GetComponent<TotalDistance>();

    m.CarSkidAddCash(140.0f);
    meter.bonusDriftDistance = 60.0f;
    Frames(2);
    meter.bonusDriftDistance = 182.0f;
    Freeze(true);
    Frames(30);
    Shot("drive-drift-good");

    m.CarSkidAddCash(900.0f);
    meter.bonusDriftDistance = 1260.0f;
    Frames(10);
    Shot("drive-drift-legendary");

    m.SetDefaultSettings();
    m.isScreenActive = false;
    m.carSkidEarnCashAmount = 0.0f;
    meter.bonusDriftDistance = 0.0f;
    m.CarJumpAddCash(260.0f);
    meter.bonusJumpDistance = 47.0f;
    Frames(10);
    Shot("drive-jump");

    m.SetDefaultSettings();
    m.isScreenActive = false;
    m.carJumpEarnCashAmount = 0.0f;
    meter.bonusJumpDistance = 0.0f;
    Freeze(false);
    m.BestDriftJumpShow(1260, "Best Drift");
    SettleAndFreeze([&] { return m.bestLabel->transform().localScale().x >= 0.999f; });
    Shot("drive-best-record");

    Freeze(false);
    Frames(200);
    menu.GamePausedOpen();
    Frames(20);
    Shot("drive-pause");
}

}  // namespace
}  // namespace tv::test
