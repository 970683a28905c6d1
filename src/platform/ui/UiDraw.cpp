/*
 * Turns local-space shapes into screen-space triangles appended to a shared draw list. A drawing
 * call first makes sure the last command has the right texture and clip, then appends vertices and
 * indices, and finally grows that command's index count by what it added. Convex fills are widened
 * by a fading rim along the vertex normals, and feathers use the same normals for wider bands.
 * SetShape keeps a transformed outline with its normals, so several Shape* calls can reuse them.
 * The scratch vectors are members, so their storage is reused from shape to shape.
 */
#include "platform/ui/UiDraw.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tv::ui {

namespace {
constexpr float kPi = 3.14159265358979f;

// Outward normals of a convex polygon in screen space, mitred at the vertices (limited at sharp ones).
void VertexNormals(std::span<const glm::vec2> p, std::vector<glm::vec2>& out) {
    const std::size_t n = p.size();
    out.resize(n);
    // Twice the signed area (shoelace sum). Its sign gives the winding, which decides which side
    // of an edge is outside, so callers may pass points in either order.
    float area = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec2& a = p[i];
        const glm::vec2& b = p[(i + 1) % n];
        area += a.x * b.y - b.x * a.y;
    }
    float side = area >= 0.0f ? 1.0f : -1.0f;
    auto edgeNormal = [&](std::size_t i) {
        glm::vec2 d = p[(i + 1) % n] - p[i];
        float len = glm::length(d);
        // Repeated points make an edge without direction; a zero normal avoids dividing by zero.
        if (len < 1e-6f) return glm::vec2(0.0f);
        d /= len;
        return glm::vec2(d.y, -d.x) * side;
    };
    for (std::size_t i = 0; i < n; ++i) {
        glm::vec2 n0 = edgeNormal((i + n - 1) % n);
        glm::vec2 n1 = edgeNormal(i);
        glm::vec2 m = n0 + n1;
        float len = glm::length(m);
        // The two edge normals cancel out where the outline folds back on itself, so there is no
        // bisector to normalise and one edge's normal is used alone.
        if (len < 1e-6f) {
            out[i] = n1;
            continue;
        }
        // Dividing the unit bisector by the cosine of the half angle moves both adjoining edges
        // out by exactly one unit. At a square's corner with normals (-1,0) and (0,-1), d is 0.707
        // and the result is (-1,-1). The floor of 0.5 caps the length at 2, so sharp corners don't
        // grow long spikes.
        m /= len;
        float d = glm::dot(m, n1);
        out[i] = m / std::max(d, 0.5f);
    }
}
}  // namespace

DrawContext::DrawContext(DrawList& list, const glm::mat4& m, const Rect& rect, float alpha, glm::vec4 clip)
    : list_(list), matrix_(m), rect_(rect), alpha_(alpha), clip_(clip) {
    // The first two matrix columns are the local x and y axes in screen pixels. Their lengths are
    // the scale per axis: 2 and 1 give 1.5 pixels per unit.
    glm::vec2 ax(m[0][0], m[0][1]);
    glm::vec2 ay(m[1][0], m[1][1]);
    pixelsPerUnit_ = 0.5f * (glm::length(ax) + glm::length(ay));
    axisAligned_ = std::fabs(ax.y) < 1e-4f && std::fabs(ay.x) < 1e-4f;
}

glm::vec2 DrawContext::ToScreen(glm::vec2 p) const {
    // Only the 2D affine part of the matrix is applied; z and perspective play no role.
    return {matrix_[0][0] * p.x + matrix_[1][0] * p.y + matrix_[3][0],
            matrix_[0][1] * p.x + matrix_[1][1] * p.y + matrix_[3][1]};
}

