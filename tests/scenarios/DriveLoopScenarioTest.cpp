/*
 * Plays the drive loop from start to garage: assist defaults, respawn, jump and drift pay, pause
 * and return. The fixture first makes sure the free-drive scene has a drive loop, then waits in
 * the garage and selects car 0. A test sets the preferences it needs and then calls Drive, which
 * loads the scene and leaves the player's car in the VehicleRegistry for Car to fetch. Results are
 * read mainly as console replies, which the two small parsers turn into numbers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "driving/PauseMenu.h"
#include "platform/engine/Engine.h"
#include "platform/localization/Localization.h"
#include "platform/vehicle/PlayerVehicleInput.h"
#include "platform/vehicle/Vehicle.h"
#include "scenes/DriveLoopSetup.h"
#include "scenes/GameScenes.h"
#include "session/GameSession.h"
#include "support/GameHarness.h"

namespace tv::test {
namespace {

// The shipped driving scene adds its own drive loop; this only composes one onto a scene built without a
// pause menu, so it does nothing with the shipped map.
void EnsureDriveLoop(GameHarness& game) {
    Engine& engine = game.session().engine();
    std::vector<SceneDef> list = engine.buildList();
    for (SceneDef& def : list) {
        if (def.name != scenes::kFreeDrive) continue;
        // The old builder is copied out before def.build is replaced, since the new one has to
        // call it.
        SceneBuilder original = def.build;
        def.build = [original](SceneBuild& build) {
            original(build);
            // Runs each time the scene is built, after the original builder, so a pause menu that
            // builder made is found and nothing is added twice.
            if (FindObjectOfType<PauseMenu>(true)) return;
            scenes::DriveSceneAnchors a;
            a.respawnPoints = {{{0, 0.5f, 0}}, {{0, 0.5f, 500}}, {{260, 0.5f, 220}}};
            a.boostPads = {{{0, 0.03f, 250}}};
            a.teleportVolume = {{120, 2.0f, 600}};
            a.teleportTargets = {{{0, 0.5f, 10}}};
            scenes::AddDriveLoop(a);
        };
    }
    // The edits were made on a copy of the build list and take effect once it is handed back.
    engine.SetBuildList(list);
}

// Reads the number right after the word: "int 2550" with "int " gives 2550. A reply without the
// word, such as "none", gives -1e9, so the lower-bound checks fail on it.
double NumberAfter(const std::string& line, const std::string& word) {
    std::size_t at = line.find(word);
    return at == std::string::npos ? -1e9 : std::stod(line.substr(at + word.size()));
}

// "pos X Y Z ..." of the console's `car` line.
glm::vec3 CarPosition(const std::string& line) {
    std::istringstream in(line);
    std::string word;
    // With a reply that holds no numbers, y and z keep -1e9, so a distance check against a real
    // point fails.
    glm::vec3 p{-1e9f};
    in >> word >> p.x >> p.y >> p.z;
    return p;
}

// Loading the drive is left to the tests, because some have to write preferences before the scene
// reads them. The drive loop is ensured in the constructor, ahead of any such load.
class DriveLoopScenario : public ::testing::Test {
  protected:
    DriveLoopScenario() {
        EnsureDriveLoop(game);
        EXPECT_EQ(game.Run("waitscene 1_garage"), "ok");
        EXPECT_EQ(game.Run("pref set int selectedCar 0"), "ok");
    }
    void Drive() {
        ASSERT_EQ(game.Run("load 2NormalFreeSorunsuzFinish"), "ok");
        ASSERT_EQ(game.Run("seconds 1"), "ok");
        ASSERT_TRUE(VehicleRegistry::Get().playerVehicle());
    }
    // Looks the car up anew on each call and dereferences it, so it is valid only after Drive has
    // succeeded.
    VehicleController& Car() { return *VehicleRegistry::Get().playerVehicle(); }
    GameHarness game;
};

TEST_F(DriveLoopScenario, FirstDriveWritesTheAssistDefaultsAndTheCarCarriesItsAids) {
    // Nothing is stored before the first drive, which proves that the values checked below were
    // written by it.
    EXPECT_EQ(game.Run("pref get drivemode"), "none");
    Drive();
    for (const char* key : {"drivemode", "gasType"})
        EXPECT_EQ(game.Run(std::string("pref get ") + key), "int 0") << key;
    for (const char* key : {"absmode", "tcsmode", "espmode"})
        EXPECT_EQ(game.Run(std::string("pref get ") + key), "int 1") << key;
    EXPECT_EQ(game.Run("text **/driveModeTXT"), "NORMAL");
    EXPECT_EQ(game.Run("active **/pausedScreen"), "false");
    for (const char* part : {"Roof", "EngineSound", "CenterOfMassPosition"})
        EXPECT_EQ(game.Run(std::string("exists **/") + part), "true") << part;
    EXPECT_EQ(game.Run("seconds 2"), "ok");
    EXPECT_EQ(game.Run("active **/FadeImage"), "false") << "the start cover has faded out";
}

TEST_F(DriveLoopScenario, FallingBelowTheRespawnHeightPutsTheCarBack) {
    Drive();
    ASSERT_EQ(game.Run("teleport 30 -40 30 0"), "ok");
    // A kinematic body is not moved by gravity, so the car stays where the respawn puts it and can
    // be held to 0.1 m.
    Car().rigid()->isKinematic = true;
    ASSERT_EQ(game.Run("frames 10"), "ok");
    std::string car = game.Run("car");
    EXPECT_LT(glm::distance(CarPosition(car), glm::vec3(0, 0.5f, 0)), 0.1f)
        << "the nearest respawn point: " << car;
}

