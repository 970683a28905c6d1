/*
 * Assembles triangle meshes from vertices, quads and ready-made solids. The shape methods work in
 * local space and pass their points through AddVertex, which applies the current transform and
 * colour, and their faces through AddTriangle, which appends to the last submesh. Transform and
 * colour are therefore state to set before adding a shape; changing them later leaves earlier
 * vertices alone. Faces are counter-clockwise seen from outside. Build copies the collected arrays
 * into a new Mesh, so the builder keeps its contents.
 */
#include "platform/render/MeshBuilder.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace tv {

// One submesh exists from the start, so AddTriangle can rely on back().
MeshBuilder::MeshBuilder(std::string name) : name_(std::move(name)) {
    submeshes_.emplace_back();
}

// Does nothing while the current submesh is empty, so repeated calls leave no gaps in the material
// slots.
void MeshBuilder::BeginSubmesh() {
    if (!submeshes_.back().empty()) submeshes_.emplace_back();
}

void MeshBuilder::SetTransform(const glm::mat4& m) {
    transform_ = m;
    // The inverse transpose keeps normals perpendicular to their surface under uneven scaling. It
    // needs an invertible matrix, so no axis may be scaled to 0.
    normalMatrix_ = glm::transpose(glm::inverse(glm::mat3(m)));
    // A negative determinant means mirroring: a scale of (-1, 1, 1) gives -1.
    flipsWinding_ = glm::determinant(glm::mat3(m)) < 0.0f;
}

glm::vec3 MeshBuilder::TransformPoint(glm::vec3 p) const {
    return glm::vec3(transform_ * glm::vec4(p, 1.0f));
}

glm::vec3 MeshBuilder::TransformNormal(glm::vec3 n) const {
    glm::vec3 t = normalMatrix_ * n;
    float len = glm::length(t);
    // A normal too short to normalize becomes straight up instead of dividing by nearly zero.
    return len > 1e-12f ? t / len : glm::vec3(0, 1, 0);
}

// The four arrays grow together, so the returned index is valid in each of them. It counts over
// the whole builder, not within a submesh.
std::uint32_t MeshBuilder::AddVertex(glm::vec3 position, glm::vec3 normal, glm::vec2 uv) {
    positions_.push_back(TransformPoint(position));
    normals_.push_back(TransformNormal(normal));
    uvs_.push_back(uv);
    colors_.push_back(color_);
    return static_cast<std::uint32_t>(positions_.size() - 1);
}

std::uint32_t MeshBuilder::AddVertex(glm::vec3 position, glm::vec3 normal, glm::vec2 uv, Color color) {
    // Swaps the current colour for this one vertex and then puts it back.
    std::uint32_t keep = color_;
    color_ = PackRgba8(color);
    std::uint32_t i = AddVertex(position, normal, uv);
    color_ = keep;
    return i;
}

void MeshBuilder::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    auto& s = submeshes_.back();
    // A mirroring transform turns counter-clockwise into clockwise; keep the front facing out.
    if (flipsWinding_) std::swap(b, c);
    s.push_back(a);
    s.push_back(b);
    s.push_back(c);
}

// Corners go in order around the quad, which is split along the diagonal from a to c.
void MeshBuilder::AddQuad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    AddTriangle(a, b, c);
    AddTriangle(a, c, d);
}

// The corners get four vertices of their own, so the face shades flat and shares no normals with
// its neighbours. The normal comes from a, b and c alone, so d should lie in their plane. Corners
// counter-clockwise to the viewer give a normal towards the viewer.
void MeshBuilder::AddFlatQuad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec2 uvMin,
                              glm::vec2 uvMax) {
    glm::vec3 n = glm::cross(b - a, c - a);
    float len = glm::length(n);
    n = len > 1e-12f ? n / len : glm::vec3(0, 1, 0);
    std::uint32_t ia = AddVertex(a, n, {uvMin.x, uvMin.y});
    std::uint32_t ib = AddVertex(b, n, {uvMax.x, uvMin.y});
    std::uint32_t ic = AddVertex(c, n, {uvMax.x, uvMax.y});
    std::uint32_t id = AddVertex(d, n, {uvMin.x, uvMax.y});
    AddQuad(ia, ib, ic, id);
}