void DrawContext::UseTexture(const ImageData* texture) {
    auto& cmds = list_.commands;
    // Consecutive shapes with equal texture and clip share one command, which keeps the command
    // count low. A new command starts at the current end of the index list, so this has to run
    // before a shape appends its indices.
    if (!cmds.empty() && cmds.back().texture == texture && cmds.back().clip == clip_) return;
    DrawCommand c;
    c.texture = texture;
    c.indexOffset = static_cast<std::uint32_t>(list_.indices.size());
    c.indexCount = 0;
    c.clip = clip_;
    cmds.push_back(c);
}

std::uint32_t DrawContext::VertexPacked(glm::vec2 screen, glm::vec2 uv, std::uint32_t rgba) {
    list_.vertices.push_back({screen, uv, rgba});
    return static_cast<std::uint32_t>(list_.vertices.size() - 1);
}

std::uint32_t DrawContext::Pack(Color c) const {
    // The colour is a copy, so the context alpha is applied once per packing and the caller's
    // value stays as it was.
    c.a *= alpha_;
    return PackColor(c);
}

std::uint32_t DrawContext::Vertex(glm::vec2 screen, glm::vec2 uv, Color c) {
    return VertexPacked(screen, uv, Pack(c));
}

// Expects UseTexture to have run, since the indices are credited to the last command. The uvs are
// either empty or one per point. Invisible or degenerate polygons add nothing.
void DrawContext::AddConvexScreen(std::span<const glm::vec2> s, std::span<const glm::vec2> uvs, Color color,
                                  bool antialias) {
    const std::size_t n = s.size();
    if (n < 3 || color.a * alpha_ <= 0.0f) return;
    auto& idx = list_.indices;
    const std::size_t before = idx.size();
    auto uvAt = [&](std::size_t i) { return uvs.empty() ? glm::vec2(0.5f) : uvs[i]; };
    const std::uint32_t packed = Pack(color);
    list_.vertices.reserve(list_.vertices.size() + 2 * n);
    if (!antialias) {
        std::uint32_t first = VertexPacked(s[0], uvAt(0), packed);
        for (std::size_t i = 1; i < n; ++i) VertexPacked(s[i], uvAt(i), packed);
        for (std::size_t i = 1; i + 1 < n; ++i)
            idx.insert(idx.end(), {first, first + std::uint32_t(i), first + std::uint32_t(i + 1)});
    } else {
        // Inner polygon half a pixel in, a rim fading to nothing half a pixel out.
        if (!normalsReady_) VertexNormals(s, normals_);
        // Clears only the alpha byte and keeps the colour, so the rim fades out without shifting
        // towards black.
        const std::uint32_t clear = packed & 0x00FFFFFFu;
        std::uint32_t first = static_cast<std::uint32_t>(list_.vertices.size());
        // Vertices are interleaved: 2i is the inner one of point i and 2i+1 the outer. The fan
        // below therefore steps through even indices. A quad makes 8 vertices and 30 indices: 6
        // for the fill and 24 for the rim.
        for (std::size_t i = 0; i < n; ++i) {
            VertexPacked(s[i] - normals_[i] * 0.5f, uvAt(i), packed);
            VertexPacked(s[i] + normals_[i] * 0.5f, uvAt(i), clear);
        }
        for (std::size_t i = 1; i + 1 < n; ++i) {
            idx.insert(idx.end(), {first, first + std::uint32_t(2 * i), first + std::uint32_t(2 * (i + 1))});
        }
        for (std::size_t i = 0; i < n; ++i) {
            // The modulo joins the last point back to the first, closing the rim.
            std::uint32_t a = first + std::uint32_t(2 * i), b = first + std::uint32_t(2 * ((i + 1) % n));
            idx.insert(idx.end(), {a, a + 1, b + 1, a, b + 1, b});
        }
    }
    list_.commands.back().indexCount += static_cast<std::uint32_t>(idx.size() - before);
}

void DrawContext::AddConvexScreenWithNormals(std::span<const glm::vec2> screenPts, Color color,
                                             bool antialias) {
    // Tells AddConvexScreen that normals_ already belongs to these points. The flag must drop
    // again afterwards, or the next ordinary polygon would be drawn with another shape's normals.
    normalsReady_ = true;
    AddConvexScreen(screenPts, {}, color, antialias);
    normalsReady_ = false;
}

