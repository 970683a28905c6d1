/*
 * Plays out car, registry, trailer and bot behaviour on flat ground and checks the state left
 * behind. A test usually builds its scene with the fixture's helpers, writes to a car's input or
 * flags, advances time with Step, Seconds or Frames, and then reads the car back. Input keeps its
 * value until it is written again, so a throttle set once acts through the steps that follow. The
 * settings, the registry and the physics world are shared by whatever one test creates, so the
 * order of calls inside a test matters.
 */
#include <cmath>

#include "VehicleFixture.h"

namespace tv {
namespace {

using test::VehicleFixture;

TEST_F(VehicleFixture, RegistrySpawnsRegistersAndTransports) {
    Ground();
    VehicleRegistry& reg = VehicleRegistry::Get();
    test::LogCapture log;
    // This has to come before any spawn: with no player vehicle the transport is refused and logs
    // one error.
    EXPECT_FALSE(reg.TransportPlayer({0, 0, 0}, glm::quat(1, 0, 0, 0)));
    EXPECT_EQ(log.errorCount(), 1);

    VehicleDef def = DefaultVehicleDef();
    def.carName = "Coupe";
    // With all three flags off the car comes back without control, so the checks below can show
    // that registering it by hand leaves control and layer alone.
    VehicleController& shown = reg.Spawn(def, {-10, 0, 0}, glm::quat(1, 0, 0, 0), false, false, false);
    reg.SetActivePlayerVehicle(&shown);  // the showroom: no layer or control change
    EXPECT_EQ(reg.playerVehicle().get(), &shown);
    EXPECT_EQ(shown.gameObject().layer(), 0);
    EXPECT_FALSE(shown.canControl);
    EXPECT_EQ(shown.carName, "Coupe");

    VehicleController& car = reg.Spawn(def, {10, 0, 0}, glm::quat(1, 0, 0, 0), true, true, true);
    EXPECT_EQ(reg.playerVehicle().get(), &car);
    // Each collider's own object is checked, because colliders may sit on children and a layer set
    // on the root alone would miss them.
    for (Collider* c : car.gameObject().GetComponentsInChildren<Collider>())
        EXPECT_EQ(c->gameObject().layer(), 21);
    EXPECT_TRUE(car.canControl && car.engineRunning);

    // Steps run before and after the move, so the check sees where physics leaves the car, not
    // just the position that was written. It goes from x = 10 to x = 100.
    Step(5);
    EXPECT_TRUE(reg.TransportPlayer({100, 0, 100}, glm::quat(1, 0, 0, 0)));
    Step(5);
    EXPECT_NEAR(car.transform().position().x, 100.0f, 0.05f);

    reg.DeRegisterPlayerVehicle();
    EXPECT_FALSE(reg.playerVehicle());
    EXPECT_EQ(car.gameObject().layer(), 0);
    Destroy(shown.gameObject());
    Step(1);
    // The car was deregistered above, so it is registered again first. Otherwise the last check
    // would pass on a handle that was already empty.
    reg.SetActivePlayerVehicle(&car);
    Destroy(car.gameObject());
    Step(1);
    EXPECT_FALSE(reg.playerVehicle());  // a destroyed car reads as none
}

// Full throttle is held through all three runs and only the two flags change. The last run shows
// that this throttle does move the car, so the first two stand still because of the flags.
TEST_F(VehicleFixture, NonControllableCarIgnoresInputAndHoldsStill) {
    Ground();
    VehicleController& c = Car();
    c.canControl = false;
    c.input.throttle = 1.0f;
    Step(100);
    EXPECT_LT(c.speed, 0.1f);
    c.canControl = true;
    c.engineRunning = false;
    Step(100);
    EXPECT_LT(c.speed, 0.1f);
    c.engineRunning = true;
    Step(100);
    EXPECT_GT(c.speed, 10.0f);
}

// Needs no ground and no steps: a selection is visible as soon as it is made. The car follows the
// settings until its own SetBehavior is called, and from then on keeps its own choice.
TEST_F(VehicleFixture, BehaviourSelectionFollowsSettingsUntilTheCarChooses) {
    VehicleController& c = Car();
    EXPECT_EQ(c.behaviorIndex(), kBehaviorNormal);
    EXPECT_TRUE(settings.SetBehavior(kBehaviorDrift));
    EXPECT_EQ(c.behaviorIndex(), kBehaviorDrift);
    EXPECT_EQ(c.behavior().name, "Drift");
    c.SetBehavior(kBehaviorNormal);
    EXPECT_EQ(c.behaviorIndex(), kBehaviorNormal);
    test::LogCapture log;
    // An unknown index is refused on the settings and on the car alike. Each call logs one error
    // and leaves the earlier selection in place.
    EXPECT_FALSE(settings.SetBehavior(7));
    c.SetBehavior(9);
    EXPECT_EQ(settings.selectedBehavior, kBehaviorDrift);
    EXPECT_EQ(c.behaviorIndex(), kBehaviorNormal);
    EXPECT_EQ(log.errorCount(), 2);
    EXPECT_NEAR(settings.DisplaySpeed(100.0f), 100.0f, 1e-4f);
    settings.speedUnit = SpeedUnit::Mph;
    // 100 km/h divided by 1.609344 is 62.137, within 0.01 of the expected value.
    EXPECT_NEAR(settings.DisplaySpeed(100.0f), 62.14f, 0.01f);
}

TEST_F(VehicleFixture, ManualGearboxShiftsOnRequestOnly) {
    Ground();
    settings.automaticGearbox = false;
    // The ground reaches 2000 m each way along z, so starting at -1000 leaves 3000 m ahead for the
    // full-throttle run.
    VehicleController& c = Car({0, 0, -1000});
    Step(1);
    c.input.throttle = 1.0f;
    Step(200);
    EXPECT_EQ(c.currentGear, 0);  // held at the cut-off
    EXPECT_LE(c.engineRPM, c.maxEngineRPM);
    c.input.gearUp = true;
    Step(1);
    c.input.gearUp = false;
    Step(1);  // a press is read per frame and acts at the next physics step
    EXPECT_TRUE(c.changingGear);
    // A shift takes time: it is still under way after the step that began it and must be over
    // within these 15 steps.
    Step(15);
    EXPECT_FALSE(c.changingGear);
    EXPECT_EQ(c.currentGear, 1);
}

TEST_F(VehicleFixture, WheelModelsShowSteerSpinAndSuspension) {
    Ground();
    VehicleController& c = Car();
    Step(5);
    // Wheels 0 and 1 are the front pair, 2 and 3 the rear pair. The steering, camber and
    // suspension checks below rely on that order.
    VehicleWheel& fl = *c.wheel(0);
    ASSERT_TRUE(fl.wheelModel);
    Transform& model = fl.wheelModel->transform();
    EXPECT_NEAR(model.position().y, fl.radius, 0.002f);  // the tyre touches the ground
    EXPECT_NEAR(fl.contactPoint.y, 0.0f, 1e-4f);
    c.input.steer = 1.0f;
    c.input.throttle = 0.5f;
    Step(30);
    EXPECT_GT(fl.steerAngle, 10.0f);
    EXPECT_EQ(c.wheel(2)->steerAngle, 0.0f);
    EXPECT_GT(fl.angularVelocity, 1.0f);
    // The model's local x axis is its spin axis, so rolling leaves it where it is and steering
    // turns it. A dot product below cos(5°), about 0.996, means it stands more than 5 degrees away
    // from the car's right.
    glm::vec3 axle = model.rotation() * glm::vec3(1, 0, 0);
    glm::vec3 carRight = c.transform().right();
    EXPECT_LT(glm::dot(axle, carRight), std::cos(glm::radians(5.0f)));  // turned by the steer
    c.SetFrontCamber(-3.0f);
    c.SetRearSuspensionTarget(0.2f);
    EXPECT_EQ(c.wheel(1)->camber, -3.0f);
    EXPECT_EQ(c.wheel(3)->suspensionSpring.targetPosition, 0.2f);
    // A front wheel keeps its 0.5, so the rear setter has not touched the front axle.
    EXPECT_EQ(c.wheel(0)->suspensionSpring.targetPosition, 0.5f);
}

TEST_F(VehicleFixture, FlipResetRightsAStillCarAndEscalatesToRespawn) {
    Ground();
    // Half a turn about z puts the car on its roof, with its up vector at y = -1.
    VehicleController& c = Car({0, 1.5f, 0}, glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 0, 1)));
    int teleports = 0;
    c.onTeleportToSpawn = [&] { ++teleports; };
    Seconds(2.5);
    EXPECT_LT(c.transform().up().y, -0.9f);  // still on its roof: too soon
    // The reset has to fall between 2.5 and 4.0 simulated seconds.
    Seconds(1.5);
    EXPECT_GT(c.transform().up().y, 0.9f);
    EXPECT_EQ(c.resetCount, 1);

