// Screenshots of the drive loop's screens in the real window (docs/screenshots/drive-*.png). Runs only when
// TARVANO_DRIVE_SCREENSHOTS names the output folder and a display (Xvfb or SDL's offscreen driver) exists:
//   TARVANO_DRIVE_SCREENSHOTS=$PWD/docs/screenshots xvfb-run -a -s "-screen 0 2400x1080x24"
//       build/tests/test_scenarios --gtest_filter=DriveScreenshots*
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "driving/CarGameManager.h"
#include "driving/PauseMenu.h"
#include "platform/engine/Engine.h"
#include "platform/vehicle/Vehicle.h"
#include "scenes/DriveLoopSetup.h"
#include "scenes/GameScenes.h"
#include "session/GameSession.h"
#include "support/TestEngine.h"

namespace tv::test {
namespace {

class DriveScreenshots : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* dir = std::getenv("TARVANO_DRIVE_SCREENSHOTS");
        if (!dir || !*dir)
            GTEST_SKIP() << "set TARVANO_DRIVE_SCREENSHOTS to a folder to take the screenshots";
        outDir = dir;
        Options o;
        o.headless = false;
        o.dataDir = temp.path().string();
        o.seed = 7;
        // TARVANO_DRIVE_SCREENSHOT_SIZE=2400x1080 checks a phone's screen (files get the size in their name).
        if (const char* size = std::getenv("TARVANO_DRIVE_SCREENSHOT_SIZE");
            size && std::sscanf(size, "%dx%d", &o.width, &o.height) == 2) {
            suffix = std::string("-") + size;
        }
        session = std::make_unique<GameSession>(o, &script, out);
        if (!session->ok()) GTEST_SKIP() << "no window could be opened";
        session->Start();
    }
    std::string Run(const std::string& command) {
        Console& c = *session->console();
        out.str("");
        c.Execute(command);
        for (int i = 0; i < 20000 && c.waiting(); ++i) session->Step();
        return out.str();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) session->Step();
    }
    void Shot(const std::string& name) {
        std::string file = name.substr(0, name.size() - 4) + suffix + ".png";
        EXPECT_EQ(Run("screenshot " + outDir + "/" + file), "ok\n") << file;
    }

    TempDir temp;
    std::istringstream script;
    std::ostringstream out;
    std::unique_ptr<GameSession> session;
    std::string outDir;
    std::string suffix;
};

TEST_F(DriveScreenshots, BannerPopupsAndPauseScreen) {
    Run("waitscene 1_garage");
    // Until the driving scene adds the drive loop itself, compose it here.
    std::vector<SceneDef> list = session->engine().buildList();
    for (SceneDef& def : list) {
        if (def.name != scenes::kFreeDrive) continue;
        SceneBuilder original = def.build;
        def.build = [original](SceneBuild& b) {
            original(b);
            if (!FindObjectOfType<PauseMenu>(true)) scenes::AddDriveLoop({});
        };
    }
    session->engine().SetBuildList(list);
    Run("pref set int selectedCar 0");
    Run("load 2NormalFreeSorunsuzFinish");
    Run("input throttle 0.6");
    Run("seconds 3");
    Run("input release");

    CarGameManager& m = CarGameManager::Instance();
    PauseMenu& menu = *FindObjectOfType<PauseMenu>();
    TotalDistance& meter = *VehicleRegistry::Get().playerVehicle()->GetComponent<TotalDistance>();
    auto freeze = [&](bool on) { menu.isOpenPause = on; };

    m.CarSkidAddCash(140.0f);
    meter.bonusDriftDistance = 60.0f;
    Frames(2);
    meter.bonusDriftDistance = 182.0f;
    freeze(true);
    Frames(30);
    Shot("drive-drift-good.png");

    m.CarSkidAddCash(900.0f);
    meter.bonusDriftDistance = 1260.0f;
    Frames(10);
    Shot("drive-drift-legendary.png");

    m.SetDefaultSettings();
    m.isScreenActive = false;
    m.carSkidEarnCashAmount = 0.0f;
    meter.bonusDriftDistance = 0.0f;
    m.CarJumpAddCash(260.0f);
    meter.bonusJumpDistance = 47.0f;
    Frames(10);
    Shot("drive-jump.png");

    m.SetDefaultSettings();
    m.isScreenActive = false;
    m.carJumpEarnCashAmount = 0.0f;
    meter.bonusJumpDistance = 0.0f;
    freeze(false);
    m.BestDriftJumpShow(1260, "Best Drift");
    // Window frames take real time: freeze as soon as the record has scaled in.
    for (int i = 0; i < 200 && m.bestLabel->transform().localScale().x < 0.999f; ++i) Frames(1);
    freeze(true);
    Frames(5);
    Shot("drive-best-record.png");

    freeze(false);
    Frames(200);
    menu.GamePausedOpen();
    Frames(20);
    Shot("drive-pause.png");
}

}  // namespace
}  // namespace tv::test
