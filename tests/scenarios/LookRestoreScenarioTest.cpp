// A saved look is restored on every spawned copy of the car: the garage's, the drive scene's, and both
// again after a restart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/GameHarness.h"

namespace tv::test {
namespace {

// A look touching every item, for the first car of the showroom.
const std::vector<std::string> kSavedLook = {
    "pref set int VELKAcamouflageIndex 3",
    "pref set int VELKAstickerIndex 6",
    "pref set float VELKAstickerColorR 1",
    "pref set float VELKAstickerColorG 0",
    "pref set float VELKAstickerColorB 0",
    "pref set int VELKAstickerLocation -1",
    "pref set float VELKAglassColorR 0.2",
    "pref set float VELKAglassColorG 0.4",
    "pref set float VELKAglassColorB 0.6",
    "pref set float VELKAglassSpecular 0.75",
    "pref set int VELKAactiveWheel 5",
    "pref set float VELKAwheelClr5R 0",
    "pref set float VELKAwheelClr5G 0",
    "pref set float VELKAwheelClr5B 1",
    "pref set float VELKAcaliperClr5R 1",
    "pref set float VELKAcaliperClr5G 1",
    "pref set float VELKAcaliperClr5B 0",
    "pref set float VELKAfrontCamberAngle -2",
    "pref set float VELKAfrontSuspansionValue 0.4",
    "pref set float VELKArearCamberAngle -1",
    "pref set float VELKArearSuspansionValue 0.6",
    "pref set string VELKAnumberPlate TARVANO",
    "pref set int selectedIndex 0",
    "pref set int selectedCar 0",
};

const char kExpected[] =
    "glass=#336699FF tint=0.75 sticker=6 slot=2 location=-1 stickerColor=#FF0000 camouflage=3 hologram=- "
    "proCamouflage=- rim=5 rimColor=#0000FF caliperColor=#FFFF00 proWheel=- frontCamber=-2.00 "
    "rearCamber=-1.00 frontRide=0.40 rearRide=0.60 plate=TARVANO";

// Everything after the paint and gloss, which the saved look leaves as the car was.
std::string Restored(const std::string& look) {
    const std::size_t at = look.find("glass=");
    return at == std::string::npos ? look : look.substr(at);
}

void ExpectLookInGarageAndDrive(GameHarness& game) {
    ASSERT_EQ(game.Run("waitscene 1_garage 30"), "ok");
    ASSERT_EQ(game.Run("seconds 0.5"), "ok");
    EXPECT_EQ(Restored(game.Run("look")), kExpected) << "garage car";
    ASSERT_EQ(game.Run("load 2NormalFreeSorunsuzFinish"), "ok");
    ASSERT_EQ(game.Run("seconds 0.5"), "ok");
    EXPECT_EQ(Restored(game.Run("look")), kExpected) << "driven car";
}

TEST(LookRestoreScenario, EveryLookItemShowsOnTheGarageAndTheDrivenCarBeforeAndAfterARestart) {
    TempDir folder;
    {
        GameHarness game(folder.path().string());
        ASSERT_EQ(game.Run("waitscene 1_garage 30"), "ok");
        for (const std::string& command : kSavedLook) ASSERT_EQ(game.Run(command), "ok") << command;
        // The garage's cars were spawned before the save was written: a fresh visit spawns them again.
        ASSERT_EQ(game.Run("load 1_garage"), "ok");
        ExpectLookInGarageAndDrive(game);
    }
    GameHarness restarted(folder.path().string());
    ExpectLookInGarageAndDrive(restarted);
}

}  // namespace
}  // namespace tv::test
