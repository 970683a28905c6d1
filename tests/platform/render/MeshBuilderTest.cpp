// Procedural meshes must be valid, closed where they are solids, and face outwards.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <functional>
#include <map>
#include <tuple>

#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshShapes.h"

namespace tv {
namespace {

// Vertices at the same place count as one, so hard edges (split normals) still close.
using Key = std::tuple<long, long, long>;
Key Weld(glm::vec3 p) {
    return {std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4)};
}

// Every undirected edge used by exactly two triangles, once in each direction.
std::string ClosedProblem(const Mesh& m) {
    // Counts each edge by direction. Two neighbouring triangles with the same winding run along
    // their common edge in opposite directions, so a hole or a flipped triangle shows up as
    // unequal counts.
    std::map<std::pair<Key, Key>, int> directed;
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        for (int k = 0; k < 3; ++k) {
            Key a = Weld(m.positions[m.indices[i + k]]), b = Weld(m.positions[m.indices[i + (k + 1) % 3]]);
            if (a == b) continue;  // degenerate sliver at a pole or axis
            ++directed[{a, b}];
        }
    }
    for (const auto& [e, n] : directed) {
        // An edge with no partner counts as 0 the other way, which is how an open border is
        // reported. Only the balance is compared, so an edge used twice in each direction passes
        // too.
        auto back = directed.find({e.second, e.first});
        int reverse = back == directed.end() ? 0 : back->second;
        if (n != reverse)
            return "an edge is used " + std::to_string(n) + " times one way and " + std::to_string(reverse) +
                   " the other";
    }
    return {};
}

// Adds up the signed tetrahedra between the origin and each triangle. Counter-clockwise triangles
// seen from outside add up to a positive volume, and an inside-out mesh gives the same size with a
// minus sign. The corners (1,0,0), (0,1,0), (0,0,1) contribute 1/6. The sum only means a volume
// when the mesh is closed.
double SignedVolume(const Mesh& m) {
    double v = 0;
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        glm::dvec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
                   c = m.positions[m.indices[i + 2]];
        v += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return v;
}

// Vertex normals are unit length and on the front side of their triangles.
int BackwardTriangles(const Mesh& m) {
    int bad = 0;
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        glm::vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
                  c = m.positions[m.indices[i + 2]];
        glm::vec3 n = glm::cross(b - a, c - a);
        // A triangle without area has no facing direction, so it cannot be judged.
        if (glm::length(n) < 1e-9f) continue;
        // The sum is not normalised because only the sign of the dot product matters.
        glm::vec3 avg = m.normals[m.indices[i]] + m.normals[m.indices[i + 1]] + m.normals[m.indices[i + 2]];
        if (glm::dot(n, avg) <= 0) ++bad;
    }
    return bad;
}

struct SolidCase {
    const char* name;
    std::function<std::shared_ptr<Mesh>()> build;
    double volume;  // expected, 0 to skip
};

class Solids : public ::testing::TestWithParam<SolidCase> {};

TEST_P(Solids, ValidClosedAndOutward) {
    auto mesh = GetParam().build();
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->Validate(), "");
    ASSERT_FALSE(mesh->indices.empty());
    // BackwardTriangles looks up normals with position indices, so the sizes must match before it
    // runs.
    ASSERT_EQ(mesh->normals.size(), mesh->positions.size());
    for (const auto& n : mesh->normals) ASSERT_NEAR(glm::length(n), 1.0f, 1e-3f);
    EXPECT_EQ(ClosedProblem(*mesh), "");
    EXPECT_EQ(BackwardTriangles(*mesh), 0);
    double v = SignedVolume(*mesh);
    EXPECT_GT(v, 0.0) << "faces point inwards";
    if (GetParam().volume > 0) {
        // The 3% leaves room for flat facets inside a round shape: a 64-sided cylinder holds about
        // 0.16% less than the true one, and the sphere loses somewhat more.
        EXPECT_NEAR(v, GetParam().volume, GetParam().volume * 0.03);
    }
    EXPECT_FALSE(mesh->bounds().empty());
}

std::shared_ptr<Mesh> MirroredBoxes() {
    MeshBuilder b;
    // Mirroring one axis reverses the winding, so the builder has to turn the triangles back or
    // this box would count as negative volume. It lands at x = -2, overlapping the second box, but
    // signed volumes simply add: 1 + 2 = 3.
    b.SetTransform(glm::scale(glm::mat4(1), glm::vec3(-1, 1, 1)));
    b.AddBox({2, 0, 0}, {1, 1, 1});
    b.ResetTransform();
    b.AddBox({-2, 0, 0}, {1, 2, 1});
    return b.Build();
}

