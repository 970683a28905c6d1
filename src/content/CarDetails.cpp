// Everything bolted onto the shell: bumpers, grille, lamps, mirrors, door seams and handles, spoilers
// and each style's extras (bonnet scoop, roof rack, bull bar, side skirts). Trim parts take the car's
// secondary colour through the trim material; vertex colours darken the parts that must stay dark.
#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "content/CarParts.h"

namespace tv::content {
namespace {

// Neutral vertex colour. The builder keeps its colour between calls, and the mirror housings,
// painted spoilers and bonnet scoop are added without setting one, so a part that darkens the
// colour must put this back before it returns.
const Color kWhite{1, 1, 1, 1};
const Color kBlack{0.05f, 0.05f, 0.055f, 1};
const Color kChrome{0.85f, 0.86f, 0.88f, 1};

// The car points along +z, so outward is plus at the front and minus at the rear. The bar's outer
// face stands 6 cm beyond the shell.
float FrontBumperZ(const CarShape& s) {
    return s.bodyFront + 0.06f;
}
float RearBumperZ(const CarShape& s) {
    return s.bodyRear - 0.06f;
}

// The bar's extent in metres. hw is half the width. zIn is the end buried in the shell and zOut
// the outer face, so at the rear zOut is the smaller of the two.
struct BumperBox {
    float bottom, height, hw, zIn, zOut;
};

// Shared by Bumper and PlatePosition, so the number plate stays on the bar when these sizes
// change.
BumperBox BumperAt(const CarShape& s, bool front) {
    const float zBody = front ? s.bodyFront : s.bodyRear;
    const float dir = front ? 1.0f : -1.0f;
    // Sampled 5 cm in from the end rather than at the end face, where the rounded corners make the
    // section narrower.
    const SectionOutline o = s.SectionAt(zBody - dir * 0.05f);
    BumperBox b;
    b.bottom = s.BottomAt(zBody) - 0.02f;
    // With the section's top at 0.75 and the bar's bottom at 0.20, the height is 0.55 * 0.42 =
    // 0.231 m. The clamp keeps the bar between 16 and 30 cm on very low or very tall noses.
    b.height = std::clamp((o.top - b.bottom) * 0.42f, 0.16f, 0.3f);
    b.hw = o.hw - 0.01f;
    // Starts 12 cm inside the shell. Bumper leaves the back of the bar open and relies on this
    // overlap to hide it.
    b.zIn = zBody - dir * 0.12f;
    b.zOut = front ? FrontBumperZ(s) : RearBumperZ(s);
    return b;
}

// Where the shell's end surface is at half-width x: on the flat end face, or back along the rounded corner.
float EndZAt(const CarShape& s, bool front, float x) {
    const float zEnd = front ? s.bodyFront : s.bodyRear, dir = front ? 1.0f : -1.0f;
    // Bisection on the distance in from the end. It needs the half-width to grow steadily over
    // endRoundLength. lo stays where the section is narrower than x, and hi where it is wide
    // enough. If x is wider than the section at endRoundLength, hi never moves and the result is
    // the inner end of the rounding.
    float lo = 0, hi = s.endRoundLength;  // distance in from the end
    // Returns zEnd itself, not a computed value, because EndPlate compares the result with zEnd
    // exactly.
    if (s.SectionAt(zEnd).hw >= x) return zEnd;
    // Twenty halvings shrink the interval about a million times, so a 0.2 m rounding is resolved
    // to well under a micrometre.
    for (int i = 0; i < 20; ++i) {
        float mid = (lo + hi) * 0.5f;
        (s.SectionAt(zEnd - dir * mid).hw < x ? lo : hi) = mid;
    }
    return zEnd - dir * hi;
}

// A plate standing `proud` off the shell's end between x0 and x1 (right half), bent round its corner.
void EndPlate(const CarShape& s, SurfaceBuilder& b, bool front, float x0, float x1, float y0, float y1,
              float proud) {
    const float dir = front ? 1.0f : -1.0f;
    // Bent in steps only where it reaches round the corner.
    const float zEnd = front ? s.bodyFront : s.bodyRear;
    // Testing the outer edge x1 is enough: if that lies on the flat face, everything nearer the
    // middle does too.
    const int kSteps = EndZAt(s, front, x1) == zEnd ? 1 : 3;
    // A point 1 m inside the car. QuadAway takes a point the quad must face away from, so the
    // mirrored half needs no reversed corner order.
    const glm::vec3 behind(0, (y0 + y1) * 0.5f, zEnd - dir);
    for (float side : {-1.0f, 1.0f}) {
        // Corner at half-width x, standing off from the shell. The offset runs along z only, even
        // where the plate goes round the corner.
        auto at = [&](float x, float y, float off) {
            return glm::vec3(side * x, y, EndZAt(s, front, x) + dir * off);
        };
        for (int i = 0; i < kSteps; ++i) {
            float xa = x0 + (x1 - x0) * i / kSteps, xb = x0 + (x1 - x0) * (i + 1) / kSteps;
            glm::vec3 c(side * (xa + xb) * 0.5f, behind.y, behind.z);
            b.QuadAway(at(xa, y0, proud), at(xb, y0, proud), at(xb, y1, proud), at(xa, y1, proud), c);
            // Top and bottom edges run from the plate back to the shell at offset 0, so no gap
            // shows behind it. Their reference points are moved 1 m down and 1 m up to turn the
            // faces up and down.
            b.QuadAway(at(xa, y1, 0), at(xb, y1, 0), at(xb, y1, proud), at(xa, y1, proud),
                       c - glm::vec3(0, 1, 0));
            b.QuadAway(at(xa, y0, 0), at(xb, y0, 0), at(xb, y0, proud), at(xa, y0, proud),
                       c + glm::vec3(0, 1, 0));
        }
        // Closes the two ends. The reference lies 1 m towards the plate's other end, so the x0 end
        // faces the car's middle and the x1 end faces outwards. x is a copy of x0 or x1, so the
        // exact comparison holds.
        for (float x : {x0, x1}) {
            glm::vec3 away(side * (x == x0 ? x + 1.0f : x - 1.0f), behind.y, behind.z + dir);
            b.QuadAway(at(x, y0, 0), at(x, y1, 0), at(x, y1, proud), at(x, y0, proud), away);
        }
    }
}

// Draws the bar as a plan outline raised into three rings: low, mid at the foot of the bevel, and
// high, pulled in by the bevel. Walls join the rings, and flat caps close the top and bottom.
void Bumper(const CarShape& s, SurfaceBuilder& body, bool front) {
    const float dir = front ? 1.0f : -1.0f;
    const bool rugged = s.style == BodyStyle::Offroad || s.style == BodyStyle::Pickup;
    const BumperBox box = BumperAt(s, front);
    const float bottom = box.bottom, height = box.height, hw = box.hw, zIn = box.zIn, zOut = box.zOut;
    // Main bar: painted on road cars, black on rugged ones. Rounded in plan like the shell's corners,
    // its top edge bevelled.
    body.SetSubmesh(rugged ? kTrimSlot : kPaintSlot);
    body.SetColor(kWhite);
    const float ax = std::min(rugged ? 0.08f : 0.16f, hw * 0.22f);
    // The corner's depth must stay below the bar's own depth or the outline would fold back past
    // zIn. The bar is 0.06 + 0.12 = 0.18 m deep, so the limit is 0.17 and the road-car value of
    // 0.15 fits.
    const float az = std::min(rugged ? 0.08f : 0.15f, std::abs(zOut - zIn) - 0.01f);
    const float bevel = std::min(0.025f, height * 0.15f), top = bottom + height;
    // plan and normals run in step, because the bevel below moves each point along the normal with
    // the same index. Add to both or neither.
    std::vector<glm::vec2> plan, normals;  // (x, z), left side round the end to the right side
    plan.push_back({-hw, zIn});
    normals.push_back({-1, 0});
    // Angles go down in 30 degree steps: 180, 150, 120, 90 for the left corner, then 60, 30, 0 for
    // the right. Multiplying the sine by dir turns the same outline round for the rear.
    for (int k = 0; k <= 6; ++k) {
        // 0..3 the left corner (from the side to the end), 3..6 the right corner.
        float a = k <= 3 ? 3.1415927f - 0.5235988f * k : 1.5707963f - 0.5235988f * (k - 3);
        glm::vec2 n(std::cos(a), dir * std::sin(a));
        glm::vec2 c(k <= 3 ? -(hw - ax) : hw - ax, zOut - dir * az);
        plan.push_back(c + glm::vec2(ax * n.x, az * n.y));
        normals.push_back(n);
        // The 90 degree step belongs to both corners. The left corner's end is set exactly on zOut
        // and the right corner's start is added with the same normal, giving the straight run
        // between them. The outline ends up with ten points.
        if (k == 3) {
            plan.back() = {-(hw - ax) + 0.0f, zOut};
            plan.push_back({hw - ax, zOut});
            normals.push_back(n);
        }
    }
    plan.push_back({hw, zIn});
    normals.push_back({1, 0});
    // Half a metre inside the bar on the centre line, so the end and both sides all face outwards
    // from this one point.
    const glm::vec3 centre(0, (bottom + top) * 0.5f, zIn - dir * 0.5f);
    std::vector<glm::vec3> low, mid, high;
    for (std::size_t i = 0; i < plan.size(); ++i) {
        low.push_back({plan[i].x, bottom, plan[i].y});
        mid.push_back({plan[i].x, top - bevel, plan[i].y});
        // Moving along the normal insets the sides in x and the end in z by the same amount, so
        // the bevel keeps its width round the corners.
        glm::vec2 in = plan[i] - normals[i] * bevel;
        high.push_back({in.x, top, in.y});
    }
    body.SetSmooth(true);
    // Stops at the last point without joining it to the first, which leaves the back open inside
    // the shell.
    for (std::size_t i = 0; i + 1 < plan.size(); ++i) {
        body.QuadAway(low[i], low[i + 1], mid[i + 1], mid[i], centre);
        body.QuadAway(mid[i], mid[i + 1], high[i + 1], high[i], centre);
    }
    body.SetSmooth(false);
    body.ConvexPolygon(high, {0, 1, 0});
    body.ConvexPolygon(low, {0, -1, 0});
    // Black lip and intake under it.
    body.SetSubmesh(kTrimSlot);
    body.SetColor(kBlack);
    // Sized to 95% of the straight run between the corners, so it does not stick out where the bar
    // curves away. It shows 1 cm beyond the outer face.
    body.Box({0, bottom + 0.025f, zOut - dir * 0.015f}, {2 * (hw - ax) * 0.95f, 0.05f, 0.05f});
    if (front) body.Box({0, bottom + height * 0.45f, zOut + 0.002f}, {hw * 0.9f, height * 0.38f, 0.01f});
    body.SetColor(kWhite);
}

// Fills the space between the bumper's top and 5 cm below the nose's top edge, with a dark panel
// and chrome slats over it.
void Grille(const CarShape& s, SurfaceBuilder& body) {
    const SectionOutline o = s.SectionAt(s.bodyFront);
    const float bottom = s.BottomAt(s.bodyFront) - 0.02f;
    // The same height rule as BumperAt, sampled at the end face. Change the two together, or the
    // grille will overlap the bar or float above it.
    const float bumperTop = bottom + std::clamp((o.top - bottom) * 0.42f, 0.16f, 0.3f);
    const float top = o.top - 0.05f;
    // A low nose leaves no room, so the car gets no grille. Returning here leaves the builder's
    // state untouched.
    if (top - bumperTop < 0.04f) return;
    const bool big =
        s.style == BodyStyle::Pickup || s.style == BodyStyle::Offroad || s.style == BodyStyle::Muscle;
    float w = o.hw * (big ? 0.62f : 0.42f);
    float h = (top - bumperTop) * (big ? 0.85f : 0.6f);
    body.SetSubmesh(kTrimSlot);
    body.SetColor(kBlack);
    body.Box({0, bumperTop + (top - bumperTop) * 0.5f, s.bodyFront + 0.01f}, {2 * w, h, 0.03f});
    // Horizontal slats catch the light.
    body.SetColor(kChrome);
    int slats = big ? 4 : 2;
    for (int i = 1; i <= slats; ++i) {
        // Divides the panel into slats + 1 equal gaps: two slats sit at 1/3 and 2/3 of its height,
        // four at 1/5 to 4/5. None lands on an edge.
        float y = bumperTop + (top - bumperTop) * 0.5f - h * 0.5f + h * i / (slats + 1);
        body.Box({0, y, s.bodyFront + 0.028f}, {2 * w * 0.96f, 0.012f, 0.01f});
    }
    body.SetColor(kWhite);
}

void Lamps(const CarShape& s, SurfaceBuilder& body, SurfaceBuilder& lamps, bool front) {
    const float z = front ? s.bodyFront : s.bodyRear;
    const float dir = front ? 1.0f : -1.0f;
    const SectionOutline o = s.SectionAt(z - dir * 0.02f);
    // w is half the lamp's width and xc its centre, both as shares of the section's half-width.
    // The default spans 0.6 - 0.3 to 0.6 + 0.3, or 30% to 90%. Keep xc + w below 1, as EndZAt
    // cannot follow the shell past its full width.
    float h = 0.085f, w = o.hw * 0.3f, xc = o.hw * 0.6f;
    switch (s.style) {
        case BodyStyle::Supercar:
            h = 0.05f;
            w = o.hw * 0.36f;
            break;
        case BodyStyle::Sports:
            h = 0.06f;
            break;
        case BodyStyle::Offroad:
        case BodyStyle::Pickup:
            h = 0.13f;
            w = o.hw * 0.2f;
            xc = o.hw * 0.68f;
            break;
        case BodyStyle::Hatchback:
            h = 0.1f;
            break;
        default:
            break;
    }
    // Tail lamps keep the style's height, made 10% taller, but share one width and position: from
    // 35% to 89% of the half-width on every style.
    if (!front) {
        h *= 1.1f;
        w = o.hw * 0.27f;
        xc = o.hw * 0.62f;
    }
    // Puts the lamp's top edge 3.5 cm below the top of the shell, whatever its height.
    // PlatePosition uses the same 3.5 cm.
    float y = o.top - h * 0.5f - 0.035f;
    // Dark housing, then the lit lens just proud of it, both following the shell round its corners.
    body.SetSubmesh(kTrimSlot);
    body.SetColor(kBlack);
    body.SetSmooth(false);
    EndPlate(s, body, front, xc - w - 0.015f, xc + w + 0.015f, y - h * 0.5f - 0.015f, y + h * 0.5f + 0.015f,
             0.014f);
    body.SetColor(kWhite);
    lamps.SetSubmesh(front ? kHeadLampSlot : kTailLampSlot);
    lamps.SetSmooth(false);
    // Stands at 22 mm against the housing's 14 mm, so the two surfaces do not fight for depth. The
    // housing shows as a 15 mm dark border.
    EndPlate(s, lamps, front, xc - w, xc + w, y - h * 0.5f, y + h * 0.5f, 0.022f);
    if (!front && (s.style == BodyStyle::Supercar || s.style == BodyStyle::Sports)) {
        // A light bar across the tail.
        lamps.Box({0, y + h * 0.25f, z + dir * 0.027f}, {2 * (xc - w), 0.018f, 0.012f});
    }
}

void Mirrors(const CarShape& s, SurfaceBuilder& body) {
    float z = s.zA - 0.14f;
    // Over the wheel on a low car: clear of the tyre as it rides up.
    float y = std::max(s.beltY + 0.08f, s.wheelY + s.wheelRadius + 0.1f);
    for (float side : {-1.0f, 1.0f}) {
        float x = side * (s.beltHalfWidth + 0.1f);
        body.SetSubmesh(kPaintSlot);
        body.SetSmooth(false);
        body.BeveledBox({x, y, z}, {0.15f, 0.09f, 0.1f}, 0.02f);
        body.SetSubmesh(kTrimSlot);
        body.SetColor(kBlack);
        // The arm reaches from 1 cm inside the belt line to 5 cm outside it, while the housing
        // starts at 2.5 cm, so it overlaps both ends.
        body.Box({side * (s.beltHalfWidth + 0.02f), y - 0.02f, z + 0.01f}, {0.06f, 0.03f, 0.05f});
        body.SetColor({0.55f, 0.6f, 0.65f, 1});
        body.Box({x, y, z - 0.052f}, {0.13f, 0.07f, 0.006f});  // the mirror glass, facing back
        body.SetColor(kWhite);
    }
}

// Dark seams and handles on the doors, following the side's outline.
void Doors(const CarShape& s, SurfaceBuilder& body) {
    // Listed from the rear to the front. The handle loop depends on this order: each seam except
    // the last is the trailing edge of a door.
    std::vector<float> seams;
    float front = s.zA + 0.02f;
    float rear =
        s.zD + (s.zC - s.zD) * (s.style == BodyStyle::Pickup || s.style == BodyStyle::Offroad ? 0.3f : 0.55f);
    if (s.fourDoors)
        seams = {rear, s.zC + (s.zB - s.zC) * 0.42f, front};
    else
        seams = {rear, front};
    body.SetSubmesh(kTrimSlot);
    body.SetColor(kBlack);
    body.SetSmooth(false);
    for (float side : {-1.0f, 1.0f}) {
        for (float z : seams) {
            SectionOutline o = s.SectionAt(z);
            if (o.archBottom > o.bottom + 0.01f) continue;  // no seam through an arch
            // Along the side's own profile, just off its surface, so the seam is not buried in the curve.
            const std::vector<glm::vec2> profile = o.SideProfile();
            for (std::size_t i = 0; i + 1 < profile.size(); ++i) {
                const glm::vec2 a = profile[i], b = profile[i + 1];
                // Repeated profile points would give a zero-length edge, and normalising that
                // yields NaN positions.
                if (glm::length(b - a) < 1e-4f) continue;
                // The edge turned a quarter turn and scaled to 4 mm. It points outwards only when
                // the profile runs from bottom to top: an edge going straight up, (0, 1), gives
                // (1, 0).
                const glm::vec2 n = glm::normalize(glm::vec2(b.y - a.y, a.x - b.x)) * 0.004f;
                glm::vec3 pa(side * (a.x + n.x), a.y + n.y, z), pb(side * (b.x + n.x), b.y + n.y, z);
                // Half the seam's width, which makes it 12 mm wide along the car.
                glm::vec3 dz(0, 0, 0.006f);
                body.QuadAway(pa - dz, pa + dz, pb + dz, pb - dz, {0, a.y, z});
            }
        }
        for (std::size_t k = 0; k + 1 < seams.size(); ++k) {
            // The handle is 12 cm long, so it covers 10 to 22 cm ahead of the seam. It is placed
            // even where the seam itself was skipped for an arch.
            float z = seams[k] + 0.16f;  // at the door's trailing edge
            SectionOutline o = s.SectionAt(z);
            glm::vec2 p = o.SidePoint(0.62f);
            body.Box({side * (p.x + 0.002f), p.y, z}, {0.014f, 0.025f, 0.12f});
        }
    }
    body.SetColor(kWhite);
}

// A flared lip around each wheel arch, standing proud of the side: painted on road cars, black
// cladding on the rugged ones.
void ArchLips(const CarShape& s, SurfaceBuilder& body) {
    const bool rugged = s.style == BodyStyle::Offroad || s.style == BodyStyle::Pickup;
    const float width = s.archLipWidth, proud = s.archLipProud;
    body.SetSubmesh(rugged ? kTrimSlot : kPaintSlot);
    body.SetColor(rugged ? Color{0.09f, 0.09f, 0.1f, 1} : kWhite);
    body.SetSmooth(true);
    constexpr int kSteps = 9;
    for (float axle : {s.zFrontAxle, s.zRearAxle}) {
        const float r0 = s.archRadius, r1 = s.archRadius + width;
        // Start and end angle of the lip, in radians: 0 points to the car's front and a quarter
        // turn points up, matching the sine and cosine used for the reference point below.
        const glm::vec2 span = s.ArchLipAngles(axle);
        for (float side : {-1.0f, 1.0f}) {
            auto point = [&](float a, float r, bool out) {
                // Inner points lie 4 mm under the shell, so the lip's edges are buried and no gap
                // opens between it and the side.
                glm::vec3 p = s.ArchLipPoint(axle, a, r, out ? proud : -0.004f);
                return glm::vec3(side * p.x, p.y, p.z);
            };
            const glm::vec3 wheel(side * s.trackHalf, s.wheelY, axle);
            for (int i = 0; i < kSteps; ++i) {
                float a = span.x + (span.y - span.x) * i / kSteps;
                float b = span.x + (span.y - span.x) * (i + 1) / kSteps;
                glm::vec3 in0 = point(a, r0, false), in1 = point(b, r0, false);
                glm::vec3 pin0 = point(a, r0, true), pin1 = point(b, r0, true);
                glm::vec3 pout0 = point(a, r1, true), pout1 = point(b, r1, true);
                glm::vec3 out0 = point(a, r1, false), out1 = point(b, r1, false);
                // The lip's underside faces the wheel, its face the outside, its top edge away from the
                // wheel.
                const float m = (a + b) * 0.5f;
                // Three lip radii out from the wheel along the middle of this step. Facing away
                // from there turns the underside towards the wheel.
                const glm::vec3 beyond = wheel + glm::vec3(0, std::sin(m), std::cos(m)) * (r1 * 3.0f);
                body.QuadAway(in0, in1, pin1, pin0, beyond);
                body.QuadAway(pin0, pin1, pout1, pout0, wheel - glm::vec3(side * 2.0f, 0, 0));
                body.QuadAway(pout0, pout1, out1, out0, wheel);
            }
        }
    }
    body.SetColor(kWhite);
    body.SetSmooth(false);
}

void Spoilers(const CarShape& s, SurfaceBuilder& body) {
    body.SetSmooth(false);
    const float tailZ = s.bodyRear + 0.05f;
    const SectionOutline tail = s.SectionAt(tailZ);
    switch (s.spoiler) {
        case Spoiler::None:
            break;
        case Spoiler::Lip:
        case Spoiler::Ducktail: {
            body.SetSubmesh(kPaintSlot);
            float hw = tail.hw * 0.9f, y = tail.top;
            float rise = s.spoiler == Spoiler::Lip ? 0.035f : 0.05f;
            // The bottom four corners, then the top four in the same order. The base is sunk 1 cm
            // into the deck, and the top climbs towards the tail, from 5 mm at its front edge to
            // the full rise at its rear.
            glm::vec3 p[8] = {
                {-hw, y - 0.01f, s.bodyRear + 0.015f}, {hw, y - 0.01f, s.bodyRear + 0.015f},
                {hw, y - 0.01f, s.bodyRear + 0.16f},   {-hw, y - 0.01f, s.bodyRear + 0.16f},
                {-hw, y + rise, s.bodyRear + 0.005f},  {hw, y + rise, s.bodyRear + 0.005f},
                {hw, y + 0.005f, s.bodyRear + 0.16f},  {-hw, y + 0.005f, s.bodyRear + 0.16f},
            };
            body.Hexahedron(p);
            break;
        }
        case Spoiler::Wing: {
            float deck = s.TopAt(s.bodyRear + 0.18f);
            // 24 cm above the deck but at least 6 cm below the roof. With the deck at 0.95 and the
            // roof at 1.15, the cap wins: 1.09 rather than 1.19.
            float y = std::min(deck + 0.24f, s.roofY - 0.06f);
            body.SetSubmesh(kTrimSlot);
            body.SetColor(kBlack);
            for (float side : {-1.0f, 1.0f})
                body.Box({side * tail.hw * 0.55f, (deck + y) * 0.5f, s.bodyRear + 0.17f},
                         {0.04f, y - deck + 0.02f, 0.14f});
            body.SetColor(kWhite);
            body.SetSubmesh(kPaintSlot);
            glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(0, y + 0.02f, s.bodyRear + 0.16f)) *
                          glm::rotate(glm::mat4(1.0f), glm::radians(-8.0f), glm::vec3(1, 0, 0));
            // The blade and its end plates are given around the wing's own centre, so they tilt as
            // one piece. Without the reset afterwards, every later part would be placed in the
            // wing's frame.
            body.SetTransform(m);
            body.BeveledBox({0, 0, 0}, {tail.hw * 1.9f, 0.035f, 0.3f}, 0.01f);
            for (float side : {-1.0f, 1.0f})
                body.Box({side * tail.hw * 0.95f, -0.03f, 0}, {0.02f, 0.12f, 0.32f});
            body.ResetTransform();
            break;
        }
        case Spoiler::Roof: {
            body.SetSubmesh(kPaintSlot);
            float hw = s.roofHalfWidth * 0.92f;
            glm::vec3 p[8] = {
                {-hw, s.roofY - 0.03f, s.zC + 0.05f}, {hw, s.roofY - 0.03f, s.zC + 0.05f},
                {hw, s.roofY - 0.06f, s.zC - 0.13f},  {-hw, s.roofY - 0.06f, s.zC - 0.13f},
                {-hw, s.roofY + 0.01f, s.zC + 0.05f}, {hw, s.roofY + 0.01f, s.zC + 0.05f},
                {hw, s.roofY - 0.03f, s.zC - 0.15f},  {-hw, s.roofY - 0.03f, s.zC - 0.15f},
            };
            body.Hexahedron(p);
            break;
        }
    }
}

void Extras(const CarShape& s, SurfaceBuilder& body) {
    body.SetSmooth(false);
    if (s.hoodScoop) {
        float z = s.zA + (s.bodyFront - s.zA) * 0.42f;
        // The scoop is 8 cm high and centred 3 cm above the bonnet, so its base is sunk 1 cm at
        // this point and hides the joint.
        float y = s.TopAt(z) + 0.03f;
        body.SetSubmesh(kPaintSlot);
        body.BeveledBox({0, y, z}, {0.56f, 0.08f, 0.62f}, 0.05f);
        body.SetSubmesh(kTrimSlot);
        body.SetColor(kBlack);
        body.Box({0, y + 0.005f, z + 0.311f}, {0.42f, 0.05f, 0.01f});
        body.SetColor(kWhite);
    }
    if (s.roofRack) {
        body.SetSubmesh(kTrimSlot);
        body.SetColor(kBlack);
        float z0 = s.zC + 0.08f, z1 = s.zB - 0.05f, x = s.roofHalfWidth - 0.08f;
        float railY = s.roofY + 0.06f;
        for (float side : {-1.0f, 1.0f}) {
            body.Box({side * x, railY, (z0 + z1) * 0.5f}, {0.04f, 0.035f, z1 - z0});
            for (float z : {z0 + 0.05f, z1 - 0.05f})
                body.Box({side * x, s.roofY + 0.025f, z}, {0.05f, 0.05f, 0.06f});
        }
        for (int i = 0; i < 4; ++i) {
            // Spreads four bars evenly from 12% to 88% of the rail length, clear of the ends: on a
            // 1 m rail at about 12, 37, 63 and 88 cm.
            float z = z0 + (z1 - z0) * (0.12f + 0.76f * i / 3.0f);
            body.Box({0, railY + 0.005f, z}, {2 * x, 0.025f, 0.035f});
        }
        body.SetColor(kWhite);
    }
    if (s.bullBar) {
        body.SetSubmesh(kTrimSlot);
        body.SetColor({0.12f, 0.12f, 0.13f, 1});
        // Must lie ahead of bodyFront, because the braces and skid plate use the difference as
        // their length.
        float z = s.zFront - 0.04f;
        float bottom = s.BottomAt(s.bodyFront) + 0.02f;
        float top = s.TopAt(s.bodyFront) - 0.06f;
        float hw = s.SectionAt(s.bodyFront).hw * 0.55f;
        for (float side : {-1.0f, 1.0f}) {
            body.Box({side * hw, (bottom + top) * 0.5f, z}, {0.06f, top - bottom, 0.06f});
            body.Box({side * hw, top - 0.03f, (z + s.bodyFront) * 0.5f}, {0.05f, 0.05f, z - s.bodyFront});
        }
        // The extra 6 cm is half a post's width at each side, so the bar ends flush with the
        // posts' outer faces.
        body.Box({0, top, z}, {2 * hw + 0.06f, 0.06f, 0.06f});
        body.Box({0, bottom + (top - bottom) * 0.45f, z}, {2 * hw + 0.06f, 0.05f, 0.05f});
        // Skid plate under the nose.
        body.Box({0, bottom + 0.01f, (z + s.bodyFront) * 0.5f}, {2 * hw, 0.03f, z - s.bodyFront + 0.1f});
        body.SetColor(kWhite);
    }
    if (s.sideSkirts) {
        body.SetSubmesh(kTrimSlot);
        body.SetColor(kBlack);
        // Runs between the arches with a 3 cm gap at each. The box is straight, so one width taken
        // midway serves its whole length.
        float z0 = s.zRearAxle + s.archRadius + 0.03f, z1 = s.zFrontAxle - s.archRadius - 0.03f;
        for (float side : {-1.0f, 1.0f}) {
            float hw = s.SectionAt((z0 + z1) * 0.5f).hw;
            body.Box({side * (hw - 0.015f), s.sillY + 0.035f, (z0 + z1) * 0.5f}, {0.04f, 0.07f, z1 - z0});
        }
        body.SetColor(kWhite);
    }
    // Exhaust tips under the tail.
    body.SetSubmesh(kTrimSlot);
    body.SetColor(kChrome);
    int pipes = s.style == BodyStyle::Muscle || s.style == BodyStyle::Supercar || s.style == BodyStyle::Sports
                    ? 2
                    : 1;
    float tailHw = s.SectionAt(s.bodyRear).hw;
    for (int i = 0; i < pipes; ++i) {
        // A single pipe goes on the left, at negative x; a pair is placed evenly either side of
        // the centre line.
        float x = pipes == 1 ? -tailHw * 0.55f : (i == 0 ? -1.0f : 1.0f) * tailHw * 0.6f;
        body.Box({x, s.BottomAt(s.bodyRear) + 0.03f, RearBumperZ(s) + 0.05f}, {0.09f, 0.07f, 0.1f});
    }
    body.SetColor(kWhite);
}

}  // namespace

