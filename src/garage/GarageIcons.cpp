/*
 * Draws the garage's icons from filled polygons, thick lines, rings and circles. Draw takes the
 * rect's centre and half of its smaller side, settles which shape to show, then runs one case of a
 * switch. The cases give points on the unit square; three small helpers turn them into rect
 * coordinates and pass them to the draw context, while circles, rounded boxes and the star do the
 * same sum in place. Nothing is cached, so a new rect, colour or shape shows at the next draw.
 */
#include "garage/GarageIcons.h"

#include <array>
#include <cmath>
#include <vector>

namespace tv {
namespace {

using glm::vec2;
constexpr float kPi = 3.14159265f;

// Maps each point to centre + point * scale and fills the outline in one call. The points must go
// round a convex outline in order; a shape with dents needs several calls, or a fan as the star
// uses.
void Poly(ui::DrawContext& ctx, std::initializer_list<vec2> pts, vec2 c, float s, ui::Color color) {
    std::vector<vec2> p;
    for (vec2 v : pts) p.push_back(c + v * s);
    ctx.AddConvex(p, color);
}

void Line(ui::DrawContext& ctx, vec2 a, vec2 b, vec2 c, float s, float w, ui::Color color) {
    ctx.AddLine(c + a * s, c + b * s, w * s, color);
}

void Ring(ui::DrawContext& ctx, vec2 at, float r, vec2 c, float s, float w, ui::Color color) {
    ctx.AddRing(c + at * s, r * s, w * s, color);
}

}  // namespace

// Shapes are authored on a -1..1 square, scaled to the smaller side of the rect.
void GarageIcon::Draw(ui::DrawContext& ctx) {
    const ui::Rect r = ctx.rect();
    const vec2 c = r.center();
    // Half the smaller side keeps the shape undistorted: a 60 by 40 rect gives s = 20, so the icon
    // spans 40 and leaves 10 free at each side.
    const float s = 0.5f * std::min(r.size.x, r.size.y);
    const ui::Color col = EffectiveColor();
    const float w = 0.16f;  // stroke weight
    // Copied at each draw, so a change in the followed icon shows here the next time this one
    // draws. The copy overwrites this icon's own shape, which keeps the last value if the
    // reference becomes empty.
    if (const GarageIcon* from = shapeFrom.get()) shape = from->shape;
    switch (shape) {
        case IconShape::Banknote:
            ctx.AddRoundedRect({c + vec2(-1.0f, -0.6f) * s, vec2(2.0f, 1.2f) * s}, 0.15f * s, col);
            ctx.AddCircle(c, 0.36f * s, ui::Color(0.02f, 0.15f, 0.07f, col.a));
            ctx.AddCircle(c, 0.2f * s, col);
            break;
        case IconShape::Gem:
            Poly(ctx, {{-1.0f, 0.3f}, {-0.55f, 0.8f}, {0.55f, 0.8f}, {1.0f, 0.3f}}, c, s, col);
            Poly(ctx, {{-1.0f, 0.3f}, {1.0f, 0.3f}, {0.0f, -0.95f}}, c, s,
                 col * ui::Color(0.8f, 0.8f, 0.9f, 1.0f));
            break;
        case IconShape::Gear: {
            // Eight teeth, 45 degrees apart. d points outwards and n across it, so a tooth narrows
            // from 0.34 wide at radius 0.55 to 0.26 at 0.98. The ring shares the 0.55 radius and
            // joins them.
            for (int i = 0; i < 8; ++i) {
                float a = static_cast<float>(i) * kPi / 4.0f;
                vec2 d(std::cos(a), std::sin(a)), n(-d.y, d.x);
                Poly(ctx,
                     {d * 0.55f - n * 0.17f, d * 0.98f - n * 0.13f, d * 0.98f + n * 0.13f,
                      d * 0.55f + n * 0.17f},
                     c, s, col);
            }
            Ring(ctx, {0, 0}, 0.55f, c, s, 0.28f, col);
            break;
        }
        case IconShape::Wrench:
            Line(ctx, {-0.7f, -0.7f}, {0.35f, 0.35f}, c, s, 0.26f, col);
            Ring(ctx, {0.5f, 0.5f}, 0.33f, c, s, 0.2f, col);
            break;
        case IconShape::Brush:
            Line(ctx, {-0.8f, -0.8f}, {0.1f, 0.1f}, c, s, 0.2f, col);
            Poly(ctx, {{0.0f, 0.3f}, {0.3f, 0.0f}, {0.95f, 0.65f}, {0.65f, 0.95f}}, c, s, col);
            break;
        case IconShape::BackArrow:
            Poly(ctx, {{-0.9f, 0.0f}, {-0.1f, 0.7f}, {-0.1f, -0.7f}}, c, s, col);
            Line(ctx, {-0.3f, 0.0f}, {0.85f, 0.0f}, c, s, 0.3f, col);
            break;
        case IconShape::Lock:
            ctx.AddRoundedRect({c + vec2(-0.7f, -0.9f) * s, vec2(1.4f, 1.1f) * s}, 0.15f * s, col);
            // The body's top is at y = 0.2 and the ring reaches down to -0.07, so the body covers
            // its lower part and an arch is left.
            Ring(ctx, {0.0f, 0.35f}, 0.42f, c, s, w, col);
            break;
        case IconShape::Play:
            Poly(ctx, {{-0.6f, -0.85f}, {-0.6f, 0.85f}, {0.9f, 0.0f}}, c, s, col);
            break;
        case IconShape::ChevronLeft:
            Line(ctx, {0.35f, 0.75f}, {-0.4f, 0.0f}, c, s, 0.26f, col);
            Line(ctx, {-0.4f, 0.0f}, {0.35f, -0.75f}, c, s, 0.26f, col);
            break;
        case IconShape::ChevronRight:
            Line(ctx, {-0.35f, 0.75f}, {0.4f, 0.0f}, c, s, 0.26f, col);
            Line(ctx, {0.4f, 0.0f}, {-0.35f, -0.75f}, c, s, 0.26f, col);
            break;
        case IconShape::Close:
            Line(ctx, {-0.7f, -0.7f}, {0.7f, 0.7f}, c, s, 0.24f, col);
            Line(ctx, {-0.7f, 0.7f}, {0.7f, -0.7f}, c, s, 0.24f, col);
            break;
        case IconShape::Video:
            ctx.AddRoundedRect({c + vec2(-1.0f, -0.6f) * s, vec2(1.4f, 1.2f) * s}, 0.2f * s, col);
            Poly(ctx, {{0.45f, 0.0f}, {1.0f, 0.5f}, {1.0f, -0.5f}}, c, s, col);
            break;
        case IconShape::Camera:
            Ring(ctx, {0, 0}, 0.78f, c, s, w, col);
            Ring(ctx, {0, 0}, 0.35f, c, s, w, col);
            ctx.AddCircle(c + vec2(0.5f, 0.5f) * s, 0.1f * s, col);
            break;
        case IconShape::Star: {
            std::array<vec2, 10> p;
            // Ten points, 36 degrees apart from 90 degrees, alternate between radius 1 and 0.42:
            // the first is (0, 1), the second about (-0.25, 0.34). The outline is not convex,
            // hence the fan from the centre.
            for (int i = 0; i < 10; ++i) {
                float a = kPi / 2.0f + static_cast<float>(i) * kPi / 5.0f;
                float rad = i % 2 == 0 ? 1.0f : 0.42f;
                p[static_cast<std::size_t>(i)] = c + vec2(std::cos(a), std::sin(a)) * rad * s;
            }
            ctx.AddFan(c, p, col);
            break;
        }
        case IconShape::Flag:
            Line(ctx, {-0.7f, -0.95f}, {-0.7f, 0.95f}, c, s, w, col);
            Poly(ctx, {{-0.62f, 0.9f}, {0.85f, 0.55f}, {-0.62f, 0.15f}}, c, s, col);
            break;
        case IconShape::Traffic:
            ctx.AddRoundedRect({c + vec2(-0.95f, -0.45f) * s, vec2(1.9f, 0.6f) * s}, 0.15f * s, col);
            Poly(ctx, {{-0.55f, 0.1f}, {-0.35f, 0.55f}, {0.35f, 0.55f}, {0.55f, 0.1f}}, c, s, col);
            ctx.AddCircle(c + vec2(-0.55f, -0.5f) * s, 0.22f * s, col);
            ctx.AddCircle(c + vec2(0.55f, -0.5f) * s, 0.22f * s, col);
            break;
        case IconShape::Drift:
            Ring(ctx, {0, 0}, 0.75f, c, s, w, col);
            Poly(ctx, {{0.55f, 0.35f}, {1.0f, 0.05f}, {0.45f, -0.1f}}, c, s, col);
            break;
        case IconShape::Jump:
            Poly(ctx, {{-1.0f, -0.8f}, {0.1f, -0.8f}, {0.1f, -0.2f}}, c, s, col);
            Line(ctx, {0.2f, 0.0f}, {0.9f, 0.7f}, c, s, w, col);
            Poly(ctx, {{0.95f, 0.95f}, {0.55f, 0.8f}, {0.8f, 0.55f}}, c, s, col);
            break;
    }
}

}  // namespace tv
