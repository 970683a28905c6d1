/*
 * Turns shape parameters into meshes by feeding vertices, quads and profiles to a local
 * MeshBuilder and returning what Build() gives. The builders share no state, so a result depends
 * on the arguments alone. Plane, wheel, ramp and terrain clamp counts or sizes first, while box,
 * sphere and cylinder pass theirs straight on. Plane and terrain use the same grid scheme:
 * vertices row by row along +Z, then quads joining neighbouring rows.
 */
#include "platform/render/MeshShapes.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

#include "platform/render/MeshBuilder.h"

namespace tv {

std::shared_ptr<Mesh> BuildBox(glm::vec3 sizeM) {
    MeshBuilder b("box");
    b.AddBox(glm::vec3(0), sizeM);
    return b.Build();
}

std::shared_ptr<Mesh> BuildPlane(float widthM, float depthM, int segmentsX, int segmentsZ, float uvTileM) {
    segmentsX = std::max(1, segmentsX);
    segmentsZ = std::max(1, segmentsZ);
    MeshBuilder b("plane");
    // A row has one more vertex than segments. With 2 x 1 segments row is 3 and the first quad
    // below is 0, 3, 4, 1, counter-clockwise seen from above.
    const std::uint32_t row = segmentsX + 1;
    for (int z = 0; z <= segmentsZ; ++z) {
        for (int x = 0; x <= segmentsX; ++x) {
            glm::vec3 p((float(x) / segmentsX - 0.5f) * widthM, 0, (float(z) / segmentsZ - 0.5f) * depthM);
            // Tiled uvs come from the centred position, so half of them are negative: 10 m wide
            // with a 5 m tile gives u from -1 to 1.
            glm::vec2 uv = uvTileM > 0 ? glm::vec2(p.x, p.z) / uvTileM
                                       : glm::vec2(float(x) / segmentsX, float(z) / segmentsZ);
            b.AddVertex(p, {0, 1, 0}, uv);
        }
    }
    for (int z = 0; z < segmentsZ; ++z) {
        for (int x = 0; x < segmentsX; ++x) {
            std::uint32_t a = z * row + x;
            b.AddQuad(a, a + row, a + row + 1, a + 1);
        }
    }
    return b.Build();
}

std::shared_ptr<Mesh> BuildSphere(float radiusM, int segments, int rings) {
    MeshBuilder b("sphere");
    b.AddSphere(glm::vec3(0), radiusM, segments, rings);
    return b.Build();
}

std::shared_ptr<Mesh> BuildCylinder(float radiusM, float heightM, int segments) {
    MeshBuilder b("cylinder");
    b.AddCylinder(glm::vec3(0), radiusM, heightM, segments);
    return b.Build();
}

std::shared_ptr<Mesh> BuildWheel(const WheelDef& def) {
    const float R = std::max(def.radiusM, 0.05f);
    const float hw = std::max(def.widthM, 0.02f) * 0.5f;
    // Holding the rim at or below 92% of R leaves a sidewall of at least 8%, so side stays
    // positive and the tyre profile cannot fold over itself.
    const float rim = std::clamp(def.rimRadiusM, R * 0.3f, R * 0.92f);
    const int seg = std::max(def.segments, 8);
    MeshBuilder b("wheel");

    // Tyre: a closed profile (radius, x) with rounded shoulders and a slight sidewall bulge.
    const float side = R - rim;
    // Limited by sidewall and width alike, so the two shoulders cannot meet across the tread. At
    // the defaults side is 0.11 and hw 0.12, giving min(0.0385, 0.054) = 0.0385.
    const float sh = std::min(side * 0.35f, hw * 0.45f);
    std::vector<glm::vec2> tyre = {
        {rim, -hw * 0.86f},
        {rim + side * 0.5f, -hw * 1.0f},
        {R - sh, -hw * 0.98f},
        {R - sh * 0.3f, -hw + sh * 0.3f},
        {R, -hw + sh},
        {R, hw - sh},
        {R - sh * 0.3f, hw - sh * 0.3f},
        {R - sh, hw * 0.98f},
        {rim + side * 0.5f, hw * 1.0f},
        {rim, hw * 0.86f},
    };
    b.AddLathe(tyre, seg, 40.0f);

    // Rim: outer lip, the barrel seen through the spokes, a hub and the spokes.
    b.BeginSubmesh();
    std::vector<glm::vec2> lip = {
        {rim * 0.90f, hw * 0.55f}, {rim * 1.03f, hw * 0.62f}, {rim * 1.03f, hw * 0.84f},
        {rim * 0.97f, hw * 0.92f}, {rim * 0.90f, hw * 0.80f},
    };
    b.AddLathe(lip, seg, 35.0f);
    std::vector<glm::vec2> barrel = {
        {rim * 0.90f, -hw * 0.80f}, {rim * 0.96f, -hw * 0.80f}, {rim * 0.96f, hw * 0.56f},
        {rim * 0.90f, hw * 0.56f},  {rim * 0.12f, -hw * 0.05f}, {rim * 0.12f, -hw * 0.20f},
    };
    b.AddLathe(barrel, seg, 30.0f);
    std::vector<glm::vec2> hub = {
        {rim * 0.24f, hw * 0.05f}, {rim * 0.24f, hw * 0.55f}, {rim * 0.18f, hw * 0.72f},
        {rim * 0.08f, hw * 0.78f}, {rim * 0.08f, hw * 0.05f},
    };
    b.AddLathe(hub, std::max(12, seg / 2), 35.0f);
    // Zero spokes skip the loop, and with it the division by spokes.
    const int spokes = std::clamp(def.spokes, 0, 24);
    // Centred at 0.56 of the rim radius, this length spans about 0.20 to 0.92 before the tilt, so
    // the ends sink into the hub (0.24) and the barrel (0.90) without a gap.
    const float spokeLen = rim * 0.72f;
    const float spokeW = rim * (spokes > 8 ? 0.10f : 0.17f);
    const float spokeT = hw * 0.22f;
    for (int k = 0; k < spokes; ++k) {
        float ang = glm::two_pi<float>() * float(k) / float(spokes);
        // Each call multiplies on the right, so the box is tilted first, then moved out from the
        // axle, then spun to its angle.
        glm::mat4 m = glm::rotate(glm::mat4(1.0f), ang, glm::vec3(1, 0, 0));
        // Lean the spoke back towards the barrel for a concave face.
        m = glm::translate(m, glm::vec3(hw * 0.48f, rim * 0.56f, 0));
        m = glm::rotate(m, 0.22f, glm::vec3(0, 0, 1));
        b.SetTransform(m);
        b.AddBox(glm::vec3(0), glm::vec3(spokeT, spokeLen, spokeW));
    }
    b.ResetTransform();
    return b.Build();
}

std::shared_ptr<Mesh> BuildRamp(const RampDef& def) {
    const float w = std::max(def.widthM, 0.01f) * 0.5f;
    const float L = std::max(def.lengthM, 0.01f);
    const float H = std::max(def.heightM, 0.01f);
    MeshBuilder b("ramp");
    // Slope (uv 0..1 across and along), back wall, floor, two side triangles.
    b.AddFlatQuad({w, 0, 0}, {-w, 0, 0}, {-w, H, L}, {w, H, L}, {0, 0}, {1, 1});
    b.AddFlatQuad({-w, 0, L}, {w, 0, L}, {w, H, L}, {-w, H, L});
    b.AddFlatQuad({-w, 0, 0}, {w, 0, 0}, {w, 0, L}, {-w, 0, L});
    for (int side = -1; side <= 1; side += 2) {
        glm::vec3 n(float(side), 0, 0);
        std::uint32_t a = b.AddVertex({side * w, 0, 0}, n, {0, 0});
        std::uint32_t c = b.AddVertex({side * w, 0, L}, n, {1, 0});
        std::uint32_t d = b.AddVertex({side * w, H, L}, n, {1, 1});
        // The two sides are mirror images, so the vertex order has to swap for both to face
        // outwards.
        if (side > 0)
            b.AddTriangle(a, d, c);
        else
            b.AddTriangle(a, c, d);
    }
    return b.Build();
}

float HeightField::At(int x, int z) const {
    // The signs are tested before the product, since a negative count cast to size_t would wrap. A
    // field with too few heights reads as flat ground at 0.
    if (samplesX <= 0 || samplesZ <= 0 || heightsM.size() < std::size_t(samplesX) * samplesZ) return 0.0f;
    // Outside indices repeat the border sample, which lets BuildTerrain ask for x - 1 and x + 1 at
    // the edges.
    x = std::clamp(x, 0, samplesX - 1);
    z = std::clamp(z, 0, samplesZ - 1);
    return heightsM[std::size_t(z) * samplesX + x];
}

std::shared_ptr<Mesh> BuildTerrain(const HeightField& f, float uvTileM, bool colourise) {
    MeshBuilder b("terrain");
    if (f.samplesX < 2 || f.samplesZ < 2 || f.heightsM.size() < std::size_t(f.samplesX) * f.samplesZ)
        return b.Build();
    // The lower limit also keeps the y part of the normals above zero, so normalize never receives
    // a zero vector.
    const float cs = std::max(f.cellSizeM, 1e-3f);
    const float x0 = -(f.samplesX - 1) * cs * 0.5f, z0 = -(f.samplesZ - 1) * cs * 0.5f;
    float hMin = f.heightsM[0], hMax = f.heightsM[0];
    for (float h : f.heightsM) {
        hMin = std::min(hMin, h);
        hMax = std::max(hMax, h);
    }
    const Color grass{0.34f, 0.52f, 0.24f, 1}, dry{0.55f, 0.55f, 0.33f, 1}, rock{0.48f, 0.45f, 0.42f, 1};
    for (int z = 0; z < f.samplesZ; ++z) {
        for (int x = 0; x < f.samplesX; ++x) {
            glm::vec3 p(x0 + x * cs, f.At(x, z), z0 + z * cs);
            // Slope from the neighbours on both sides: with 1 m cells and heights 0 to the left
            // and 2 to the right, (-2, 2, 0) leans 45 degrees downhill, towards -X.
            glm::vec3 n = glm::normalize(
                glm::vec3(f.At(x - 1, z) - f.At(x + 1, z), 2.0f * cs, f.At(x, z - 1) - f.At(x, z + 1)));
            Color c = colors::kWhite;
            if (colourise) {
                // A level field has no height range to divide by and counts as low ground. With
                // heights from 0 to 10, a point at 7 gives t = 0.7, halfway from grass to dry.
                float t = hMax > hMin ? (p.y - hMin) / (hMax - hMin) : 0.0f;
                c = glm::mix(grass, dry, glm::smoothstep(0.5f, 0.9f, t));
                c = glm::mix(c, rock, glm::smoothstep(0.75f, 0.55f, n.y));
            }
            glm::vec2 uv = uvTileM > 0 ? glm::vec2(p.x, p.z) / uvTileM : glm::vec2(x, z);
            b.AddVertex(p, n, uv, c);
        }
    }
    const std::uint32_t row = f.samplesX;
    for (int z = 0; z + 1 < f.samplesZ; ++z) {
        for (int x = 0; x + 1 < f.samplesX; ++x) {
            std::uint32_t a = z * row + x;
            b.AddQuad(a, a + row, a + row + 1, a + 1);
        }
    }
    return b.Build();
}

}  // namespace tv
