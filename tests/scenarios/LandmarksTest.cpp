// The landmarks in the driving scene: built where the placements file says, their moving parts wired to
// the world's decorations, solid where a car can hit them, cheap to draw, and absent (with the rest of
// the map intact) when the file is broken.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "content/LandmarkData.h"
#include "content/LandmarkMeshes.h"
#include "content/StaticBatch.h"
#include "content/WorldHills.h"
#include "content/WorldLayout.h"
#include "platform/assets/AssetReader.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Paths.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "scenes/LandmarksSetup.h"
#include "scenes/MapEdge.h"
#include "support/GameHarness.h"
#include "support/TestEngine.h"
#include "world/Decorations.h"

namespace tv::test {
namespace {

// Reads the placements with the drive map's own half size, so the tests compare the scene with the
// shipped data and not with copied numbers. A failed load is reported here, and empty placements
// are returned in place of reading an empty optional.
content::LandmarkPlacements Shipped() {
    content::LandmarkLoadResult r = content::LoadLandmarksAsset(content::DriveMapLayout().halfSizeM);
    EXPECT_TRUE(r.ok()) << r.error;
    return r.placements.value_or(content::LandmarkPlacements{});
}

// Google Test builds a new fixture for each test, so every test here starts its own game.
class LandmarksTest : public ::testing::Test {
  protected:
    // Called by each test instead of from SetUp, so a test can change the asset source before the
    // drive scene is built. A failed ASSERT in here leaves only this helper, not the test that
    // called it.
    void Load() {
        ASSERT_EQ(game.Run("waitscene 1_garage"), "ok");
        ASSERT_EQ(game.Run("load 2NormalFreeSorunsuzFinish"), "ok");
        ASSERT_EQ(game.Run("frames 5"), "ok");
    }
    GameHarness game;
};

// Compares the components found in the running scene with the placements, so a landmark that is
// built but not wired to its decoration fails too.
TEST_F(LandmarksTest, MovingPartsStandWhereTheFilePutsThemAndTurnAsTheWorldsDecorations) {
    Load();
    const content::LandmarkPlacements p = Shipped();
    const float half = content::DriveMapLayout().halfSizeM;
    const std::uint32_t seed = content::DriveMapLayout().dressing.seed;

    std::vector<WindTurbine*> rotors = FindObjectsOfType<WindTurbine>(true);
    ASSERT_EQ(rotors.size(), p.turbines.size());
    for (WindTurbine* t : rotors) {
        EXPECT_EQ(t->axis, glm::vec3(0, 0, 1)) << "turns about its hub";
        EXPECT_FLOAT_EQ(t->minSpeed, p.turbineMinSpeedDeg);
        EXPECT_FLOAT_EQ(t->maxSpeed, p.turbineMaxSpeedDeg);
        const glm::vec3 hub = t->transform().position();
        // The land is sampled straight below the hub, so the 3 m tolerance has to cover any
        // difference in ground between there and the foot of the tower.
        const float land = content::LandHeightM({hub.x, hub.z}, half, seed);
        EXPECT_NEAR(hub.y - land, p.hubHeightM, 3.0f) << "hub at " << hub.x << ", " << hub.z;
        // Turbines may stand up to 16 m to either side of the crest line, once the hub's forward
        // offset is added.
        EXPECT_NEAR(hub.x, content::RidgeCrestX(half) + content::kTurbineHubForwardM, 16.0f);
    }

    Lighthouse* beam = FindObjectOfType<Lighthouse>();
    ASSERT_NE(beam, nullptr);
    const glm::vec3 lamp = beam->transform().position();
    EXPECT_NEAR(lamp.x, p.lighthouse->positionXZ.x, 0.01f);
    // Placements are two-dimensional: the y of positionXZ is the world's z.
    EXPECT_NEAR(lamp.z, p.lighthouse->positionXZ.y, 0.01f);
    EXPECT_GT(lamp.y, p.lampHeightM) << "on the headland, above the sea";
    ASSERT_NE(beam->GetComponent<MeshRenderer>(), nullptr);
    EXPECT_EQ(beam->GetComponent<MeshRenderer>()->materials().front()->blend, BlendMode::Additive);

    Zeeplin* ship = FindObjectOfType<Zeeplin>();
    ASSERT_NE(ship, nullptr);
    // Compares the whole list, so a missing, extra or reordered spawn point fails.
    EXPECT_EQ(ship->spawnPositions, p.zeppelinSpawns);
    // Drifting round one of them, in the sky.
    float nearest = 1e9f;
    // The test does not know which spawn point the ship started from, so it measures to the
    // nearest. The ship may be off that point by the length of kPunch, plus 1 m to spare.
    for (glm::vec3 at : p.zeppelinSpawns)
        nearest = std::min(nearest, glm::distance(at, ship->transform().position()));
    EXPECT_LT(nearest, glm::length(Zeeplin::kPunch) + 1.0f);
    ASSERT_NE(ship->GetComponent<MeshRenderer>(), nullptr);
    // The lowest point of the mesh has to clear 100 m, not just its centre.
    EXPECT_GT(ship->GetComponent<MeshRenderer>()->bounds().min.y, 100.0f);

    PlaneController* planes = FindObjectOfType<PlaneController>();
    ASSERT_NE(planes, nullptr);
    ASSERT_TRUE(planes->plane1.get() && planes->plane2.get());
    // Fails when both aircraft show as well as when neither does.
    EXPECT_NE(planes->plane1->activeSelf(), planes->plane2->activeSelf()) << "one of the two aircraft shows";
}

// Casts a ray at each kind of landmark from a known spot outside it and compares the distance to
// the hit with the one worked out from the placements and mesh sizes. This catches a collider that
// is absent and also one that is moved or of the wrong size.
TEST_F(LandmarksTest, ACarHitsTheCranesContainersHangarsLighthouseAndTurbines) {
    Load();
    const content::LandmarkPlacements p = Shipped();
    const float half = content::DriveMapLayout().halfSizeM;
    const std::uint32_t seed = content::DriveMapLayout().dressing.seed;
    const content::LandmarkPose& crane = p.cranes.front();
    const glm::vec3 craneFoot{crane.positionXZ.x, p.quayHeightM, crane.positionXZ.y};
    // The leg is half the leg span from the crane's centre in x and z. That offset is turned by
    // the crane's yaw before it is added, or the ray would miss the leg of a turned crane.
    const glm::vec3 leg =
        craneFoot + glm::angleAxis(glm::radians(crane.yawDeg), glm::vec3(0, 1, 0)) *
                        glm::vec3(-content::kCraneLegSpanXM * 0.5f, 0, -content::kCraneLegSpanZM * 0.5f);
    const content::ContainerStack& stack = p.containerStacks.front();
    // The ray starts 10 m short of the stack's near face, so the expected distance stays 10 m
    // whatever the size of the stack.
    const float stackHalfZ = content::ContainerStackSizeM(stack).z * 0.5f;
    const glm::vec2 tower = p.lighthouse->positionXZ, turbine = p.turbines.front().positionXZ,
                    hangar = p.hangars.front().positionXZ;
    // Lighthouse and turbine stand on the shaped land, so their rays start at a height above the
    // ground found there, while the quay and hangar rays use fixed levels.
    const float towerFoot = content::LandHeightM(tower, half, seed),
                turbineFoot = content::LandHeightM(turbine, half, seed);
    // Each expected distance is the gap from the start to the landmark's centre less its half
    // thickness or radius. The hangar ray starts 40 m from the centre, so it should hit at 40 m
    // minus half the hangar's depth.
    const struct {
        const char* what;
        glm::vec3 from, direction;
        float distance;
    } cases[] = {
        {"crane leg", leg + glm::vec3(-6, 2, 0), {1, 0, 0}, 6.0f - content::kCraneLegM * 0.5f},
        {"containers",
         {stack.pose.positionXZ.x, p.quayHeightM + 1.3f, stack.pose.positionXZ.y - stackHalfZ - 10.0f},
         {0, 0, 1},
         10.0f},
        {"hangar", {hangar.x, 2.0f, hangar.y + 40.0f}, {0, 0, -1}, 40.0f - content::kHangarSizeM.z * 0.5f},
        {"lighthouse",
         {tower.x - 20.0f, towerFoot + 1.5f, tower.y},
         {1, 0, 0},
         20.0f - content::kLighthouseBaseRadiusM},
        {"turbine tower",
         {turbine.x + 15.0f, turbineFoot + 2.5f, turbine.y},
         {-1, 0, 0},
         15.0f - content::kTurbineBaseRadiusM},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RaycastHit hit;
        // The 60 m reach is longer than the furthest start, 40 m, so a miss means nothing solid is
        // there.
        ASSERT_TRUE(Physics::Raycast(c.from, c.direction, 60.0f, hit));
        EXPECT_NEAR(hit.distance, c.distance, 0.6f);
    }
}

// Assets as shipped but for the landmarks file.
class BrokenLandmarks final : public AssetSource {
  public:
    BrokenLandmarks() : shipped_(Paths::FindAssetsDir()) {}
    // Swaps the content of one path and still reports success, so the loader fails on what the
    // file says and not on a file it could not read.
    bool Read(std::string_view path, std::string& bytes, std::string& why) const override {
        if (path != content::kLandmarksAsset) return shipped_.Read(path, bytes, why);
        // This is well-formed JSON. The fault is the crane's position, a single number where a
        // pair is needed, and the expected log message names that very field.
        bytes =
            R"({"harbour": {"quay": {"min": [1050, -500], "max": [1150, 300]}, "cranes": [{"position": 5}]}})";
        return true;
    }
    bool Exists(std::string_view path) const override { return shipped_.Exists(path); }
    std::vector<std::string> List(std::string_view folder) const override { return shipped_.List(folder); }
    std::string Locate(std::string_view path) const override { return shipped_.Locate(path); }

