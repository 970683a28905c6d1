#include "content/WorldLayout.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <limits>

namespace tv::content {
namespace {

std::vector<glm::vec3> Oval(glm::vec3 centre, float radiusX, float radiusZ, int points) {
    std::vector<glm::vec3> line;
    for (int i = 0; i <= points; ++i) {
        float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(points);
        line.push_back(centre + glm::vec3(std::cos(a) * radiusX, 0.0f, std::sin(a) * radiusZ));
    }
    return line;
}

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
    using namespace drive_map;
    WorldLayout l;
    l.halfSizeM = 800.0f;
    l.wallInsetM = 5.0f;
    // The straight runs north from behind the spawn into a turning circle short of the north fence.
    l.roads.push_back({"Straight", {{0, 0.02f, -200}, {0, 0.02f, kStraightEndZ}}, 10.0f});
    l.roads.push_back(
        {"Loop", Oval(kLoopCentre + glm::vec3(0, 0.02f, 0), kLoopRadiiM.x, kLoopRadiiM.y, 96), 10.0f});
    l.roads.push_back(
        {"TurnCircle",
         Oval(kTurnCircleCentre + glm::vec3(0, 0.021f, 0), kTurnCircleRadiusM, kTurnCircleRadiusM, 48),
         10.0f});
    l.roads.push_back(
        {"LinkSouth", {{-20, 0.021f, 0}, {kLoopCentre.x - kLoopRadiiM.x, 0.021f, kLoopCentre.z}}, 10.0f});

    l.ramps.push_back({"RampSmall", {30, 0, 120}, 0.0f, {6.0f, 10.0f, 1.6f}, 45.0f, 16.0f});
    l.ramps.push_back({"RampBig", {30, 0, 420}, 0.0f, {9.0f, 16.0f, 3.6f}, 90.0f, 24.0f});

    const float pad = kDriftPadSizeM * 0.5f;
    l.zones.push_back({"DriftPad", {kDriftPadCentre.x, kDriftPadCentre.z}, {pad + 4.0f, pad + 4.0f}});
    const float slopeLength = kSlopeRunM * 2.0f + kPlateauLengthM;
    // The slope with a run-up and a run-out at both ends.
    l.zones.push_back({"Slope",
                       {kSlopeOrigin.x, kSlopeOrigin.z + slopeLength * 0.5f},
                       {kSlopeWidthM * 0.5f + 3.0f, slopeLength * 0.5f + 25.0f}});
    l.zones.push_back({"Spawn", {0, -10}, {6, 20}});
    l.zones.push_back({"TeleportVolume", {120, 600}, {8, 8}});
    return l;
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
