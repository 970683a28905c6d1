// The missions' props: valid low-poly meshes of the sizes the missions rely on, few draws each, shared
// between props of a kind and owned by the engine that made them.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/ContentCache.h"
#include "content/MissionProps.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/TrailerLink.h"
#include "platform/vehicle/VehicleWheel.h"
#include "support/TestEngine.h"

namespace tv::content {
namespace {

struct PropStats {
    // A draw is counted per submesh, since each submesh has a material of its own.
    std::size_t renderers = 0, triangles = 0, draws = 0;
    Bounds bounds;  // of every mesh in the prop's local space, before child transforms
};

// Adds up the meshes of the prop and checks each one on the way, so tests that only want the
// bounds check validity as well. Each renderer found must hold a mesh, because it is dereferenced
// at once. The checks are EXPECTs: a bad mesh is reported and the count goes on.
PropStats Stats(GameObject& root) {
    PropStats s;
    for (MeshRenderer* r : root.GetComponentsInChildren<MeshRenderer>(true)) {
        ++s.renderers;
        const Mesh& m = *r->mesh();
        EXPECT_EQ(m.Validate(), "") << m.name;
        EXPECT_EQ(m.colors.size(), m.positions.size()) << m.name << ": coloured in its vertices";
        s.triangles += m.triangleCount();
        s.draws += m.submeshCount();
        EXPECT_EQ(r->materials().size(), m.submeshCount()) << m.name << ": a material for every part";
        // Takes the smallest and largest value per axis, which makes the box a union over all the
        // meshes. Child transforms are left out, so a part that is moved by its transform counts
        // where its vertices lie.
        s.bounds.min = glm::min(s.bounds.min, m.bounds().min);
        s.bounds.max = glm::max(s.bounds.max, m.bounds().max);
    }
    return s;
}

class MissionPropsTest : public test::EngineFixture {};

TEST_F(MissionPropsTest, EveryPropIsAFewValidDrawsOfBoundedSize) {
    // Both limits are inclusive. An entry that leaves out the last value gets up = 1, the Y axis;
    // the checkpoint gives 2, the Z axis.
    struct Case {
        std::string name;
        std::function<void(GameObject&)> build;
        std::size_t maxTriangles, maxDraws;
        int up = 1;  // the local axis that points up: the checkpoint stands turned about X
    };
    // The lambdas bring builders with different parameters to one signature and drop results such
    // as the marker's text. The guard is built at two lengths because its triangles may grow with
    // the length, up to 2000 for 100 m, while it must stay a single draw.
    const Case cases[] = {
        {"checkpoint", [](GameObject& g) { BuildCheckpointVisual(g, 14.0f); }, 200, 2, 2},
        {"banner", [](GameObject& g) { BuildStartFinishBanner(g, 14.0f, StartFinishLineMaterial()); }, 200,
         2},
        {"road guard", [](GameObject& g) { BuildRoadGuard(g, 12.0f); }, 400, 1},
        {"fence side", [](GameObject& g) { BuildRoadGuard(g, 100.0f); }, 2000, 1},
        {"drift marker", [](GameObject& g) { BuildBaseMarker(g, MissionKind::Drift); }, 400, 3},
        {"time-race marker", [](GameObject& g) { BuildBaseMarker(g, MissionKind::TimeRace); }, 400, 3},
        {"smash marker", [](GameObject& g) { BuildBaseMarker(g, MissionKind::Smash); }, 400, 3},
        {"carrier marker", [](GameObject& g) { BuildBaseMarker(g, MissionKind::Carrier); }, 400, 3},
        {"start props", [](GameObject& g) { BuildStartProps(g, MissionKind::TimeRace); }, 1200, 1},
        {"plus item", [](GameObject& g) { BuildSmashItemVisual(g, true); }, 200, 1},
        {"minus item", [](GameObject& g) { BuildSmashItemVisual(g, false); }, 200, 1},
        {"barrel", [](GameObject& g) { BuildBarrelVisual(g); }, 200, 1},
        {"finish bay",
         [](GameObject& g) {
             BuildFinishBayVisual(g, {4.5f, 2.0f, 7.5f});
         },
         300, 2},
        {"trailer",
         [](GameObject& g) {
             BuildTrailerVisual(g, {1.9f, 0.5f, 4.0f}, 0.8f);
         },
         300, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each prop gets a root of its own, so Stats cannot count the parts of an earlier one.
        GameObject& root = GameObject::Create(c.name);
        c.build(root);
        const PropStats s = Stats(root);
        EXPECT_GT(s.triangles, 0u);
        EXPECT_LE(s.triangles, c.maxTriangles);
        EXPECT_LE(s.draws, c.maxDraws);
        // Compares along the prop's own up axis, because the bounds are taken before any turning.
        // Up to 5 cm below zero is accepted.
        EXPECT_GE(s.bounds.min[c.up], -0.05f) << "stands on the ground, not in it";
    }
}

TEST_F(MissionPropsTest, PropsHaveTheSizesTheMissionsRelyOn) {
    // A checkpoint at its active scale spans its width; it stands with local +Z up.
    GameObject& gate = GameObject::Create("gate");
    BuildCheckpointVisual(gate, 14.0f);
    const Bounds gateBounds = Stats(gate).bounds;
    // The mesh is narrower or wider than the gate by the active scale, which local bounds do not
    // include, so the width is multiplied by it before it is compared with the 14 m asked for.
    EXPECT_NEAR((gateBounds.max.x - gateBounds.min.x) * kCheckpointActiveScaleX, 14.0f, 1.0f);
    EXPECT_GT(gateBounds.max.z, 4.0f) << "tall enough to read over a car";

    GameObject& guard = GameObject::Create("guard");
    BuildRoadGuard(guard, 12.0f);
    const BoxCollider* box = guard.GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr) << "a road guard blocks the road";
    EXPECT_FLOAT_EQ(box->size.x, 12.0f);
    EXPECT_GT(box->size.y, 0.7f);

    GameObject& barrel = GameObject::Create("barrel");
    BuildBarrelVisual(barrel);
    const Bounds b = Stats(barrel).bounds;
    // Together with the ground check above, this puts the barrel's foot at the origin. The largest
    // x equals the radius only if its axis runs through x = 0.
    EXPECT_NEAR(b.max.y, kBarrelHeightM, 0.05f);
    EXPECT_NEAR(b.max.x, kBarrelRadiusM, 0.05f);

    GameObject& item = GameObject::Create("item");
    BuildSmashItemVisual(item, true);
    EXPECT_NEAR(Stats(item).bounds.max.y, 1.0f, 0.1f);

    GameObject& bay = GameObject::Create("bay");
    BuildFinishBayVisual(bay, {4.5f, 2.0f, 7.5f});
    const Bounds bayBounds = Stats(bay).bounds;
    EXPECT_NEAR(bayBounds.max.x - bayBounds.min.x, 4.5f, 1.0f) << "posts just outside the lines";
    EXPECT_NEAR(bayBounds.max.z - bayBounds.min.z, 7.5f, 1.0f);

    // The trailer's wheels get tyres that turn with them.
    GameObject& trailer = GameObject::Create("trailer");
    const TrailerDef def;
    // The wheels must exist before the visual is built, so that it can give them their models. The
    // table above builds the same visual on a bare object, so it must also work without this call.
    BuildTrailer(def, trailer);
    BuildTrailerVisual(trailer, def.bodySize, def.towbarLength);
    const auto wheels = trailer.GetComponentsInChildren<VehicleWheel>(true);
    ASSERT_FALSE(wheels.empty());
    // Wheels without a model are skipped, and a model counts only if it has a renderer on its own
    // object rather than on a child.
    int tyres = 0;
    for (const VehicleWheel* w : wheels)
        if (const GameObject* model = w->wheelModel.get())
            tyres += model->GetComponent<MeshRenderer>() ? 1 : 0;
    EXPECT_EQ(tyres, 2) << "the jockey wheel has no model of its own";

    // The level number reads from 30 m: a line about as tall as a car's roof is long.
    GameObject& base = GameObject::Create("base");
    // The builder hands back the number's text so that a caller can change it later; it starts at
    // "1".
    TextMesh3D& number = BuildBaseMarker(base, MissionKind::Smash);
    EXPECT_EQ(number.text(), "1");
    EXPECT_GE(number.characterSizeM, 0.7f);
    EXPECT_GT(number.transform().position().y, 4.0f) << "above a car";
}

TEST_F(MissionPropsTest, StartAndFinishBannersReadDifferentlyAndTheFinishIsChequered) {
    auto start = StartLineTexture(), finish = FinishLineTexture();
    ASSERT_TRUE(start && finish);
    // Compares pointers: the two lines must be separate textures. Whether they also look different
    // is measured at the end of the test.
    EXPECT_NE(start, finish);
    EXPECT_EQ(StartFinishLineMaterial()->GetTexture("_MainTex"), start) << "a level starts at the start line";
    const Image& f = finish->image;
    ASSERT_FALSE(f.empty());
    // Neighbouring squares along a row alternate black and white.
    int changes = 0;
    // Walks the middle row and starts at 1 because each pixel is compared with its left neighbour.
    // Red alone is enough to tell black from white. A change counts only if it happens within one
    // pixel, and 8 changes mean at least 9 squares.
    for (int x = 1; x < f.width; ++x) {
        const Color a = f.Pixel(x - 1, f.height / 2), b = f.Pixel(x, f.height / 2);
        changes += std::abs(a.r - b.r) > 0.8f ? 1 : 0;
    }
    EXPECT_GE(changes, 8);
    int differ = 0;
    // Samples every fourth pixel both ways, about one in 16, and wants more than a third of them
    // to differ. An image of 256 by 64 gives 1024 samples, of which more than 341 must differ. The
    // start image is read at the finish image's coordinates, so it must be at least as large.
    for (int y = 0; y < f.height; y += 4)
        for (int x = 0; x < f.width; x += 4)
            differ += glm::distance(f.Pixel(x, y), start->image.Pixel(x, y)) > 0.3f;
    EXPECT_GT(differ, f.width * f.height / 16 / 3) << "the two designs are told apart at a glance";
}

TEST_F(MissionPropsTest, PropsOfAKindShareTheirMeshAndTheEngineOwnsIt) {
    GameObject& a = GameObject::Create("a");
    GameObject& b = GameObject::Create("b");
    BuildSmashItemVisual(a, true);
    BuildSmashItemVisual(b, true);
    const auto* ra = a.GetComponent<MeshRenderer>();
    const auto* rb = b.GetComponent<MeshRenderer>();
    ASSERT_TRUE(ra && rb);
    EXPECT_EQ(ra->mesh(), rb->mesh());
    EXPECT_EQ(ra->sharedMaterial(), rb->sharedMaterial());
    // Weak pointers do not keep the mesh or the texture alive, so they can tell whether anything
    // else still does.
    const std::weak_ptr<Mesh> held = ra->mesh();
    const std::weak_ptr<Texture> texture = FinishLineTexture();
    // The old engine is destroyed before the new one is made; assigning straight away would have
    // both alive for a moment. After this, only the weak pointers from before are read.
    engine_.reset();
    engine_ = std::make_unique<Engine>();
    EXPECT_TRUE(held.expired()) << "no mesh outlives its engine";
    EXPECT_TRUE(texture.expired());
    // Building the same prop again shows that the shared mesh is made anew for the new engine, not
    // looked up in something left over from the old one.
    GameObject& c = GameObject::Create("c");
    BuildSmashItemVisual(c, true);
    EXPECT_NE(c.GetComponent<MeshRenderer>()->mesh(), nullptr);
}

}  // namespace
}  // namespace tv::content