void MeshBuilder::AddBox(glm::vec3 center, glm::vec3 size) {
    glm::vec3 h = size * 0.5f;
    glm::vec3 lo = center - h, hi = center + h;
    // Each face counter-clockwise seen from outside.
    AddFlatQuad({hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z});  // +X
    AddFlatQuad({lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, hi.y, lo.z}, {lo.x, lo.y, lo.z});  // -X
    AddFlatQuad({lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z});  // +Y
    AddFlatQuad({lo.x, lo.y, hi.z}, {lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z});  // -Y
    AddFlatQuad({hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, lo.y, hi.z});  // +Z
    AddFlatQuad({lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, lo.y, lo.z});  // -Z
}

namespace {
// Shoelace formula: positive for counter-clockwise points, negative for clockwise. The unit square
// (0,0), (1,0), (1,1), (0,1) sums to 2 and returns 1.
float SignedArea(const std::vector<glm::vec2>& p) {
    float a = 0;
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) a += p[j].x * p[i].y - p[i].x * p[j].y;
    return a * 0.5f;
}
// Twice the signed area of triangle abc: positive when c lies to the left of the line from a to b.
float Cross2(glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}
// Expects a counter-clockwise triangle. Points on an edge count as inside, so a vertex touching a
// candidate ear blocks it.
bool InTriangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    return Cross2(a, b, p) >= 0 && Cross2(b, c, p) >= 0 && Cross2(c, a, p) >= 0;
}
}  // namespace

// Ear clipping: repeatedly cuts off a convex corner whose triangle holds no other remaining
// vertex. Indices refer to the caller's point order, and triangles come out counter-clockwise even
// for clockwise input, because the index list is reversed and not the points. A square 0, 1, 2, 3
// gives 3, 0, 1 and then 1, 2, 3. Fewer than three points or almost no area gives an empty result.
std::vector<std::uint32_t> TriangulatePolygon(const std::vector<glm::vec2>& polygon) {
    std::vector<std::uint32_t> out;
    const std::size_t n = polygon.size();
    if (n < 3 || std::abs(SignedArea(polygon)) < 1e-12f) return out;
    std::vector<std::uint32_t> v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<std::uint32_t>(i);
    if (SignedArea(polygon) < 0) std::reverse(v.begin(), v.end());
    std::size_t guard = 0;
    while (v.size() > 3 && guard++ < n * n) {
        bool clipped = false;
        for (std::size_t i = 0; i < v.size(); ++i) {
            std::uint32_t ia = v[(i + v.size() - 1) % v.size()], ib = v[i], ic = v[(i + 1) % v.size()];
            glm::vec2 a = polygon[ia], b = polygon[ib], c = polygon[ic];
            if (Cross2(a, b, c) <= 1e-12f) continue;  // reflex or flat: not an ear
            bool empty = true;
            // Corners already clipped are gone from v, so only the remaining outline can block an
            // ear.
            for (std::uint32_t k : v) {
                if (k == ia || k == ib || k == ic) continue;
                if (InTriangle(polygon[k], a, b, c)) {
                    empty = false;
                    break;
                }
            }
            if (!empty) continue;
            out.insert(out.end(), {ia, ib, ic});
            v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            // The erase shifts the positions in v, so the search for the next ear starts over.
            break;
        }
        if (!clipped) break;  // self-intersecting input: keep what we have
    }
    // The last three vertices are the final triangle. If clipping stopped early, more than three
    // remain and the rest is left out.
    if (v.size() == 3) out.insert(out.end(), {v[0], v[1], v[2]});
    return out;
}

