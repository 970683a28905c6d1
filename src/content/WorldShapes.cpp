/*
 * Builds faceted geometry in two ways. The shape functions write into a caller's MeshBuilder,
 * through FlatTriangle for triangles and AddFlatQuad for four-sided faces, so the order of corners
 * decides which side faces outwards. MeshAppender instead copies finished meshes into its own
 * arrays, and Build hands them over as one mesh. Blob jitter comes from Hash01, which keeps no
 * state, so equal seeds give equal shapes.
 */
#include "content/WorldShapes.h"

#include <cmath>

#include <glm/gtc/constants.hpp>
#include <utility>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

namespace tv::content::world_shapes {

// A point is scaled first, then turned, then moved, so the scale follows the piece's own axes.
// With yaw 90 and scale (2, 1, 1), the point (1, 0, 0) becomes (2, 0, 0), turns to (0, 0, -2) and
// is then shifted by position.
glm::mat4 Placement(glm::vec3 position, float yawDeg, glm::vec3 scale) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
    m = glm::rotate(m, glm::radians(yawDeg), glm::vec3(0, 1, 0));
    return glm::scale(m, scale);
}

void FlatTriangle(MeshBuilder& b, glm::vec3 p0, glm::vec3 p1, glm::vec3 p2) {
    glm::vec3 n = glm::cross(p1 - p0, p2 - p0);
    float len = glm::length(n);
    // The cross product's length is twice the triangle's area; a collapsed triangle gets an upward
    // normal, since dividing by zero would give NaN.
    n = len > 1e-12f ? n / len : glm::vec3(0, 1, 0);
    std::uint32_t a = b.AddVertex(p0, n, {0, 0});
    std::uint32_t c = b.AddVertex(p1, n, {1, 0});
    std::uint32_t d = b.AddVertex(p2, n, {0, 1});
    b.AddTriangle(a, c, d);
}

void AddFrustum(MeshBuilder& b, glm::vec3 base, float r0, float r1, float height, int sides, float turnDeg) {
    sides = std::max(sides, 3);
    const float turn = glm::radians(turnDeg);
    auto ring = [&](float r, float y, int i) {
        float a = turn + glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(sides);
        return base + glm::vec3(std::cos(a) * r, y, -std::sin(a) * r);
    };
    const glm::vec3 top = base + glm::vec3(0, height, 0);
    for (int i = 0; i < sides; ++i) {
        glm::vec3 a0 = ring(r0, 0, i), a1 = ring(r0, 0, i + 1);
        glm::vec3 b0 = ring(r1, height, i), b1 = ring(r1, height, i + 1);
        // Angles grow counter-clockwise seen from above, so (a0, a1, b1) faces outwards.
        if (r1 > 1e-4f)
            b.AddFlatQuad(a0, a1, b1, b0);
        else
            FlatTriangle(b, a0, a1, top);
        // The caps are fans round the centre; this one takes a1 before a0 so that its normal
        // points down. A cone gets no top cap.
        FlatTriangle(b, base, a1, a0);  // bottom cap
        if (r1 > 1e-4f) FlatTriangle(b, top, b0, b1);
    }
}

void MeshAppender::Append(const Mesh& mesh, glm::vec3 position, float yawDeg, float scale) {
    const float c = std::cos(glm::radians(yawDeg)), s = std::sin(glm::radians(yawDeg));
    // Source indices count from the mesh's own first vertex, so they are shifted by the vertices
    // already held: after a 10-vertex mesh, index 3 becomes 13.
    const std::uint32_t base = static_cast<std::uint32_t>(positions_.size());
    const std::size_t n = mesh.positions.size();
    positions_.resize(base + n);
    normals_.resize(base + n);
    colors_.resize(base + n, 0xffffffffu);
    const glm::vec3* src = mesh.positions.data();
    glm::vec3* dst = positions_.data() + base;
    glm::vec3* nrm = normals_.data() + base;
    for (std::size_t i = 0; i < n; ++i) {
        // Yaw as a transform applies it: +Z turns towards +X.
        const float x = src[i].x, y = src[i].y, z = src[i].z;
        dst[i].x = position.x + scale * (c * x + s * z);
        dst[i].y = position.y + scale * y;
        dst[i].z = position.z + scale * (c * z - s * x);
        if (i < mesh.normals.size()) {
            // One scale for the three axes leaves directions unchanged, so normals are turned but
            // not scaled.
            const glm::vec3& m = mesh.normals[i];
            nrm[i].x = c * m.x + s * m.z;
            nrm[i].y = m.y;
            nrm[i].z = c * m.z - s * m.x;
        } else {
            nrm[i] = glm::vec3(0, 1, 0);
        }
        if (i < mesh.colors.size()) colors_[base + i] = mesh.colors[i];
    }
    const std::size_t first = indices_.size();
    indices_.resize(first + mesh.indices.size());
    for (std::size_t i = 0; i < mesh.indices.size(); ++i) indices_[first + i] = base + mesh.indices[i];
}

