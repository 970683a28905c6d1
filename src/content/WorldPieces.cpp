/*
 * Builds trees, rocks, lamps, barriers, signs and cones from boxes, frusta, blobs and flat quads,
 * setting the colour on the builder before the parts that use it. The Add functions place a piece
 * through the builder's transform and emit it in local coordinates, while the mesh-building
 * functions fill a builder of their own and return the result. Both routes share the same tree and
 * rock helpers, so a change to those alters merged pieces and reusable variants alike. Variation
 * comes from hashing a seed, with no random state kept between calls. The chevron texture is
 * painted pixel by pixel instead.
 */
#include "content/WorldPieces.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "content/WorldShapes.h"

namespace tv::content {
namespace {

using namespace world_shapes;

Color Mix(Color a, Color b, float t) {
    return glm::mix(a, b, t);
}

// A quad turned, if need be, so that its front faces `towards`.
void FacingQuad(MeshBuilder& b, glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, glm::vec3 towards) {
    // The cross product of two edges gives the side the quad faces. When it points away from
    // `towards`, the corners go in backwards, so callers can list mirrored shapes without minding
    // their winding.
    if (glm::dot(glm::cross(p1 - p0, p2 - p0), towards) < 0.0f)
        b.AddFlatQuad(p3, p2, p1, p0);
    else
        b.AddFlatQuad(p0, p1, p2, p3);
}

std::uint32_t SeedOf(glm::vec3 p) {
    return static_cast<std::uint32_t>(static_cast<int>(std::floor(p.x * 7.0f))) * 73856093u ^
           static_cast<std::uint32_t>(static_cast<int>(std::floor(p.z * 7.0f))) * 19349663u;
}

// Facet counts of trees and rocks; the far version has fewer, which shows only up close.
struct Detail {
    // The smaller side blob of a round tree takes one segment and one ring fewer than the crown
    // values, so the far crown of 5 by 4 is joined by a blob of 4 by 3.
    int trunkSides, tierSides, crownSegments, crownRings, rockSegments, rockRings;
};
constexpr Detail kNearDetail{6, 7, 7, 5, 6, 4};
constexpr Detail kFarDetail{3, 5, 5, 4, 4, 3};

// Every length is a fraction of h, so the same code serves a placed tree and the 1 m variant.
void Conifer(MeshBuilder& b, float h, std::uint32_t seed, const Detail& detail = kNearDetail) {
    b.SetColor({0.36f, 0.25f, 0.17f, 1});
    AddFrustum(b, {0, 0, 0}, 0.032f * h, 0.022f * h, 0.3f * h, detail.trunkSides);
    const Color dark{0.13f, 0.32f, 0.19f, 1}, light{0.22f, 0.44f, 0.22f, 1};
    const float tone = Hash01(seed, 1);
    // Three tiers, each turned a little so the facets do not line up.
    const float base[3] = {0.16f, 0.38f, 0.58f}, radius[3] = {0.27f, 0.2f, 0.13f},
                tall[3] = {0.45f, 0.4f, 0.42f};
    // The tiers overlap: they span 0.16 to 0.61, 0.38 to 0.78 and 0.58 to 1.0 of h, so the last
    // tip lands at the full height and the trunk's end at 0.3 is hidden in the lowest tier. Higher
    // tiers are lighter, by 0.15 a step.
    for (int i = 0; i < 3; ++i) {
        b.SetColor(Mix(dark, light, std::clamp(tone * 0.7f + 0.15f * static_cast<float>(i), 0.0f, 1.0f)));
        AddFrustum(b, {0, base[i] * h, 0}, radius[i] * h, 0.0f, tall[i] * h, detail.tierSides,
                   20.0f * static_cast<float>(i));
    }
}

void RoundTree(MeshBuilder& b, float h, std::uint32_t seed, const Detail& detail = kNearDetail) {
    b.SetColor({0.40f, 0.29f, 0.20f, 1});
    AddFrustum(b, {0, 0, 0}, 0.045f * h, 0.03f * h, 0.5f * h, detail.trunkSides);
    const float tone = Hash01(seed, 2);
    Color leaf = Mix({0.28f, 0.50f, 0.20f, 1}, {0.46f, 0.62f, 0.24f, 1}, tone);
    // This replaces the leaf colour before either blob is emitted, so the side blob, which mixes
    // from it, turns with the crown. The hash uses its own index, 3, to keep the choice apart from
    // the tone.
    if (Hash01(seed, 3) < 0.1f) leaf = {0.80f, 0.55f, 0.18f, 1};  // an early autumn tree here and there
    b.SetColor(leaf);
    // The crown is centred at 0.64 h with a half height of 0.3 h, so it starts near 0.34 h and
    // swallows the trunk's top at 0.5 h.
    AddBlob(b, {0, 0.64f * h, 0}, glm::vec3(0.34f, 0.3f, 0.34f) * h, seed, 0.14f, detail.crownSegments,
            detail.crownRings);
    b.SetColor(Mix(leaf, {0.2f, 0.35f, 0.15f, 1}, 0.25f));
    AddBlob(b, {0.16f * h, 0.5f * h, 0.1f * h}, glm::vec3(0.2f) * h, seed + 1, 0.15f,
            detail.crownSegments - 1, detail.crownRings - 1);
}

void Rock(MeshBuilder& out, const PlacedRock& rock, const Detail& detail) {
    // Size goes into the transform here, unlike the trees, which take their height as a parameter.
    // The blob below is therefore written for a rock 1 m across.
    out.SetTransform(Placement(rock.position, rock.yawDeg, glm::vec3(rock.sizeM)));
    float tone = Hash01(rock.seed, 4);
    out.SetColor(Mix({0.44f, 0.43f, 0.41f, 1}, {0.62f, 0.60f, 0.56f, 1}, tone));
    // Partly sunk into the ground, wider than tall.
    AddBlob(out, {0, 0.12f, 0}, glm::vec3(0.5f, 0.34f, 0.42f), rock.seed, 0.28f, detail.rockSegments,
            detail.rockRings);
    out.ResetTransform();
}

}  // namespace

void AddTree(MeshBuilder& out, const PlacedTree& tree) {
    const std::uint32_t seed = SeedOf(tree.position);
    out.SetTransform(Placement(tree.position, tree.yawDeg));
    if (tree.kind == TreeKind::Conifer)
        Conifer(out, tree.heightM, seed);
    else
        RoundTree(out, tree.heightM, seed);
    out.ResetTransform();
}

void AddRock(MeshBuilder& out, const PlacedRock& rock) {
    Rock(out, rock, kNearDetail);
}

std::shared_ptr<Mesh> BuildTreeVariant(TreeKind kind, std::uint32_t seed, bool far) {
    MeshBuilder b(far ? "farTree" : "tree");
    const Detail& detail = far ? kFarDetail : kNearDetail;
    if (kind == TreeKind::Conifer)
        Conifer(b, 1.0f, seed, detail);
    else
        RoundTree(b, 1.0f, seed, detail);
    return b.Build();
}

std::shared_ptr<Mesh> BuildRockVariant(std::uint32_t seed, bool far) {
    MeshBuilder b(far ? "farRock" : "rock");
    Rock(b, {glm::vec3(0.0f), 1.0f, 0.0f, seed}, far ? kFarDetail : kNearDetail);
    return b.Build();
}

void AddStreetLamp(WorldSink& sink, const PlacedProp& lamp) {
    const glm::mat4 m = Placement(lamp.position, lamp.yawDeg);
    MeshBuilder& b = sink.solid;
    b.SetTransform(m);
    // The lit face goes to a different builder from the pole, so both need the same transform, and
    // both are reset at the end.
    sink.glow.SetTransform(m);
    const float top = kLampHeightM;
    b.SetColor({0.30f, 0.31f, 0.33f, 1});
    b.AddBox({0, 0.3f, 0}, {0.45f, 0.6f, 0.45f});
    b.SetColor({0.42f, 0.44f, 0.47f, 1});
    AddFrustum(b, {0, 0.6f, 0}, 0.11f, 0.07f, top - 0.6f, 6);
    b.AddBox({0.95f, top - 0.15f, 0}, {1.9f, 0.1f, 0.1f});
    b.SetColor({0.25f, 0.26f, 0.28f, 1});
    b.AddBox({1.95f, top - 0.22f, 0}, {0.9f, 0.2f, 0.38f});
    sink.glow.SetColor({1.0f, 0.93f, 0.75f, 1});
    // The head's underside is at top - 0.32, and this quad hangs 1 cm below it so that the two
    // surfaces do not flicker. Its corners are ordered to face down.
    sink.glow.AddFlatQuad({1.6f, top - 0.33f, -0.14f}, {2.3f, top - 0.33f, -0.14f},
                          {2.3f, top - 0.33f, 0.14f}, {1.6f, top - 0.33f, 0.14f});
    b.ResetTransform();
    sink.glow.ResetTransform();
}

void AddCrashBarrier(MeshBuilder& out, const PlacedBarrier& barrier) {
    glm::vec3 d = barrier.to - barrier.from;
    // Height differences are dropped, so the whole barrier stands level at the height of `from`.
    d.y = 0.0f;
    const float length = glm::length(d);
    // Returning before the transform is set leaves the builder untouched, and a zero length never
    // reaches the heading calculation.
    if (length < 0.1f) return;
    // This yaw turns local +Z towards `to`, so posts and rails are laid out along z from 0 to
    // length.
    out.SetTransform(Placement(barrier.from, glm::degrees(std::atan2(d.x, d.z))));
    // Posts stand at most 2.5 m apart with one at each end: 6 m gives ceil(2.4) + 1 = 4 posts, 2 m
    // apart. At least two are needed, as the spacing divides by posts - 1.
    const int posts = std::max(2, static_cast<int>(std::ceil(length / 2.5f)) + 1);
    out.SetColor({0.40f, 0.42f, 0.45f, 1});
    for (int i = 0; i < posts; ++i) {
        float z = length * static_cast<float>(i) / static_cast<float>(posts - 1);
        out.AddBox({0, kBarrierHeightM * 0.5f, z}, {0.14f, kBarrierHeightM, 0.14f});
    }
    // A double rail on both faces, so the barrier reads from the pad and from outside.
    for (float side : {-1.0f, 1.0f}) {
        out.SetColor({0.80f, 0.82f, 0.84f, 1});
        out.AddBox({side * 0.13f, 0.62f, length * 0.5f}, {0.06f, 0.2f, length});
        out.SetColor({0.70f, 0.72f, 0.75f, 1});
        out.AddBox({side * 0.13f, 0.42f, length * 0.5f}, {0.06f, 0.16f, length});
    }
    out.ResetTransform();
}

void AddChevronSign(MeshBuilder& out, const PlacedProp& sign, bool pointingUp) {
    out.SetTransform(Placement(sign.position, sign.yawDeg));
    out.SetColor({0.45f, 0.46f, 0.48f, 1});
    for (float x : {-0.5f, 0.5f}) out.AddBox({x, 0.75f, 0.04f}, {0.08f, 1.5f, 0.08f});
    const float w = 1.4f, h = 0.9f, y0 = 1.5f;
    out.AddBox({0, y0 + h * 0.5f, 0}, {w, h, 0.05f});  // grey back
    const glm::vec3 front(0, 0, -1);
    out.SetColor({0.07f, 0.07f, 0.09f, 1});
    // The board's face is at z = -0.025, this panel at -0.03 and the chevrons at -0.04. Keep that
    // order and spacing, or the layers fight for depth.
    FacingQuad(out, {-w * 0.48f, y0 + 0.03f, -0.03f}, {w * 0.48f, y0 + 0.03f, -0.03f},
               {w * 0.48f, y0 + h - 0.03f, -0.03f}, {-w * 0.48f, y0 + h - 0.03f, -0.03f}, front);
    out.SetColor({1.0f, 0.80f, 0.08f, 1});
    const float z = -0.04f;
    // Two chevrons: arms from a tip, each a quad of thickness t.
    const float t = 0.14f;
    for (int i = 0; i < 2; ++i) {
        if (pointingUp) {
            // The tips lie at 0.52 and 0.84 of the board's height, and each arm drops 0.3 m from
            // its tip.
            float tipY = y0 + h * (0.52f + 0.32f * static_cast<float>(i)), armY = tipY - 0.3f, half = 0.42f;
            FacingQuad(out, {0, tipY, z}, {half, armY, z}, {half, armY - t, z}, {0, tipY - t, z}, front);
            FacingQuad(out, {0, tipY, z}, {0, tipY - t, z}, {-half, armY - t, z}, {-half, armY, z}, front);
        } else {
            // The tips lie at x = -0.2 and 0.25. The far corner of the first arm reaches -0.2 -
            // 0.28 - 0.14 = -0.62, just inside the panel's edge at -0.672.
            float tipX = -0.2f + 0.45f * static_cast<float>(i), armX = tipX - 0.28f, yc = y0 + h * 0.5f,
                  half = 0.32f;
            FacingQuad(out, {tipX, yc, z}, {armX, yc + half, z}, {armX - t, yc + half, z}, {tipX - t, yc, z},
                       front);
            FacingQuad(out, {tipX, yc, z}, {tipX - t, yc, z}, {armX - t, yc - half, z}, {armX, yc - half, z},
                       front);
        }
    }
    out.ResetTransform();
}

std::shared_ptr<Mesh> BuildTrafficCone() {
    MeshBuilder b("trafficCone");
    b.SetColor({0.12f, 0.12f, 0.13f, 1});
    b.AddBox({0, 0.02f, 0}, {kConeBaseM, 0.04f, kConeBaseM});
    const Color orange{1.0f, 0.40f, 0.05f, 1}, white{0.96f, 0.96f, 0.96f, 1};
    // Orange body with a white reflective band.
    const float ys[4] = {0.04f, 0.32f, 0.44f, kConeHeightM}, rs[4] = {0.17f, 0.115f, 0.092f, 0.03f};
    for (int i = 0; i < 3; ++i) {
        b.SetColor(i == 1 ? white : orange);
        AddFrustum(b, {0, ys[i], 0}, rs[i], rs[i + 1], ys[i + 1] - ys[i], 12);
    }
    return b.Build();
}

std::shared_ptr<Texture> ChevronTexture(int sizePx) {
    sizePx = std::clamp(sizePx, 8, 1024);
    Image img;
    img.width = img.height = sizePx;
    // Four bytes a pixel; widening the first factor makes the whole product run in size_t.
    img.rgba.resize(static_cast<std::size_t>(sizePx) * sizePx * 4);
    const Color yellow{0.98f, 0.76f, 0.08f, 1}, black{0.09f, 0.09f, 0.10f, 1}, white{0.95f, 0.95f, 0.93f, 1};
    for (int y = 0; y < sizePx; ++y) {
        for (int x = 0; x < sizePx; ++x) {
            float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(sizePx);
            // Rows are uploaded as they are stored: the first row is v = 0.
            float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(sizePx);
            Color c;
            if (u < 0.05f || u > 0.95f) {
                c = white;
            } else {
                // Doubling f gives two yellow and black pairs over v from 0 to 1, a whole number,
                // so the pattern meets itself when repeated. At u = 0.5, v = 0.1 gives a remainder
                // of 0.2 and yellow, v = 0.3 gives 0.6 and black.
                float f = v + std::abs(u - 0.5f) * 0.8f;  // constant along a "^"
                c = std::fmod(f * 2.0f + 4.0f, 1.0f) < 0.5f ? yellow : black;
            }
            img.SetPixel(x, y, c);
        }
    }
    auto t = Texture::Create(std::move(img), "chevrons");
    // Repeat is what lets the stripes run on along a surface whose v goes past 1.
    t->wrap = TextureWrap::Repeat;
    return t;
}

}  // namespace tv::content
