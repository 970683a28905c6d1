/*
 * Builds dressed worlds in a test engine and checks the objects that come out: meshes, layers,
 * draw counts, colliders and loose cones. A WorldDressing plan, either made from the drive map's
 * layout with a fixed seed or filled in by hand, goes through DressWorld, which hangs the objects
 * under a root and returns statistics. The tests then walk the root's children and compare them
 * with the plan and with those statistics. The cone test also lets physics run, and the last test
 * looks at how layer names are shared between the physics and render tables.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "content/WorldDressing.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"
#include "platform/render/RenderLayers.h"
#include "support/TestEngine.h"

namespace tv::content {
namespace {

class WorldDressingTest : public test::EngineFixture {};

// Dresses the whole drive map once, adds the hills under the same root, and looks at each renderer
// and collider below it. The two statistics are kept apart because the renderer total has to be
// their sum.
TEST_F(WorldDressingTest, TheFirstMapDrawsInFewCallsWithEveryMeshValidAndOnItsLayer) {
    const WorldLayout layout = DriveMapLayout();
    const WorldDressing plan = PlanWorldDressing(layout, 0x7a11u);
    GameObject& root = GameObject::Create("World");
    const WorldMaterials materials = WorldMaterials::Create();
    WorldDressingStats dressed = DressWorld(root.transform(), plan, materials);
    WorldDressingStats hills = AddHillRing(root.transform(), layout, 1, materials);

    const int treeRock = LayerMask::NameToLayer(kTreeRockLayerName),
              terrain = LayerMask::NameToLayer(kTerrainLayerName);
    ASSERT_GE(treeRock, 0);
    ASSERT_GE(terrain, 0);
    EXPECT_EQ(RenderLayers::Get().NameToLayer(kTreeRockLayerName), treeRock) << "both tables agree";
    EXPECT_EQ(RenderLayers::Get().NameToLayer(kTerrainLayerName), terrain);

    // Far versions are inactive until a camera is far from them.
    std::vector<MeshRenderer*> renderers = root.GetComponentsInChildren<MeshRenderer>(true);
    int drawCalls = 0, onTreeRock = 0, onTerrain = 0;
    for (MeshRenderer* r : renderers) {
        SCOPED_TRACE(r->gameObject().name());
        ASSERT_TRUE(r->mesh());
        EXPECT_EQ(r->mesh()->Validate(), "");
        // Inactive far versions are still validated but add no draws. One draw is counted per
        // submesh: 14 × 14 squares at three each would be 588, over the limit of 400 below, so a
        // good share of the squares must need fewer.
        if (r->isActiveAndEnabled()) drawCalls += static_cast<int>(r->mesh()->submeshCount());
        const std::string& name = r->gameObject().name();
        if (name == "HillChunk") {
            EXPECT_EQ(r->gameObject().layer(), terrain);
            ++onTerrain;
        }
    }
    // The search included inactive objects, so the statistics must count the far versions too.
    EXPECT_EQ(static_cast<int>(renderers.size()), dressed.renderers + hills.renderers);
    EXPECT_GT(onTerrain, 4) << "the hills in squares";
    // Trees and rocks draw with the buildings; their colliders keep their layer.
    for (Collider* c : root.GetComponentsInChildren<Collider>(true)) {
        // Trees and rocks are recognised by collider shape, as they have no renderers of their own
        // to go by. Any capsule or sphere on another layer fails here; boxes are passed over.
        if (dynamic_cast<CapsuleCollider*>(c) || dynamic_cast<SphereCollider*>(c)) {
            EXPECT_EQ(c->gameObject().layer(), treeRock);
            ++onTreeRock;
        }
    }
    EXPECT_GT(onTreeRock, 0);
    // Hundreds of trees and dozens of buildings in a few hundred draws for the whole map in full
    // detail (a 14 x 14 grid of squares, three draws at most each, and the hills); a camera sees a
    // fraction of it (StaticBatchTest).
    EXPECT_LT(drawCalls, 400);
    EXPECT_GT(dressed.triangles, 20000u);
    EXPECT_EQ(dressed.cones, static_cast<int>(plan.cones.size()));
}

// Dresses the same plan twice, without and with a road, so that any difference in the statistics
// comes from the road alone.
TEST_F(WorldDressingTest, OtherStaticGeometryGoesIntoTheSquaresWithEveryTriangle) {
    const WorldLayout layout = DriveMapLayout();
    const WorldDressing plan = PlanWorldDressing(layout, 0x7a11u);
    const WorldMaterials materials = WorldMaterials::Create();
    const WorldDressingStats plain = DressWorld(GameObject::Create("Plain").transform(), plan, materials);
    // A road across several squares, and a simpler one for afar.
    const auto nearRoad = BuildRoadStrip({{-500, 0, -300}, {0, 0, 0}, {450, 0, 120}});
    RoadDef noKerbs;
    noKerbs.kerbs = false;
    // The far road follows the same three points as the near one, so both run through the same
    // squares and differ only in detail.
    const auto farRoad = BuildRoadStrip({{-500, 0, -300}, {0, 0, 0}, {450, 0, 120}}, noKerbs);
    GameObject& root = GameObject::Create("WithRoad");
    const WorldDressingStats with =
        DressWorld(root.transform(), plan, materials, {nearRoad.get(), farRoad.get()});
    // The sums are exact, so a triangle lost, doubled or cut in two at a square's border would
    // show up as a wrong count.
    EXPECT_EQ(with.triangles, plain.triangles + nearRoad->triangleCount());
    EXPECT_EQ(with.farTriangles, plain.farTriangles + farRoad->triangleCount());
    EXPECT_EQ(with.renderers, plain.renderers) << "no draw of their own where the dressing has squares";
}

// A small hand-made plan holds pairs that differ in what decides about a collider: a tree flagged
// as roadside and one not, a rock of 3 m and one of 0.8 m. Of the six pieces, four must get one.
TEST_F(WorldDressingTest, BuildingsLampsAndRoadsideTreesCanBeHit) {
    WorldDressing plan;
    PlacedBuilding b;
    b.position = {40, 0, 60};
    b.sizeM = {12, 18, 20};
    b.yawDeg = 90;
    plan.buildings.push_back(b);
    plan.lamps.push_back({{8, 0, 10}, 0});
    plan.trees.push_back({{30, 0, 10}, TreeKind::Conifer, 10, 0, true});
    plan.trees.push_back({{90, 0, 10}, TreeKind::Round, 8, 0, false});
    plan.rocks.push_back({{50, 0, 0}, 3.0f, 0, 1});
    plan.rocks.push_back({{55, 0, 0}, 0.8f, 0, 2});
    GameObject& root = GameObject::Create("World");
    WorldDressingStats stats = DressWorld(root.transform(), plan, WorldMaterials::Create());
    EXPECT_EQ(stats.staticColliders, 4) << "building, lamp, roadside tree, big rock";
    Frames(1);

    std::vector<Collider*> colliders = root.GetComponentsInChildren<Collider>();
    // Counts the colliders whose world bounds contain the point, not their true shapes. Since the
    // expected count is 1 and not merely above 0, a second collider over the same spot fails as
    // well.
    auto covering = [&](glm::vec3 p) {
        int n = 0;
        for (Collider* c : colliders) {
            glm::vec3 lo, hi;
            c->GetWorldBounds(lo, hi);
            n += glm::all(glm::greaterThanEqual(p, lo)) && glm::all(glm::lessThanEqual(p, hi));
        }
        return n;
    };
    // The building turned by 90°: its 20 m depth lies along x.
    EXPECT_EQ(covering({40 + 9.5f, 1, 60}), 1);
    // After the quarter turn the 12 m width lies along z and ends 6 m from the centre. So 5.5 m is
    // inside and 7 m outside, although 7 m would be inside if the 20 m depth still lay that way.
    EXPECT_EQ(covering({40, 17.5f, 60 + 5.5f}), 1);
    EXPECT_EQ(covering({40, 1, 60 + 7.0f}), 0) << "not wider than the walls";
    EXPECT_EQ(covering({8, 3, 10}), 1) << "lamp post";
    EXPECT_EQ(covering({30, 1, 10}), 1) << "roadside tree";
    EXPECT_EQ(covering({90, 1, 10}), 0) << "trees far from roads stay walk-through";
    EXPECT_EQ(covering({50, 0.5f, 0}), 1) << "big rock";
    EXPECT_EQ(covering({55, 0.2f, 0}), 0) << "small stones are driven over";
}

TEST_F(WorldDressingTest, ConesStandOnTheGroundUntilSomethingKnocksThem) {
    GameObject& ground = GameObject::Create("Ground");
    auto& floor = ground.AddComponent<BoxCollider>();
    floor.size = {100, 2, 100};
    // The box is 2 m high and centred 1 m down, which puts its top at y = 0 where the cones stand.
    floor.center = {0, -1, 0};
    WorldDressing plan;
    plan.cones = {{{0, 0, 0}, 0}, {{5, 0, 0}, 30}};
    GameObject& root = GameObject::Create("World");
    DressWorld(root.transform(), plan, WorldMaterials::Create());
    std::vector<Rigidbody*> cones = root.GetComponentsInChildren<Rigidbody>();
    // Asserted rather than expected, because the lines below index the list.
    ASSERT_EQ(cones.size(), 2u);
    EXPECT_FLOAT_EQ(cones[0]->mass, kConeMassKg);
    Seconds(2.0);
    for (Rigidbody* c : cones) {
        // Turning the up axis by the body's rotation gives the tilt: y above 0.99 means less than
        // about 8° from upright, and below 0.9, as asked after the knock, more than about 25°.
        glm::vec3 up = c->rotation() * glm::vec3(0, 1, 0);
        EXPECT_GT(up.y, 0.99f) << "still upright";
        EXPECT_NEAR(c->position().y, 0.0f, 0.05f) << "resting on the ground, not sunk or floating";
    }
    // After two seconds at rest the cone may be asleep, so it is woken before it is given its
    // speed.
    cones[1]->WakeUp();
    cones[1]->SetVelocity({8, 0, 0});
    // A negative turn about z tips the top towards +x, the way the cone is sent, so the slide and
    // the fall work together.
    cones[1]->SetAngularVelocity({0, 0, -10});
    Seconds(1.5);
    EXPECT_GT(cones[1]->position().x, 6.0f);
    EXPECT_LT((cones[1]->rotation() * glm::vec3(0, 1, 0)).y, 0.9f) << "knocked over";
}

TEST_F(WorldDressingTest, WorldLayerKeepsANameAlreadyGivenAndNeverTakesAnotherName) {
    // Layer 8 gets a foreign name and layer 12 the tree and rock name before WorldLayer is asked
    // for anything. It must then find 12 by name, enter it in the render table too, and choose a
    // layer other than these two for the terrain.
    ASSERT_TRUE(LayerMask::SetLayerName(8, "Water"));
    ASSERT_TRUE(LayerMask::SetLayerName(12, std::string(kTreeRockLayerName)));
    EXPECT_EQ(WorldLayer(kTreeRockLayerName), 12);
    EXPECT_EQ(RenderLayers::Get().NameToLayer(kTreeRockLayerName), 12);
    int terrain = WorldLayer(kTerrainLayerName);
    EXPECT_NE(terrain, 8);
    EXPECT_NE(terrain, 12);
    EXPECT_EQ(LayerMask::LayerToName(8), "Water");
    EXPECT_EQ(WorldLayer(kTerrainLayerName), terrain) << "asked twice, same layer";
}

}  // namespace
}  // namespace tv::content
