/*
 * Builds a road mesh from a centre line. MakePath turns the points into a path with running
 * distances and right vectors, AddRibbon lays one band along a stretch of it, and BuildRoadStrip
 * calls that for the asphalt, the markings and the kerbs. The builder's colour is set before the
 * ribbons it is meant for, and the kerbs come last because they go into a submesh of their own.
 */
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshShapes.h"

#include <algorithm>
#include <cmath>

namespace tv {
namespace {

// The centre line with running distance and a right vector per point (mitred at corners).
struct Path {
    // The three arrays run in parallel, and MakePath leaves them either empty or with at least two
    // points, which At relies on.
    std::vector<glm::vec3> points;
    std::vector<glm::vec3> rights;
    std::vector<float> dist;
    float length() const { return dist.empty() ? 0.0f : dist.back(); }

    // Point and right vector at a distance along the line.
    void At(float d, glm::vec3& p, glm::vec3& right) const {
        // Finds the segment that holds d; the clamp keeps both its ends valid, so d at or past the
        // end gives the last point. With distances 0, 10, 25 and d = 16, i is 2 and t is (16 - 10)
        // / 15 = 0.4.
        std::size_t i = std::upper_bound(dist.begin(), dist.end(), d) - dist.begin();
        i = std::clamp<std::size_t>(i, 1, points.size() - 1);
        float span = dist[i] - dist[i - 1];
        float t = span > 1e-6f ? std::clamp((d - dist[i - 1]) / span, 0.0f, 1.0f) : 0.0f;
        p = glm::mix(points[i - 1], points[i], t);
        right = glm::normalize(glm::mix(rights[i - 1], rights[i], t));
    }
};

Path MakePath(const std::vector<glm::vec3>& in) {
    Path path;
    for (const auto& p : in) {
        // Points within 0.1 mm of the last one kept are dropped, so every segment has a length and
        // a direction.
        if (path.points.empty() || glm::length(p - path.points.back()) > 1e-4f) path.points.push_back(p);
    }
    const std::size_t n = path.points.size();
    if (n < 2) return Path{};
    path.dist.resize(n, 0.0f);
    for (std::size_t i = 1; i < n; ++i)
        path.dist[i] = path.dist[i - 1] + glm::length(path.points[i] - path.points[i - 1]);
    auto flatRight = [](glm::vec3 d) {
        glm::vec3 r(d.z, 0, -d.x);  // right of a heading in x-z, +Y up
        float len = glm::length(r);
        // Height is ignored, so the road stays level from side to side on a slope. A vertical
        // segment has no heading and falls back to +X.
        return len > 1e-6f ? r / len : glm::vec3(1, 0, 0);
    };
    path.rights.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        glm::vec3 dPrev = i > 0 ? path.points[i] - path.points[i - 1] : path.points[1] - path.points[0];
        glm::vec3 dNext = i + 1 < n ? path.points[i + 1] - path.points[i] : dPrev;
        glm::vec3 rPrev = flatRight(dPrev), rNext = flatRight(dNext);
        // The sum points midway between the two segments' rights: turning from +Z to +X, (1, 0, 0)
        // and (0, 0, -1) give (0.71, 0, -0.71). On a full reversal they cancel out, and the next
        // segment's right is used.
        glm::vec3 r = rPrev + rNext;
        float len = glm::length(r);
        r = len > 1e-6f ? r / len : rNext;
        // Mitre: widen at corners so that the edges stay parallel, within reason.
        float c = std::max(glm::dot(r, rNext), 0.5f);
        path.rights[i] = r / c;
    }
    return path;
}

// A band at a fixed offset from the centre line between two distances, following every corner.
void AddRibbon(MeshBuilder& b, const Path& path, float offset, float width, float d0, float d1, float lift,
               float uvWidth, float uOffset, float sideDepth = 0.0f) {
    if (d1 <= d0 + 1e-4f) return;
    // Path points inside the band become stops, so it bends where the road does; those almost at
    // an end are left out to avoid sliver quads. With path points at 0, 10 and 25, a band from 8
    // to 12 gets stops 8, 10 and 12.
    std::vector<float> stops{d0};
    for (float d : path.dist) {
        if (d > d0 + 1e-4f && d < d1 - 1e-4f) stops.push_back(d);
    }
    stops.push_back(d1);
    std::uint32_t prevL = 0, prevR = 0, prevLo = 0, prevRo = 0;
    for (std::size_t i = 0; i < stops.size(); ++i) {
        glm::vec3 p, right;
        path.At(stops[i], p, right);
        glm::vec3 l = p + right * (offset - width * 0.5f) + glm::vec3(0, lift, 0);
        glm::vec3 r = p + right * (offset + width * 0.5f) + glm::vec3(0, lift, 0);
        // v follows the distance along the whole road, not from d0, so the texture runs on
        // unbroken from one dash or kerb block to the next.
        float v = stops[i] / std::max(uvWidth, 1e-3f);
        float uL = (offset - width * 0.5f - uOffset) / std::max(uvWidth, 1e-3f);
        float uR = (offset + width * 0.5f - uOffset) / std::max(uvWidth, 1e-3f);
        std::uint32_t il = b.AddVertex(l, {0, 1, 0}, {uL, v});
        std::uint32_t ir = b.AddVertex(r, {0, 1, 0}, {uR, v});
        std::uint32_t ilo = 0, iro = 0;
        // The walls need their own vertices because their normals point sideways. Each lower
        // vertex is added right after its upper one, and the quads below reach it as index + 1.
        if (sideDepth > 0) {
            glm::vec3 rn = glm::normalize(right);
            ilo = b.AddVertex(l, -rn, {uL, v});
            b.AddVertex(l - glm::vec3(0, sideDepth, 0), -rn, {uL, v});
            iro = b.AddVertex(r, rn, {uR, v});
            b.AddVertex(r - glm::vec3(0, sideDepth, 0), rn, {uR, v});
        }
        if (i > 0) {
            // Forward along the line is +v; left to right is +x of the road: counter-clockwise from above.
            b.AddQuad(prevL, il, ir, prevR);
            if (sideDepth > 0) {
                b.AddQuad(prevLo + 1, ilo + 1, ilo, prevLo);  // inner (left) wall faces left
                b.AddQuad(prevRo, iro, iro + 1, prevRo + 1);  // right wall faces right
            }
        }
        prevL = il;
        prevR = ir;
        prevLo = ilo;
        prevRo = iro;
    }
}

}  // namespace