std::shared_ptr<Mesh> TaperedProfile() {
    // A concave profile (an L) in clockwise order, narrower at the top.
    MeshBuilder b;
    // The volume of this shape is not checked, but the sign is: a clockwise outline must still
    // come out with its faces outwards.
    b.AddExtrudedProfile({{0, 0}, {0, 2}, {1, 2}, {1, 1}, {3, 1}, {3, 0}}, 1.0f, 0.5f);
    return b.Build();
}

std::shared_ptr<Mesh> Lathed() {
    MeshBuilder b;
    // The profile is a square ring between radius 1 and 2 with height 1, hence the volume pi * (4
    // - 1) * 1. Its first point is not repeated, so the inner wall from the last point back to the
    // first must be there for the closed check to pass.
    b.AddLathe({{1, -0.5f}, {2, -0.5f}, {2, 0.5f}, {1, 0.5f}}, 64);
    return b.Build();
}

const double kPi = 3.14159265358979;

// A volume of 0 skips only the size comparison; such shapes must still be closed and face
// outwards. The names become test name suffixes, so they have to be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Shapes, Solids,
    ::testing::Values(SolidCase{"box",
                                [] {
                                    return BuildBox({2, 3, 4});
                                },
                                24.0},
                      SolidCase{"sphere", [] { return BuildSphere(1.0f, 48, 32); }, 4.0 / 3.0 * kPi},
                      SolidCase{"cylinder", [] { return BuildCylinder(0.5f, 2.0f, 64); }, kPi * 0.25 * 2.0},
                      SolidCase{"ramp",
                                [] {
                                    return BuildRamp({4, 6, 1.5f});
                                },
                                4 * 6 * 1.5 / 2},
                      SolidCase{"wheel", [] { return BuildWheel(); }, 0},
                      SolidCase{"wheelManySpokes",
                                [] {
                                    return BuildWheel({0.3f, 0.2f, 0.2f, 12, 24});
                                },
                                0},
                      SolidCase{"mirroredBoxes", MirroredBoxes, 3.0},
                      SolidCase{"taperedProfile", TaperedProfile, 0},
                      SolidCase{"lathe", Lathed, kPi*(4 - 1) * 1.0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MeshShapes, WheelHasTyreAndRimSubmeshesAroundTheXAxis) {
    WheelDef def;
    auto wheel = BuildWheel(def);
    ASSERT_EQ(wheel->submeshCount(), 2u);
    EXPECT_GT(wheel->submesh(0).indexCount, 0u);
    EXPECT_GT(wheel->submesh(1).indexCount, 0u);
    // The axle runs along x, so the diameter shows in y and z and the tyre width in x.
    glm::vec3 size = wheel->bounds().size();
    EXPECT_NEAR(size.y, def.radiusM * 2, 0.01f);
    EXPECT_NEAR(size.z, def.radiusM * 2, 0.01f);
    EXPECT_LE(size.x, def.widthM * 1.01f);
}

TEST(MeshShapes, OpenSurfacesAreValidAndFaceUp) {
    HeightField field;
    field.samplesX = 5;
    field.samplesZ = 4;
    field.cellSizeM = 2;
    // Fills the 5 x 4 samples with heights 0, 1, 2 repeating. That gives the 2 m height range
    // checked below, and four cells of 2 m give the 8 m width.
    for (int i = 0; i < 20; ++i) field.heightsM.push_back(float(i % 3));
    RoadDef road;
    road.dashLengthM = 2;
    road.gapLengthM = 2;
    const std::shared_ptr<Mesh> meshes[] = {BuildPlane(10, 4, 3, 2, 2.0f), BuildTerrain(field),
                                            BuildRoadStrip({{0, 0, 0}, {0, 0, 20}, {10, 0, 40}}, road)};
    for (const auto& m : meshes) {
        SCOPED_TRACE(m->name);
        EXPECT_EQ(m->Validate(), "");
        ASSERT_FALSE(m->indices.empty());
        EXPECT_EQ(BackwardTriangles(*m), 0);
        // Seen from above, every upward-facing triangle winds counter-clockwise (front up).
        for (std::size_t i = 0; i < m->indices.size(); i += 3) {
            glm::vec3 a = m->positions[m->indices[i]], b = m->positions[m->indices[i + 1]],
                      c = m->positions[m->indices[i + 2]];
            glm::vec3 n = glm::cross(b - a, c - a);
            // Judges only triangles whose normal is within 60 degrees of vertical. Steeper ones,
            // such as kerb sides, have no clear up or down.
            if (std::abs(n.y) > glm::length(n) * 0.5f) {
                ASSERT_GT(n.y, 0) << "downward triangle at " << i;
            }
        }
    }
    EXPECT_NEAR(meshes[1]->bounds().size().x, 8.0f, 1e-4f);
    EXPECT_NEAR(meshes[1]->bounds().size().y, 2.0f, 1e-4f);
}

TEST(MeshShapes, RoadHasMarkingsKerbsAndSurvivesDegenerateLines) {
    RoadDef def;
    auto road = BuildRoadStrip({{0, 0, 0}, {0, 0, 50}}, def);
    ASSERT_EQ(road->submeshCount(), 2u);  // asphalt with markings, kerbs
    // Markings share a submesh with the asphalt, so their vertices can only be told apart by
    // packed colour.
    const std::uint32_t marking = PackRgba8(def.markingColor), kerbA = PackRgba8(def.kerbColorA);
    int markingVerts = 0, kerbVerts = 0;
    float maxY = 0;
    for (std::size_t i = 0; i < road->positions.size(); ++i) {
        markingVerts += road->colors[i] == marking;
        kerbVerts += road->colors[i] == kerbA;
        maxY = std::max(maxY, road->positions[i].y);
    }
    EXPECT_GT(markingVerts, 8 * 4);  // a dashed centre line of several dashes plus edge lines
    EXPECT_GT(kerbVerts, 0);
    EXPECT_NEAR(maxY, def.kerbHeightM, 1e-4f);
    EXPECT_NEAR(road->bounds().size().x, def.widthM + 2 * def.kerbWidthM, 1e-3f);

    // An empty line and two equal points have no direction to follow. The builder still returns a
    // mesh, just one without indices, so callers need no null check for these inputs.
    EXPECT_TRUE(BuildRoadStrip({}, def)->indices.empty());
    EXPECT_TRUE(BuildRoadStrip({{1, 0, 1}, {1, 0, 1}}, def)->indices.empty());
    HeightField tooSmall;
    // One sample along x leaves no cell between samples, hence no triangles.
    tooSmall.samplesX = 1;
    tooSmall.samplesZ = 5;
    EXPECT_TRUE(BuildTerrain(tooSmall)->indices.empty());
}

TEST(MeshValidate, ReportsBrokenMeshes) {
    Mesh m;
    m.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    m.indices = {0, 1, 2};
    EXPECT_EQ(m.Validate(), "");
    // Each fault is put right before the next one is made, so the message found belongs to the
    // fault under test. Here index 3 is the first one past three positions.
    m.indices = {0, 1, 3};
    EXPECT_NE(m.Validate().find("past"), std::string::npos);
    m.indices = {0, 1};
    EXPECT_NE(m.Validate(), "");
    m.indices = {0, 1, 2};
    m.normals = {{0, 0, 1}};
    EXPECT_NE(m.Validate().find("normals"), std::string::npos);
    m.normals.clear();
    m.submeshes = {{0, 6}};
    EXPECT_NE(m.Validate().find("submesh"), std::string::npos);
}

TEST(Triangulate, ConcaveAndDegeneratePolygons) {
    // A U shape: ear clipping must not put a triangle across the notch.
    std::vector<glm::vec2> u = {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
    auto tris = TriangulatePolygon(u);
    // A simple polygon with n corners splits into n - 2 triangles: 8 corners give 6 triangles, or
    // 18 indices.
    ASSERT_EQ(tris.size(), (u.size() - 2) * 3);
    float area = 0;
    for (std::size_t i = 0; i < tris.size(); i += 3) {
        glm::vec2 a = u[tris[i]], b = u[tris[i + 1]], c = u[tris[i + 2]];
        float t = ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5f;
        EXPECT_GT(t, 0);
        glm::vec2 centroid = (a + b + c) / 3.0f;
        EXPECT_FALSE(centroid.x > 1 && centroid.x < 2 && centroid.y > 1) << "triangle in the notch";
        area += t;
    }
    // The U is a 3 x 3 square less a 1 x 2 notch, 9 - 2 = 7. Since each triangle has positive
    // area, a missing or overlapping one would show in this sum.
    EXPECT_NEAR(area, 7.0f, 1e-4f);
    EXPECT_TRUE(TriangulatePolygon({{0, 0}, {1, 1}, {2, 2}}).empty());
    EXPECT_TRUE(TriangulatePolygon({{0, 0}, {1, 1}}).empty());
}

}  // namespace
}  // namespace tv