std::shared_ptr<Mesh> MeshAppender::Build() {
    auto mesh = Mesh::Create(name_);
    mesh->positions = std::move(positions_);
    mesh->normals = std::move(normals_);
    mesh->colors = std::move(colors_);
    mesh->indices = std::move(indices_);
    // A moved-from vector has unspecified content; clearing it lets the appender gather another
    // batch under the same name.
    positions_.clear();
    normals_.clear();
    colors_.clear();
    indices_.clear();
    mesh->Changed();
    return mesh;
}

float Hash01(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    std::uint32_t h = a * 0x9e3779b1u ^ (b + 0x7f4a7c15u) * 0x85ebca6bu ^ (c + 0x165667b1u) * 0xc2b2ae35u;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    // 24 bits fit a float exactly, so the largest result is 16777215/16777216, below 1; converting
    // the full 32 bits could round up to 1.
    return static_cast<float>(h >> 8) / static_cast<float>(1u << 24);
}

void AddBlob(MeshBuilder& b, glm::vec3 centre, glm::vec3 radii, std::uint32_t seed, float jitter,
             int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    // Points on the sphere; the seam column repeats the first so the surface closes.
    std::vector<glm::vec3> pts;
    auto at = [&](int r, int s) { return pts[static_cast<std::size_t>(r * (segments + 1) + s)]; };
    for (int r = 0; r <= rings; ++r) {
        float phi = glm::pi<float>() * static_cast<float>(r) / static_cast<float>(rings);
        for (int s = 0; s <= segments; ++s) {
            int column = s % segments;
            float th = glm::two_pi<float>() * static_cast<float>(column) / static_cast<float>(segments);
            // The poles are one point each; every other vertex gets its own push in or out.
            bool pole = r == 0 || r == rings;
            // Maps the hash from [0, 1) to [-1, 1): with jitter 0.2 and a hash of 0.75, k is 1 +
            // 0.2 × 0.5 = 1.1. A pole hashes column 0 for its whole row, or its copies would drift
            // apart.
            float k = 1.0f + jitter * (Hash01(seed, static_cast<std::uint32_t>(pole ? 0 : column),
                                              static_cast<std::uint32_t>(r)) *
                                           2.0f -
                                       1.0f);
            glm::vec3 d(std::sin(phi) * std::cos(th), std::cos(phi), -std::sin(phi) * std::sin(th));
            pts.push_back(centre + d * radii * k);
        }
    }
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            glm::vec3 a = at(r, s), bb = at(r + 1, s), c = at(r + 1, s + 1), d = at(r, s + 1);
            // In the pole rows one edge of the quad shrinks to a point, so one triangle is left
            // out: a and d meet in the first row, bb and c in the last.
            if (r != 0) FlatTriangle(b, a, bb, d);
            if (r != rings - 1) FlatTriangle(b, d, bb, c);
        }
    }
}

void AddGableRoof(MeshBuilder& b, float y, float w, float d, float rise, float overhang) {
    // The rise counts from the eaves, not from the wall line: w = 10, overhang 0.5 and rise 2.2
    // give hx = 5.5 and put the slope 0.2 above y where it crosses the wall at x = 5.
    const float hx = w * 0.5f + overhang, hz = d * 0.5f + overhang, t = 0.15f;
    const glm::vec3 ridgeS(0, y + rise, -hz), ridgeN(0, y + rise, hz);
    // Two slopes (with a thin underside so the overhang is not see-through) and the two gables.
    b.AddFlatQuad({hx, y, -hz}, ridgeS, ridgeN, {hx, y, hz});
    b.AddFlatQuad({-hx, y, hz}, ridgeN, ridgeS, {-hx, y, -hz});
    b.AddFlatQuad({hx, y - t, hz}, {-hx, y - t, hz}, {-hx, y - t, -hz}, {hx, y - t, -hz});
    b.AddFlatQuad({hx, y - t, -hz}, {hx, y, -hz}, {hx, y, hz}, {hx, y - t, hz});
    b.AddFlatQuad({-hx, y - t, hz}, {-hx, y, hz}, {-hx, y, -hz}, {-hx, y - t, -hz});
    FlatTriangle(b, {-hx, y, -hz}, ridgeS, {hx, y, -hz});
    FlatTriangle(b, {hx, y, hz}, ridgeN, {-hx, y, hz});
    b.AddFlatQuad({-hx, y - t, -hz}, {-hx, y, -hz}, {hx, y, -hz}, {hx, y - t, -hz});
    b.AddFlatQuad({hx, y - t, hz}, {hx, y, hz}, {-hx, y, hz}, {-hx, y - t, hz});
}

}  // namespace tv::content::world_shapes