void DrawContext::AddConvex(std::span<const glm::vec2> points, Color color, bool antialias) {
    if (points.size() < 3) return;
    UseTexture(nullptr);
    scratch_.resize(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) scratch_[i] = ToScreen(points[i]);
    AddConvexScreen(scratch_, {}, color, antialias);
}

void DrawContext::AddConvexTextured(std::span<const glm::vec2> points, const ImageData* texture,
                                    const Rect& uvRect, glm::vec4 uv, Color color) {
    if (points.size() < 3) return;
    UseTexture(texture);
    scratch_.resize(points.size());
    scratchUv_.resize(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        scratch_[i] = ToScreen(points[i]);
        // Places the point within uvRect as a fraction; the lower bound on the size avoids
        // dividing by zero for an empty rect. With a 100 by 50 rect at the origin and uv
        // (0,0,1,1), the point (25,50) gives t = (0.25,1) and so uv (0.25,0), the top edge of the
        // texture.
        glm::vec2 t = (points[i] - uvRect.min) / glm::max(uvRect.size, glm::vec2(1e-6f));
        // Local y is up, texture v runs down.
        scratchUv_[i] = {uv.x + (uv.z - uv.x) * t.x, uv.w + (uv.y - uv.w) * t.y};
    }
    AddConvexScreen(scratch_, scratchUv_, color, true);
}

void DrawContext::AddFan(glm::vec2 center, std::span<const glm::vec2> rim, Color color,
                         const ImageData* texture, const Rect& uvRect, glm::vec4 uv) {
    if (rim.size() < 2 || color.a * alpha_ <= 0.0f) return;
    UseTexture(texture);
    auto uvOf = [&](glm::vec2 p) {
        glm::vec2 t = (p - uvRect.min) / glm::max(uvRect.size, glm::vec2(1e-6f));
        return glm::vec2(uv.x + (uv.z - uv.x) * t.x, uv.w + (uv.y - uv.w) * t.y);
    };
    auto& idx = list_.indices;
    const std::size_t before = idx.size();
    std::uint32_t c = Vertex(ToScreen(center), uvOf(center), color);
    for (const glm::vec2& p : rim) Vertex(ToScreen(p), uvOf(p), color);
    // The rim is left open: 5 rim points give 4 triangles. For a full turn the caller has to
    // repeat the first point at the end.
    for (std::size_t i = 0; i + 1 < rim.size(); ++i)
        idx.insert(idx.end(), {c, c + std::uint32_t(i + 1), c + std::uint32_t(i + 2)});
    list_.commands.back().indexCount += static_cast<std::uint32_t>(idx.size() - before);
}

void DrawContext::AddGradientQuad(const Rect& r, Color bl, Color tl, Color tr, Color br) {
    UseTexture(nullptr);
    glm::vec2 a = r.min, b = r.max();
    std::uint32_t v = Vertex(ToScreen(a), {0.5f, 0.5f}, bl);
    Vertex(ToScreen({a.x, b.y}), {0.5f, 0.5f}, tl);
    Vertex(ToScreen(b), {0.5f, 0.5f}, tr);
    Vertex(ToScreen({b.x, a.y}), {0.5f, 0.5f}, br);
    // The quad is split along the bottom-left to top-right diagonal, so each triangle blends just
    // three of the four corner colours.
    list_.indices.insert(list_.indices.end(), {v, v + 1, v + 2, v, v + 2, v + 3});
    list_.commands.back().indexCount += 6;
}

void DrawContext::AddRoundedRect(const Rect& r, float radius, Color color) {
    std::vector<glm::vec2> outline;
    RoundedRectOutline(r, radius, SegmentsForRadius(radius), outline);
    AddConvex(outline, color, true);
}

