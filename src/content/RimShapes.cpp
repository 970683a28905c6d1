// The rim designs. Every rim is put together from the same few parts (lip and barrel, hub, spokes or a
// pressed dish, lug nuts) so the designs differ where a player sees it: spoke count, shape and dish.
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

#include "content/Rims.h"
#include "content/SurfaceBuilder.h"
#include "platform/render/MeshBuilder.h"

namespace tv::content {
namespace {

constexpr float kPi = glm::pi<float>();
constexpr float kLipX = -0.38f;  // the face plane at the lip
constexpr int kLipSegments = 24;
const Color kWhite{1, 1, 1, 1};
const Color kDark{0.07f, 0.07f, 0.08f, 1};
const Color kNut{0.82f, 0.82f, 0.84f, 1};

// The axle runs along X and the outside of the wheel faces -X, so a direction in the rim's plane
// has only y and z. Angle 0 is +Y and a quarter turn gives +Z.
glm::vec3 Radial(float angle) {
    return {0, std::cos(angle), std::sin(angle)};
}
// The derivative of Radial by the angle: a unit vector at right angles to it, pointing the way
// angles grow. Together the two serve as local axes for spokes and holes.
glm::vec3 Tangent(float angle) {
    return {0, -std::sin(angle), std::cos(angle)};
}

// Each profile point is (radius, x), not (x, y). The caller sets the colour on the builder
// beforehand.
void Lathe(SurfaceBuilder& s, const std::vector<glm::vec2>& profileRadiusX, int segments,
           float crease = 40.0f) {
    MeshBuilder mb;
    mb.AddLathe(profileRadiusX, segments, crease);
    s.AppendMesh(*mb.Build());
}

// Lengths are in units of the rim's outer radius, which LipAndBarrel puts at 1.0. The lip, hub,
// spokes and dish of one design must all get the same RimStyle, because each works out its joints
// from these fields.
struct RimStyle {
    float lipInner = 0.86f;  // where the face of the lip ends inwards
    float dish = 0.12f;      // how far the hub sits behind the lip (+X)
    float hubRadius = 0.27f;
    int nuts = 5;
};

// A larger dish moves the hub inwards, towards +X: the default 0.12 gives -0.38 + 0.12 = -0.26.
float HubX(const RimStyle& st) {
    return kLipX + st.dish;
}

void LipAndBarrel(SurfaceBuilder& s, const RimStyle& st) {
    s.SetColor(kWhite);
    float a = st.lipInner;
    // The profile runs from the lip's inner edge over its front bead, back along the barrel and
    // forward again inside it. The second point lies 60% of the way from lipInner to 0.97, for
    // example 0.926 for 0.86, so lipInner has to stay below 0.97 for the radii to rise towards the
    // rim's edge.
    Lathe(s,
          {{a, kLipX},
           {a + (0.97f - a) * 0.6f, -0.42f},
           {1.0f, -0.39f},
           {0.95f, -0.32f},
           {0.95f, 0.38f},
           {0.90f, 0.38f},
           {a, kLipX + 0.04f}},
          kLipSegments);
}

void Hub(SurfaceBuilder& s, const RimStyle& st, bool darkCap = true) {
    float x = HubX(st), r = st.hubRadius;
    s.SetColor(kWhite);
    Lathe(s, {{0.0f, x - 0.03f}, {r * 0.75f, x - 0.03f}, {r, x}, {r, x + 0.14f}, {0.0f, x + 0.14f}}, 16);
    // Centre cap with its badge.
    s.SetColor(darkCap ? kDark : kWhite);
    Lathe(s,
          {{0.0f, x - 0.075f},
           {r * 0.30f, x - 0.07f},
           {r * 0.42f, x - 0.035f},
           {r * 0.42f, x - 0.02f},
           {0.0f, x - 0.02f}},
          10);
    // Lug nuts on their circle.
    s.SetColor(kNut);
    for (int i = 0; i < st.nuts; ++i) {
        // The half step puts the nuts between spokes when both counts agree: five nuts start at
        // 36°, while five spokes stand at 0°, 72° and so on.
        float ang = 2 * kPi * (i + 0.5f) / st.nuts;
        glm::vec3 c = Radial(ang) * (r * 0.62f) + glm::vec3(x - 0.035f, 0, 0);
        MeshBuilder mb;
        mb.AddCylinder({0, 0, 0}, 0.028f, 0.04f, 6);
        // A turn of +90° about Z takes the cylinder's +Y to -X, the outside. The translation is
        // applied after the turn, so c stays in rim coordinates.
        glm::mat4 m = glm::translate(glm::mat4(1.0f), c) *
                      glm::rotate(glm::mat4(1.0f), kPi * 0.5f, glm::vec3(0, 0, 1));  // axis y -> x
        glm::mat4 keep(1.0f);
        s.SetTransform(m);
        s.AppendMesh(*mb.Build());
        // Back to the identity, or the parts added after the nuts would be moved and turned as
        // well.
        s.SetTransform(keep);
    }
    // Spoke sets no colour of its own, so spokes built after the hub depend on white being
    // restored here.
    s.SetColor(kWhite);
}

// The designs fill this with designated initialisers, which must follow the order of declaration,
// so reordering the fields breaks them. Widths are straight distances from the centre line; angles
// are in radians.
struct SpokeStyle {
    float halfWidthIn = 0.07f;
    float halfWidthOut = 0.05f;
    float thickness = 0.09f;
    float ridge = 0.02f;    // raised centre line of the face
    float angleIn = 0.0f;   // offset from the spoke's angle at the hub end
    float angleOut = 0.0f;  // ... and at the lip end (twist, split)
    float rIn = -1.0f;      // -1: the hub radius
    float rOut = -1.0f;     // -1: just inside the lip
    float concave = 0.7f;   // exponent of the face's curve from hub to lip (1: straight)
    int segments = 3;
};

// Builds the spoke as a row of cross-sections from rIn to rOut and joins neighbours with five
// faces: two for the ridged front, two sides and the back. The ends have no caps. With the default
// radii they overlap the hub and the lip; a spoke with its own radii must end within another part.
// sp.segments must be at least 1, since it is a divisor.
void Spoke(SurfaceBuilder& s, const RimStyle& st, float angle, const SpokeStyle& sp) {
    float rIn = sp.rIn < 0 ? st.hubRadius * 0.85f : sp.rIn;
    float rOut = sp.rOut < 0 ? st.lipInner + 0.04f : sp.rOut;
    float xHub = HubX(st) - 0.01f, xLip = kLipX + 0.01f;
    float rHubAll = st.hubRadius * 0.85f, rLipAll = st.lipInner + 0.04f;
    struct Section {
        glm::vec3 lf, kf, rf, lb, rb, mid;
    };
    std::vector<Section> secs;
    for (int i = 0; i <= sp.segments; ++i) {
        float t = float(i) / sp.segments;
        float r = rIn + (rOut - rIn) * t;
        // Depth follows the position between hub and lip, not t along this spoke, so partial
        // spokes with the same exponent lie on one curve and meet. In the Y rim, stem and arms
        // both have tAll of about 0.49 at radius 0.56, which puts the face at x of about -0.32.
        // The clamp also keeps the base of pow from going negative.
        float tAll = glm::clamp((r - rHubAll) / (rLipAll - rHubAll), 0.0f, 1.0f);
        float xf = xHub + (xLip - xHub) * std::pow(tAll, sp.concave);
        float phi = angle + sp.angleIn + (sp.angleOut - sp.angleIn) * t;
        float hw = sp.halfWidthIn + (sp.halfWidthOut - sp.halfWidthIn) * t;
        glm::vec3 c = Radial(phi) * r, e = Tangent(phi) * hw;
        // Smaller x is nearer the viewer, so the ridge is subtracted and the thickness added.
        glm::vec3 fx(xf, 0, 0), bx(xf + sp.thickness, 0, 0), kx(xf - sp.ridge, 0, 0);
        secs.push_back({c - e + fx, c + kx, c + e + fx, c - e + bx, c + e + bx,
                        c + glm::vec3(xf + sp.thickness * 0.5f, 0, 0)});
    }
    s.SetSmooth(false);
    for (std::size_t i = 0; i + 1 < secs.size(); ++i) {
        const Section &a = secs[i], &b = secs[i + 1];
        // A point inside the spoke between the two sections, the reference from which each quad is
        // to face away.
        glm::vec3 in = (a.mid + b.mid) * 0.5f;
        s.QuadAway(a.lf, a.kf, b.kf, b.lf, in);
        s.QuadAway(a.kf, a.rf, b.rf, b.kf, in);
        s.QuadAway(a.lb, a.lf, b.lf, b.lb, in);
        s.QuadAway(a.rf, a.rb, b.rb, b.rf, in);
        s.QuadAway(a.rb, a.lb, b.lb, b.rb, in);
    }
}

void Spokes(SurfaceBuilder& s, const RimStyle& st, int count, const SpokeStyle& sp, float phase = 0.0f) {
    for (int i = 0; i < count; ++i) Spoke(s, st, phase + 2 * kPi * i / count, sp);
}

// A pressed face from the lip to the hub, with an optional raised ring: steel and aero rims.
void Dish(SurfaceBuilder& s, const RimStyle& st, float midBulge) {
    // The outer edge reaches 0.04 past the lip's inner edge and the inner edge stops at 0.9 of the
    // hub radius, so both joints overlap. A positive midBulge moves the two middle points outwards
    // to -X, a negative one sinks them.
    float x0 = kLipX + 0.01f, x1 = HubX(st);
    float a = st.lipInner + 0.04f, h = st.hubRadius * 0.9f;
    std::vector<glm::vec2> front = {{a, x0},
                                    {a * 0.82f + h * 0.18f, x0 + 0.35f * (x1 - x0) - midBulge},
                                    {a * 0.45f + h * 0.55f, x0 + 0.7f * (x1 - x0) - midBulge},
                                    {h, x1}};
    // The back only needs to close the shell; nobody sees it.
    std::vector<glm::vec2> profile = front;
    profile.push_back({h, x1 + 0.03f});
    profile.push_back({a, x0 + 0.03f});
    s.SetColor(kWhite);
    Lathe(s, profile, kLipSegments, 30.0f);
}

// x of the dish face at radius r, matching Dish() (for decorations placed on it).
float DishX(const RimStyle& st, float r, float midBulge) {
    // These four values repeat those in Dish and have to change together with them.
    float x0 = kLipX + 0.01f, x1 = HubX(st);
    float a = st.lipInner + 0.04f, h = st.hubRadius * 0.9f;
    float t = glm::clamp((a - r) / (a - h), 0.0f, 1.0f);
    // Half a sine wave: no bulge at the lip or the hub and the full amount halfway between.
    float bulge = std::sin(t * kPi) * midBulge;
    return x0 + (x1 - x0) * t - bulge;
}

// A dark flat patch on the dish (a hole or slot seen from outside).
void DarkPatch(SurfaceBuilder& s, const std::vector<glm::vec3>& pts) {
    s.SetColor(kDark);
    s.SetSmooth(false);
    // The points have to form a convex outline; the direction given is the outside of the wheel.
    s.ConvexPolygon(pts, {-1, 0, 0});
    s.SetColor(kWhite);
}

void RoundHoles(SurfaceBuilder& s, const RimStyle& st, int count, float r, float holeR, float bulge) {
    // Taken once at the hole's centre, so the whole hole lies in one plane across the axle. The
    // 0.012 brings it nearer the viewer, so that the dish does not cover it.
    float x = DishX(st, r, bulge) - 0.012f;
    for (int i = 0; i < count; ++i) {
        float ang = 2 * kPi * i / count;
        glm::vec3 c = Radial(ang) * r;
        std::vector<glm::vec3> pts;
        for (int k = 0; k < 10; ++k) {
            float b = 2 * kPi * k / 10;
            pts.push_back(c + (Radial(ang) * std::cos(b) + Tangent(ang) * std::sin(b)) * holeR +
                          glm::vec3(x, 0, 0));
        }
        DarkPatch(s, pts);
    }
}

void Slots(SurfaceBuilder& s, const RimStyle& st, int count, float r0, float r1, float halfAngle0,
           float halfAngle1, float bulge) {
    for (int i = 0; i < count; ++i) {
        float ang = 2 * kPi * i / count;
        // Depth is taken at each corner's own radius, so a slot tilts with the dish. The two
        // corners at one radius share the same x, which keeps the four points in one plane.
        auto at = [&](float r, float da) {
            return Radial(ang + da) * r + glm::vec3(DishX(st, r, bulge) - 0.012f, 0, 0);
        };
        DarkPatch(s, {at(r0, -halfAngle0), at(r1, -halfAngle1), at(r1, halfAngle1), at(r0, halfAngle0)});
    }
}

std::shared_ptr<Mesh> Finish(SurfaceBuilder& s, const char* name) {
    return s.Build(name, 40.0f);
}

}  // namespace

std::shared_ptr<Mesh> BuildRimClassicFive() {
    SurfaceBuilder s;
    RimStyle st;
    LipAndBarrel(s, st);
    Hub(s, st);
    Spokes(s, st, 5, {.halfWidthIn = 0.10f, .halfWidthOut = 0.085f, .thickness = 0.10f, .ridge = 0.03f});
    return Finish(s, "rim_classic5");
}

std::shared_ptr<Mesh> BuildRimMultiSpoke() {
    SurfaceBuilder s;
    RimStyle st{.dish = 0.10f};
    LipAndBarrel(s, st);
    Hub(s, st);
    Spokes(s, st, 10, {.halfWidthIn = 0.035f, .halfWidthOut = 0.03f, .thickness = 0.08f, .ridge = 0.012f});
    return Finish(s, "rim_multi10");
}

std::shared_ptr<Mesh> BuildRimMesh() {
    SurfaceBuilder s;
    RimStyle st{.lipInner = 0.84f, .dish = 0.14f};
    LipAndBarrel(s, st);
    Hub(s, st);
    SpokeStyle sp{
        .halfWidthIn = 0.022f, .halfWidthOut = 0.022f, .thickness = 0.06f, .ridge = 0.008f, .segments = 3};
    sp.angleOut = 0.55f;
    Spokes(s, st, 10, sp);
    sp.angleOut = -0.55f;
    // Half of the 36° pitch offsets the second set. The sets twist about 31.5° in opposite
    // directions, so each spoke crosses two of the other set, roughly 0.29 and 0.86 of the way
    // out.
    Spokes(s, st, 10, sp, kPi / 10);
    return Finish(s, "rim_mesh");
}

std::shared_ptr<Mesh> BuildRimSplitFive() {
    SurfaceBuilder s;
    RimStyle st{.dish = 0.16f};
    LipAndBarrel(s, st);
    Hub(s, st);
    SpokeStyle sp{.halfWidthIn = 0.04f, .halfWidthOut = 0.035f, .thickness = 0.09f, .ridge = 0.018f};
    // Each pair opens from 0.1 rad apart at the hub, where the halves overlap, to 0.3 rad at the
    // lip, where a gap of about 0.2 shows between them.
    for (float side : {-1.0f, 1.0f}) {
        sp.angleIn = side * 0.05f;
        sp.angleOut = side * 0.15f;
        Spokes(s, st, 5, sp);
    }
    return Finish(s, "rim_split5");
}

std::shared_ptr<Mesh> BuildRimSteelie() {
    SurfaceBuilder s;
    RimStyle st{.lipInner = 0.88f, .dish = 0.20f, .hubRadius = 0.30f, .nuts = 6};
    LipAndBarrel(s, st);
    const float bulge = 0.05f;
    Dish(s, st, bulge);
    RoundHoles(s, st, 8, 0.62f, 0.075f, bulge);
    Hub(s, st, false);
    return Finish(s, "rim_steelie");
}

std::shared_ptr<Mesh> BuildRimTurbine() {
    SurfaceBuilder s;
    RimStyle st{.dish = 0.08f};
    LipAndBarrel(s, st);
    Hub(s, st);
    // The sweep of 0.7 rad, about 40°, exceeds the 30° pitch, so each blade ends past the angle
    // where the next one starts. The fourth segment helps the flat pieces follow that sweep.
    Spokes(s, st, 12,
           {.halfWidthIn = 0.03f,
            .halfWidthOut = 0.07f,
            .thickness = 0.07f,
            .ridge = 0.015f,
            .angleOut = 0.7f,
            .concave = 1.0f,
            .segments = 4});
    return Finish(s, "rim_turbine");
}

std::shared_ptr<Mesh> BuildRimTriSpoke() {
    SurfaceBuilder s;
    RimStyle st{.dish = 0.10f, .hubRadius = 0.30f};
    LipAndBarrel(s, st);
    Hub(s, st);
    Spokes(s, st, 3, {.halfWidthIn = 0.16f, .halfWidthOut = 0.20f, .thickness = 0.09f, .ridge = 0.035f});
    return Finish(s, "rim_tri");
}

std::shared_ptr<Mesh> BuildRimDeepDish() {
    SurfaceBuilder s;
    // With lipInner at 0.72 the spokes end at radius 0.76, which leaves a wide lip, and the hub
    // sits back at x = -0.08.
    RimStyle st{.lipInner = 0.72f, .dish = 0.30f, .hubRadius = 0.26f};
    LipAndBarrel(s, st);
    Hub(s, st);
    Spokes(s, st, 8,
           {.halfWidthIn = 0.045f,
            .halfWidthOut = 0.045f,
            .thickness = 0.08f,
            .ridge = 0.015f,
            .concave = 1.0f});
    return Finish(s, "rim_deepdish8");
}

std::shared_ptr<Mesh> BuildRimYSpoke() {
    SurfaceBuilder s;
    RimStyle st{.dish = 0.14f, .nuts = 6};
    LipAndBarrel(s, st);
    Hub(s, st);
    const float rMid = 0.56f;
    // The stems run to 0.58 while the arms start at 0.56. This overlap hides the open ends, so
    // both have to move with rMid.
    Spokes(s, st, 6,
           {.halfWidthIn = 0.075f,
            .halfWidthOut = 0.06f,
            .thickness = 0.09f,
            .ridge = 0.02f,
            .rOut = rMid + 0.02f,
            .segments = 2});
    for (float side : {-1.0f, 1.0f}) {
        Spokes(s, st, 6,
               {.halfWidthIn = 0.035f,
                .halfWidthOut = 0.035f,
                .thickness = 0.085f,
                .ridge = 0.015f,
                .angleIn = 0.0f,
                .angleOut = side * 0.17f,
                .rIn = rMid,
                .segments = 2});
    }
    return Finish(s, "rim_y6");
}

std::shared_ptr<Mesh> BuildRimAeroDisc() {
    SurfaceBuilder s;
    RimStyle st{.dish = 0.06f, .hubRadius = 0.22f};
    LipAndBarrel(s, st);
    const float bulge = -0.02f;
    Dish(s, st, bulge);
    Slots(s, st, 16, 0.58f, 0.80f, 0.035f, 0.06f, bulge);
    Hub(s, st);
    return Finish(s, "rim_aero");
}

std::shared_ptr<Mesh> BuildRimBeadlock() {
    SurfaceBuilder s;
    RimStyle st{.lipInner = 0.80f, .dish = 0.22f, .hubRadius = 0.30f, .nuts = 8};
    LipAndBarrel(s, st);
    const float bulge = 0.04f;
    Dish(s, st, bulge);
    Slots(s, st, 6, 0.42f, 0.70f, 0.20f, 0.24f, bulge);
    Hub(s, st, false);
    // The beadlock ring with its bolts, proud of the lip.
    Lathe(s, {{0.82f, -0.43f}, {0.99f, -0.43f}, {0.99f, -0.40f}, {0.82f, -0.40f}}, kLipSegments, 30.0f);
    s.SetColor(kNut);
    for (int i = 0; i < 12; ++i) {
        // Radius 0.905 is the middle of the ring's 0.82 to 0.99.
        glm::vec3 c = Radial(2 * kPi * i / 12) * 0.905f;
        // The boxes are centred 0.01 in front of the ring's face at -0.43, so the bolts stand out
        // from it. They stay aligned to the axes and do not turn with the angle.
        s.Box(c + glm::vec3(-0.44f, 0, 0), {0.025f, 0.04f, 0.04f});
    }
    return Finish(s, "rim_beadlock");
}

std::shared_ptr<Mesh> BuildRimStar() {
    SurfaceBuilder s;
    RimStyle st{.dish = 0.22f};
    LipAndBarrel(s, st);
    Hub(s, st);
    // The exponent 0.5 makes the face rise steeply near the hub and flatten towards the lip: a
    // quarter of the way out it has already covered half the depth.
    Spokes(
        s, st, 7,
        {.halfWidthIn = 0.085f, .halfWidthOut = 0.025f, .thickness = 0.09f, .ridge = 0.03f, .concave = 0.5f});
    return Finish(s, "rim_star7");
}

}  // namespace tv::content
