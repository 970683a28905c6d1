/*
 * Draws one HUD icon from lines, circles and convex polygons. Draw picks the shapes by kind and
 * places them through an IconSpace, which scales the unit coordinates to the element's rect; Arc,
 * Chevron and Arrow take the same mapping for shapes that several icons need or that come in
 * mirrored pairs. Later shapes cover earlier ones, so bodies come first and their details after
 * them. Dark and bright details scale their alpha by the icon's own, so the whole icon fades
 * together.
 */
#include "platform/vehicleview/DriveIcon.h"

#include <array>
#include <cmath>
#include <vector>

namespace tv {
namespace {

constexpr float kPi = 3.14159265f;

// Maps icon space (-1..1 on both axes, y up) into the centred square of the rect.
struct IconSpace {
    glm::vec2 centre;
    // Half the side of the square: in a 100 by 60 rect it is 30, so x = 1 lies 30 units right of
    // the centre.
    float half;
    glm::vec2 operator()(float x, float y) const { return centre + glm::vec2(x, y) * half; }
    float len(float v) const { return v * half; }
};

// Approximates the arc with 18 straight chords. The angles may run either way: a toRad below
// fromRad draws clockwise, as the bowl of the "P" does. The reset arc spans 288 degrees, so each
// chord covers 16.
void Arc(ui::DrawContext& ctx, const IconSpace& s, float radius, float fromRad, float toRad, float stroke,
         ui::Color c) {
    constexpr int kSteps = 18;
    glm::vec2 prev = s(std::cos(fromRad) * radius, std::sin(fromRad) * radius);
    for (int i = 1; i <= kSteps; ++i) {
        float a = fromRad + (toRad - fromRad) * static_cast<float>(i) / kSteps;
        glm::vec2 p = s(std::cos(a) * radius, std::sin(a) * radius);
        ctx.AddLine(prev, p, stroke, c);
        ctx.AddCircle(p, stroke * 0.5f, c);  // round joints
        prev = p;
    }
}

void Chevron(ui::DrawContext& ctx, const IconSpace& s, float dir, float stroke, ui::Color c) {
    // dir +1 points up, -1 down.
    for (float y : {-0.25f, 0.3f}) {
        // Only y is multiplied by dir, which mirrors the chevron vertically. For dir +1 the tips
        // lie at 0.05 and 0.6, with their arms starting 0.5 lower.
        glm::vec2 tip = s(0.0f, (y + 0.3f) * dir);
        ctx.AddLine(s(-0.55f, (y - 0.2f) * dir), tip, stroke, c);
        ctx.AddLine(tip, s(0.55f, (y - 0.2f) * dir), stroke, c);
        ctx.AddCircle(tip, stroke * 0.5f, c);
    }
}

void Arrow(ui::DrawContext& ctx, const IconSpace& s, float dir, ui::Color c) {
    // A dir of -1 mirrors x, which also reverses the winding of both polygons handed to AddConvex.
    const std::array<glm::vec2, 3> head{s(0.75f * dir, 0.0f), s(-0.1f * dir, 0.6f), s(-0.1f * dir, -0.6f)};
    ctx.AddConvex(head, c);
    const std::array<glm::vec2, 4> shaft{s(-0.1f * dir, 0.22f), s(-0.1f * dir, -0.22f),
                                         s(-0.7f * dir, -0.22f), s(-0.7f * dir, 0.22f)};
    ctx.AddConvex(shaft, c);
}

}  // namespace

void DriveIcon::Draw(ui::DrawContext& ctx) {
    const ui::Rect r = ctx.rect();
    if (r.size.x <= 0.0f || r.size.y <= 0.0f) return;
    // The shorter side sets the scale, so icons keep their proportions in a wide or tall rect.
    const IconSpace s{r.center(), 0.5f * std::min(r.size.x, r.size.y)};
    const ui::Color c = EffectiveColor();
    // strokeFraction refers to the full icon size while len works in half sizes, hence the factor
    // 2: 0.09 on a 100-unit icon gives 0.18 * 50 = 9.
    const float stroke = s.len(2.0f * strokeFraction);

    switch (kind) {
        case DriveIconKind::Camera: {
            // The rect takes a corner and a size: the body runs from y -0.45 up to 0.5, where the
            // hump polygon starts.
            ctx.AddRoundedRect({s(-0.8f, -0.45f), glm::vec2(s.len(1.6f), s.len(0.95f))}, s.len(0.15f), c);
            const std::array<glm::vec2, 4> top{s(-0.35f, 0.5f), s(-0.2f, 0.68f), s(0.2f, 0.68f),
                                               s(0.35f, 0.5f)};
            ctx.AddConvex(top, c);
            // A translucent dark disc rather than a cut-out, so the body still shows through it.
            ui::Color hole{0.0f, 0.0f, 0.0f, 0.55f * c.a};
            ctx.AddCircle(s(0.0f, 0.02f), s.len(0.3f), hole);
            ctx.AddRing(s(0.0f, 0.02f), s.len(0.3f), stroke * 0.6f, c);
            break;
        }
        case DriveIconKind::Reset: {
            Arc(ctx, s, 0.62f, 0.35f * kPi, 1.95f * kPi, stroke, c);
            // The head sits where the arc begins, at 63 degrees or about (0.28, 0.55), and points
            // clockwise into the 72 degree gap. This point is already mapped, so the corner
            // offsets go through len instead of s.
            glm::vec2 end = s(std::cos(0.35f * kPi) * 0.62f, std::sin(0.35f * kPi) * 0.62f);
            const std::array<glm::vec2, 3> head{end + glm::vec2(s.len(0.38f), s.len(0.05f)),
                                                end + glm::vec2(-s.len(0.12f), s.len(0.32f)),
                                                end + glm::vec2(-s.len(0.1f), -s.len(0.3f))};
            ctx.AddConvex(head, c);
            break;
        }
        case DriveIconKind::GearUp:
            Chevron(ctx, s, 1.0f, stroke, c);
            break;
        case DriveIconKind::GearDown:
            Chevron(ctx, s, -1.0f, stroke, c);
            break;
        case DriveIconKind::Nitro: {
            // A flame: a drop (a circle with a tip above it) and a bright core.
            std::vector<glm::vec2> outer;
            const float radius = 0.45f, centreY = -0.35f, tipY = 0.85f;
            // Angle above the horizontal at which a line from the tip just touches the circle:
            // asin(0.45 / 1.2) is about 22 degrees. Starting there lets the straight sides run
            // into the round part without a kink and keeps the outline convex, as AddConvex needs.
            const float tangent = std::asin(radius / (tipY - centreY));
            outer.push_back(s(0.0f, tipY));
            for (int i = 0; i <= 20; ++i) {
                // Runs clockwise through the bottom from 22 to -202 degrees, which is the mirrored
                // touching point on the left.
                float a = tangent - (kPi + 2.0f * tangent) * static_cast<float>(i) / 20.0f;
                outer.push_back(s(std::cos(a) * radius, centreY + std::sin(a) * radius));
            }
            ctx.AddConvex(outer, c);
            ui::Color core{1.0f, 1.0f, 1.0f, 0.85f * c.a};
            const std::array<glm::vec2, 4> inner{s(0.0f, 0.35f), s(-0.2f, -0.3f), s(0.0f, -0.55f),
                                                 s(0.2f, -0.3f)};
            ctx.AddConvex(inner, core);
            break;
        }
        case DriveIconKind::Handbrake: {
            ctx.AddRing(s(0.0f, 0.0f), s.len(0.68f), stroke, c);
            // A "P" inside the ring.
            ctx.AddLine(s(-0.2f, -0.42f), s(-0.2f, 0.42f), stroke, c);
            // Moves only the centre; len(1.0) keeps the scale, so 0.24 is still in icon units. The
            // bowl ends at y 0.42 and -0.06, exactly where the two short bars below meet it.
            const IconSpace bowl{s(-0.02f, 0.18f), s.len(1.0f)};
            Arc(ctx, bowl, 0.24f, 0.5f * kPi, -0.5f * kPi, stroke, c);
            ctx.AddLine(s(-0.2f, 0.42f), s(-0.02f, 0.42f), stroke, c);
            ctx.AddLine(s(-0.2f, -0.06f), s(-0.02f, -0.06f), stroke, c);
            break;
        }
        case DriveIconKind::ArrowLeft:
            Arrow(ctx, s, -1.0f, c);
            break;
        case DriveIconKind::ArrowRight:
            Arrow(ctx, s, 1.0f, c);
            break;
        case DriveIconKind::Gas: {
            // A tall pedal with ribs.
            ctx.AddRoundedRect({s(-0.4f, -0.85f), glm::vec2(s.len(0.8f), s.len(1.7f))}, s.len(0.18f), c);
            ui::Color rib{0.0f, 0.0f, 0.0f, 0.45f * c.a};
            for (float y : {-0.5f, -0.2f, 0.1f, 0.4f})
                ctx.AddLine(s(-0.25f, y), s(0.25f, y), stroke * 0.6f, rib);
            break;
        }
        case DriveIconKind::Brake: {
            ctx.AddRoundedRect({s(-0.75f, -0.5f), glm::vec2(s.len(1.5f), s.len(1.0f))}, s.len(0.2f), c);
            ui::Color rib{0.0f, 0.0f, 0.0f, 0.45f * c.a};
            for (float y : {-0.2f, 0.05f, 0.3f}) ctx.AddLine(s(-0.55f, y), s(0.55f, y), stroke * 0.6f, rib);
            break;
        }
        case DriveIconKind::SteeringWheel: {
            ctx.AddRing(s(0.0f, 0.0f), s.len(0.86f), stroke * 1.5f, c);
            ctx.AddCircle(s(0.0f, 0.0f), s.len(0.2f), c);
            // With the line below this makes three spokes: left, right and down.
            ctx.AddLine(s(-0.82f, 0.05f), s(0.82f, 0.05f), stroke, c);
            ctx.AddLine(s(0.0f, 0.0f), s(0.0f, -0.82f), stroke, c);
            // A mark at the top so the turn can be seen.
            ctx.AddLine(s(0.0f, 0.74f), s(0.0f, 0.98f), stroke * 1.2f, ui::Color{0.0f, 1.0f, 1.0f, c.a});
            break;
        }
    }
}

}  // namespace tv