  private:
    FolderAssetSource shipped_;
};

// The source and the log capture must both be in place before Load, because the landmarks are
// read, and the message written, while the drive scene is being built.
TEST_F(LandmarksTest, ABrokenFileLeavesTheMapWithoutLandmarksAndSaysWhy) {
    Assets().SetSource(std::make_unique<BrokenLandmarks>());
    LogCapture log;
    Load();
    EXPECT_TRUE(
        log.Contains("The landmarks cannot be built: maps/landmarks.json: harbour.cranes[0].position: "
                     "should be a list of two numbers"));
    EXPECT_EQ(FindObjectOfType<WindTurbine>(true), nullptr);
    EXPECT_EQ(FindObjectOfType<Lighthouse>(true), nullptr);
    EXPECT_EQ(FindObjectOfType<PlaneController>(true), nullptr);
    // The rest of the map is there and drives.
    EXPECT_NE(FindObjectOfType<scenes::MapEdge>(), nullptr);
    EXPECT_EQ(game.Run("teleport 0 0.6 100 0"), "ok");
    EXPECT_EQ(game.Run("frames 30"), "ok");
}

// What the main camera draws of the landmarks alone at Medium, from where each is seen best and from
// where most of them are in view.
class LandmarkDrawsTest : public EngineFixture {};

// Builds the landmarks without the rest of the scene, so every renderer counted belongs to them.
TEST_F(LandmarkDrawsTest, LandmarksAddAFewDrawsWhereverTheyAreSeen) {
    const content::WorldLayout layout = content::DriveMapLayout();
    scenes::BuildLandmarks(Shipped(), layout);
    Camera& camera = GameObject::Create("MainCamera").AddComponent<Camera>();
    camera.fieldOfViewDeg = 60.0f;
    camera.farClipM = 2000.0f;
    Renderer::Get().ApplyQuality(QualitySettings::Medium());
    // Yaw 0 looks along +z and 90 along +x, so the ridge spot at 270 looks west.
    const struct {
        const char* spot;
        glm::vec3 at;
        float yawDeg;
    } spots[] = {
        {"harbour", {1010, 3, -120}, 80.0f},          {"airfield", {-160, 3, 1212}, 282.0f},
        {"lighthouse", {1130, 3, 630}, 55.0f},        {"ridge", {-900, 3, 0}, 270.0f},
        {"along the ridge", {-1080, 3, -1100}, 0.0f}, {"town", {0, 3, -300}, 0.0f},
    };
    int most = 0;
    for (const auto& s : spots) {
        SCOPED_TRACE(s.spot);
        camera.transform().SetPosition(s.at);
        camera.transform().SetEulerAngles({4.0f, s.yawDeg, 0.0f});
        // No frames run in this test, so the level of detail is set by hand for each spot before
        // culling. Otherwise the count could use levels chosen for another spot.
        for (content::StaticBatchLod* lod : FindObjectsOfType<content::StaticBatchLod>()) lod->ShowFrom(s.at);
        int draws = 0;
        // Each submesh counts as one draw, so a visible renderer with three submeshes adds three.
        for (MeshRenderer* r : Renderer::Get().CullRenderers(camera, 16.0f / 9.0f))
            draws += static_cast<int>(r->mesh()->submeshCount());
        EXPECT_LE(draws, 12);
        most = std::max(most, draws);
    }
    // Without this lower bound, views that see nothing would pass the limit of 12 with zero draws.
    EXPECT_GE(most, 3) << "the views see the landmarks at all";
    RecordProperty("mostDraws", most);
}

}  // namespace
}  // namespace tv::test