void DrawContext::AddFeather(std::span<const glm::vec2> points, float widthPixels, Color inner, Color outer) {
    Feather(points, widthPixels, inner, outer, false);
}

void DrawContext::AddSoftConvex(std::span<const glm::vec2> points, float widthPixels, Color inner,
                                Color outer) {
    Feather(points, widthPixels, inner, outer, true);
}

void DrawContext::Feather(std::span<const glm::vec2> points, float widthPixels, Color inner, Color outer,
                          bool fill) {
    const std::size_t n = points.size();
    if (n < 3 || (inner.a <= 0.0f && outer.a <= 0.0f) || alpha_ <= 0.0f) return;
    UseTexture(nullptr);
    scratch_.resize(n);
    for (std::size_t i = 0; i < n; ++i) scratch_[i] = ToScreen(points[i]);
    // Normals are taken after the transform, so the width below is in screen pixels whatever the
    // canvas scale.
    VertexNormals(scratch_, normals_);
    const std::uint32_t in = Pack(inner), out = Pack(outer);
    auto& idx = list_.indices;
    const std::size_t before = idx.size();
    list_.vertices.reserve(list_.vertices.size() + 2 * n);
    std::uint32_t first = static_cast<std::uint32_t>(list_.vertices.size());
    for (std::size_t i = 0; i < n; ++i) {
        // The band starts on the outline itself and grows outwards, unlike the antialiasing rim,
        // which straddles it by half a pixel on each side.
        VertexPacked(scratch_[i], {0.5f, 0.5f}, in);
        VertexPacked(scratch_[i] + normals_[i] * std::max(widthPixels, 0.0f), {0.5f, 0.5f}, out);
    }
    if (fill) {
        for (std::size_t i = 1; i + 1 < n; ++i)
            idx.insert(idx.end(), {first, first + std::uint32_t(2 * i), first + std::uint32_t(2 * (i + 1))});
    }
    // With no width the inner and outer vertices coincide, so the band would consist of empty
    // triangles and is left out.
    if (widthPixels > 0.0f) {
        for (std::size_t i = 0; i < n; ++i) {
            std::uint32_t a = first + std::uint32_t(2 * i), b = first + std::uint32_t(2 * ((i + 1) % n));
            idx.insert(idx.end(), {a, a + 1, b + 1, a, b + 1, b});
        }
    }
    list_.commands.back().indexCount += static_cast<std::uint32_t>(idx.size() - before);
}

void DrawContext::SetShape(std::span<const glm::vec2> local) {
    shape_.resize(local.size());
    for (std::size_t i = 0; i < local.size(); ++i) shape_[i] = ToScreen(local[i]);
    // Fewer than three points leave the old normals in place, but the Shape* calls then return
    // before reading them.
    if (shape_.size() >= 3) VertexNormals(shape_, shapeNormals_);
}

void DrawContext::ShapeFill(Color color, bool antialias) {
    if (shape_.size() < 3) return;
    UseTexture(nullptr);
    // AddConvexScreen reads normals_, so the stored normals are lent to it by swapping buffers,
    // without a copy. The second swap gives them back for later Shape* calls on the same outline.
    normals_.swap(shapeNormals_);
    AddConvexScreenWithNormals(shape_, color, antialias);
    normals_.swap(shapeNormals_);
}

