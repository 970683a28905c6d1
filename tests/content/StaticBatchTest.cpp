/*
 * Checks how the static world is cut into squares and how much of it is drawn from a given spot.
 * SplitByCell and JoinByCell must keep every triangle while sorting the geometry into squares on
 * the ground. StaticBatchLod then switches each cell between its near version, its far version and
 * nothing, and ProjectedSizeCull hides small things by their height in pixels. Both switch with a
 * slack, so what they show depends on the earlier ShowFrom calls as well as on the position; the
 * order of the calls within a test therefore matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <tuple>
#include <vector>

#include "content/StaticBatch.h"
#include "content/WorldDressing.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"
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
        // The quality comes first because the distance at which cells turn far depends on it.
        // ShowFrom then has to run before the culling, which gathers the renderers for the state
        // it leaves behind.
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

    // Builds the dressed world, the hill ring and the camera, and fills the three fields below.
    // DrawnFrom uses the camera and the cells without checking them, so a test must call this
    // first. The dressing is planned from the layout's own seed, and the far plane of 2000 m lets
    // the view take in the hills.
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
    // Whole-number arithmetic for "less than 60 %": with 100000 near triangles, the far versions
    // must stay below 60000.
    EXPECT_LT(stats_.farTriangles * 10, stats_.triangles * 6)
        << "the far cells cost well under the near ones";
    struct Spot {
        const char* name;
        glm::vec3 at;
        float yawDeg;
    };
    // A square with nothing to show from afar (a few lamps and a barrier) keeps its near version.
    lod_->ShowFrom({1e6f, 0, 1e6f});
    // From a thousand kilometres away, a cell that still shows its near version has no far one.
    // This is noted before the loop, because close up such cells cannot be told from the rest.
    std::vector<bool> nearOnly;
    for (int c = 0; c < lod_->cellCount(); ++c) nearOnly.push_back(lod_->showsNear(c));
    for (const Spot& s :
         {Spot{"start", {2.5f, 0, 0}, 0.0f}, Spot{"town", {0, 0, 560}, 0.0f},
          Spot{"town looking south", {0, 0, 700}, 180.0f}, Spot{"drift pad", {-300, 0, 100}, 90.0f},
          Spot{"town grid", {3, 0, -330}, 180.0f}, Spot{"ring road", {1004, 0, -600}, 0.0f}}) {
        SCOPED_TRACE(s.name);
        // With this reach every cell shows its near version, which gives the cost of the view
        // without any far versions. The normal distance is put back before the second measurement,
        // and the cell checks below rely on that second state.
        lod_->nearM = 1e9f;
        const View full = DrawnFrom(s.at, s.yawDeg, QualitySettings::High());
        lod_->nearM = kBatchNearM;
        const View far = DrawnFrom(s.at, s.yawDeg, QualitySettings::High());
        // Setting the variable prints the measured figures and leaves the checks as they are.
        if (std::getenv("TARVANO_GEOMETRY_REPORT"))
            std::printf("%s: %d draws, %zu triangles (all near: %d, %zu)\n", s.name, far.draws, far.triangles,
                        full.draws, full.triangles);
        EXPECT_LE(far.draws, full.draws);
        EXPECT_LT(far.draws, 100) << "the whole view to the hills";
        EXPECT_LE(far.triangles, full.triangles);
        // Every cell within reach shows in full, whatever the camera looks at.
        for (int c = 0; c < lod_->cellCount(); ++c) {
            // Clamping the position to the cell's rectangle gives its nearest point, so the
            // distance is 0 inside the cell. For a cell from 0 to 100 on both axes, a camera at
            // (130, 50) is 30 m away.
            glm::vec2 lo, hi;
            lod_->CellArea(c, lo, hi);
            const glm::vec2 p(s.at.x, s.at.z);
            const float d = glm::length(p - glm::clamp(p, lo, hi));
            // Distances between kBatchNearM and the end of the slack are left unchecked. There the
            // result depends on what the cell showed before.
            if (d < kBatchNearM) {
                EXPECT_TRUE(lod_->showsNear(c)) << c;
            } else if (d > kBatchNearM + lod_->slackM) {
                EXPECT_TRUE(!lod_->showsNear(c) || nearOnly[static_cast<std::size_t>(c)]) << c;
            }
        }
    }
    // Low's short draw distance culls whole cells.
    EXPECT_LT(DrawnFrom({0, 0, 700}, 180.0f, QualitySettings::Low()).triangles,
              DrawnFrom({0, 0, 700}, 180.0f, QualitySettings::High()).triangles / 2);
}

TEST_F(StaticBatchTest, ACellTurnsFarOnlyPastTheSlackAndACellWithoutFarVersionStays) {
    // Makes a cube of 10 m around the given point, with the material that a renderer needs to
    // count as drawable geometry.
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
    // The cells are numbered in the order they are added: 0 has both versions, 1 has only a near
    // one.
    lod.AddCell(nearA, farA);
    lod.AddCell(nearB, nullptr);
    EXPECT_FALSE(farA->activeSelf()) << "built near";

    const float edge = 5.0f;  // the boxes reach 5 m from their centres
    // Going away, the cell turns far only beyond nearM + slackM. Coming back, it turns near only
    // below nearM, so a camera moving about in between does not make it flicker.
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
    // z = 3 lies within the box's -5 to 5, so only the gap along x counts, which is nearM - 1 m.
    // Measured to the centre, it would be more than nearM + 4 m and the cell would stay far.
    lod.ShowFrom({edge + lod.nearM - 1.0f, 0, 3});
    EXPECT_TRUE(lod.showsNear(0));
    EXPECT_TRUE(nearA->activeSelf());
    EXPECT_FALSE(farA->activeSelf());
}

// Every triangle of a mesh as its corners' attributes, per submesh slot, sorted: two meshes that draw
// the same give the same list whatever their vertex order.
using Corner = std::tuple<float, float, float, float, float, float, float, float, std::uint32_t>;
using Triangle = std::tuple<std::size_t, Corner, Corner, Corner>;
std::vector<Triangle> TrianglesOf(const Mesh& m) {
    Mesh withNormals = m;
    // Works on a copy, so the mesh under test keeps its missing normals. Normals are worked out
    // over the mesh as it is passed in, so pieces match the whole only if they carry the whole
    // mesh's smooth normals; computed per piece, they would differ along the cuts.
    if (withNormals.normals.size() != withNormals.positions.size()) withNormals.RecalculateNormals();
    std::vector<Triangle> out;
    for (std::size_t s = 0; s < m.submeshCount(); ++s) {
        const SubMesh sub = m.submesh(s);
        for (std::uint32_t i = sub.indexOffset; i + 3 <= sub.indexOffset + sub.indexCount; i += 3) {
            auto corner = [&](std::uint32_t v) {
                const glm::vec3 p = m.positions[v], n = withNormals.normals[v];
                const glm::vec2 uv = m.uvs.empty() ? glm::vec2(0) : m.uvs[v];
                return Corner{p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y, m.colors.empty() ? 0u : m.colors[v]};
            };
            // The corners keep their order within the triangle, so a turned winding counts as a
            // difference, and so does a triangle that moved to another slot.
            out.push_back({s, corner(m.indices[i]), corner(m.indices[i + 1]), corner(m.indices[i + 2])});
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

TEST(SplitByCellTest, ThePiecesTogetherDrawExactlyTheMeshEachInItsSquare) {
    // A bent road (asphalt and kerbs in two slots, normals given) and boxes whose smooth normals are
    // left to the upload, each across several squares.
    const auto road = BuildRoadStrip({{-150, 0, -40}, {0, 0, 0}, {120, 0, 90}, {130, 0, 260}});
    MeshBuilder boxes("boxes");
    // Thirteen spheres in a slanting row. With a radius of 4 m, the one at x = 0 lies across the
    // border between squares and has to be cut there.
    for (float x = -90.0f; x <= 90.0f; x += 15.0f) boxes.AddSphere({x, 2.0f, x * 0.5f}, 4.0f, 6, 4);
    auto smooth = boxes.Build();
    smooth->normals.clear();
    for (const std::shared_ptr<Mesh>& mesh : {road, smooth}) {
        SCOPED_TRACE(mesh->name);
        const float cell = 50.0f;
        const std::vector<MeshPiece> pieces = SplitByCell(*mesh, cell);
        EXPECT_GT(pieces.size(), 3u);
        std::vector<Triangle> joined;
        for (const MeshPiece& p : pieces) {
            EXPECT_EQ(p.mesh->Validate(), "");
            EXPECT_LE(p.mesh->submeshCount(), mesh->submeshCount());
            // A triangle belongs to the square that holds its centre, even if its corners reach
            // into the next one. The floor matters below zero: a centre at -10 with 50 m squares
            // is in square -1, where plain truncation would give 0. The cell's y holds the index
            // along z.
            for (std::size_t i = 0; i < p.mesh->indices.size(); i += 3) {
                const glm::vec3 c =
                    (p.mesh->positions[p.mesh->indices[i]] + p.mesh->positions[p.mesh->indices[i + 1]] +
                     p.mesh->positions[p.mesh->indices[i + 2]]) /
                    3.0f;
                EXPECT_EQ(static_cast<int>(std::floor(c.x / cell)), p.cell.x);
                EXPECT_EQ(static_cast<int>(std::floor(c.z / cell)), p.cell.y);
            }
            const std::vector<Triangle> t = TrianglesOf(*p.mesh);
            joined.insert(joined.end(), t.begin(), t.end());
        }
        // Pieces come out square by square, so the joined list is sorted again before it is
        // compared with the sorted list of the whole mesh.
        std::sort(joined.begin(), joined.end());
        EXPECT_TRUE(joined == TrianglesOf(*mesh)) << "same triangles, attributes and slots";
    }
    // An empty mesh gives no pieces at all, not one empty piece.
    EXPECT_TRUE(SplitByCell(*Mesh::Create(), 50.0f).empty());
}

TEST(SplitByCellTest, JoiningPiecesOfTheSameSquareKeepsEveryTriangle) {
    MeshBuilder a, b;
    a.AddBox({10, 0, 10}, glm::vec3(2));
    a.AddBox({110, 0, 10}, glm::vec3(2));
    b.AddBox({20, 0, 20}, glm::vec3(2));
    b.AddBox({10, 0, 210}, glm::vec3(2));
    // The boxes of a fall into squares (0, 0) and (1, 0), those of b into (0, 0) and (0, 2). Only
    // the first square is shared, which leaves three pieces, ordered by x and then by z. A box has
    // 12 triangles, so the shared square holds 24 and the other two 12 each.
    const auto joined = JoinByCell(SplitByCell(*a.Build(), 100.0f), SplitByCell(*b.Build(), 100.0f));
    ASSERT_EQ(joined.size(), 3u);
    EXPECT_EQ(joined[0].cell, glm::ivec2(0, 0));
    EXPECT_EQ(joined[0].mesh->triangleCount(), 24u) << "both boxes of the square";
    EXPECT_EQ(joined[1].cell, glm::ivec2(0, 2));
    EXPECT_EQ(joined[2].cell, glm::ivec2(1, 0));
    EXPECT_EQ(joined[1].mesh->triangleCount() + joined[2].mesh->triangleCount(), 24u);
}

TEST_F(StaticBatchTest, AShortDrawDistanceBringsTheFarVersionsNearerAndFarCellsCanHideWithSlack) {
    GameObject& root = GameObject::Create("Batches");
    auto& lod = root.AddComponent<StaticBatchLod>();
    auto box = [](const char* name) {
        GameObject& g = GameObject::Create(name);
        MeshBuilder b;
        b.AddBox({0, 0, 0}, glm::vec3(10.0f));
        g.AddComponent<MeshRenderer>(b.Build(), Material::Create(ShaderKind::Lit));
        return &g;
    };
    GameObject *nearA = box("NearA"), *farA = box("FarA"), *nearB = box("NearB");
    lod.AddCell(nearA, farA);
    lod.AddCell(nearB, nullptr);
    // Set beyond the near distances tested below, so the loop sees only the change between near
    // and far.
    lod.cullM = 600.0f;
    const float edge = 5.0f;
    struct Case {
        const char* level;
        QualitySettings quality;
        float nearM;
    };
    // On Low, the near distance is a share of 280 m; Medium and High use the full kBatchNearM.
    for (const Case& c : {Case{"Low", QualitySettings::Low(), 280.0f * kBatchNearShareOfDrawDistance},
                          Case{"Medium", QualitySettings::Medium(), kBatchNearM},
                          Case{"High", QualitySettings::High(), kBatchNearM}}) {
        SCOPED_TRACE(c.level);
        Renderer::Get().ApplyQuality(c.quality);
        EXPECT_FLOAT_EQ(lod.NearDistanceM(), c.nearM);
        lod.ShowFrom({0, 0, 0});
        EXPECT_TRUE(lod.showsNear(0));
        lod.ShowFrom({edge + c.nearM + lod.slackM * 0.5f, 0, 0});
        EXPECT_TRUE(lod.showsNear(0)) << "inside the slack";
        lod.ShowFrom({edge + c.nearM + lod.slackM + 1.0f, 0, 0});
        EXPECT_FALSE(lod.showsNear(0));
        EXPECT_TRUE(farA->activeSelf());
        lod.ShowFrom({edge + c.nearM + lod.slackM * 0.5f, 0, 0});
        EXPECT_FALSE(lod.showsNear(0)) << "back inside the slack it stays far";
        lod.ShowFrom({edge + c.nearM - 1.0f, 0, 0});
        EXPECT_TRUE(lod.showsNear(0));
        // Brings the cell back to near before the next quality is applied, since inside the slack
        // the outcome depends on the state before.
        lod.ShowFrom({0, 0, 0});
    }
    // Past cullM nothing of a cell shows, with or without a far version, and it comes back only once
    // nearer than the slack.
    lod.ShowFrom({edge + 601.0f, 0, 0});
    EXPECT_TRUE(lod.showsNothing(0));
    EXPECT_TRUE(lod.showsNothing(1));
    EXPECT_FALSE(nearA->activeSelf());
    EXPECT_FALSE(farA->activeSelf());
    EXPECT_FALSE(nearB->activeSelf());
    // Hiding has its slack on the inner side: a cell vanishes past 600 m and returns only below
    // 600 m - slackM, whereas the slack for the far version lies outside nearM.
    lod.ShowFrom({edge + 600.0f - lod.slackM * 0.5f, 0, 0});
    EXPECT_TRUE(lod.showsNothing(1)) << "inside the slack it stays hidden";
    // Back in reach but still beyond the near distance, so cell 0 returns with its far version and
    // not its near one.
    lod.ShowFrom({edge + 600.0f - lod.slackM - 1.0f, 0, 0});
    EXPECT_FALSE(lod.showsNothing(0));
    EXPECT_TRUE(farA->activeSelf());
    EXPECT_FALSE(nearA->activeSelf());
    EXPECT_TRUE(nearB->activeSelf()) << "no far version: its near one";
}

TEST_F(StaticBatchTest, SmallThingsHideOnceAFewPixelsTallAndShowAgainNearer) {
    GameObject& cone = GameObject::Create("Cone");
    MeshBuilder b;
    b.AddBox({0, 0, 0}, glm::vec3(0.7f));
    auto& renderer = cone.AddComponent<MeshRenderer>(b.Build(), Material::Create(ShaderKind::Lit));
    auto& cull = GameObject::Create("Cones").AddComponent<ProjectedSizeCull>();
    // The height is given by the caller and matches the box built above.
    cull.Add(renderer, 0.7f);
    // 60° on 720 pixels: 623.5 pixels per metre at 1 m, so 0.7 m is 3 pixels at 145.5 m.
    const float hideAt = 0.7f * 360.0f / std::tan(glm::radians(30.0f)) / cull.minPixels;
    // The cone stands at the origin, so z is the camera's distance. One metre before the limit the
    // cone is still just over minPixels tall.
    cull.ShowFrom({0, 0, hideAt - 1.0f}, 60.0f, 720.0f);
    EXPECT_TRUE(cull.shows(0));
    cull.ShowFrom({0, 0, hideAt + 1.0f}, 60.0f, 720.0f);
    EXPECT_FALSE(cull.shows(0));
    EXPECT_FALSE(renderer.enabled());
    cull.ShowFrom({0, 0, hideAt - 1.0f}, 60.0f, 720.0f);
    EXPECT_FALSE(cull.shows(0)) << "inside the slack it stays hidden";
    // To come back, the cone must be taller than minPixels by the slack as well, so the distance
    // is divided by 1 + slack.
    cull.ShowFrom({0, 0, hideAt / (1.0f + cull.slack) - 1.0f}, 60.0f, 720.0f);
    EXPECT_TRUE(cull.shows(0));
    // Half the distance doubles the 3 pixels to 6, and narrowing the view from 60° to 20° enlarges
    // that about 3.3 times, to nearly 20.
    cull.ShowFrom({0, 0, hideAt * 0.5f}, 20.0f, 720.0f);
    EXPECT_TRUE(cull.shows(0)) << "a narrower view makes it larger";
    // The 6 pixels at this distance on a target of 720 shrink to about 1.7 on one of 200, which is
    // below the 3 needed.
    cull.ShowFrom({0, 0, hideAt * 0.5f}, 60.0f, 200.0f);
    EXPECT_FALSE(cull.shows(0)) << "a smaller target makes it smaller";
}

}  // namespace
}  // namespace tv::content
