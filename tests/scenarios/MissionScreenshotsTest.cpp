// Screenshots of the mission screens in the real window (docs/screenshots/mission-*.png). Runs only when
// TARVANO_MISSION_SCREENSHOTS names the output folder and a display (Xvfb or SDL's offscreen driver) exists:
//   TARVANO_MISSION_SCREENSHOTS=$PWD/docs/screenshots SDL_VIDEODRIVER=offscreen
//       build/tests/test_scenarios --gtest_filter=MissionScreenshots*
// TARVANO_MISSION_SCREENSHOT_SIZE=2400x1080 and TARVANO_MISSION_SCREENSHOT_LANG=de add the size and the
// language to the files' names.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "driving/GameUIManager.h"
#include "platform/localization/Localization.h"
#include "platform/vehicle/VehicleRegistry.h"
#include "support/WindowScreenshots.h"

namespace tv::test {
namespace {

// OpenWindow comes first because it may skip the test and because the language is added to the
// suffix it leaves. The test then opens each mission screen directly on GameUIManager, without
// playing a mission, and shoots it once its animation has come to rest.
class MissionScreenshots : public WindowScreenshots {
  protected:
    void SetUp() override {
        OpenWindow("TARVANO_MISSION_SCREENSHOTS", "TARVANO_MISSION_SCREENSHOT_SIZE");
        // A skip inside OpenWindow returns only from that helper, so SetUp has to stop here
        // itself.
        if (IsSkipped()) return;
        if (const char* lang = std::getenv("TARVANO_MISSION_SCREENSHOT_LANG"); lang && *lang) {
            language = lang;
            // The language goes in front of what the suffix already holds: de and an empty suffix
            // give -de.
            suffix = "-" + language + suffix;
        }
    }

    std::string language;
};

TEST_F(MissionScreenshots, StartCountdownFailedAndFinished) {
    Run("waitscene 1_garage");
    Run("seconds 0.5");
    if (!language.empty()) Loc().SetLanguage(Loc().IndexOfLanguage(language));
    Run("pref set int selectedCar 0");
    Run("load 2NormalFreeSorunsuzFinish");
    Run("seconds 3");

    GameUIManager& m = GameUIManager::Instance();
    // Axis 0 is x and 1 is y. The waits below compare with 0.999 instead of 1, so a float that
    // ends a hair short still counts as fully grown.
    auto scale = [](const Ref<ui::RectTransform>& r, int axis) { return r->transform().localScale()[axis]; };

    m.OpenGameStartScreenAndUpdate("missionDrift", "Town", Loc().FormatN0(1500));
    SettleAndFreeze([&] { return m.gameStartScreen->activeSelf(); });
    Shot("mission-start");
    Freeze(false);
    m.CloseGameStartScreen();

    m.StartCounterAndGoScreen("drift");
    // Both conditions are needed: the text alone could be 3 while its background is still growing.
    SettleAndFreeze([&] { return m.countDownText->text() == "3" && scale(m.countDownBG, 0) >= 0.999f; });
    Shot("mission-countdown");
    Freeze(false);
    m.Leave();

    // The nitro offer is for a car without nitro, so the wait below depends on this flag being
    // off.
    if (VehicleController* car = VehicleRegistry::Get().playerVehicle().get()) car->useNOS = false;
    m.OpenFailedScreen(true);
    SettleAndFreeze(
        [&] { return m.adNitroScreen->activeSelf() && scale(m.nitroNoTnksButTrns, 1) >= 0.999f; });
    Shot("mission-failed-nitro");
    Freeze(false);
    // Invoke runs the button's listeners without a pointer click; declining the offer leads back
    // to the plain failed screen.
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