void DrawContext::ShapeFeather(float widthPixels, Color inner, Color outer, bool fill, glm::vec2 offset) {
    const std::size_t n = shape_.size();
    if (n < 3 || (inner.a <= 0.0f && outer.a <= 0.0f) || alpha_ <= 0.0f) return;
    UseTexture(nullptr);
    const std::uint32_t in = Pack(inner), out = Pack(outer);
    auto& idx = list_.indices;
    const std::size_t before = idx.size();
    std::uint32_t first = static_cast<std::uint32_t>(list_.vertices.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Shifting the outline doesn't change its normals, so the copy can use the stored ones.
        glm::vec2 p = shape_[i] + offset;
        VertexPacked(p, {0.5f, 0.5f}, in);
        VertexPacked(p + shapeNormals_[i] * std::max(widthPixels, 0.0f), {0.5f, 0.5f}, out);
    }
    if (fill) {
        for (std::size_t i = 1; i + 1 < n; ++i)
            idx.insert(idx.end(), {first, first + std::uint32_t(2 * i), first + std::uint32_t(2 * (i + 1))});
    }
    if (widthPixels > 0.0f) {
        for (std::size_t i = 0; i < n; ++i) {
            std::uint32_t a = first + std::uint32_t(2 * i), b = first + std::uint32_t(2 * ((i + 1) % n));
            idx.insert(idx.end(), {a, a + 1, b + 1, a, b + 1, b});
        }
    }
    list_.commands.back().indexCount += static_cast<std::uint32_t>(idx.size() - before);
}

void DrawContext::AddLine(glm::vec2 a, glm::vec2 b, float thickness, Color color) {
    glm::vec2 d = b - a;
    float len = glm::length(d);
    if (len < 1e-6f) return;
    // Perpendicular to the line, half the thickness long. From (0,0) to (10,0) with thickness 4 it
    // is (0,2), so the quad spans y from -2 to 2 and ends flush with both points.
    glm::vec2 n = glm::vec2(-d.y, d.x) / len * (thickness * 0.5f);
    const glm::vec2 quad[4] = {a - n, b - n, b + n, a + n};
    AddConvex(quad, color, true);
}

void DrawContext::AddCircle(glm::vec2 c, float radius, Color color) {
    // Four corners' worth of segments, which after the limits in SegmentsForRadius gives 12 to 48
    // sides.
    int segs = std::max(12, SegmentsForRadius(radius) * 4);
    std::vector<glm::vec2> pts(segs);
    for (int i = 0; i < segs; ++i) {
        float a = 2.0f * kPi * i / segs;
        pts[i] = c + glm::vec2(std::cos(a), std::sin(a)) * radius;
    }
    AddConvex(pts, color, true);
}

void DrawContext::AddRing(glm::vec2 c, float radius, float thickness, Color color) {
    if (color.a * alpha_ <= 0.0f) return;
    UseTexture(nullptr);
    int segs = std::max(16, SegmentsForRadius(radius) * 4);
    // The thickness is centred on the radius: radius 10 and thickness 4 run from 8 to 12. A band
    // thicker than twice the radius has its inner edge held at the centre and becomes a disc.
    float r0 = std::max(0.0f, radius - thickness * 0.5f), r1 = radius + thickness * 0.5f;
    auto& idx = list_.indices;
    const std::size_t before = idx.size();
    std::uint32_t first = static_cast<std::uint32_t>(list_.vertices.size());
    for (int i = 0; i < segs; ++i) {
        float a = 2.0f * kPi * i / segs;
        glm::vec2 dir(std::cos(a), std::sin(a));
        Vertex(ToScreen(c + dir * r0), {0.5f, 0.5f}, color);
        Vertex(ToScreen(c + dir * r1), {0.5f, 0.5f}, color);
    }
    for (int i = 0; i < segs; ++i) {
        std::uint32_t a = first + std::uint32_t(2 * i), b = first + std::uint32_t(2 * ((i + 1) % segs));
        idx.insert(idx.end(), {a, a + 1, b + 1, a, b + 1, b});
    }
    list_.commands.back().indexCount += static_cast<std::uint32_t>(idx.size() - before);
}

void DrawContext::AddScreenQuad(const glm::vec2 (&c)[4], const glm::vec2 (&uv)[4], const ImageData* texture,
                                std::uint32_t rgba) {
    // The colour is already packed and goes out as given, so the context alpha isn't applied here;
    // the caller has to include it.
    UseTexture(texture);
    std::uint32_t v = VertexPacked(c[0], uv[0], rgba);
    for (int i = 1; i < 4; ++i) VertexPacked(c[i], uv[i], rgba);
    list_.indices.insert(list_.indices.end(), {v, v + 1, v + 2, v, v + 2, v + 3});
    list_.commands.back().indexCount += 6;
}

