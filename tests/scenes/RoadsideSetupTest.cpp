/*
 * Checks the roadside pieces of the driving scene: a speed camera, a jump camera, a gate and a
 * diamond. The fixture builds them from hand-made map data through scenes::AddRoadside, and the
 * tests call their trigger and collision handlers directly instead of driving a car into them. A
 * camera pass sets off a timed run of screens in CarGameManager, which the tests follow with
 * Seconds while they check signs, saved levels, cash and state flags. The waits add up within a
 * test, so a changed duration shifts the checks that come after it.
 */
#include <gtest/gtest.h>

#include "driving/DiamondItem.h"
#include "driving/DriveFixture.h"
#include "driving/GameUIManager.h"
#include "driving/Gate.h"
#include "driving/JumpMeterGame.h"
#include "driving/SpeedMeterGame.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "scenes/RoadsideSetup.h"

namespace tv::test {
namespace {

template <class T>
T* Named(const std::string& name) {
    for (T* c : FindObjectsOfType<T>(true))
        if (c->gameObject().name() == name) return c;
    return nullptr;
}

// Brings the yaw into the range -180 to 180: 300 degrees becomes -60, so gate leaves that turn
// opposite ways can be compared with plain signed angles.
float LocalYaw(const Ref<GameObject>& g) {
    float y = EulerFromQuat(g->transform().localRotation()).y;
    return y > 180.0f ? y - 360.0f : y;
}

// A straight with a speed camera, a jump camera, a gate and a diamond, the drive manager with its screens
// and the player car, all built by the driving scene's own roadside composer.
class RoadsideTest : public DriveFixture {
  protected:
    RoadsideTest() {
        content::MapData map;
        content::RoadsideCamera speed;
        speed.id = 1;
        speed.pose.position = {-6.5f, 0.0f, 60.0f};
        speed.firstRequired = 80.0f;
        speed.firstPrize = 1000;
        map.speedCameras = {speed};
        // Starts as a copy, so the jump camera keeps the first prize of 1000 and the place beside
        // the road; its id, distance and requirement, here in metres, are its own.
        content::RoadsideCamera jump = speed;
        jump.id = 2;
        jump.pose.position.z = 160.0f;
        jump.firstRequired = 10.0f;
        map.jumpCameras = {jump};
        map.speedCameraLevels = content::DefaultSpeedCameraLevels();
        map.jumpCameraLevels = content::DefaultJumpCameraLevels();
        content::MapGate gate;
        gate.pose.position = {0.0f, 0.0f, 260.0f};
        map.gates = {gate};
        map.diamonds = {{{2.5f, 1.0f, 360.0f}, 3}};
        map_ = map;
        renderer_ = &engine().GetService<Renderer>();
        car_ = &PlayerCar({2.5f, 0.5f, 0.0f});
        // Applied to the whole hierarchy because the collider that Body() hands to the handlers
        // may sit on a child object.
        car_->gameObject().SetLayerRecursively(LayerNames::kPlayerCar);
        m_ = &Manager();
        GameObject::Create("GameUIManager").AddComponent<GameUIManager>();
        scenes::AddRoadside(map_, ui::CreateSafeArea(ui::CreateCanvas("RoadsideCanvas")));
        Seconds(0.3);  // the cameras' Init
        speedCam_ = Named<SpeedMeterGame>("speedCamera1");
        jumpCam_ = Named<JumpMeterGame>("jumpCamera2");
        // Read after the setup, so the tests measure just the cash they earn themselves.
        startCash_ = Cash();
    }

    TotalDistance& totalDistance() { return *car_->GetComponent<TotalDistance>(); }
    Collider& Body() { return *car_->gameObject().GetComponentInChildren<Collider>(); }
    // The speed is set right before the handler runs, with no physics step in between to alter it,
    // so exact limits such as 80 and 79.9 can be tested.
    void PassSpeedCamera(float kmh) {
        car_->speed = kmh;
        speedCam_->OnTriggerEnter(Body());
    }
    void PassJumpCamera(float kmh) {
        car_->speed = kmh;
        jumpCam_->OnTriggerEnter(Body());
    }
    std::string Sign(const Ref<TextMesh3D>& t) { return t ? t->text() : "<none>"; }
    // isTakingPhoto reads the other way round from its name: it is true while a new shot may start
    // and false during one. Idle therefore wants it true and both game flags false.
    bool Idle() const { return m_->isTakingPhoto && !m_->isSpeedGamingTime && !m_->isJumpGamingTime; }

