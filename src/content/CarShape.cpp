/*
 * Turns a car's catalogue dimensions and body style into a CarShape, the measurements from which
 * the shell and its fittings are built. MakeCarShape scales a per-style table of proportions to
 * the real size, then narrows or widens the shell until its wheel arch lips fill the stated width.
 * After that, the At() methods answer for a given z along the car, and SectionAt combines them
 * into one cross-section with rounded ends. SectionOutline turns such a section into a side curve
 * that can be sampled by height or by distance along it. The fitting step calls these same methods
 * on the half-filled shape, so the order of assignments in MakeCarShape matters.
 */
#include "content/CarShape.h"

#include <algorithm>
#include <cmath>

namespace tv::content {
namespace {

// Proportions of one body style: side-view points as (u, y / height) with u running from the rear
// end (0) to the front end (1), the cabin corners as u, and plan-view numbers.
struct StyleTable {
    // Must be sorted by rising u, because TopAt walks the points in order and stops at the first
    // one at or beyond z.
    std::vector<glm::vec2> top;
    // Rear to front, each smaller than the next. CarInterior.cpp uses A as the foot of the
    // windscreen and B as its top edge. The tables below fill these fields by position, so a new
    // or moved field changes what their numbers mean.
    float uD, uC, uB, uA;
    float roofWidth;  // roof half-width as a share of the shell's
    float noseTaper;  // how much the shell narrows at the nose (share of half-width)
    float tailTaper;
    bool fourDoors;
};

// Between uD and uA each top line is level or nearly so, which gives the cabin an even belt to
// stand on.
StyleTable TableFor(BodyStyle style) {
    switch (style) {
        case BodyStyle::Hatchback:
            return {{{0, 0.58f},
                     {0.03f, 0.62f},
                     {0.05f, 0.62f},
                     {0.68f, 0.62f},
                     {0.80f, 0.60f},
                     {0.95f, 0.54f},
                     {1, 0.46f}},
                    0.05f,
                    0.13f,
                    0.56f,
                    0.68f,
                    0.80f,
                    0.10f,
                    0.06f,
                    true};
        case BodyStyle::Coupe:
            return {{{0, 0.58f},
                     {0.06f, 0.64f},
                     {0.19f, 0.63f},
                     {0.69f, 0.63f},
                     {0.85f, 0.58f},
                     {0.97f, 0.50f},
                     {1, 0.43f}},
                    0.19f,
                    0.40f,
                    0.58f,
                    0.69f,
                    0.72f,
                    0.12f,
                    0.08f,
                    false};
        case BodyStyle::Sedan:
            return {{{0, 0.59f},
                     {0.05f, 0.64f},
                     {0.23f, 0.645f},
                     {0.70f, 0.64f},
                     {0.85f, 0.60f},
                     {0.97f, 0.53f},
                     {1, 0.46f}},
                    0.23f,
                    0.33f,
                    0.60f,
                    0.71f,
                    0.78f,
                    0.10f,
                    0.07f,
                    true};
        case BodyStyle::Muscle:
            return {{{0, 0.61f},
                     {0.04f, 0.67f},
                     {0.21f, 0.66f},
                     {0.63f, 0.66f},
                     {0.90f, 0.645f},
                     {0.985f, 0.60f},
                     {1, 0.52f}},
                    0.21f,
                    0.38f,
                    0.53f,
                    0.63f,
                    0.74f,
                    0.05f,
                    0.04f,
                    false};
        case BodyStyle::Sports:
            return {{{0, 0.58f},
                     {0.04f, 0.64f},
                     {0.18f, 0.61f},
                     {0.63f, 0.61f},
                     {0.80f, 0.53f},
                     {0.96f, 0.44f},
                     {1, 0.38f}},
                    0.18f,
                    0.37f,
                    0.51f,
                    0.63f,
                    0.70f,
                    0.14f,
                    0.08f,
                    false};
        case BodyStyle::Pickup:
            return {{{0, 0.58f},
                     {0.02f, 0.61f},
                     {0.40f, 0.61f},
                     {0.63f, 0.61f},
                     {0.76f, 0.60f},
                     {0.97f, 0.57f},
                     {1, 0.50f}},
                    0.40f,
                    0.42f,
                    0.585f,
                    0.63f,
                    0.86f,
                    0.05f,
                    0.02f,
                    true};
        case BodyStyle::Offroad:
            return {{{0, 0.56f},
                     {0.02f, 0.58f},
                     {0.03f, 0.58f},
                     {0.66f, 0.58f},
                     {0.85f, 0.57f},
                     {0.98f, 0.54f},
                     {1, 0.50f}},
                    0.03f,
                    0.06f,
                    0.61f,
                    0.66f,
                    0.90f,
                    0.04f,
                    0.03f,
                    true};
        case BodyStyle::Supercar:
            return {{{0, 0.62f},
                     {0.05f, 0.68f},
                     {0.33f, 0.63f},
                     {0.72f, 0.63f},
                     {0.80f, 0.60f},
                     {0.92f, 0.52f},
                     {1, 0.38f}},
                    0.33f,
                    0.45f,
                    0.57f,
                    0.72f,
                    0.66f,
                    0.16f,
                    0.06f,
                    false};
    }
    // Reached only by a value outside the enum's listed styles, which then gets sedan proportions.
    return TableFor(BodyStyle::Sedan);
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
float SmoothStep(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

}  // namespace

// Height of the top line at z, linear between points and held constant past either end.
// MakeCarShape derives beltY from this method, so topLine has to be filled by then.
float CarShape::TopAt(float z) const {
    if (topLine.empty()) return beltY;
    if (z <= topLine.front().x) return topLine.front().y;
    for (std::size_t i = 1; i < topLine.size(); ++i) {
        if (z <= topLine[i].x) {
            // The lower limit on the divisor keeps two points at the same z from dividing by zero.
            float t = (z - topLine[i - 1].x) / std::max(1e-6f, topLine[i].x - topLine[i - 1].x);
            return Lerp(topLine[i - 1].y, topLine[i].y, t);
        }
    }
    return topLine.back().y;
}

// Half-width of the shell at z, including the flares over the wheels but not the rounding at the
// ends, which SectionAt takes off.
float CarShape::HalfWidthAt(float z) const {
    const StyleTable t = TableFor(style);
    const float taperLen = std::min(0.55f, length * 0.13f);
    float front = std::clamp((z - (bodyFront - taperLen)) / taperLen, 0.0f, 1.0f);
    float rear = std::clamp(((bodyRear + taperLen) - z) / taperLen, 0.0f, 1.0f);
    // Squaring lets the taper start without a kink: halfway into the nose zone a share of 0.10 has
    // narrowed the shell by only 2.5 percent.
    float w = halfWidth * (1 - t.noseTaper * front * front) * (1 - t.tailTaper * rear * rear);
    if (archFlare > 0) {
        for (float axle : {zFrontAxle, zRearAxle}) {
            float d = std::abs(z - axle) / (archRadius * 1.5f);
            // The flare is full at the axle and fades to nothing at 1.5 arch radii from it.
            if (d < 1) w += archFlare * (1 - SmoothStep(d));
        }
        // Matters when the bumps of both axles overlap: their sum could otherwise exceed one full
        // flare.
        w = std::min(w, halfWidth + archFlare);
    }
    return w;
}

float CarShape::SideTopAt(float z) const {
    float y = TopAt(z);
    // Fenders swell over the wheels where the bonnet or deck runs low.
    for (float axle : {zFrontAxle, zRearAxle}) {
        // The fender follows a circle 1.25 arch radii in size about the wheel centre, raised by 4
        // cm. With a 0.385 m arch and the wheel centre at 0.34 m, its crest is at 0.34 + 0.481 +
        // 0.04 = 0.861 m; it shows only where the top line is lower.
        float r = archRadius * 1.25f, dz = z - axle;
        if (std::abs(dz) < r) y = std::max(y, wheelY + std::sqrt(r * r - dz * dz) + 0.04f);
    }
    return y;
}

// Underside height without the wheel arches: level at the sill, then curving up by the nose or
// tail lift over the last 0.45 m, or a tenth of the length on a short car.
float CarShape::BottomAt(float z) const {
    const float endLen = std::min(0.45f, length * 0.1f);
    float front = std::clamp((z - (bodyFront - endLen)) / endLen, 0.0f, 1.0f);
    float rear = std::clamp(((bodyRear + endLen) - z) / endLen, 0.0f, 1.0f);
    return sillY + noseBottomLift * front * front + tailBottomLift * rear * rear;
}

// Within an arch radius of an axle the lower edge rises to the arch circle; elsewhere it is the
// plain underside.
float CarShape::ArchBottomAt(float z) const {
    float y = BottomAt(z);
    for (float axle : {zFrontAxle, zRearAxle}) {
        float dz = z - axle;
        if (std::abs(dz) < archRadius) y = std::max(y, wheelY + std::sqrt(archRadius * archRadius - dz * dz));
    }
    return y;
}

// Share of the end rounding that applies at z, following a quarter circle: 0 from endRoundLength
// inwards, 1 at the end itself and beyond. With a length of 0.16 m, a point 0.032 m from the end
// has c = 0.8 and an inset of 1 - 0.6 = 0.4.
float CarShape::EndInset(float z) const {
    float d = std::min(bodyFront - z, z - bodyRear);
    if (d >= endRoundLength) return 0.0f;
    float c = 1.0f - std::max(d, 0.0f) / endRoundLength;  // cos of the corner's angle
    return 1.0f - std::sqrt(std::max(0.0f, 1.0f - c * c));
}

// Later fields build on earlier ones, so the order of the assignments has to stay.
SectionOutline CarShape::SectionAt(float z) const {
    SectionOutline o;
    const float end = EndInset(z);
    o.hw = HalfWidthAt(z) - endRoundPlan * end;
    o.top = TopAt(z) - endRoundTop * end;
    // The side may rise above the top where a fender swells, but it never ends below it.
    o.sideTop = std::max(o.top, SideTopAt(z) - endRoundTop * end);
    o.bottom = BottomAt(z);
    // Keeps at least 12 cm of side above the arch. The limits must stay in order for the clamp, so
    // sideTop has to be 0.12 m or more above bottom.
    o.archBottom = std::clamp(ArchBottomAt(z), o.bottom, o.sideTop - 0.12f);
    o.bottomRound = std::min(0.06f, (o.sideTop - o.archBottom) * 0.2f);
    o.topRound = std::min(0.1f, o.hw * 0.12f);
    // Inner wall of the wheel well, 4 cm inboard of the tyre's inner face and short of the outer
    // side.
    o.innerX = std::clamp(trackHalf - wheelWidth * 0.5f - 0.04f, 0.15f, o.hw - o.bottomRound - 0.05f);
    o.shoulderY = o.archBottom + o.bottomRound + (o.sideTop - o.archBottom - o.bottomRound) * 0.55f;
    // Where the section has its full width and topRound is 0.1, this equals beltHalfWidth, which
    // is set 0.11 m inside the shell. Towards narrower ends the second term takes over and keeps
    // the belt off the rounded shoulder.
    o.beltX = std::min(beltHalfWidth, o.hw - o.topRound - 0.01f);
    const bool slabSided = style == BodyStyle::Offroad || style == BodyStyle::Pickup;
    o.tuck = slabSided ? 0.006f : std::min(0.025f, o.hw * 0.03f);
    return o;
}

// Angles at which the arch circle meets the underside, measured from straight ahead through the
// top to the rear. For an underside at 0.18 m, a wheel centre at 0.34 m and a radius of 0.385 m,
// the lip runs from about -24.6 to 204.6 degrees. The clamp keeps asin within its domain.
glm::vec2 CarShape::ArchLipAngles(float axle) const {
    const float lift = std::clamp((BottomAt(axle) - wheelY) / archRadius, -0.9f, 0.9f);
    const float a0 = std::asin(lift);
    return {a0, 3.1415927f - a0};
}

// Point on the right-hand lip, in car space. Its x comes from the section at that point's own z,
// so the lip follows the taper and flare of the side instead of lying in a flat plane.
glm::vec3 CarShape::ArchLipPoint(float axle, float angle, float r, float out) const {
    float z = axle + r * std::cos(angle), y = wheelY + r * std::sin(angle);
    return {SectionAt(z).SideXAt(y) + out, y, z};
}

// Right side of the section as seven points from the lower edge up, starting tucked in and
// reaching full width 60 percent of the way to the shoulder. Heights do not fall from one point to
// the next, which SideXAt relies on.
std::vector<glm::vec2> SectionOutline::SideProfile() const {
    const float y0 = archBottom + bottomRound;
    const float widest = y0 + (shoulderY - y0) * 0.6f;
    std::vector<glm::vec2> p = {{hw - tuck, y0}, {hw, widest}};
    // The shoulder: a quarter ellipse from the side's top to the top edge, in four steps (smooth at the
    // crease angle, so it shades round).
    const float rx = topRound, ry = std::max(0.01f, sideTop - shoulderY);
    for (int i = 0; i <= 4; ++i) {
        float a = 1.5707963f * i / 4.0f;
        p.push_back({hw - rx + rx * std::cos(a), shoulderY + ry * std::sin(a)});
    }
    return p;
}

// Takes t as a share of the curve's length, not of its height: 0 is the lower edge and 1 the top
// edge, and values outside are clamped.
glm::vec2 SectionOutline::SidePoint(float t) const {
    const std::vector<glm::vec2> p = SideProfile();
    float total = 0;
    for (std::size_t i = 1; i < p.size(); ++i) total += glm::length(p[i] - p[i - 1]);
    float d = std::clamp(t, 0.0f, 1.0f) * total;
    for (std::size_t i = 1; i < p.size(); ++i) {
        float seg = glm::length(p[i] - p[i - 1]);
        // The last segment accepts whatever distance is left, so rounding in the subtractions
        // cannot run past the top point.
        if (d <= seg || i + 1 == p.size())
            return glm::mix(p[i - 1], p[i], seg > 0 ? std::min(1.0f, d / seg) : 0.0f);
        d -= seg;
    }
    return p.back();
}

// Side position at height y. Below the lower edge and above the top edge it holds the end point's
// x, so arch lip points under the sill still get a value.
float SectionOutline::SideXAt(float y) const {
    const std::vector<glm::vec2> p = SideProfile();
    if (y <= p.front().y) return p.front().x;
    for (std::size_t i = 1; i < p.size(); ++i) {
        if (y <= p[i].y) {
            float t = (y - p[i - 1].y) / std::max(1e-6f, p[i].y - p[i - 1].y);
            return Lerp(p[i - 1].x, p[i].x, t);
        }
    }
    return p.back().x;
}

CarShape MakeCarShape(const CarDescription& car) {
    const CarDimensions& d = car.dimensions;
    const StyleTable t = TableFor(car.bodyStyle);
    CarShape s;
    s.style = car.bodyStyle;
    s.length = d.lengthM;
    s.width = d.widthM;
    s.height = d.heightM;
    // The car is centred on z = 0 with equal distances to both axles, so front and rear overhang
    // come out the same.
    s.zFront = d.lengthM * 0.5f;
    s.zRear = -d.lengthM * 0.5f;
    s.halfWidth = d.widthM * 0.5f;
    s.sillY = d.rideHeightM;
    s.wheelRadius = d.wheelRadiusM;
    s.wheelWidth = d.wheelWidthM;
    s.wheelY = d.wheelRadiusM;
    s.zFrontAxle = d.wheelbaseM * 0.5f;
    s.zRearAxle = -d.wheelbaseM * 0.5f;
    s.trackHalf = d.trackM * 0.5f;
    s.fourDoors = t.fourDoors;
    // Radial gap between tyre and arch: 7.5 cm for off-road cars and pick-ups, 4.5 cm for the
    // rest.
    s.archRadius = d.wheelRadiusM + (car.offRoad || car.bodyStyle == BodyStyle::Pickup ? 0.075f : 0.045f);

    float roofH = d.heightM;
    float frontExtra = 0.06f, rearExtra = 0.06f;  // bumpers stand proud of the shell
    switch (car.bodyStyle) {
        case BodyStyle::Hatchback:
            s.spoiler = Spoiler::Roof;
            break;
        case BodyStyle::Coupe:
            s.spoiler = Spoiler::Lip;
            break;
        case BodyStyle::Sedan:
            break;
        case BodyStyle::Muscle:
            s.spoiler = Spoiler::Lip;
            s.hoodScoop = true;
            break;
        case BodyStyle::Sports:
            s.spoiler = Spoiler::Ducktail;
            break;
        case BodyStyle::Pickup:
            s.archFlare = 0.0f;
            frontExtra = 0.08f;
            break;
        case BodyStyle::Offroad:
            s.roofRack = true;
            s.spareWheel = true;
            s.bullBar = true;
            // The top line is scaled by roofH as well, so the whole shell gets lower and the
            // stated height includes the rack.
            roofH = d.heightM - 0.08f;  // the rack sits on top
            frontExtra = 0.14f;
            // Leaves room for the spare wheel that BuildCarModel hangs behind the shell.
            rearExtra = 0.30f;
            break;
        case BodyStyle::Supercar:
            s.spoiler = Spoiler::Wing;
            s.sideSkirts = true;
            s.noseBottomLift = 0.02f;
            break;
    }
    s.bodyFront = s.zFront - frontExtra;
    s.bodyRear = s.zRear + rearExtra;
    // The shell must clear the tyres' outer faces.
    float tyreOuter = s.trackHalf + s.wheelWidth * 0.5f + 0.015f;
    // Adds just enough flare to cover the tyre with 1 cm to spare: a 1.56 m track with 0.22 m
    // tyres reaches 0.905 m, so a half-width of 0.90 m needs a flare of 0.015 m.
    if (tyreOuter > s.halfWidth) s.archFlare = std::max(s.archFlare, tyreOuter - s.halfWidth + 0.01f);
    if (car.offRoad) s.archFlare = std::max(s.archFlare, 0.03f);
    if (s.archFlare > 0) s.halfWidth -= s.archFlare;  // flares stay inside the stated width
    const bool rugged = car.bodyStyle == BodyStyle::Offroad || car.bodyStyle == BodyStyle::Pickup;
    s.archLipWidth = rugged ? 0.065f : 0.045f;
    s.archLipProud = rugged ? 0.02f : 0.016f;
    // First estimate only; the loop below corrects it against the real lip points.
    s.halfWidth -= s.archLipProud;

    // u spans the shell without its bumpers, so bodyFront and bodyRear must be set before this is
    // called. For a 4.6 m sedan the shell runs from -2.24 to 2.24, and uA = 0.71 lands at z =
    // 0.94.
    auto zOf = [&](float u) { return Lerp(s.bodyRear, s.bodyFront, u); };
    for (auto p : t.top) s.topLine.push_back({zOf(p.x), p.y * roofH});
    s.zA = zOf(t.uA);
    s.zB = zOf(t.uB);
    s.zC = zOf(t.uC);
    s.zD = zOf(t.uD);
    // The lips are the widest part over the wheels: the shell and its lips fill the stated width.
    for (int pass = 0; pass < 2; ++pass) {
        // Starts at the flared shell, so the body sets the width if no lip goes beyond it.
        float reach = s.halfWidth + s.archFlare;
        for (float axle : {s.zFrontAxle, s.zRearAxle}) {
            const glm::vec2 span = s.ArchLipAngles(axle);
            for (int i = 0; i <= 12; ++i) {
                float a = Lerp(span.x, span.y, i / 12.0f);
                // Thirteen samples per arch, taken along the outer edge of the lip, where
                // SectionAt already includes taper and flare.
                reach =
                    std::max(reach, s.ArchLipPoint(axle, a, s.archRadius + s.archLipWidth, s.archLipProud).x);
            }
        }
        // A reach of 0.91 m on a 1.80 m wide car takes 1 cm off the shell, and a shortfall widens
        // it. Taper and corner rounding depend on halfWidth too, so one correction does not land
        // exactly and a second pass closes in.
        s.halfWidth += d.widthM * 0.5f - reach;
    }
    // Sampled midway between the cabin's feet. A sedan 1.45 m high gives 0.642 * 1.45 = 0.93 m.
    // This and the widths below must follow the fitting loop or the zOf calls whose results they
    // use.
    s.beltY = s.TopAt((s.zA + s.zD) * 0.5f);
    s.roofY = roofH;
    s.beltHalfWidth = s.halfWidth - 0.11f;  // on the flat of the top, inside the shoulder's rounding
    s.roofHalfWidth = s.halfWidth * t.roofWidth;

    // Square-nosed off-roaders and pick-ups keep tighter corners than the road cars.
    const bool boxy = rugged;
    // The share of the length takes over on short cars: at 3.6 m the road car corner shrinks from
    // 0.16 to 0.144 m.
    s.endRoundLength = std::min(boxy ? 0.1f : 0.16f, s.length * 0.04f);
    s.endRoundPlan = std::min(boxy ? 0.07f : 0.13f, s.halfWidth * 0.16f);
    s.endRoundTop = boxy ? 0.04f : 0.07f;

    if (car.bodyStyle == BodyStyle::Pickup) {
        s.bedRear = s.bodyRear + 0.07f;
        s.bedFront = s.zD - 0.12f;
        // The floor lies 0.48 m below the belt but stays at least 0.25 m above the sill, so a low
        // body gets a shallower bed.
        s.bedFloorY = std::max(s.sillY + 0.25f, s.beltY - 0.48f);
        // Comes to 0.11 m, the inset used for beltHalfWidth, which lines the inner wall up with
        // the belt edge.
        s.bedWall = s.halfWidth - s.beltHalfWidth;
    }
    return s;
}

}  // namespace tv::content
