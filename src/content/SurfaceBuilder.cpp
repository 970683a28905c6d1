/*
 * Gathers loose triangles in their final positions and turns them into an indexed mesh, merging
 * equal corners and working out smooth normals. The shape methods all end in Triangle, which
 * stamps on the transform, colour, smoothness and slot of that moment, so these must be set before
 * a shape is added. AppendMesh stores its triangles itself because they bring their own normals.
 * Build leaves the list unchanged, so it can run again with another crease angle.
 */
#include "content/SurfaceBuilder.h"

#include <cmath>
#include <unordered_map>

namespace tv::content {
namespace {

struct Key {
    std::int64_t x, y, z;
    friend bool operator==(const Key&, const Key&) = default;
};
struct KeyHash {
    std::size_t operator()(const Key& k) const {
        return std::hash<std::int64_t>()(k.x * 73856093 ^ k.y * 19349663 ^ k.z * 83492791);
    }
};
// Welds points closer than a tenth of a millimetre.
Key Weld(glm::vec3 p) {
    // Points match when they round to the same cell: 0.00003 and 0.00004 both give 0, while
    // 0.00006 gives 1.
    return {std::llround(p.x * 1e4), std::llround(p.y * 1e4), std::llround(p.z * 1e4)};
}

// Corners become one vertex only if cell, normal (to a thousandth) and colour all agree, so hard
// edges and colour borders keep separate vertices. The uv has no place here because it is computed
// from the position.
struct VertexKey {
    Key p;
    std::int32_t nx, ny, nz;
    std::uint32_t color;
    friend bool operator==(const VertexKey&, const VertexKey&) = default;
};
struct VertexKeyHash {
    std::size_t operator()(const VertexKey& k) const {
        return KeyHash()(k.p) ^ (std::size_t(k.nx) * 2654435761u) ^ (std::size_t(k.ny) * 40503u) ^
               (std::size_t(k.nz) * 97u) ^ k.color;
    }
};

glm::vec3 FaceNormal(const glm::vec3 (&p)[3]) {
    // Left unnormalised: the length is twice the triangle's area, which Build uses as the face's
    // weight and the adding methods use to drop degenerate triangles.
    return glm::cross(p[1] - p[0], p[2] - p[0]);
}

}  // namespace

SurfaceBuilder::SurfaceBuilder(int submeshCount) : submeshCount_(std::max(1, submeshCount)) {}

void SurfaceBuilder::SetTransform(const glm::mat4& m) {
    transform_ = m;
    // The inverse transpose keeps normals square to their surface under uneven scaling: doubling x
    // turns (1, 1, 0) into (0.5, 1, 0). A negative determinant means a mirror, which would turn
    // fronts into backs, so two corners are then swapped.
    normalMatrix_ = glm::transpose(glm::inverse(glm::mat3(m)));
    flips_ = glm::determinant(glm::mat3(m)) < 0.0f;
}

void SurfaceBuilder::Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    Tri t;
    t.p[0] = Point(a);
    t.p[1] = Point(b);
    t.p[2] = Point(c);
    if (flips_) std::swap(t.p[1], t.p[2]);
    if (glm::length(FaceNormal(t.p)) < 1e-12f) return;  // degenerate: nothing to draw
    t.smooth = smooth_;
    t.submesh = std::min(submesh_, submeshCount_ - 1);
    t.color = PackRgba8(color_);
    tris_.push_back(t);
}

void SurfaceBuilder::Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
}

void SurfaceBuilder::QuadAway(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 inside) {
    // Both halves count, so a slightly bent quad is judged as a whole. The corners are not yet
    // transformed, so inside must be given in the same space. The reversed order keeps the a-c
    // diagonal.
    glm::vec3 n = glm::cross(b - a, c - a) + glm::cross(c - a, d - a);
    glm::vec3 center = (a + b + c + d) * 0.25f;
    if (glm::dot(n, center - inside) < 0)
        Quad(a, d, c, b);
    else
        Quad(a, b, c, d);
}

void SurfaceBuilder::ConvexPolygon(const std::vector<glm::vec3>& pts, glm::vec3 outward) {
    if (pts.size() < 3) return;
    glm::vec3 n(0);
    for (std::size_t i = 1; i + 1 < pts.size(); ++i) n += glm::cross(pts[i] - pts[0], pts[i + 1] - pts[0]);
    bool reverse = glm::dot(n, outward) < 0;
    for (std::size_t i = 1; i + 1 < pts.size(); ++i) {
        if (reverse)
            Triangle(pts[0], pts[i + 1], pts[i]);
        else
            Triangle(pts[0], pts[i], pts[i + 1]);
    }
}

void SurfaceBuilder::Hexahedron(const glm::vec3 (&p)[8]) {
    glm::vec3 c(0);
    // The mean of the corners serves as the inside point, so each face is turned outwards whatever
    // its winding.
    for (const auto& q : p) c += q * 0.125f;
    QuadAway(p[0], p[1], p[2], p[3], c);
    QuadAway(p[4], p[5], p[6], p[7], c);
    for (int i = 0; i < 4; ++i) {
        int j = (i + 1) % 4;
        QuadAway(p[i], p[j], p[j + 4], p[i + 4], c);
    }
}