// Profile points are (z, y), and the solid extends along x to both sides of zero. Fewer than three
// points add nothing.
void MeshBuilder::AddExtrudedProfile(const std::vector<glm::vec2>& profile, float halfWidthBottom,
                                     float halfWidthTop) {
    const std::size_t n = profile.size();
    if (n < 3) return;
    std::vector<glm::vec2> p = profile;
    if (SignedArea(p) < 0) std::reverse(p.begin(), p.end());  // counter-clockwise in (z, y)
    float yMin = p[0].y, yMax = p[0].y;
    for (auto q : p) {
        yMin = std::min(yMin, q.y);
        yMax = std::max(yMax, q.y);
    }
    // Half width at height y, linear from bottom to top: with 1.0 below and 0.6 above, the middle
    // gets 0.8. A profile without height uses the bottom width.
    auto halfWidth = [&](float y) {
        float t = yMax > yMin ? (y - yMin) / (yMax - yMin) : 0.0f;
        return halfWidthBottom + (halfWidthTop - halfWidthBottom) * t;
    };
    // Sides: one flat quad per profile edge. Counter-clockwise in (z, y) means the outward normal of
    // edge a->b is (dy, -dz) in (z, y).
    float perimeter = 0;
    for (std::size_t i = 0; i < n; ++i) perimeter += glm::length(p[(i + 1) % n] - p[i]);
    float along = 0;
    for (std::size_t i = 0; i < n; ++i) {
        glm::vec2 a = p[i], b = p[(i + 1) % n];
        float len = glm::length(b - a);
        if (len < 1e-7f) continue;
        // The second texture coordinate follows the outline by length: on a square profile the
        // second edge covers 0.25 to 0.5.
        float u0 = along / perimeter, u1 = (along + len) / perimeter;
        along += len;
        // Taken as a0, a1, b1, b0, the quad's cross product points along (0, -dz, dy), which is
        // outward for this winding.
        glm::vec3 a0(-halfWidth(a.y), a.y, a.x), a1(halfWidth(a.y), a.y, a.x);
        glm::vec3 b0(-halfWidth(b.y), b.y, b.x), b1(halfWidth(b.y), b.y, b.x);
        // Seen from outside: a1, a0, b0, b1 goes counter-clockwise.
        AddFlatQuad(a0, a1, b1, b0, {0, u0}, {1, u1});
    }
    // Caps at -x and +x: the cap planes are tilted when the width changes with height.
    auto tris = TriangulatePolygon(p);
    for (int side = -1; side <= 1; side += 2) {
        glm::vec3 qTop(side * halfWidthTop, yMax, 0), qBottom(side * halfWidthBottom, yMin, 0);
        glm::vec3 inPlane = qTop - qBottom;  // direction in the cap plane along y
        // Crossing z with the cap's slope gives its normal, up to sign; the next line turns it
        // outward. Half widths 1.0 and 0.6 over height 1 give the +x cap (1, 0.4, 0) before
        // normalizing, leaning up towards the narrower top.
        glm::vec3 n =
            glm::normalize(glm::cross(glm::vec3(0, 0, 1), yMax > yMin ? inPlane : glm::vec3(0, 1, 0)));
        if (n.x * side < 0) n = -n;
        // The caps get vertices of their own, so the edge to the sides stays hard. They are added
        // in the order of p, so a triangulation index plus base is the vertex index.
        std::uint32_t base = static_cast<std::uint32_t>(positions_.size());
        float zMin = p[0].x, zMax = p[0].x;
        for (auto q : p) {
            zMin = std::min(zMin, q.x);
            zMax = std::max(zMax, q.x);
        }
        for (auto q : p) {
            glm::vec2 uv((q.x - zMin) / std::max(1e-6f, zMax - zMin),
                         (q.y - yMin) / std::max(1e-6f, yMax - yMin));
            // Seen from outside, the two caps have z running in opposite directions; mirroring u
            // makes it run the same way across both.
            if (side < 0) uv.x = 1.0f - uv.x;
            AddVertex({side * halfWidth(q.y), q.y, q.x}, n, uv);
        }
        for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
            // Counter-clockwise in (z, y) faces -x; flip for the +x cap.
            if (side > 0)
                AddTriangle(base + tris[t], base + tris[t + 2], base + tris[t + 1]);
            else
                AddTriangle(base + tris[t], base + tris[t + 1], base + tris[t + 2]);
        }
    }
}

