/*
 * Checks the catalogue of rim designs: each one builds a valid mesh of radius 1 about the X axis
 * with its face towards -X, and lookups by index share meshes and clamp.
 */
#include <gtest/gtest.h>

#include <set>

#include "content/Rims.h"
#include "support/TestEngine.h"

namespace tv::content {
namespace {

class RimsTest : public test::EngineFixture {};

TEST_F(RimsTest, EveryDesignIsAValidUnitRimFacingMinusX) {
    ASSERT_GE(RimDesignCount(), 10);
    std::set<std::size_t> shapes;
    std::set<std::string_view> ids;
    int offRoad = 0;
    for (int i = 0; i < RimDesignCount(); ++i) {
        const RimDesign& d = RimDesignAt(i);
        SCOPED_TRACE(std::string(d.id));
        // insert reports false for an id already in the set, so this fails on a duplicate.
        EXPECT_TRUE(ids.insert(d.id).second);
        offRoad += d.offRoad;
        auto mesh = d.build();
        ASSERT_TRUE(mesh);
        EXPECT_EQ(mesh->Validate(), "");
        EXPECT_EQ(mesh->submeshCount(), 1u);
        EXPECT_GT(mesh->triangleCount(), 200u);
        EXPECT_LT(mesh->triangleCount(), 2500u);
        const Bounds& b = mesh->bounds();
        EXPECT_NEAR(b.max.y, 1.0f, 0.01f);
        EXPECT_NEAR(-b.min.y, 1.0f, 0.01f);
        EXPECT_NEAR(b.max.z, 1.0f, 0.01f);
        // Together with the check below, this holds the front of the face between -0.46 and -0.4.
        EXPECT_GE(b.min.x, -0.46f);
        EXPECT_LE(b.max.x, 0.40f);
        // The face is the -X side: the frontmost geometry is there, the barrel behind.
        EXPECT_LT(b.min.x, -0.4f);
        // A cheap fingerprint: 300 triangles and 400 vertices give 39700. Two designs with equal
        // counts would pass for one, so a new design must differ in at least one of them.
        shapes.insert(mesh->triangleCount() * 131 + mesh->vertexCount());
    }
    EXPECT_EQ(shapes.size(), std::size_t(RimDesignCount())) << "designs differ";
    EXPECT_GE(offRoad, 1);
}

TEST_F(RimsTest, MeshesAreSharedAndIndicesClamped) {
    EXPECT_EQ(RimMesh(3), RimMesh(3));
    EXPECT_NE(RimMesh(3), RimMesh(4));
    // An index outside the range gives the nearest end, not an error.
    EXPECT_EQ(RimMesh(-5), RimMesh(0));
    EXPECT_EQ(RimMesh(999), RimMesh(RimDesignCount() - 1));
    EXPECT_EQ(&RimDesignAt(999), &RimDesignAt(RimDesignCount() - 1));
    auto m = CreateRimMaterial("r", {0.2f, 0.4f, 0.6f, 1});
    EXPECT_EQ(m->color(), Color(0.2f, 0.4f, 0.6f, 1));
    EXPECT_EQ(m->shader(), ShaderKind::Lit);
}

}  // namespace
}  // namespace tv::content