void SurfaceBuilder::Box(glm::vec3 center, glm::vec3 size) {
    BeveledBox(center, size, 0.0f);
}

void SurfaceBuilder::BeveledBox(glm::vec3 c, glm::vec3 s, float bevel) {
    glm::vec3 h = s * 0.5f;
    // The cap leaves the top at least a tenth of its width: for width 1, a bevel of 0.8 becomes
    // 0.45 a side. Only the upper corners move, so the sides slope over the full height.
    float bx = std::min(bevel, h.x * 0.9f), bz = std::min(bevel, h.z * 0.9f);
    glm::vec3 p[8] = {
        {c.x - h.x, c.y - h.y, c.z - h.z},           {c.x + h.x, c.y - h.y, c.z - h.z},
        {c.x + h.x, c.y - h.y, c.z + h.z},           {c.x - h.x, c.y - h.y, c.z + h.z},
        {c.x - h.x + bx, c.y + h.y, c.z - h.z + bz}, {c.x + h.x - bx, c.y + h.y, c.z - h.z + bz},
        {c.x + h.x - bx, c.y + h.y, c.z + h.z - bz}, {c.x - h.x + bx, c.y + h.y, c.z + h.z - bz},
    };
    Hexahedron(p);
}

void SurfaceBuilder::AppendMesh(const Mesh& mesh) {
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        Tri t;
        for (int k = 0; k < 3; ++k) {
            std::uint32_t v = mesh.indices[i + k];
            t.p[k] = Point(mesh.positions[v]);
            // A missing normal becomes straight up. These triangles keep smooth at false, so they
            // do not bend their neighbours' normals in Build.
            glm::vec3 n = v < mesh.normals.size() ? mesh.normals[v] : glm::vec3(0, 1, 0);
            t.n[k] = glm::normalize(normalMatrix_ * n);
        }
        if (flips_) {
            std::swap(t.p[1], t.p[2]);
            std::swap(t.n[1], t.n[2]);
        }
        if (glm::length(FaceNormal(t.p)) < 1e-12f) continue;
        t.hasNormals = true;
        t.submesh = std::min(submesh_, submeshCount_ - 1);
        t.color = PackRgba8(color_);
        tris_.push_back(t);
    }
}

std::shared_ptr<Mesh> SurfaceBuilder::Build(const std::string& name, float creaseDeg) const {
    // Face normals of the smooth faces around each welded point, for the crease test.
    std::unordered_map<Key, std::vector<std::size_t>, KeyHash> around;
    std::vector<glm::vec3> faceNormal(tris_.size());
    for (std::size_t i = 0; i < tris_.size(); ++i) {
        faceNormal[i] = FaceNormal(tris_[i].p);
        if (!tris_[i].smooth) continue;
        for (const auto& p : tris_[i].p) around[Weld(p)].push_back(i);
    }
    const float cosCrease = std::cos(glm::radians(creaseDeg));

    auto mesh = Mesh::Create(name);
    std::unordered_map<VertexKey, std::uint32_t, VertexKeyHash> index;
    for (int s = 0; s < submeshCount_; ++s) {
        SubMesh sub{static_cast<std::uint32_t>(mesh->indices.size()), 0};
        for (std::size_t i = 0; i < tris_.size(); ++i) {
            const Tri& t = tris_[i];
            if (t.submesh != s) continue;
            glm::vec3 own = glm::normalize(faceNormal[i]);
            for (int k = 0; k < 3; ++k) {
                glm::vec3 n = own;
                if (t.hasNormals) {
                    n = t.n[k];
                } else if (t.smooth) {
                    glm::vec3 sum(0);
                    for (std::size_t j : around[Weld(t.p[k])]) {
                        if (tris_[j].submesh != s) continue;
                        glm::vec3 fn = faceNormal[j];
                        float len = glm::length(fn);
                        // At the default 38 degrees the limit is 0.788: a neighbour at 30 degrees
                        // (0.866) joins, one at 90 (0) does not. Adding the unnormalised fn lets
                        // larger faces weigh more. Each face compares with its own normal, so
                        // faces around one point can end up with different sums.
                        if (len > 0 && glm::dot(fn / len, own) >= cosCrease) sum += fn;
                    }
                    float len = glm::length(sum);
                    if (len > 1e-12f) n = sum / len;
                }
                VertexKey key{Weld(t.p[k]), int(std::lround(n.x * 1000)), int(std::lround(n.y * 1000)),
                              int(std::lround(n.z * 1000)), t.color};
                // The next index is the current vertex count, and the four arrays grow together
                // only for a new key, which keeps them in step. The map spans the slots, so they
                // can share vertices.
                auto [it, added] = index.try_emplace(key, static_cast<std::uint32_t>(mesh->positions.size()));
                if (added) {
                    mesh->positions.push_back(t.p[k]);
                    mesh->normals.push_back(n);
                    mesh->uvs.push_back(uv_ ? uv_(t.p[k]) : glm::vec2(0));
                    mesh->colors.push_back(t.color);
                }
                mesh->indices.push_back(it->second);
            }
            sub.indexCount += 3;
        }
        mesh->submeshes.push_back(sub);
    }
    mesh->Changed();
    return mesh;
}

}  // namespace tv::content
