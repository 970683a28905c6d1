#pragma once
// Geometry for the draw list. A Graphic's Draw gets a DrawContext placed in its own local space (its
// RectTransform's rect, y up, pivot at the origin); every call takes local points and emits screen
// triangles. Edges of filled shapes get a one-pixel soft rim so they look smooth without MSAA. Use it to
// draw vector icons in code: derive from Graphic and override Draw.
#include <glm/glm.hpp>

#include <span>
#include <vector>

#include "platform/ui/DrawList.h"
#include "platform/ui/UiTypes.h"

namespace tv::ui {

class DrawContext {
  public:
    DrawContext(DrawList& list, const glm::mat4& localToScreen, const Rect& rect, float alpha,
                glm::vec4 clip);

    const Rect& rect() const { return rect_; }
    float alpha() const { return alpha_; }
    const glm::mat4& matrix() const { return matrix_; }
    glm::vec2 ToScreen(glm::vec2 local) const;
    // Screen pixels per local unit (average of both axes).
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    // True when the local axes map to screen axes without rotation or shear.
    bool axisAligned() const { return axisAligned_; }

    // Convex polygon in local space, in either winding. Colours get the context alpha.
    void AddConvex(std::span<const glm::vec2> points, Color color, bool antialias = true);
    // The same, textured: uv of each point from its place in uvRect (local rect → sprite uv).
    void AddConvexTextured(std::span<const glm::vec2> points, const ImageData* texture, const Rect& uvRect,
                           glm::vec4 uv, Color color);
    // A star-shaped polygon drawn as a fan from `center` (radial fills); no soft rim.
    void AddFan(glm::vec2 center, std::span<const glm::vec2> rim, Color color,
                const ImageData* texture = nullptr, const Rect& uvRect = {}, glm::vec4 uv = {0, 0, 1, 1});
    // Axis-aligned quad with a colour per corner (gradients): bottom left, top left, top right, bottom right.
    void AddGradientQuad(const Rect& r, Color bl, Color tl, Color tr, Color br);
    void AddRoundedRect(const Rect& r, float radius, Color color);
    // Band around a convex polygon, from innerColor at the outline to outerColor `width` pixels outside:
    // soft shadows and glows.
    void AddFeather(std::span<const glm::vec2> points, float widthPixels, Color innerColor, Color outerColor);
    // The polygon filled with innerColor and feathered out to outerColor (a soft shadow), sharing vertices.
    void AddSoftConvex(std::span<const glm::vec2> points, float widthPixels, Color innerColor,
                       Color outerColor);
    void AddLine(glm::vec2 a, glm::vec2 b, float thickness, Color color);
    void AddCircle(glm::vec2 center, float radius, Color color);
    void AddRing(glm::vec2 center, float radius, float thickness, Color color);
    // Screen-space quad with texture (glyphs); corners bottom left, top left, top right, bottom right.
    void AddScreenQuad(const glm::vec2 (&corners)[4], const glm::vec2 (&uv)[4], const ImageData* texture,
                       std::uint32_t rgba);

    // One convex outline drawn several ways (shadow, fill, border) at the cost of one transform: SetShape,
    // then any of the Shape* calls. `screenOffset` moves the copy in pixels (a drop shadow).
    void SetShape(std::span<const glm::vec2> localPoints);
    void ShapeFill(Color color, bool antialias = true);
    void ShapeFeather(float widthPixels, Color inner, Color outer, bool fill,
                      glm::vec2 screenOffset = {0.0f, 0.0f});

    // Outline of a rounded rect, counter-clockwise in local space (y up), for clipping and custom use.
    static void RoundedRectOutline(const Rect& r, float radius, int segmentsPerCorner,
                                   std::vector<glm::vec2>& out);
    // Keeps the part of a convex polygon on the side of the line where dot(p, normal) >= offset.
    static void ClipConvex(std::vector<glm::vec2>& polygon, glm::vec2 normal, float offset);
    int SegmentsForRadius(float radiusUnits) const;

  private:
    void UseTexture(const ImageData* texture);
    std::uint32_t Vertex(glm::vec2 screen, glm::vec2 uv, Color c);
    std::uint32_t VertexPacked(glm::vec2 screen, glm::vec2 uv, std::uint32_t rgba);
    std::uint32_t Pack(Color c) const;
    void AddConvexScreen(std::span<const glm::vec2> screenPts, std::span<const glm::vec2> uvs, Color color,
                         bool antialias);
    void AddConvexScreenWithNormals(std::span<const glm::vec2> screenPts, Color color, bool antialias);
    void Feather(std::span<const glm::vec2> points, float widthPixels, Color inner, Color outer, bool fill);

    DrawList& list_;
    glm::mat4 matrix_;
    Rect rect_;
    float alpha_;
    glm::vec4 clip_;
    float pixelsPerUnit_ = 1.0f;
    bool axisAligned_ = true;
    bool normalsReady_ = false;
    std::vector<glm::vec2> scratch_;
    std::vector<glm::vec2> scratchUv_;
    std::vector<glm::vec2> normals_;
    std::vector<glm::vec2> shape_;
    std::vector<glm::vec2> shapeNormals_;
};

}  // namespace tv::ui