void DrawContext::RoundedRectOutline(const Rect& r, float radius, int segs, std::vector<glm::vec2>& out) {
    out.clear();
    glm::vec2 a = r.min, b = r.max();
    // Corner arcs may not overlap, so the radius stops at half the shorter side: a 200 by 60 rect
    // with radius 50 gets 30 and becomes a capsule.
    radius = std::min(radius, 0.5f * std::min(r.size.x, r.size.y));
    if (radius <= 0.01f || segs < 1) {
        out.insert(out.end(), {a, {b.x, a.y}, b, {a.x, b.y}});
        return;
    }
    // The table below ends at 16 segments, so a larger count would read past it.
    segs = std::min(segs, 16);
    // Quarter-circle directions per segment count, computed once.
    static const auto kArcs = [] {
        // Row n holds the n+1 points from 0 to 90 degrees, both ends included, hence 17 entries
        // for up to 16 segments.
        std::array<std::array<glm::vec2, 17>, 17> t{};
        for (int n = 1; n <= 16; ++n) {
            for (int i = 0; i <= n; ++i) {
                float ang = 0.5f * kPi * i / n;
                t[n][i] = {std::cos(ang), std::sin(ang)};
            }
        }
        return t;
    }();
    const auto& arc = kArcs[segs];
    // The order is bottom right, top right, top left, bottom left. It must match the quarter turns
    // below for the outline to run counter-clockwise without crossing itself.
    const glm::vec2 centres[4] = {{b.x - radius, a.y + radius},
                                  {b.x - radius, b.y - radius},
                                  {a.x + radius, b.y - radius},
                                  {a.x + radius, a.y + radius}};
    out.reserve(4 * (segs + 1));
    for (int corner = 0; corner < 4; ++corner) {
        for (int i = 0; i <= segs; ++i) {
            glm::vec2 d = arc[i];
            // Rotate the first quadrant's arc by corner quarter turns, starting at -90 degrees.
            glm::vec2 r = corner == 0   ? glm::vec2(d.y, -d.x)
                          : corner == 1 ? d
                          : corner == 2 ? glm::vec2(-d.y, d.x)
                                        : -d;
            out.push_back(centres[corner] + r * radius);
        }
    }
}

void DrawContext::ClipConvex(std::vector<glm::vec2>& poly, glm::vec2 normal, float offset) {
    if (poly.empty()) return;
    std::vector<glm::vec2> out;
    out.reserve(poly.size() + 2);
    const std::size_t n = poly.size();
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec2& p = poly[i];
        const glm::vec2& q = poly[(i + 1) % n];
        // Signed distances from the line, scaled by the normal's length. The scale cancels in the
        // ratio below, so the normal needn't be a unit vector as long as offset uses the same
        // scale.
        float dp = glm::dot(p, normal) - offset, dq = glm::dot(q, normal) - offset;
        if (dp >= 0.0f) out.push_back(p);
        // Adds the crossing point where an edge changes sides: distances 3 and -1 put it 0.75 of
        // the way from p to q. The sides differ, so the divisor can't be zero. A polygon wholly
        // outside ends up empty.
        if ((dp >= 0.0f) != (dq >= 0.0f)) out.push_back(p + (q - p) * (dp / (dp - dq)));
    }
    poly.swap(out);
}

int DrawContext::SegmentsForRadius(float radiusUnits) const {
    // One segment per four pixels of on-screen radius, so corners stay smooth when the canvas is
    // scaled up. A radius of 20 units at 1.5 pixels per unit is 30 pixels, 7.5 rounded up to 8.
    float px = radiusUnits * pixelsPerUnit_;
    return std::clamp(static_cast<int>(std::ceil(px / 4.0f)), 2, 12);
}

}  // namespace tv::ui