    content::MapData map_;
    Renderer* renderer_ = nullptr;
    VehicleController* car_ = nullptr;
    CarGameManager* m_ = nullptr;
    SpeedMeterGame* speedCam_ = nullptr;
    JumpMeterGame* jumpCam_ = nullptr;
    int startCash_ = 0;
};

TEST_F(RoadsideTest, CamerasWithNoSavedLevelShowLevelOneAndStoreItAtOnce) {
    ASSERT_TRUE(speedCam_ && jumpCam_);
    // The fallback of -1 tells a level that was really stored from one that is merely assumed when
    // the key is missing.
    EXPECT_EQ(Prefs().GetInt(keys::SpeedGameLevel(1), -1), 1);
    EXPECT_EQ(Prefs().GetInt(keys::JumpGameLevel(2), -1), 1);
    EXPECT_EQ(Sign(speedCam_->speedText), "80 KMH        LVL1");
    EXPECT_EQ(Sign(speedCam_->rewardText), "1000 $");
    EXPECT_EQ(Sign(speedCam_->speedCamera), "Speed Camera");
    EXPECT_EQ(Sign(jumpCam_->jumpText), "10 M          LVL1");
    EXPECT_EQ(Sign(jumpCam_->jumpCamera), "Jump Camera");
    // The missions' screens hide the cameras during a level.
    ASSERT_EQ(GameUIManager::Instance().speedGames.size(), 1u);
    EXPECT_EQ(GameUIManager::Instance().speedGames[0].get(), &speedCam_->gameObject());
    EXPECT_EQ(GameUIManager::Instance().jumpGames.size(), 1u);
}

TEST_F(RoadsideTest, SignLinesTooFarToReadAreNotDrawn) {
    ASSERT_TRUE(speedCam_ && jumpCam_);
    Frames(1);
    EXPECT_TRUE(speedCam_->speedText->enabled()) << "60 m away";
    EXPECT_FALSE(jumpCam_->jumpText->enabled()) << "160 m away";
    EXPECT_FALSE(jumpCam_->rewardText->enabled());
    EXPECT_FALSE(jumpCam_->jumpCamera->enabled());
    // Moves the camera instead of the car, bringing its sign from 160 m to 60 m. The drawing state
    // is expected to follow within one frame.
    jumpCam_->gameObject().transform().SetPosition({-6.5f, 0.0f, 60.0f});
    Frames(1);
    EXPECT_TRUE(jumpCam_->jumpText->enabled()) << "back within reading distance";
    EXPECT_TRUE(jumpCam_->jumpCamera->enabled());
}

TEST_F(RoadsideTest, SpeedExactlyAtTheRequirementPaysWithGoodJobAndRaisesTheLevel) {
    PassSpeedCamera(80.0f);
    EXPECT_FALSE(m_->isTakingPhoto);
    EXPECT_TRUE(m_->isSpeedGamingTime);
    EXPECT_TRUE(m_->flashImage->gameObject().activeSelf());
    EXPECT_TRUE(Shown(m_->jumpSpeedScreen));
    EXPECT_EQ(TextOf(m_->speedJumpStatsTxt), "Good job!");
    EXPECT_EQ(m_->speedJumpStatsTxt->color, (ui::Color{0, 1, 0, 1}));
    EXPECT_EQ(TextOf(m_->speedJumpRequiredTxt), "Your speed:");
    EXPECT_EQ(TextOf(m_->speedJumpTXT), "<size=110%>80<size=80%> KMH");
    PassSpeedCamera(200.0f);  // a second pass during the shot is not a second shot
    Seconds(1.0);
    EXPECT_LT(m_->flashImage->color.a, 0.05f) << "the flash fades out over 0.8 s";
    Seconds(2.1);
    // 3.1 s after the pass the prize is paid and the level raised once, although the camera was
    // passed twice. The second pass at 200 km/h must leave no trace in the cash or the level.
    EXPECT_EQ(Cash(), startCash_ + 1000);
    EXPECT_EQ(Prefs().GetInt(keys::SpeedGameLevel(1)), 2);
    EXPECT_EQ(Sign(speedCam_->speedText), "85 KMH        LVL2");
    EXPECT_EQ(Sign(speedCam_->rewardText), "2000 $");
    EXPECT_TRUE(m_->isTakingPhoto);
    EXPECT_TRUE(m_->isSpeedGamingTime) << "until the reward pop-up closes";
    Seconds(2.3);
    EXPECT_TRUE(Idle());
    EXPECT_FALSE(Shown(m_->rewardScreen));
    EXPECT_FALSE(Shown(m_->jumpSpeedScreen));
}

// A kill between the raised level and its prize would keep one and lose the other.
TEST_F(RoadsideTest, ACameraSuccessSavesItsLevelAndItsPrizeInOneTransaction) {
    std::vector<std::pair<bool, int>> seen;  // in a transaction, the saved level, at each balance change
    // The listener runs at the moment the balance changes, so it records the state in the middle
    // of the payment, which could not be seen from outside afterwards.
    Subscription listener = PlayerManager::onBalanceChanged().Subscribe(
        [&] { seen.emplace_back(Prefs().inTransaction(), Prefs().GetInt(keys::SpeedGameLevel(1))); });
    PassSpeedCamera(80.0f);
    Seconds(3.5);
    listener.Reset();
    ASSERT_FALSE(seen.empty());
    // The first balance change must find the transaction still open and level 2 already written,
    // which places the prize and the level in the same save.
    EXPECT_EQ(seen.front(), std::make_pair(true, 2));
}

TEST_F(RoadsideTest, TooSlowShowsTheRequirementAndKeepsTheLevel) {
    // The speed is cut to whole km/h, not rounded: 79.9 shows as 79. Rounding would show the
    // required 80 next to "Too slow!".
    PassSpeedCamera(79.9f);
    EXPECT_EQ(TextOf(m_->speedJumpTXT), "<size=110%>79<size=80%> KMH");
    EXPECT_EQ(TextOf(m_->speedJumpStatsTxt), "Too slow!");
    EXPECT_EQ(m_->speedJumpStatsTxt->color, (ui::Color{1, 0, 0, 1}));
    // A failure has two stages: the verdict with the driven speed comes first, then the
    // requirement in the same text fields. The camera stays blocked through both.
    Seconds(3.2);
    EXPECT_EQ(TextOf(m_->speedJumpRequiredTxt), "Required speed:");
    EXPECT_EQ(m_->speedJumpRequiredTxt->color, m_->greenColor);
    EXPECT_EQ(TextOf(m_->speedJumpTXT), "<size=110%>80<size=80%> KMH");
    EXPECT_FALSE(m_->isTakingPhoto);
    Seconds(3.0);
    EXPECT_FALSE(m_->speedJumpStatsTxt->enabled());
    EXPECT_TRUE(Idle());
    EXPECT_EQ(Cash(), startCash_);
    EXPECT_EQ(Prefs().GetInt(keys::SpeedGameLevel(1)), 1);
    Seconds(0.3);
    EXPECT_FALSE(Shown(m_->jumpSpeedScreen));
    EXPECT_FALSE(m_->flashImage->gameObject().activeSelf());
    // The flash faded to nothing during the shot, so its opacity has to be restored for the next
    // one to be visible.
    EXPECT_EQ(m_->flashImage->color.a, 1.0f);
}

TEST_F(RoadsideTest, DuringATestDriveASuccessPaysButTheLevelStays) {
    Prefs().SetInt(keys::kTestDrive, 1);
    PassSpeedCamera(120.0f);
    Seconds(3.2);
    EXPECT_EQ(Cash(), startCash_ + 1000);
    EXPECT_EQ(Prefs().GetInt(keys::SpeedGameLevel(1)), 1);
    EXPECT_EQ(Sign(speedCam_->speedText), "80 KMH        LVL1");
    // Together with the 3.2 s above this lets the reward pop-up close; until then the jump camera
    // would ignore the pass.
    Seconds(2.3);
    PassJumpCamera(60.0f);
    m_->JumpGameResult(40);
    Seconds(3.2);
    // Two first-level prizes of 1000, one from each camera, although neither level has moved.
    EXPECT_EQ(Cash(), startCash_ + 2000);
    EXPECT_EQ(Prefs().GetInt(keys::JumpGameLevel(2)), 1);
}

TEST_F(RoadsideTest, TheNinthSuccessRetiresTheCameraAndItsPopupStillCloses) {
    Prefs().SetInt(keys::SpeedGameLevel(1), 9);
    // The camera took its level from the save during the setup, so it has to read it again after
    // the test changes it.
    speedCam_->UpdateSpeedGame();
    EXPECT_EQ(speedCam_->requiredSpeed, 160) << "level 9 asks twice the first speed";
    EXPECT_EQ(speedCam_->rewardAmount, 26000);
    PassSpeedCamera(160.0f);
    Seconds(3.2);
    // Level 10 lies past the last playable one and is what marks the camera as retired in the
    // save.
    EXPECT_EQ(Prefs().GetInt(keys::SpeedGameLevel(1)), 10);
    // The camera's object is already off while its pop-up is still showing, so closing the pop-up
    // must not depend on the camera staying active.
    EXPECT_FALSE(speedCam_->gameObject().activeSelf());
    EXPECT_EQ(Cash(), startCash_ + 26000);
    EXPECT_TRUE(Shown(m_->rewardScreen));
    Seconds(2.3);
    EXPECT_FALSE(m_->isSpeedGamingTime);
    EXPECT_FALSE(Shown(m_->rewardScreen));

    // Retired for good: a camera built again from the save stays off.
    speedCam_->gameObject().SetActive(true);
    speedCam_->SpeedCameraMissionLevels();
    EXPECT_FALSE(speedCam_->gameObject().activeSelf());
}

TEST_F(RoadsideTest, AJumpCameraArmsOnlyAbove30KmhAndSwitchesTheRenderersVignette) {
    // The limit itself does not arm the camera: 30 is ignored and 30.5 is enough.
    PassJumpCamera(30.0f);
    EXPECT_TRUE(Idle());
    EXPECT_FALSE(renderer_->postProcess().vignette.enabled);
    PassJumpCamera(30.5f);
    EXPECT_TRUE(m_->isJumpGamingTime);
    EXPECT_FALSE(m_->isTakingPhoto);
    EXPECT_TRUE(m_->profile.vignette());
    EXPECT_TRUE(renderer_->postProcess().vignette.enabled);
    // The camera leaves its requirement, prize and id with the manager, because the result arrives
    // later through JumpGameResult with nothing but the metres.
    EXPECT_EQ(m_->tempRequiredJump, 10);
    EXPECT_EQ(m_->tempRewardAmount, 1000);
    EXPECT_EQ(m_->tempGameID, 2);
    PassSpeedCamera(150.0f);  // armed: no other shot
    EXPECT_FALSE(m_->isSpeedGamingTime);
}

TEST_F(RoadsideTest, LeavingTheSceneWithAJumpCameraArmedSwitchesTheVignetteOff) {
    PassJumpCamera(60.0f);
    ASSERT_TRUE(renderer_->postProcess().vignette.enabled);
    // Destroying the manager stands for leaving the scene. A frame runs before the check so that
    // the destruction can take effect.
    Destroy(m_->gameObject());
    Frames(1);
    EXPECT_FALSE(renderer_->postProcess().vignette.enabled) << "the renderer outlives the scene";
}

TEST_F(RoadsideTest, JumpResultsPassAtTheRequirementAndFailBelowIt) {
    struct Case {
        int meters;
        const char* verdict;
        int levelAfter;
        int cashAdded;
    };
    // The order matters. The 9 m jump fails and leaves level 1, so the 10 m jump still meets a
    // requirement of 10; had the success come first, the next requirement would be 15.
    for (const Case& c : {Case{9, "Too short!", 1, 0}, Case{10, "Great jump!", 2, 1000}}) {
        SCOPED_TRACE(c.meters);
        int before = Cash();
        PassJumpCamera(60.0f);
        // Any value other than zero will do: it makes the reset to 0 after a success visible.
        totalDistance().bonusJumpDistance = 12.0f;
        m_->JumpGameResult(c.meters);
        m_->JumpGameResult(c.meters);  // the camera is still armed: a second big jump is no second result
        EXPECT_EQ(TextOf(m_->speedJumpStatsTxt), c.verdict);
        EXPECT_EQ(TextOf(m_->speedJumpTXT), "<size=110%>" + std::to_string(c.meters) + "<size=80%> M");
        Seconds(3.2);
        EXPECT_FALSE(renderer_->postProcess().vignette.enabled);
        if (c.levelAfter == 1) {
            EXPECT_EQ(TextOf(m_->speedJumpRequiredTxt), "Required jump:");
            EXPECT_EQ(TextOf(m_->speedJumpTXT), "<size=110%>10<size=80%> M");
        } else {
            EXPECT_EQ(totalDistance().bonusJumpDistance, 0.0f);
            EXPECT_EQ(Sign(jumpCam_->jumpText), "15 M          LVL2");
        }
        // With the 3.2 s before, this gives the screens 6.4 s to finish, so the next case finds
        // the camera ready again.
        Seconds(3.2);
        EXPECT_TRUE(Idle());
        EXPECT_EQ(Prefs().GetInt(keys::JumpGameLevel(2)), c.levelAfter);
        EXPECT_EQ(Cash(), before + c.cashAdded);
    }
}

TEST_F(RoadsideTest, LeavingAGateWhileItOpensDoesNotCloseIt) {
    Gate* gate = Named<Gate>("gate1");
    ASSERT_TRUE(gate);
    gate->OnTriggerEnter(Body());
    Seconds(1.0);
    // The car leaves after 1 s, while the leaves are still turning. They must finish at 60 and -60
    // degrees, and the exit must not be remembered and acted on later.
    gate->OnTriggerExit(Body());
    Seconds(1.2);
    EXPECT_TRUE(gate->isGateOpen);
    EXPECT_NEAR(LocalYaw(gate->GateTrns), 60.0f, 0.5f);
    EXPECT_NEAR(LocalYaw(gate->mirrorLeaf), -60.0f, 0.5f);
    Seconds(2.5);
    EXPECT_TRUE(gate->isGateOpen) << "it stays open until the car comes and goes again";

    gate->OnTriggerEnter(Body());  // open: nothing to do
    Collision bump;
    bump.gameObject = &car_->gameObject();
    // An exit reported as a collision instead of a trigger is enough to close a gate that is fully
    // open.
    gate->OnCollisionExit(bump);
    Seconds(2.2);
    EXPECT_FALSE(gate->isGateOpen);
    EXPECT_NEAR(LocalYaw(gate->GateTrns), 0.0f, 0.5f);
}

TEST_F(RoadsideTest, ADiamondTouchedByTriggerAndCollisionInOneStepPaysOnce) {
    DiamondItem* diamond = Named<DiamondItem>("diamond1");
    ASSERT_TRUE(diamond);
    Frames(2);
    int before = Prefs().GetInt(keys::kDiamondAmount);
    Collision touch;
    touch.gameObject = &car_->gameObject();
    // Both events arrive without a frame between them, so the diamond has to mark itself as taken
    // at once; waiting for the next update would pay 6 instead of 3.
    diamond->OnTriggerEnter(Body());
    diamond->OnCollisionEnter(touch);
    EXPECT_EQ(Prefs().GetInt(keys::kDiamondAmount), before + 3);
    EXPECT_FALSE(diamond->gameObject().activeSelf());
    EXPECT_EQ(m_->diamondCounter, 1);
    EXPECT_TRUE(Shown(m_->diamondAddScreen));
    std::vector<GameObject*> fx;
    for (ParticleSystem* ps : FindObjectsOfType<ParticleSystem>())
        if (ps->gameObject().name() == "diamondFx") fx.push_back(&ps->gameObject());
    // A single effect shows that the second touch was ignored as a whole and not just left unpaid.
    ASSERT_EQ(fx.size(), 1u);
    // The effect belongs 1 m above the object that carries the car's collider, not at the
    // diamond's own place.
    glm::vec3 expected = Body().gameObject().transform().position() + glm::vec3(0, 1, 0);
    EXPECT_NEAR(glm::distance(fx[0]->transform().position(), expected), 0.0f, 1e-3f);
}

}  // namespace
}  // namespace tv::test