    // The reset button: four presses more than 2.25 s apart send the car to a respawn point.
    for (int press = 0; press < 4; ++press) {
        // The wait comes before each press, so the first one is also more than 2.25 s after the
        // automatic reset above.
        Seconds(2.4);
        c.input.resetCar = true;
        Frames(1);
        c.input.resetCar = false;
    }
    EXPECT_EQ(teleports, 1);
    EXPECT_EQ(c.resetCounter, 0);
    // A press within 2.25 s of a reset does nothing.
    c.input.resetCar = true;
    Frames(1);
    c.input.resetCar = false;
    EXPECT_EQ(c.resetCounter, 0);
}

TEST_F(VehicleFixture, TrailerHitchesWhenCloseAndFollows) {
    Ground();
    VehicleController& car =
        VehicleRegistry::Get().Spawn(DefaultVehicleDef(), {0, 0, 0}, glm::quat(1, 0, 0, 0), true, true, true);
    GameObject& troot = GameObject::Create("trailer");
    TrailerDef tdef;
    // Behind the car, hitch 0.5 m short of the car's.
    troot.transform().SetPosition({0, 0, -2.45f - 0.5f - (tdef.bodySize.z * 0.5f + tdef.towbarLength)});
    TrailerLink& link = BuildTrailer(tdef, troot);
    EXPECT_EQ(troot.tag(), "Trailer");
    int hitched = 0;
    // Counts only the calls with true, so a detach leaves the number alone and a second hitch
    // would raise it.
    link.onHitch = [&](bool on) { hitched += on ? 1 : 0; };
    Step(2);
    EXPECT_TRUE(link.isAttached());
    EXPECT_EQ(hitched, 1);
    EXPECT_EQ(link.attachedVehicle().get(), &car);

    glm::vec3 start = troot.transform().position();
    car.input.throttle = 0.6f;
    Step(250);
    car.input = {};
    EXPECT_GT(glm::distance(troot.transform().position(), start), 15.0f);
    // Both hitch points are turned into world space, since each is stored relative to its own
    // body. The gap between them shows how well the joint held during the drive.
    glm::vec3 a = troot.transform().TransformPoint(link.hitchPoint);
    glm::vec3 b = car.transform().TransformPoint(link.carHitchPoint);
    EXPECT_LT(glm::distance(a, b), 0.6f);
    EXPECT_GT(troot.transform().up().y, 0.95f);

    link.DetachTrailer();
    car.input.throttle = 0.6f;
    Step(150);
    EXPECT_FALSE(link.isAttached());
    // Still 1: the trailer did not hitch again while the car was pulling away from it.
    EXPECT_EQ(hitched, 1);
    EXPECT_GT(glm::distance(troot.transform().TransformPoint(link.hitchPoint),
                            car.transform().TransformPoint(link.carHitchPoint)),
              5.0f);
}

