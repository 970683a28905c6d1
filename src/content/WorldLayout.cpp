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
    glm::vec2 q = glm::abs(local) - z.halfSizeM;
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f);
}

}  // namespace

WorldLayout DriveMapLayout() {
    MapDataResult loaded = LoadMapAsset();
    if (!loaded.ok()) {
        Log::Error("The map cannot be read: {}", loaded.error);
        return {};
    }
    return std::move(loaded.map.layout);
}

WorldZone PadKeepOut(const WorldPad& pad) {
    const float half = pad.sizeM * 0.5f + 4.0f;
    return {pad.name, {pad.centre.x, pad.centre.z}, {half, half}};
}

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
    glm::vec2 centre = foot + forward * (length * 0.5f - before);
    return {ramp.name, centre, {halfWidth, length * 0.5f}, ramp.yawDeg};
}

float RoadDistance(const WorldLayout& layout, glm::vec2 p) {
    float best = std::numeric_limits<float>::max();
    for (const WorldRoad& r : layout.roads) {
        float nearest = std::numeric_limits<float>::max();
        const glm::vec3* line = r.centreLine.data();
        for (std::size_t i = 0; i + 1 < r.centreLine.size(); ++i) {
            float d2 = SegmentDistanceSquared(p.x, p.y, line[i].x, line[i].z, line[i + 1].x, line[i + 1].z);
            if (d2 < nearest) nearest = d2;
        }
        if (nearest < std::numeric_limits<float>::max())
            best = std::min(best, std::sqrt(nearest) - r.widthM * 0.5f);
    }
    return best;
}

float KeepOutDistance(const WorldLayout& layout, glm::vec2 p) {
    float best = RoadDistance(layout, p);
    for (const WorldRamp& r : layout.ramps) best = std::min(best, ZoneDistance(RampKeepOut(r), p));
    for (const WorldZone& z : layout.zones) best = std::min(best, ZoneDistance(z, p));
    return best;
}

}  // namespace tv::content