std::shared_ptr<Mesh> BuildRoadStrip(const std::vector<glm::vec3>& centreLine, const RoadDef& def) {
    MeshBuilder b("road");
    Path path = MakePath(centreLine);
    const float W = std::max(def.widthM, 0.5f);
    const float L = path.length();
    if (L <= 0) return b.Build();

    b.SetColor(def.asphaltColor);
    AddRibbon(b, path, 0.0f, W, 0.0f, L, 0.0f, W, -W * 0.5f);

    b.SetColor(def.markingColor);
    // The minimum road width of 0.5 m keeps the upper bound at 0.1 or more, so the bounds of the
    // clamp stay in order.
    const float mw = std::clamp(def.markingWidthM, 0.02f, W * 0.2f);
    const float lift = def.surfaceLiftM;
    const int lanes = std::max(def.lanes, 1);
    for (int k = 1; k < lanes; ++k) {
        // A road 8 m wide with 4 lanes gets lines at -2, 0 and 2; the one at 0 has 2 * k == lanes
        // and is drawn solid.
        float off = -W * 0.5f + W * float(k) / lanes;
        // On a road of two lanes or more each way the line between the directions is never crossed.
        const bool divide = lanes >= 4 && lanes % 2 == 0 && 2 * k == lanes;
        if (def.dashLengthM <= 0 || divide) {
            AddRibbon(b, path, off, mw, 0.0f, L, lift, W, -W * 0.5f);
            continue;
        }
        // The dash length is positive here and a negative gap counts as none, so the loop always
        // moves on. Dashes of 3 m with 6 m gaps on a 20 m road cover 0-3, 9-12 and 18-20, the last
        // cut at the road's end.
        const float period = def.dashLengthM + std::max(def.gapLengthM, 0.0f);
        for (float d = 0; d < L; d += period)
            AddRibbon(b, path, off, mw, d, std::min(d + def.dashLengthM, L), lift, W, -W * 0.5f);
    }
    if (def.edgeLines) {
        for (int side = -1; side <= 1; side += 2)
            AddRibbon(b, path, side * (W * 0.5f - mw * 2.0f), mw, 0.0f, L, lift, W, -W * 0.5f);
    }

    if (def.kerbs && def.kerbWidthM > 0) {
        b.BeginSubmesh();
        const float kw = def.kerbWidthM, kh = std::max(def.kerbHeightM, 0.0f);
        const float block = std::max(def.kerbBlockM, 0.1f);
        for (int side = -1; side <= 1; side += 2) {
            // The count restarts on each side, so the colours of the left and right kerbs match at
            // the same distance.
            int n = 0;
            for (float d = 0; d < L; d += block, ++n) {
                b.SetColor(n % 2 ? def.kerbColorB : def.kerbColorA);
                // The top lies kh above the road and the walls reach down by the same kh to meet
                // it; a height of zero gives a flat band without walls.
                AddRibbon(b, path, side * (W * 0.5f + kw * 0.5f), kw, d, std::min(d + block, L), kh, kw,
                          side * (W * 0.5f + kw * 0.5f) - kw * 0.5f, kh);
            }
        }
    }
    return b.Build();
}

}  // namespace tv