TEST_F(VehicleFixture, BotFollowsPointsAndHoldsADriftCircle) {
    Ground();
    VehicleController& c = Car({0, 0, 0});
    VehicleBot& bot = c.gameObject().AddComponent<VehicleBot>();
    bot.points = {{0, 0, 60}, {60, 0, 60}, {60, 0, 0}, {0, 0, 0}};
    bot.loop = false;
    bot.targetSpeedKmh = 50.0f;
    // The four legs make 240 m, about 17 s at 50 km/h. The limit of 3000 steps only ends the loop
    // if the bot never finishes.
    for (int i = 0; i < 3000 && !bot.finished(); ++i) Step();
    EXPECT_TRUE(bot.finished());
    Step(200);
    EXPECT_LT(c.speed, 1.0f);
    EXPECT_LT(glm::distance(c.transform().position(), glm::vec3(0, 0, 0)), 15.0f);

    // The second car starts about 1500 m from the first, so the two runs cannot disturb each
    // other.
    VehicleController& d = Car({300, 0, -1500});
    d.SetBehavior(kBehaviorDrift);
    VehicleBot& drifter = d.gameObject().AddComponent<VehicleBot>();
    drifter.mode = VehicleBot::Mode::DriftCircle;
    float driftingTime = 0.0f;
    for (int i = 0; i < 750; ++i) {
        Step();
        if (d.driftingNow) driftingTime += 0.02f;
    }
    // 750 steps at 0.02 s make 15 s, so the car must be drifting for more than half of the run.
    EXPECT_GT(driftingTime, 8.0f);
}

}  // namespace
}  // namespace tv
