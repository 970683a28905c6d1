/*
 * Answers geometric questions about a map's ground plan: how far a point is from roads and
 * reserved areas, and whether it lies on paving. Ramps, pads and slopes are reduced to rectangles,
 * turned by a yaw where needed, and roads to centre lines with a half width, so one signed
 * distance, negative inside, serves for both. The keep-out query takes the smallest of these
 * distances; the paving query tries the roads first and then each crossing's hull. Apart from
 * loading the map, the functions keep no state and work only on the layout passed in.
 */
#include "content/WorldLayout.h"

#include <algorithm>
#include <cmath>

#include <limits>

#include "content/MapData.h"
#include "platform/engine/Log.h"

namespace tv::content {
namespace {

// Plain float arithmetic: this runs for every candidate spot of the dressing, in debug builds too.
float SegmentDistanceSquared(float px, float pz, float ax, float az, float bx, float bz) {
    const float abx = bx - ax, abz = bz - az, apx = px - ax, apz = pz - az;
    const float len2 = abx * abx + abz * abz;
    // A segment of zero length takes t = 0, which avoids dividing by zero and measures to its one
    // point.
    float t = len2 > 0.0f ? (apx * abx + apz * abz) / len2 : 0.0f;
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    const float dx = apx - abx * t, dz = apz - abz * t;
    return dx * dx + dz * dz;
}

// Signed distance to an oriented rectangle: negative inside.
float ZoneDistance(const WorldZone& z, glm::vec2 p) {
    float yaw = glm::radians(z.yawDeg);
    glm::vec2 d = p - z.centre;
    // Into the zone's own axes (yaw turns +Z towards +X, as a transform's yaw does).
    glm::vec2 local(d.x * std::cos(yaw) - d.y * std::sin(yaw), d.x * std::sin(yaw) + d.y * std::cos(yaw));
    // With half sizes (10, 5), a local point (13, 9) gives q = (3, 4) and a distance of 5; (4, 3)
    // gives q = (-6, -2) and -2, the nearest side.
    glm::vec2 q = glm::abs(local) - z.halfSizeM;
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f);
}

}  // namespace

WorldLayout DriveMapLayout() {
    MapDataResult loaded = LoadMapAsset();
    if (!loaded.ok()) {
        Log::Error("The map cannot be read: {}", loaded.error);
        // Callers get a default layout, with its 800 m half size but no roads, ramps or zones.
        return {};
    }
    return std::move(loaded.map.layout);
}

WorldZone PadKeepOut(const WorldPad& pad) {
    const float half = pad.sizeM * 0.5f + 4.0f;
    return {pad.name, {pad.centre.x, pad.centre.z}, {half, half}};
}

// With the default 40 m runs and 20 m plateau, the zone reaches from 25 m before the origin to 125
// m past it.
WorldZone SlopeKeepOut(const WorldSlope& s) {
    // The slope with a run-up and a run-out at both ends.
    const float length = s.lengthM();
    return {
        s.name, {s.origin.x, s.origin.z + length * 0.5f}, {s.widthM * 0.5f + 3.0f, length * 0.5f + 25.0f}};
}

WorldZone RampKeepOut(const WorldRamp& ramp) {
    // From a few metres before the foot to the end of the landing run, along the ramp's yaw.
    const float before = 6.0f;
    const float length = before + ramp.shape.lengthM + ramp.landingLengthM;
    const float halfWidth = std::max(ramp.shape.widthM, ramp.landingWidthM) * 0.5f;
    float yaw = glm::radians(ramp.yawDeg);
    glm::vec2 forward(std::sin(yaw), std::cos(yaw));
    glm::vec2 foot(ramp.position.x, ramp.position.z);
    // The foot lies `before` metres inside the near end. A 14 m ramp with a 40 m landing gives
    // length 60 and a centre 24 m past the foot, covering -6 to 54.
    glm::vec2 centre = foot + forward * (length * 0.5f - before);
    return {ramp.name, centre, {halfWidth, length * 0.5f}, ramp.yawDeg};
}

