// The lower body: cross-sections lofted along the car. Each section is a rounded outline whose top
// follows the bonnet/deck line, whose outer bottom edge climbs over the wheels (the arches) and, on a
// pick-up, whose top dips into the load bed. Faces underneath and inside the arches go to the trim slot.
#include <algorithm>
#include <cmath>

#include "content/CarParts.h"

namespace tv::content {
namespace {

struct Station {
    float z;
    float bedDepth;
};

std::vector<Station> Stations(const CarShape& s) {
    // Stations where the shape turns (the ends' rounded corners, the arches, the fenders, the cabin's
    // corners and the top line's points), then fill-ins where the gaps are long.
    std::vector<float> zs = {s.bodyRear, s.bodyFront};
    for (int i = 1; i <= 3; ++i) {
        float d = s.endRoundLength * (1.0f - std::cos(0.5235988f * i));
        zs.push_back(s.bodyFront - d);
        zs.push_back(s.bodyRear + d);
    }
    for (float axle : {s.zFrontAxle, s.zRearAxle}) {
        float r = s.archRadius;
        zs.push_back(axle - r * 1.004f);
        zs.push_back(axle + r * 1.004f);
        for (int i = 0; i <= 8; ++i) {
            float a = -1.5f + 3.0f * i / 8.0f;  // radians, denser near the arch's ends
            zs.push_back(axle + r * 0.996f * std::sin(a));
        }
        for (float k : {-1.25f, 1.25f}) zs.push_back(axle + r * k);
    }
    for (float z : {s.zA, s.zD, s.zA + 0.3f, s.zD - 0.3f}) zs.push_back(z);
    for (auto p : s.topLine) zs.push_back(p.x);
    const std::vector<float> features = zs;
    for (float z = s.bodyRear + 0.3f; z < s.bodyFront - 0.15f; z += 0.3f) {
        bool near =
            std::any_of(features.begin(), features.end(), [&](float f) { return std::abs(f - z) < 0.12f; });
        if (!near) zs.push_back(z);
    }
    const bool bed = s.bedFront > s.bedRear;
    std::sort(zs.begin(), zs.end());

    std::vector<Station> out;
    auto push = [&](float z, float depth) {
        if (z < s.bodyRear - 1e-5f || z > s.bodyFront + 1e-5f) return;
        if (!out.empty() && std::abs(out.back().z - z) < 1e-3f && out.back().bedDepth == depth) return;
        out.push_back({z, depth});
    };
    const float depth = bed ? s.beltY - s.bedFloorY : 0.0f;
    bool inBed = false;
    for (float z : zs) {
        if (bed && !inBed && z >= s.bedRear) {
            push(s.bedRear, 0);
            push(s.bedRear, depth);
            inBed = true;
        }
        if (bed && inBed && z >= s.bedFront && (out.empty() || out.back().bedDepth > 0)) {
            push(s.bedFront, depth);
            push(s.bedFront, 0);
        }
        if (bed && std::abs(z - s.bedRear) < 2e-3f) continue;
        if (bed && std::abs(z - s.bedFront) < 2e-3f) continue;
        bool inside = bed && z > s.bedRear && z < s.bedFront;
        push(z, inside ? depth : 0.0f);
    }
    return out;
}

// Crown of the bonnet and deck: none where the cabin or the bed sits, eased in over 0.3 m.
float Crown(const CarShape& s, float z, float bedDepth) {
    if (bedDepth > 0 || s.InCabin(z)) return 0.0f;
    float d = std::min(std::abs(z - s.zA), std::abs(z - s.zD));
    return 0.028f * std::clamp(d / 0.3f, 0.0f, 1.0f);
}

struct Section {
    std::vector<glm::vec3> ring;  // right half from the underside's middle round to the top's, then the left
    int rightPoints = 0;
    int floorFrom = 0;  // the first right-half edge of the cabin floor or the bed
};

Section Ring(const CarShape& s, const Station& st) {
    const float z = st.z;
    const SectionOutline o = s.SectionAt(z);
    const float t = o.top, b = o.bottom, bA = o.archBottom;
    const float rb = o.bottomRound, xi = o.innerX, wb = o.beltX;
    const float c = Crown(s, z, st.bedDepth);
    const float floorY = t - st.bedDepth;
    // Underside and arch liner, the rounded bottom corner, the side's profile, then in over the top.
    const float cx = o.SideProfile().front().x - rb;
    std::vector<glm::vec2> right = {{0, b}, {xi, b}, {xi, bA}, {cx, bA}};
    right.push_back({cx + rb * 0.7071f, bA + rb * 0.2929f});
    for (auto p : o.SideProfile()) right.push_back(p);
    Section out;
    out.floorFrom = static_cast<int>(right.size());
    // Where a low bonnet or deck would touch a rising tyre, the fender's inner edge stands up over it.
    float fender = t + c * 0.6f;
    if (st.bedDepth <= 0 && !s.InCabin(z)) {
        for (float axle : {s.zFrontAxle, s.zRearAxle}) {
            const float r = s.archRadius + 0.03f, dz = z - axle;
            if (std::abs(dz) < r) fender = std::max(fender, s.wheelY + std::sqrt(r * r - dz * dz) + 0.02f);
        }
    }
    fender = std::min(fender, o.sideTop);
    right.push_back({wb, fender});
    if (s.bedFront > s.bedRear) {
        // A pick-up's bed has a tub over each rear wheel, following its arch, out from the liner.
        float tub = floorY;
        if (st.bedDepth > 0) {
            const float dz = z - s.zRearAxle, r = s.archRadius;
            if (std::abs(dz) < r) tub = std::min(t, std::max(floorY, s.wheelY + std::sqrt(r * r - dz * dz)));
        }
        const float y = st.bedDepth > 0 ? floorY : t + c * 0.6f;
        right.push_back({wb, st.bedDepth > 0 ? tub : y});
        right.push_back({xi, st.bedDepth > 0 ? tub : y});
        right.push_back({xi, y});
    } else {
        // The raised part spans the tyre's width, then drops to the bonnet.
        const bool raised = fender > t + c * 0.6f + 1e-4f;
        const float xf = raised ? std::min(wb, xi + 0.01f) : wb;
        right.push_back({xf, fender});
        right.push_back({raised ? xf - 0.04f : xf, t + c * 0.6f});
    }
    right.push_back({0, st.bedDepth > 0 ? floorY : t + c});
    out.rightPoints = static_cast<int>(right.size());
    for (auto p : right) out.ring.push_back({p.x, p.y, z});
    for (int i = out.rightPoints - 2; i >= 1; --i) out.ring.push_back({-right[i].x, right[i].y, z});
    return out;
}

// Edges of the ring (by their first point on the right half) that are trim: underside, arch liners,
// and the floor inside the cabin or the bed.
bool TrimEdge(const Section& sec, int edge, bool floorIsTrim) {
    const int n = 2 * sec.rightPoints - 2;
    int e = edge < sec.rightPoints - 1 ? edge : n - 1 - edge;  // the mirror edge on the right half
    if (e <= 2) return true;
    return floorIsTrim && e >= sec.floorFrom;
}

}  // namespace

void BuildLowerBody(const CarShape& s, SurfaceBuilder& body) {
    std::vector<Station> stations = Stations(s);
    std::vector<Section> sections;
    std::vector<std::vector<glm::vec3>> rings;
    for (const auto& st : stations) {
        sections.push_back(Ring(s, st));
        rings.push_back(sections.back().ring);
    }
    const int n = static_cast<int>(rings.front().size());

    body.SetSmooth(true);
    for (std::size_t k = 0; k + 1 < rings.size(); ++k) {
        const auto &a = rings[k], &b = rings[k + 1];
        float zMid = (stations[k].z + stations[k + 1].z) * 0.5f;
        bool floorTrim = s.InCabin(zMid) || stations[k].bedDepth > 0 || stations[k + 1].bedDepth > 0;
        for (int i = 0; i < n; ++i) {
            int j = (i + 1) % n;
            body.SetSubmesh(TrimEdge(sections[k], i, floorTrim) ? kTrimSlot : kPaintSlot);
            body.Quad(a[i], a[j], b[j], b[i]);
        }
    }
    // Nose and tail: flat faces closing the loft (the grille and lamps sit on them).
    body.SetSubmesh(kPaintSlot);
    body.SetSmooth(false);
    for (int end = 0; end < 2; ++end) {
        const auto& r = end == 0 ? rings.front() : rings.back();
        glm::vec3 c(0);
        for (const auto& p : r) c += p / float(n);
        glm::vec3 out(0, 0, end == 0 ? -1.0f : 1.0f);
        for (int i = 0; i < n; ++i) {
            glm::vec3 a = r[i], b = r[(i + 1) % n];
            if (glm::dot(glm::cross(a - c, b - c), out) >= 0)
                body.Triangle(c, a, b);
            else
                body.Triangle(c, b, a);
        }
    }
}

}  // namespace tv::content