// Gives the plate's centre, a few millimetres off the surface behind it so that the two do not
// flicker.
glm::vec3 PlatePosition(const CarShape& s, bool front) {
    const BumperBox box = BumperAt(s, front);
    const float dir = front ? 1.0f : -1.0f;
    glm::vec3 onBumper(0, box.bottom + box.height * 0.5f, box.zOut + dir * 0.002f);
    if (front || s.spareWheel) return onBumper;
    // Between the bumper and the tail lamps when there is room for it.
    float lampBottom = s.SectionAt(s.bodyRear).top - 0.035f - 0.11f;
    float top = box.bottom + box.height;
    // Under 15 cm of free height, the plate stays on the bumper. With the bar's top at 0.45 and
    // the lamp line at 0.655 there is 0.205 m, so the plate's centre goes to 0.53.
    if (lampBottom - top < 0.15f) return onBumper;
    return {0, top + 0.08f, s.bodyRear - 0.008f};
}

// Both builders must be ready to receive geometry; parts are only added. body is handed back with
// the paint slot, white and flat shading, while lamps stays on the tail lamp slot because the rear
// pair is built last.
void BuildBodyDetails(const CarShape& s, SurfaceBuilder& body, SurfaceBuilder& lamps) {
    Bumper(s, body, true);
    Bumper(s, body, false);
    Grille(s, body);
    Lamps(s, body, lamps, true);
    Lamps(s, body, lamps, false);
    Mirrors(s, body);
    ArchLips(s, body);
    Doors(s, body);
    Spoilers(s, body);
    Extras(s, body);
    body.SetSubmesh(kPaintSlot);
    body.SetColor(kWhite);
}

}  // namespace tv::content