// Revolves a profile of (r, x) points around the x axis. The profile is a closed loop: the last
// point connects back to the first. Too few points or segments add nothing.
void MeshBuilder::AddLathe(const std::vector<glm::vec2>& profile, int segments, float creaseDeg) {
    const std::size_t n = profile.size();
    if (n < 2 || segments < 3) return;
    // Profile winding decides which side is out: make it counter-clockwise in (x, r).
    std::vector<glm::vec2> xr(n);
    // Swapping the coordinates reverses the sense of rotation, so the area must be measured in (x,
    // r) for its sign to fit the rule above.
    for (std::size_t i = 0; i < n; ++i) xr[i] = {profile[i].y, profile[i].x};
    std::vector<glm::vec2> p = profile;
    if (SignedArea(xr) < 0) std::reverse(p.begin(), p.end());
    // Per edge: outward normal in (r, x). Counter-clockwise in (x, r): edge d = (dx, dr), out = (dr, -dx)
    // as (x, r) -> in (r, x) that is (-dx, dr).
    std::vector<glm::vec2> edgeNormal(n);
    for (std::size_t i = 0; i < n; ++i) {
        glm::vec2 d = p[(i + 1) % n] - p[i];
        glm::vec2 nr(-d.y, d.x);
        float len = glm::length(nr);
        edgeNormal[i] = len > 1e-9f ? nr / len : glm::vec2(1, 0);
    }
    const float cosCrease = std::cos(glm::radians(creaseDeg));
    // Each edge gets its own ring pair; normals at its ends are smoothed with a neighbour unless creased.
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t j = (i + 1) % n;
        if (glm::length(p[j] - p[i]) < 1e-7f) continue;
        glm::vec2 nPrev = edgeNormal[(i + n - 1) % n], nCur = edgeNormal[i], nNext = edgeNormal[j];
        // Neighbouring edge normals are averaged when they differ by less than creaseDeg. At 30
        // degrees the limit is 0.866: a 20 degree bend (0.94) is smoothed, a 45 degree one (0.71)
        // stays sharp.
        glm::vec2 nA = glm::dot(nPrev, nCur) > cosCrease ? glm::normalize(nPrev + nCur) : nCur;
        glm::vec2 nB = glm::dot(nCur, nNext) > cosCrease ? glm::normalize(nCur + nNext) : nCur;
        std::uint32_t base = static_cast<std::uint32_t>(positions_.size());
        // Runs one step past the last segment: the closing vertices repeat the first positions but
        // carry v = 1, so the texture does not run backwards across the seam.
        for (int s = 0; s <= segments; ++s) {
            float ang = glm::two_pi<float>() * float(s) / float(segments);
            float c = std::cos(ang), si = std::sin(ang);
            float v = float(s) / float(segments);
            AddVertex({p[i].y, p[i].x * c, p[i].x * si}, {nA.y, nA.x * c, nA.x * si}, {float(i) / n, v});
            AddVertex({p[j].y, p[j].x * c, p[j].x * si}, {nB.y, nB.x * c, nB.x * si}, {float(j) / n, v});
        }
        for (int s = 0; s < segments; ++s) {
            // Each angle step added two vertices, the edge's start and then its end, so the next
            // step's pair lies 2 further on.
            std::uint32_t a0 = base + s * 2, a1 = a0 + 1, b0 = a0 + 2, b1 = a0 + 3;
            AddQuad(a0, a1, b1, b0);
        }
    }
}

// Builds a latitude and longitude grid from the top pole down. Counts below 3 segments or 2 rings
// are raised to those minimums.
void MeshBuilder::AddSphere(glm::vec3 center, float radius, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    std::uint32_t base = static_cast<std::uint32_t>(positions_.size());
    for (int r = 0; r <= rings; ++r) {
        float v = float(r) / rings;
        float phi = v * glm::pi<float>();
        for (int s = 0; s <= segments; ++s) {
            float u = float(s) / segments;
            float th = u * glm::two_pi<float>();
            // The minus on z makes the angle advance so that the triangles below face outward.
            glm::vec3 n(std::sin(phi) * std::cos(th), std::cos(phi), -std::sin(phi) * std::sin(th));
            AddVertex(center + n * radius, n, {u, 1.0f - v});
        }
    }
    // A row holds one vertex more than there are segments, because the seam is doubled for its
    // texture coordinates.
    const std::uint32_t row = segments + 1;
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            std::uint32_t a = base + r * row + s, b = a + row, c = b + 1, d = a + 1;
            // At the poles a whole row falls on one point, so one triangle of each cell would have
            // no area and is left out. With 16 segments and 8 rings, 224 triangles remain of 256.
            if (r != 0) AddTriangle(a, b, d);
            if (r != rings - 1) AddTriangle(d, b, c);
        }
    }
}

