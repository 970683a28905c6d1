/*
 * Builds one rounded outline per draw and layers shadow, fill, outline and accent line from it, in
 * that order, so later parts lie over earlier ones. DrawRect first shrinks the rect to the
 * sprite's aspect when asked, and the other steps use that result. A partial fill cuts only the
 * body: the other layers still follow the whole shape.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace tv::ui {

namespace {
constexpr float kPi = 3.14159265358979f;

// Where a ray from `c` (inside the convex polygon) leaves it.
glm::vec2 RayExit(const std::vector<glm::vec2>& poly, glm::vec2 c, glm::vec2 dir) {
    // Solves c + dir * t = a + e * u for each edge with cross products: t is the distance along
    // the ray, u the place on the edge. The tolerance on u keeps a ray through a corner from
    // slipping between two edges.
    float best = 0.0f;
    const std::size_t n = poly.size();
    for (std::size_t i = 0; i < n; ++i) {
        glm::vec2 a = poly[i], b = poly[(i + 1) % n];
        glm::vec2 e = b - a;
        float den = dir.x * e.y - dir.y * e.x;
        if (std::fabs(den) < 1e-9f) continue;
        glm::vec2 ac = a - c;
        float t = (ac.x * e.y - ac.y * e.x) / den;
        float u = (ac.x * dir.y - ac.y * dir.x) / den;
        if (t > 0.0f && u >= -1e-4f && u <= 1.0f + 1e-4f) best = std::max(best, t);
    }
    return c + dir * best;
}
}  // namespace

// A 2:1 sprite in a 100x100 rect is limited by width and becomes 100x50, centred. Empty sizes
// return the rect unchanged, which avoids dividing by zero.
Rect Image::DrawRect(const Rect& rect) const {
    if (!preserveAspect || !sprite) return rect;
    glm::vec2 px = sprite.pixelSize();
    if (px.x <= 0.0f || px.y <= 0.0f || rect.size.x <= 0.0f || rect.size.y <= 0.0f) return rect;
    float aspect = px.x / px.y;
    glm::vec2 size = rect.size;
    if (size.x / size.y > aspect) {
        size.x = size.y * aspect;
    } else {
        size.y = size.x / aspect;
    }
    return {rect.center() - size * 0.5f, size};
}

void Image::Draw(DrawContext& ctx) {
    const Rect r = DrawRect(ctx.rect());
    if (r.size.x <= 0.0f || r.size.y <= 0.0f) return;
    const Color c = EffectiveColor();
    const float radius = std::min(cornerRadius, 0.5f * std::min(r.size.x, r.size.y));
    const int segs = ctx.SegmentsForRadius(radius);
    // Scratch outlines kept between draws: a frame draws thousands of images.
    thread_local std::vector<glm::vec2> shape, work;
    DrawContext::RoundedRectOutline(r, radius, segs, shape);

    ctx.SetShape(shape);
    if (shadow && shadowColor.a > 0.0f) {
        Color outer = shadowColor;
        outer.a = 0.0f;
        // Subtracting the mapped origin removes the translation and leaves a pure screen vector.
        glm::vec2 offset = ctx.ToScreen(shadowOffset) - ctx.ToScreen({0.0f, 0.0f});
        ctx.ShapeFeather(shadowSize * ctx.pixelsPerUnit(), shadowColor, outer, true, offset);
    }
    const bool outlined = outlineThickness > 0.0f && outlineColor.a > 0.0f;

    const ImageData* texture = sprite ? sprite.image.get() : nullptr;
    float fill = filled ? std::clamp(fillAmount, 0.0f, 1.0f) : 1.0f;
    if (fill <= 0.0f) return;
    if (filled && fillMethod == FillMethod::Radial360 && fill < 1.0f) {
        glm::vec2 centre = r.center();
        int steps = std::max(4, static_cast<int>(std::ceil(96.0f * fill)));
        float start = 0.5f * kPi;  // top
        // Clockwise means falling angles: a quarter fill runs from 90 to 0 degrees in 24 steps,
        // giving 25 rim points.
        float sweep = 2.0f * kPi * fill * (fillReversed ? 1.0f : -1.0f);
        std::vector<glm::vec2>& rim = work;
        rim.clear();
        for (int i = 0; i <= steps; ++i) {
            float a = start + sweep * i / steps;
            rim.push_back(RayExit(shape, centre, {std::cos(a), std::sin(a)}));
        }
        ctx.AddFan(centre, rim, c, texture, r, sprite.uv);
    } else {
        std::vector<glm::vec2>& body = work;
        // Clipping works on a copy, as shape is needed whole for the test below and for the accent
        // line.
        body.assign(shape.begin(), shape.end());
        if (filled && fill < 1.0f) {
            if (fillMethod == FillMethod::Horizontal) {
                // With x from 0 to 200 and fill 0.25, w is 50: the part up to 50 is kept, or from
                // 150 on when reversed.
                float w = r.size.x * fill;
                if (fillReversed) {
                    DrawContext::ClipConvex(body, {1.0f, 0.0f}, r.max().x - w);
                } else {
                    DrawContext::ClipConvex(body, {-1.0f, 0.0f}, -(r.min.x + w));
                }
            } else {
                float h = r.size.y * fill;
                if (fillReversed) {
                    DrawContext::ClipConvex(body, {0.0f, 1.0f}, r.max().y - h);
                } else {
                    DrawContext::ClipConvex(body, {0.0f, -1.0f}, -(r.min.y + h));
                }
            }
        }
        // Cutting a four-point rectangle can leave four points, so the count alone can't show that
        // it was clipped; the fill is tested too.
        if (texture) {
            ctx.AddConvexTextured(body, texture, r, sprite.uv, c);
        } else if (body.size() == shape.size() && !(filled && fill < 1.0f)) {
            ctx.ShapeFill(c, !outlined);  // a border hides the edge: no soft rim needed
        } else {
            ctx.AddConvex(body, c, true);
        }
    }

    if (outlined) ctx.ShapeFeather(outlineThickness * ctx.pixelsPerUnit(), outlineColor, outlineColor, false);
    if (accentLineThickness > 0.0f && accentLineColor.a > 0.0f) {
        std::vector<glm::vec2>& band = work;
        band.assign(shape.begin(), shape.end());
        DrawContext::ClipConvex(band, {0.0f, 1.0f}, r.max().y - accentLineThickness);
        ctx.AddConvex(band, accentLineColor, true);
    }
}

}  // namespace tv::ui
