#include <gtest/gtest.h>

#include "content/StaticBatch.h"
#include "content/WorldDressing.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "support/TestEngine.h"

namespace tv::content {
namespace {

class StaticBatchTest : public test::EngineFixture {
  protected:
    struct View {
        int draws = 0;
        std::size_t triangles = 0;
    };

    // What a chase camera at this spot would draw of the map's dressing and hills.
    View DrawnFrom(glm::vec3 at, float yawDeg, const QualitySettings& quality) {
        Renderer::Get().ApplyQuality(quality);
        camera_->transform().SetPosition(at + glm::vec3(0, 2.5f, 0));
        camera_->transform().SetEulerAngles({6.0f, yawDeg, 0.0f});
        lod_->ShowFrom(camera_->transform().position());
        View v;
        for (MeshRenderer* r : Renderer::Get().CullRenderers(*camera_, 16.0f / 9.0f)) {
            v.draws += static_cast<int>(r->mesh()->submeshCount());
            v.triangles += r->mesh()->triangleCount();
        }
        return v;
    }

    void BuildFirstMap() {
        const WorldLayout layout = DriveMapLayout();
        GameObject& root = GameObject::Create("World");
        const WorldMaterials materials = WorldMaterials::Create();
        stats_ = DressWorld(root.transform(), PlanWorldDressing(layout, layout.dressing.seed), materials);
        AddHillRing(root.transform(), layout, 1, materials);
        lod_ = root.GetComponentInChildren<StaticBatchLod>();
        ASSERT_NE(lod_, nullptr);
        GameObject& cam = GameObject::Create("MainCamera");
        camera_ = &cam.AddComponent<Camera>();
        camera_->fieldOfViewDeg = 60.0f;
        camera_->farClipM = 2000.0f;
    }

    WorldDressingStats stats_;
    StaticBatchLod* lod_ = nullptr;
    Camera* camera_ = nullptr;
};

TEST_F(StaticBatchTest, FarCellsDrawCheaplyAndNearOnesInFull) {
    BuildFirstMap();
    EXPECT_LT(stats_.farTriangles * 10, stats_.triangles * 6)
        << "the far cells cost well under the near ones";
    struct Spot {
        const char* name;
        glm::vec3 at;
        float yawDeg;
    };
    for (const Spot& s :
         {Spot{"start", {2.5f, 0, 0}, 0.0f}, Spot{"town", {0, 0, 560}, 0.0f},
          Spot{"town looking south", {0, 0, 700}, 180.0f}, Spot{"drift pad", {-300, 0, 100}, 90.0f}}) {
        SCOPED_TRACE(s.name);
        lod_->nearM = 1e9f;
        const View full = DrawnFrom(s.at, s.yawDeg, QualitySettings::High());
        lod_->nearM = kBatchNearM;
        const View far = DrawnFrom(s.at, s.yawDeg, QualitySettings::High());
        EXPECT_LE(far.draws, full.draws);
        EXPECT_LT(far.draws, 100) << "the whole view to the hills";
        EXPECT_LE(far.triangles, full.triangles);
        // Every cell within reach shows in full, whatever the camera looks at.
        for (int c = 0; c < lod_->cellCount(); ++c) {
            glm::vec2 lo, hi;
            lod_->CellArea(c, lo, hi);
            const glm::vec2 p(s.at.x, s.at.z);
            const float d = glm::length(p - glm::clamp(p, lo, hi));
            if (d < kBatchNearM) {
                EXPECT_TRUE(lod_->showsNear(c)) << c;
            } else if (d > kBatchNearM + lod_->slackM) {
                EXPECT_FALSE(lod_->showsNear(c)) << c;
            }
        }
    }
    // Low's short draw distance culls whole cells.
    EXPECT_LT(DrawnFrom({0, 0, 700}, 180.0f, QualitySettings::Low()).triangles,
              DrawnFrom({0, 0, 700}, 180.0f, QualitySettings::High()).triangles / 2);
}

TEST_F(StaticBatchTest, ACellTurnsFarOnlyPastTheSlackAndACellWithoutFarVersionStays) {
    auto box = [](const char* name, glm::vec3 at) {
        GameObject& g = GameObject::Create(name);
        MeshBuilder b;
        b.AddBox(at, glm::vec3(10.0f));
        g.AddComponent<MeshRenderer>(b.Build(), Material::Create(ShaderKind::Lit));
        return &g;
    };
    GameObject& root = GameObject::Create("Batches");
    auto& lod = root.AddComponent<StaticBatchLod>();
    GameObject *nearA = box("NearA", {0, 0, 0}), *farA = box("FarA", {0, 0, 0});
    GameObject* nearB = box("NearB", {0, 0, 40});
    lod.AddCell(nearA, farA);
    lod.AddCell(nearB, nullptr);
    EXPECT_FALSE(farA->activeSelf()) << "built near";

    const float edge = 5.0f;  // the boxes reach 5 m from their centres
    lod.ShowFrom({edge + lod.nearM + lod.slackM * 0.5f, 0, 0});
    EXPECT_TRUE(lod.showsNear(0)) << "inside the slack it stays near";
    lod.ShowFrom({edge + lod.nearM + lod.slackM + 1.0f, 0, 0});
    EXPECT_FALSE(lod.showsNear(0));
    EXPECT_FALSE(nearA->activeSelf());
    EXPECT_TRUE(farA->activeSelf());
    EXPECT_TRUE(nearB->activeSelf()) << "no far version: never hidden";
    lod.ShowFrom({edge + lod.nearM + lod.slackM * 0.5f, 0, 0});
    EXPECT_FALSE(lod.showsNear(0)) << "inside the slack it stays far";
    lod.ShowFrom({edge + lod.nearM - 1.0f, 0, 500});
    EXPECT_FALSE(lod.showsNear(0)) << "distance across the ground to the nearest side, not the centre";
    lod.ShowFrom({edge + lod.nearM - 1.0f, 0, 3});
    EXPECT_TRUE(lod.showsNear(0));
    EXPECT_TRUE(nearA->activeSelf());
    EXPECT_FALSE(farA->activeSelf());
}

}  // namespace
}  // namespace tv::content
