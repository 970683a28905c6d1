// What the driving map costs a chase camera on the benchmark's path (north up the long straight from the
// spawn through the town), per kind of geometry and quality level, headless through the renderer's
// culling. TARVANO_GEOMETRY_REPORT=1 prints the breakdown.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <map>
#include <string>

#include "content/WorldDressing.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"
#include "platform/render/Renderer.h"
#include "scenes/DriveMap.h"
#include "support/TestEngine.h"

namespace tv::scenes {
namespace {

struct Cost {
    int draws = 0;
    std::size_t triangles = 0;
};

// The kind of geometry a renderer belongs to, from the names of the objects above it.
std::string KindOf(const MeshRenderer& r) {
    std::string kind = r.gameObject().name();
    for (const Transform* t = r.transform().parent(); t; t = t->parent()) {
        const std::string& n = t->gameObject().name();
        if (n == "World") break;
        if (n == "Dressing" || n == "Hills" || n == "MapEdge" || n == "TeleportGate" || n == "Ramps") {
            kind = n + "/" + kind;
            break;
        }
        if (n == "Near" || n == "Far") kind = n + "/" + kind;
    }
    return kind;
}

bool StartsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

class DriveMapGeometryTest : public test::EngineFixture {
  protected:
    void SetUp() override {
        ASSERT_TRUE(BuildDriveMap());
        GameObject& cam = GameObject::Create("MainCamera");
        camera_ = &cam.AddComponent<Camera>();
        camera_->fieldOfViewDeg = 63.0f;
        camera_->farClipM = 2000.0f;
        Frames(1);
    }

    // The chase camera about 7 m behind and 2 m above a car at this point heading north; the batches
    // pick their versions in LateUpdate.
    std::map<std::string, Cost> Drawn(float z, const QualitySettings& q) {
        Renderer::Get().ApplyQuality(q);
        camera_->transform().SetPosition({2.5f, 2.3f, z - 7.0f});
        camera_->transform().SetEulerAngles({6.0f, 0.0f, 0.0f});
        Frames(1);
        std::map<std::string, Cost> out;
        for (MeshRenderer* r : Renderer::Get().CullRenderers(*camera_, 16.0f / 9.0f)) {
            Cost& c = out[KindOf(*r)];
            c.draws += static_cast<int>(r->mesh()->submeshCount());
            c.triangles += r->mesh()->triangleCount();
        }
        return out;
    }

    Camera* camera_ = nullptr;
};

TEST_F(DriveMapGeometryTest, AlongTheBenchPathEachLevelDrawsWithinItsBudget) {
    const bool report = std::getenv("TARVANO_GEOMETRY_REPORT") != nullptr;
    const QualitySettings levels[] = {QualitySettings::Low(), QualitySettings::Medium(),
                                      QualitySettings::High()};
    Cost mean[3];
    for (int level = 0; level < 3; ++level) {
        std::map<std::string, Cost> sum;
        Cost total;
        int spots = 0;
        for (float z = 30.0f; z <= 700.0f; z += 67.0f, ++spots) {
            for (const auto& [k, c] : Drawn(z, levels[level])) {
                sum[k].draws += c.draws;
                sum[k].triangles += c.triangles;
                total.draws += c.draws;
                total.triangles += c.triangles;
            }
        }
        mean[level] = {total.draws / spots, total.triangles / static_cast<std::size_t>(spots)};
        if (!report) continue;
        std::cout << "level " << level << " (mean of " << spots << " spots)\n";
        for (const auto& [k, c] : sum)
            std::cout << "  " << k << ": " << static_cast<float>(c.draws) / spots << " draws, "
                      << c.triangles / spots << " triangles\n";
        std::cout << "  total: " << static_cast<float>(total.draws) / spots << " draws, "
                  << mean[level].triangles << " triangles\n";
    }
    // When the roads, hills and edge were each one mesh: about 60 k triangles in 29 draws at Low, 80 k in
    // 43 at Medium and High.
    EXPECT_LT(mean[0].triangles, 32000u);
    EXPECT_LT(mean[0].draws, 24);
    // High's 1500 m reach the land north of the turning circle on a 2.8 km map: its far squares (one draw
    // each) to the dressing's 1000 m cut-off.
    for (int level = 1; level < 3; ++level) {
        EXPECT_LT(mean[level].triangles, 48000u) << level;
        EXPECT_LT(mean[level].draws, level == 1 ? 40 : 64) << level;
        EXPECT_LE(mean[level - 1].triangles, mean[level].triangles) << level;
    }
}

TEST_F(DriveMapGeometryTest, NothingFarBehindTheCameraIsDrawn) {
    Renderer::Get().ApplyQuality(QualitySettings::High());
    for (float z : {0.0f, 300.0f, 600.0f}) {
        camera_->transform().SetPosition({2.5f, 2.3f, z});
        camera_->transform().SetEulerAngles({6.0f, 0.0f, 0.0f});
        Frames(1);
        int pieces = 0;
        for (MeshRenderer* r : Renderer::Get().CullRenderers(*camera_, 16.0f / 9.0f)) {
            const std::string kind = KindOf(*r);
            // The gravel beds are one flat strip a side: one draw of a few triangles.
            if (!StartsWith(kind, "Dressing/") && !StartsWith(kind, "Hills/") &&
                !StartsWith(kind, "MapEdge/Near"))
                continue;
            ++pieces;
            // A square the camera is in may reach one square back (a building near its edge a little
            // more); nothing reaches farther.
            const float square =
                StartsWith(kind, "Hills/") ? content::kHillChunkM : content::kAreaCellM + 40.0f;
            EXPECT_GT(r->bounds().min.z, z - square) << kind << " reaches far behind the camera at " << z;
            EXPECT_GT(r->bounds().max.z, z) << kind;
        }
        EXPECT_GT(pieces, 3) << z;
    }
}

}  // namespace
}  // namespace tv::scenes
