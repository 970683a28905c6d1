/*
 * Checks the mesh builders for the town's pieces directly, without an engine. A piece writes its
 * triangles into the solid, glass and glow builders of a WorldSink, or into the solid one alone,
 * and the built meshes are tested for validity, position and size. Further tests cover how a seed
 * spreads lit windows, the cone's closed shape, the stripes of the chevron texture, and the hill
 * strips, whose heights must agree where they meet. SignedVolume serves the closed solids, where
 * the sign of the result tells whether the faces point outwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "content/WorldPieces.h"

namespace tv::content {
namespace {

// Six times the enclosed volume: positive when a closed mesh's faces point outwards.
float SignedVolume(const Mesh& m) {
    // Summed in double because a piece stands at (100, 0, 50), so the terms are large and mostly
    // cancel.
    double v = 0;
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        glm::dvec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
                   c = m.positions[m.indices[i + 2]];
        // This product is six times the signed volume of the tetrahedron between the origin and
        // the triangle. The division by 6 at the end therefore returns the volume itself, which is
        // why the cone test can compare it with a box.
        v += glm::dot(a, glm::cross(b, c));
    }
    return static_cast<float>(v / 6.0);
}

// One row of the table below: how to build a piece into a sink, and what its mesh must then
// satisfy.
struct PieceCase {
    std::string name;
    std::function<void(WorldSink&)> add;
    glm::vec3 expectMin, expectMax;  // the bounds must reach these points
    bool closed;                     // one closed solid: positive volume
};

// The pieces share one spot away from the origin, so a builder that forgot the position, or turned
// the piece after moving it, would miss its expected points.
TEST(WorldPieces, EveryPieceIsAValidMeshWhereItWasPlaced) {
    PlacedBuilding office;
    office.position = {100, 0, 50};
    office.sizeM = {14, 20, 18};
    PlacedBuilding tower = office;
    tower.style = BuildingStyle::Tower;
    tower.sizeM = {13, 45, 14};
    PlacedBuilding house = office;
    house.style = BuildingStyle::House;
    // The 6 m here is not the highest point: the house's row expects the mesh to reach 8 m.
    house.sizeM = {9, 6, 11};
    // Half a turn leaves the outline where it was, so the expected corners are simply half of 9 m
    // and 11 m.
    house.yawDeg = 180;
    PlacedBuilding shed = office;
    shed.style = BuildingStyle::Warehouse;
    shed.sizeM = {22, 8, 30};
    shed.yawDeg = 90;  // the 30 m depth now lies along x
    const glm::vec3 at(100, 0, 50);
    const std::vector<PieceCase> cases = {
        {"office", [&](WorldSink& s) { AddBuilding(s, office); }, at + glm::vec3(-7, 0, -9),
         at + glm::vec3(7, 20, 9), false},
        {"tower", [&](WorldSink& s) { AddBuilding(s, tower); }, at + glm::vec3(-6.5f, 0, -7),
         at + glm::vec3(6.5f, 45, 7), false},
        {"house", [&](WorldSink& s) { AddBuilding(s, house); }, at + glm::vec3(-4.5f, 0, -5.5f),
         at + glm::vec3(4.5f, 8, 5.5f), false},
        {"warehouse", [&](WorldSink& s) { AddBuilding(s, shed); }, at + glm::vec3(-15, 0, -11),
         at + glm::vec3(15, 8, 11), false},
        {"conifer",
         [&](WorldSink& s) {
             AddTree(s.solid, {at, TreeKind::Conifer, 10.0f, 30.0f});
         },
         at + glm::vec3(-1.5f, 0, -1.5f), at + glm::vec3(1.5f, 9.9f, 1.5f), false},
        {"round tree",
         [&](WorldSink& s) {
             AddTree(s.solid, {at, TreeKind::Round, 8.0f, 0.0f});
         },
         at + glm::vec3(-1.5f, 0, -1.5f), at + glm::vec3(1.5f, 7.0f, 1.5f), false},
        {"rock",
         [&](WorldSink& s) {
             AddRock(s.solid, {at, 2.0f, 45.0f, 9});
         },
         at + glm::vec3(-0.5f, 0, -0.5f), at + glm::vec3(0.5f, 0.6f, 0.5f), true},
        {"lamp",
         [&](WorldSink& s) {
             AddStreetLamp(s, {at, 0.0f});
         },
         at, at + glm::vec3(2.2f, kLampHeightM - 0.1f, 0), false},
        {"barrier",
         [&](WorldSink& s) {
             AddCrashBarrier(s.solid, {at, at + glm::vec3(0, 0, 20)});
         },
         at, at + glm::vec3(0, 0.7f, 20), false},
        {"ramp sign",
         [&](WorldSink& s) {
             AddChevronSign(s.solid, {at, 0.0f}, true);
         },
         at + glm::vec3(-0.6f, 0, 0), at + glm::vec3(0.6f, 2.3f, 0), false},
        {"curve sign",
         [&](WorldSink& s) {
             // The quarter turn moves the sign's 0.6 m half width from x to z, unlike the ramp
             // sign above with yaw 0.
             AddChevronSign(s.solid, {at, 90.0f}, false);
         },
         at + glm::vec3(0, 0, -0.6f), at + glm::vec3(0, 2.3f, 0.6f), false},
    };
    for (const PieceCase& c : cases) {
        SCOPED_TRACE(c.name);
        MeshBuilder solid, glass, glow;
        // The sink writes into these three builders, and the results are read from them after the
        // piece has been added.
        WorldSink sink{solid, glass, glow};
        c.add(sink);
        Bounds all;
        // A tree or rock fills the solid builder alone, so empty glass and glow meshes have to
        // pass validation too.
        for (MeshBuilder* b : {&solid, &glass, &glow}) {
            auto mesh = b->Build();
            EXPECT_EQ(mesh->Validate(), "");
            all.Encapsulate(mesh->bounds());
        }
        // This is the second build from the solid builder, made from a copy. The assertion below
        // relies on the first build having left its triangles in place.
        auto solidMesh = MeshBuilder(solid).Build();
        ASSERT_GT(solidMesh->triangleCount(), 0u);
        EXPECT_TRUE(all.Contains(c.expectMin) && all.Contains(c.expectMax))
            << "bounds " << all.min.x << "," << all.min.y << "," << all.min.z << " .. " << all.max.x << ","
            << all.max.y << "," << all.max.z;
        EXPECT_GE(all.min.y, -0.5f) << "nothing reaches far below the ground";
        // Nothing strays far from its spot (a wrong transform order would throw pieces across the map).
        EXPECT_LT(glm::length(all.center() - at), 30.0f);
        if (c.closed) {
            EXPECT_GT(SignedVolume(*solidMesh), 0.0f) << "faces point outwards";
        }
    }
}

// Window counts stand in for the pattern of lit rooms: the same seed must repeat them, and other
// seeds must mostly change them.
TEST(WorldPieces, BuildingsMixLitAndDarkWindowsBySeed) {
    PlacedBuilding b;
    b.sizeM = {15, 24, 20};
    auto windows = [&](std::uint32_t seed) {
        b.seed = seed;
        MeshBuilder solid, glass, glow;
        WorldSink sink{solid, glass, glow};
        AddBuilding(sink, b);
        // A window is two triangles, so halving the counts gives windows, dark ones first and lit
        // ones second.
        return std::pair{glass.Build()->triangleCount() / 2, glow.Build()->triangleCount() / 2};
    };
    auto [dark, lit] = windows(1);
    // In whole numbers, 21 lit windows need more than 63 / 2 = 31 dark ones, so at least about
    // three in five are dark.
    EXPECT_GT(dark, 3 * lit / 2) << "most windows are dark glass";
    EXPECT_GT(lit, 20u) << "but plenty are lit";
    EXPECT_EQ(windows(1), windows(1));
    int differing = 0;
    // Of the four seeds 2 to 5, three must differ from seed 1. One may match, because two
    // different patterns can have equal counts.
    for (std::uint32_t s = 2; s < 6; ++s) differing += windows(s) != windows(1);
    EXPECT_GE(differing, 3) << "the seed changes which rooms are lit";
}

TEST(WorldPieces, TrafficConeIsAClosedUprightSolid) {
    auto cone = BuildTrafficCone();
    EXPECT_EQ(cone->Validate(), "");
    EXPECT_NEAR(cone->bounds().min.y, 0.0f, 1e-4f);
    EXPECT_NEAR(cone->bounds().max.y, kConeHeightM, 1e-4f);
    EXPECT_NEAR(cone->bounds().size().x, kConeBaseM, 1e-3f);
    EXPECT_GT(SignedVolume(*cone), 0.01f);
    // A closed cone must enclose less than the box around it. Together with the lower limit, this
    // catches faces turned inwards and volumes far too large.
    EXPECT_LT(SignedVolume(*cone), kConeBaseM * kConeBaseM * kConeHeightM);
}

TEST(WorldPieces, ChevronTextureShowsChevronsPointingUpTheSlope) {
    auto tex = ChevronTexture(128);
    const Image& img = tex->image;
    ASSERT_EQ(img.width, 128);
    auto at = [&](float u, float v) {
        // The cast cuts down to a whole pixel, so u and v must stay below 1: 0.5 gives pixel 64,
        // while 1 would give 128, one past the last.
        return img.Pixel(static_cast<int>(u * 128), static_cast<int>(v * 128));
    };
    // Along a "^" the colour stays: a step sideways meets the same stripe a little further down (−v).
    int same = 0, total = 0;
    for (float v = 0.3f; v < 0.7f; v += 0.013f) {
        // A step of du sideways goes with 0.8 × du down. The largest step, 0.3, lowers v by 0.24,
        // so from v = 0.3 the lowest sample is at 0.06 and still inside the picture.
        for (float du : {0.1f, 0.2f, 0.3f}) {
            ++total;
            same += glm::all(
                glm::lessThan(glm::abs(at(0.5f, v) - at(0.5f + du, v - 0.8f * du)), glm::vec4(0.02f)));
            same += glm::all(
                glm::lessThan(glm::abs(at(0.5f, v) - at(0.5f - du, v - 0.8f * du)), glm::vec4(0.02f)));
        }
    }
    // Each pass makes two comparisons, left and right: 31 heights × 3 steps × 2 = 186, of which
    // 167 must match. The rest leaves room for samples that fall on either side of a stripe's
    // border.
    EXPECT_GE(same, total * 2 * 9 / 10);
    // Two colours across the middle, white edges.
    EXPECT_GT(glm::distance(at(0.5f, 0.1f), at(0.5f, 0.35f)), 0.5f);
    EXPECT_GT(at(0.01f, 0.5f).b, 0.9f);
}

// The ground is a square reaching 800 m each way, and the hills fill a 400 m band around it. The
// point (799, -799) must still be flat, so the edge is judged by the larger of |x| and |z|, not by
// the distance from the centre.
TEST(WorldPieces, HillRingRisesFromTheGroundEdgeAndItsStripsMeet) {
    const float half = 800.0f, band = 400.0f;
    EXPECT_EQ(HillHeightM({0, 0}, half, band, 3), 0.0f);
    EXPECT_EQ(HillHeightM({799, -799}, half, band, 3), 0.0f);
    EXPECT_LT(HillHeightM({0, 805}, half, band, 3), 2.0f) << "no cliff at the map's edge";
    EXPECT_GT(HillHeightM({0, 1100}, half, band, 3), 25.0f);
    auto pieces = BuildHillRing(half, band, 3);
    ASSERT_EQ(pieces.size(), 4u);
    // World positions of every vertex; where two strips share a point, they must agree on its height.
    std::map<std::pair<long, long>, std::pair<float, int>> seen;
    int shared = 0, mismatched = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const Mesh& m = *pieces[i].mesh;
        EXPECT_EQ(m.Validate(), "");
        EXPECT_GT(m.triangleCount(), 100u);
        for (glm::vec3 p : m.positions) {
            // Vertices are stored relative to their strip, so the strip's position has to be added
            // before strips can be compared.
            p += pieces[i].position;
            EXPECT_GE(std::max(std::abs(p.x), std::abs(p.z)), half - 0.01f)
                << "hills stay outside the ground";
            // Rounding to a tenth of a metre lets vertices match despite small float differences:
            // x = 800.02 and 799.98 both give 8000.
            auto key = std::pair{std::lround(p.x * 10), std::lround(p.z * 10)};
            auto [it, fresh] = seen.emplace(key, std::pair{p.y, static_cast<int>(i)});
            // emplace keeps the first vertex seen at a place. A repeat from the same strip is
            // skipped, and one from another strip must agree in height to a millimetre.
            if (!fresh && it->second.second != static_cast<int>(i)) {
                ++shared;
                mismatched += std::abs(it->second.first - p.y) > 1e-3f;
            }
        }
    }
    // Without this count, strips that never touched would pass the next check with nothing
    // compared.
    EXPECT_GT(shared, 40) << "neighbouring strips share their edges";
    EXPECT_EQ(mismatched, 0);
}

}  // namespace
}  // namespace tv::content