TEST_F(DriveLoopScenario, AJumpPaysJumpCashAndTheFirstJumpIsARecord) {
    Drive();
    VehicleController& car = Car();
    std::string key = "pref get " + car.carName + "bestJump";
    // There must be no record yet, or the jump below would not be the first one.
    ASSERT_EQ(game.Run(key), "none");
    glm::vec3 p = car.transform().position();
    // Yaw is measured from +z towards +x: forward (0, 0, 1) gives 0 and (1, 0, 0) gives 90.
    // Passing it on keeps the car's heading through the teleport.
    float yaw = glm::degrees(std::atan2(car.transform().forward().x, car.transform().forward().z));
    ASSERT_EQ(game.Run("teleport " + std::to_string(p.x) + " " + std::to_string(p.y + 12.0f) + " " +
                       std::to_string(p.z) + " " + std::to_string(yaw)),
              "ok");
    car.rigid()->SetVelocity(car.transform().forward() * 8.0f);  // about 29 km/h off the edge
    bool banner = false;
    // Looks every 10 frames, up to 120, and stops at the first sight of the banner, so that its
    // text can be read while it is still up.
    for (int i = 0; i < 12 && !banner; ++i) {
        ASSERT_EQ(game.Run("frames 10"), "ok");
        banner = game.Run("active **/skidCashScreen") == "true";
    }
    ASSERT_TRUE(banner);
    EXPECT_EQ(game.Run("text **/winTxt"), "Good Jump!");
    ASSERT_EQ(game.Run("seconds 3"), "ok");
    // From a starting balance of 2,500 this asks for more than 50 earned, which at 2 per step
    // means over 25 physics steps in the air.
    EXPECT_GT(NumberAfter(game.Run("pref get cashAmount"), "int "), 2550.0)
        << "2 cash per physics step in the air";
    double best = NumberAfter(game.Run(key), "int ");
    // The meter counts vertical travel in the air: the 12 m drop and any bounce on landing.
    EXPECT_GE(best, 11.0);
    EXPECT_LE(best, 20.0);
}

TEST_F(DriveLoopScenario, DriftPauseGarageShowsTheNewBalance) {
    // Written before Drive so that the scene starts with this mode; the first-drive test shows
    // that an unset mode becomes 0.
    ASSERT_EQ(game.Run("pref set int drivemode 2"), "ok");
    Drive();
    // The spawn point is drawn at random; the circle is driven from one with room round it.
    ASSERT_EQ(game.Run("teleport 2.5 0.5 -20 0"), "ok");
    // The bot drives instead of the player's devices.
    Car().gameObject().GetComponent<PlayerVehicleInput>()->SetEnabled(false);
    VehicleBot& bot = Car().gameObject().AddComponent<VehicleBot>();
    bot.mode = VehicleBot::Mode::DriftCircle;
    ASSERT_EQ(game.Run("seconds 20"), "ok");
    // The bot is idled before the player's input is switched on again, so the two do not command
    // the car at once.
    bot.mode = VehicleBot::Mode::Idle;
    Car().gameObject().GetComponent<PlayerVehicleInput>()->SetEnabled(true);
    ASSERT_EQ(game.Run("input brake 1"), "ok");
    // The car comes to rest before the balance is read, because the same figure is compared again
    // after the return to the garage.
    ASSERT_EQ(game.Run("seconds 3"), "ok");
    ASSERT_EQ(game.Run("input release"), "ok");
    std::string cash = game.Run("pref get cashAmount");
    ASSERT_GT(NumberAfter(cash, "int "), 2500.0) << "drift cash was paid: " << cash;
    EXPECT_NE(game.Run("pref get " + Car().carName + "bestDrift"), "none");

    ASSERT_EQ(game.Run("click **/GamePausedOpen"), "ok");
    ASSERT_EQ(game.Run("frames 2"), "ok");
    EXPECT_EQ(game.Run("active **/pausedScreen"), "true");
    // Puts the thousands separator in by hand: "int 3120" becomes "3120" and then "3,120". This
    // fits a balance of four digits.
    EXPECT_EQ(game.Run("text **/cashTxt"), game.Run("pref get cashAmount").substr(4).insert(1, ","));
    EXPECT_EQ(game.Run("text **/pauseGarage/Text"), "GARAGE");
    ASSERT_EQ(game.Run("click **/pauseGarage"), "ok");
    ASSERT_EQ(game.Run("waitscene 1_garage"), "ok");
    // The time scale is held by the engine and not by a scene, so a value left over from the pause
    // would carry on into the garage.
    EXPECT_EQ(game.session().engine().time().timeScale, 1.0);
    EXPECT_EQ(game.Run("pref get cashAmount"), cash);
    // The garage's own counters, re-bound to the surviving wallet, show the new balance.
    ASSERT_EQ(game.Run("seconds 1.5"), "ok");
    EXPECT_EQ(game.Run("text **/cashNumCounter"), Loc().FormatN0(std::stoll(cash.substr(4))));
}

}  // namespace
}  // namespace tv::test