// The axis runs along y, with center at half height. Sides and caps use separate vertices, so the
// rims stay sharp.
void MeshBuilder::AddCylinder(glm::vec3 center, float radius, float height, int segments) {
    segments = std::max(segments, 3);
    float h = height * 0.5f;
    std::uint32_t base = static_cast<std::uint32_t>(positions_.size());
    for (int s = 0; s <= segments; ++s) {
        float u = float(s) / segments;
        float th = u * glm::two_pi<float>();
        glm::vec3 n(std::cos(th), 0, -std::sin(th));
        AddVertex(center + n * radius + glm::vec3(0, -h, 0), n, {u, 0});
        AddVertex(center + n * radius + glm::vec3(0, h, 0), n, {u, 1});
    }
    for (int s = 0; s < segments; ++s) {
        std::uint32_t a = base + s * 2;
        AddQuad(a, a + 2, a + 3, a + 1);
    }
    for (int side = -1; side <= 1; side += 2) {
        glm::vec3 n(0, float(side), 0);
        std::uint32_t c = AddVertex(center + glm::vec3(0, side * h, 0), n, {0.5f, 0.5f});
        std::uint32_t first = static_cast<std::uint32_t>(positions_.size());
        for (int s = 0; s < segments; ++s) {
            float th = glm::two_pi<float>() * float(s) / segments;
            glm::vec3 d(std::cos(th), 0, -std::sin(th));
            AddVertex(center + d * radius + glm::vec3(0, side * h, 0), n,
                      {0.5f + d.x * 0.5f, 0.5f - d.z * 0.5f});
        }
        for (int s = 0; s < segments; ++s) {
            // The cap's texture is a flat disc with no seam, so the last segment can wrap round to
            // the first rim vertex.
            std::uint32_t a = first + s, b = first + (s + 1) % segments;
            if (side > 0)
                AddTriangle(c, a, b);
            else
                AddTriangle(c, b, a);
        }
    }
}

// Appends a mesh under the current transform. Its submesh split is dropped: all triangles join the
// builder's current submesh. Missing normals become up, missing uvs zero, and missing colours the
// current one. A mesh whose CPU arrays were released adds nothing.
void MeshBuilder::AddMesh(const Mesh& mesh) {
    std::uint32_t base = static_cast<std::uint32_t>(positions_.size());
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        glm::vec3 n = i < mesh.normals.size() ? mesh.normals[i] : glm::vec3(0, 1, 0);
        glm::vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : glm::vec2(0);
        std::uint32_t keep = color_;
        // Mesh colours are already packed, so they go straight into color_ and skip the overload
        // that packs a Color.
        if (i < mesh.colors.size()) color_ = mesh.colors[i];
        AddVertex(mesh.positions[i], n, uv);
        color_ = keep;
    }
    // Source indices start at 0, so base moves them past the vertices already here. They are not
    // range checked, so the mesh must be valid.
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
        AddTriangle(base + mesh.indices[i], base + mesh.indices[i + 1], base + mesh.indices[i + 2]);
}

std::shared_ptr<Mesh> MeshBuilder::Build() {
    auto mesh = Mesh::Create(name_);
    mesh->positions = positions_;
    mesh->normals = normals_;
    mesh->uvs = uvs_;
    mesh->colors = colors_;
    for (const auto& s : submeshes_) {
        // Drops a submesh begun but never filled. A lone empty one is kept, so an empty builder
        // still yields one range of zero indices.
        if (s.empty() && submeshes_.size() > 1) continue;
        // The range starts where the index array ends now, so it must be recorded before the
        // insert: submeshes of 6 and 12 indices become (0, 6) and (6, 12).
        mesh->submeshes.push_back(
            {static_cast<std::uint32_t>(mesh->indices.size()), static_cast<std::uint32_t>(s.size())});
        mesh->indices.insert(mesh->indices.end(), s.begin(), s.end());
    }
    // Has to follow the filling of the arrays, since the bounds are computed from the positions.
    mesh->Changed();
    return mesh;
}

}  // namespace tv
