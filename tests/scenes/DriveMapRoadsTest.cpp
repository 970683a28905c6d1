// Road paint as drivers read it: on a road of two lanes each way the line between the directions is
// never broken, while the lane dividers are dashed.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/render/Mesh.h"
#include "platform/render/MeshShapes.h"

namespace tv {
namespace {

// Whether paint (a triangle above the asphalt) covers the point (x, z) of the road's plane.
bool Painted(const Mesh& m, float x, float z) {
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const glm::vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
                        c = m.positions[m.indices[i + 2]];
        if (std::min({a.y, b.y, c.y}) < 0.005f) continue;  // the asphalt itself
        auto side = [&](glm::vec3 p, glm::vec3 q) {
            return (q.x - p.x) * (z - p.z) - (q.z - p.z) * (x - p.x);
        };
        const float s0 = side(a, b), s1 = side(b, c), s2 = side(c, a);
        if ((s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0)) return true;
    }
    return false;
}

TEST(DriveMapRoads, TheLineBetweenTheDirectionsIsSolidOnlyOnRoadsOfTwoLanesEachWay) {
    RoadDef def;
    def.widthM = 16.0f;
    def.kerbs = false;
    for (int lanes : {2, 4}) {
        SCOPED_TRACE(lanes);
        def.lanes = lanes;
        const auto road = BuildRoadStrip({{0, 0, 0}, {0, 0, 70}}, def);
        int centre = 0, divider = 0, samples = 0;
        // Every 0.5 m along the road: the centre and, on the wide road, the first divider 4 m off it.
        for (float z = 0.25f; z < 70.0f; z += 0.5f, ++samples) {
            centre += Painted(*road, 0.0f, z);
            divider += Painted(*road, -4.0f, z);
        }
        if (lanes == 4) {
            EXPECT_EQ(centre, samples) << "solid between the directions";
            EXPECT_GT(divider, samples / 4);
            EXPECT_LT(divider, samples * 3 / 4) << "dashed between the lanes";
        } else {
            EXPECT_LT(centre, samples * 3 / 4) << "a two-lane road keeps its dashed centre line";
            EXPECT_EQ(divider, 0);
        }
    }
}

}  // namespace
}  // namespace tv