float RoadDistance(const WorldLayout& layout, glm::vec2 p) {
    float best = std::numeric_limits<float>::max();
    for (const WorldRoad& r : layout.roads) {
        // Squared distances suffice within one road, so each road costs one square root. Widths
        // differ between roads, so the half width must come off before roads are compared.
        float nearest = std::numeric_limits<float>::max();
        const glm::vec3* line = r.centreLine.data();
        for (std::size_t i = 0; i + 1 < r.centreLine.size(); ++i) {
            float d2 = SegmentDistanceSquared(p.x, p.y, line[i].x, line[i].z, line[i + 1].x, line[i + 1].z);
            if (d2 < nearest) nearest = d2;
        }
        // A road with fewer than two points has no segment and is skipped; with no usable road the
        // result stays at the largest float.
        if (nearest < std::numeric_limits<float>::max())
            best = std::min(best, std::sqrt(nearest) - r.widthM * 0.5f);
    }
    return best;
}

std::vector<glm::vec2> CrossingOutline(const WorldLayout& layout, const WorldCrossing& crossing) {
    const glm::vec2 centre(crossing.position.x, crossing.position.z);
    std::vector<glm::vec2> corners;
    bool apart = false;
    for (const CrossingConnection& c : crossing.connections) {
        if (c.road < 0 || c.road >= static_cast<int>(layout.roads.size())) continue;
        const WorldRoad& r = layout.roads[static_cast<std::size_t>(c.road)];
        if (r.centreLine.size() < 2) continue;
        const bool atStart = c.end == RoadEnd::Start;
        const glm::vec3 end = atStart ? r.centreLine.front() : r.centreLine.back();
        const glm::vec3 next = atStart ? r.centreLine[1] : r.centreLine[r.centreLine.size() - 2];
        const glm::vec2 p(end.x, end.z);
        const glm::vec2 d = glm::normalize(glm::vec2(next.x, next.z) - p);
        const glm::vec2 right(d.y, -d.x);
        corners.push_back(p + right * (r.widthM * 0.5f));
        corners.push_back(p - right * (r.widthM * 0.5f));
        // Ends within a metre of the centre do not count as apart; if none is farther out, the
        // outline is empty.
        if (glm::distance(p, centre) > 1.0f) apart = true;
    }
    if (!apart || corners.size() < 3) return {};
    // Mirrored through the centre too: a corner of two streets is paved as a whole square.
    for (std::size_t i = 0, n = corners.size(); i < n; ++i) corners.push_back(2.0f * centre - corners[i]);
    // The convex hull (monotone chain), anticlockwise in (x, z).
    std::sort(corners.begin(), corners.end(),
              [](glm::vec2 a, glm::vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    auto cross = [](glm::vec2 o, glm::vec2 a, glm::vec2 b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    std::vector<glm::vec2> hull(corners.size() * 2);
    std::size_t k = 0;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], corners[i]) <= 1e-4f) --k;
        hull[k++] = corners[i];
    }
    // The way back starts at the last but one corner; `lower` stops it from popping points of the
    // first chain.
    for (std::size_t i = corners.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], corners[i]) <= 1e-4f) --k;
        hull[k++] = corners[i];
    }
    // The second chain ends on the starting corner again, so that repeat is cut off.
    hull.resize(k > 0 ? k - 1 : 0);
    return hull;
}

bool OnPavedSurface(const WorldLayout& layout, glm::vec2 p) {
    if (RoadDistance(layout, p) < 0.0f) return true;
    for (const WorldCrossing& c : layout.crossings) {
        const std::vector<glm::vec2> outline = CrossingOutline(layout, c);
        if (outline.size() < 3) continue;
        bool inside = true;
        for (std::size_t i = 0; i < outline.size() && inside; ++i) {
            const glm::vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
            // Inside means left of or on each edge, which relies on the hull being anticlockwise;
            // the small tolerance keeps points on an edge in.
            inside = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x) >= -1e-3f;
        }
        if (inside) return true;
    }
    return false;
}

// Pads and slopes count only through `layout.zones`, so their keep-out rectangles must be in that
// list; ramps are turned into rectangles here.
float KeepOutDistance(const WorldLayout& layout, glm::vec2 p) {
    float best = RoadDistance(layout, p);
    for (const WorldRamp& r : layout.ramps) best = std::min(best, ZoneDistance(RampKeepOut(r), p));
    for (const WorldZone& z : layout.zones) best = std::min(best, ZoneDistance(z, p));
    return best;
}

}  // namespace tv::content
