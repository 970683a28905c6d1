// Screenshots of the mission screens in the real window (docs/screenshots/mission-*.png). Runs only when
// TARVANO_MISSION_SCREENSHOTS names the output folder and a display (Xvfb or SDL's offscreen driver) exists:
//   TARVANO_MISSION_SCREENSHOTS=$PWD/docs/screenshots SDL_VIDEODRIVER=offscreen
//       build/tests/test_scenarios --gtest_filter=MissionScreenshots*
// TARVANO_MISSION_SCREENSHOT_SIZE=2400x1080 and TARVANO_MISSION_SCREENSHOT_LANG=de add the size and the
// language to the files' names.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>

#include "driving/GameUIManager.h"
#include "driving/PauseMenu.h"
#include "platform/engine/Engine.h"
#include "platform/localization/Localization.h"
#include "platform/vehicle/VehicleRegistry.h"
#include "scenes/GameScenes.h"
#include "scenes/MissionSetup.h"
#include "session/GameSession.h"
#include "support/TestEngine.h"

namespace tv::test {
namespace {

class MissionScreenshots : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* dir = std::getenv("TARVANO_MISSION_SCREENSHOTS");
        if (!dir || !*dir)
            GTEST_SKIP() << "set TARVANO_MISSION_SCREENSHOTS to a folder to take the screenshots";
        outDir = dir;
        Options o;
        o.headless = false;
        o.dataDir = temp.path().string();
        o.seed = 7;
        if (const char* size = std::getenv("TARVANO_MISSION_SCREENSHOT_SIZE");
            size && std::sscanf(size, "%dx%d", &o.width, &o.height) == 2) {
            suffix = std::string("-") + size;
        }
        if (const char* lang = std::getenv("TARVANO_MISSION_SCREENSHOT_LANG"); lang && *lang) {
            language = lang;
            suffix = "-" + language + suffix;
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
    // Window frames take real time: step until the screen has settled, then freeze it.
    void SettleAndFreeze(const std::function<bool()>& settled) {
        for (int i = 0; i < 2000 && !settled(); ++i) Frames(1);
        Freeze(true);
        Frames(5);
    }
    void Freeze(bool on) {
        if (PauseMenu* menu = FindObjectOfType<PauseMenu>()) menu->isOpenPause = on;
    }
    void Shot(const std::string& name) {
        std::string file = name + suffix + ".png";
        EXPECT_EQ(Run("screenshot " + outDir + "/" + file), "ok\n") << file;
    }

    TempDir temp;
    std::istringstream script;
    std::ostringstream out;
    std::unique_ptr<GameSession> session;
    std::string outDir;
    std::string suffix;
    std::string language;
};

TEST_F(MissionScreenshots, StartCountdownFailedAndFinished) {
    Run("waitscene 1_garage");
    Run("seconds 0.5");
    if (!language.empty()) Loc().SetLanguage(Loc().IndexOfLanguage(language));
    // Until the driving scene adds the missions itself, add the screens here.
    std::vector<SceneDef> list = session->engine().buildList();
    for (SceneDef& def : list) {
        if (def.name != scenes::kFreeDrive) continue;
        SceneBuilder original = def.build;
        def.build = [original](SceneBuild& b) {
            original(b);
            if (!FindObjectOfType<GameUIManager>(true)) scenes::AddGameUI();
        };
    }
    session->engine().SetBuildList(list);
    Run("pref set int selectedCar 0");
    Run("load 2NormalFreeSorunsuzFinish");
    Run("seconds 3");

    GameUIManager& m = GameUIManager::Instance();
    auto scale = [](const Ref<ui::RectTransform>& r, int axis) { return r->transform().localScale()[axis]; };

    m.OpenGameStartScreenAndUpdate("missionDrift", "Town", Loc().FormatN0(1500));
    SettleAndFreeze([&] { return m.gameStartScreen->activeSelf(); });
    Shot("mission-start");
    Freeze(false);
    m.CloseGameStartScreen();

    m.StartCounterAndGoScreen("drift");
    SettleAndFreeze([&] { return m.countDownText->text() == "3" && scale(m.countDownBG, 0) >= 0.999f; });
    Shot("mission-countdown");
    Freeze(false);
    m.Leave();

    if (VehicleController* car = VehicleRegistry::Get().playerVehicle().get()) car->useNOS = false;
    m.OpenFailedScreen(true);
    SettleAndFreeze(
        [&] { return m.adNitroScreen->activeSelf() && scale(m.nitroNoTnksButTrns, 1) >= 0.999f; });
    Shot("mission-failed-nitro");
    Freeze(false);
    m.noThanksButtonNitro->onClick.Invoke();
    SettleAndFreeze([&] { return scale(m.failedLineTrns, 1) >= 0.999f; });
    Shot("mission-failed");
    Freeze(false);
    m.Leave();

    m.GameStartInit(1500);
    m.OpenFinishedScreen(1500);
    SettleAndFreeze(
        [&] { return m.rewardScreenChild->activeSelf() && scale(m.rewardedNoThnksTrns, 1) >= 0.999f; });
    Shot("mission-finished-prize");
    Freeze(false);
    m.noThanksButtonReward->onClick.Invoke();
    SettleAndFreeze([&] { return scale(m.finishedButtonsLine, 1) >= 0.999f; });
    Shot("mission-finished");
    Freeze(false);
    m.Leave();
}

}  // namespace
}  // namespace tv::test
