#pragma once
// The rectangle of a UI object inside its parent's rectangle, as in the usual engine UI: anchors (0..1
// of the parent, y up), pivot (0..1 of the own rect), anchored position (pivot offset from the anchor
// point, canvas units, y up) and size delta (size beyond the anchors' span). The object's Transform
// still applies on top: localPosition offsets (x, y), localRotation and localScale turn and scale the
// rectangle about its pivot, so scale, move and punch tweens show in layout, hit tests and drawing.
// The computed values are those of the last UI layout pass (UiSystem::Layout).
#include <array>

#include <glm/glm.hpp>

#include "platform/ui/UiComponent.h"
#include "platform/ui/UiTypes.h"

namespace tv::ui {

enum class AnchorPreset : std::uint8_t {
    TopLeft,
    Top,
    TopRight,
    Left,
    Center,
    Right,
    BottomLeft,
    Bottom,
    BottomRight,
    StretchTop,
    StretchMiddle,
    StretchBottom,  // full width
    StretchLeft,
    StretchCenter,
    StretchRight,  // full height
    StretchAll,
};

class RectTransform final : public UiComponent {
  public:
    Kind uiKind() const override { return Kind::RectTransform; }

    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f, 0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

    // Sets anchors and pivot to the preset; for the stretch presets the size delta becomes 0 on the
    // stretched axes. Position and other size are kept.
    RectTransform& SetAnchorPreset(AnchorPreset preset);
    RectTransform& SetAnchors(glm::vec2 min, glm::vec2 max);
    RectTransform& SetPivot(glm::vec2 p);
    RectTransform& SetPosition(glm::vec2 anchored);
    RectTransform& SetSize(glm::vec2 size);  // size delta (equals the size when not stretched)
    // Fills the parent with insets (left, bottom, right, top) in canvas units.
    RectTransform& Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

    // The rect of the given parent rect, in the parent's local space (pure; used by the layout pass).
    struct Placement {
        glm::vec2 pivotPosition;  // in the parent's space
        glm::vec2 size;
    };
    Placement PlaceIn(const Rect& parentRect) const;

    // ---- results of the last layout pass
    // Own rect in local space: min is -size * pivot (the pivot is the origin).
    Rect rect() const { return rect_; }
    glm::vec2 size() const { return rect_.size; }
    const glm::mat4& localToScreen() const { return localToScreen_; }
    std::array<glm::vec2, 4> screenCorners() const;  // bottom left, top left, top right, bottom right
    Rect screenBounds() const;                       // y down
    glm::vec2 screenCenter() const;
    bool ScreenToLocal(glm::vec2 screen, glm::vec2& local) const;
    bool ContainsScreenPoint(glm::vec2 screen) const;
    // Screen pixels per canvas unit along x and y, scales included.
    glm::vec2 pixelsPerUnit() const;
    float canvasScale() const { return canvasScale_; }
    bool laidOut() const { return layoutPass_ != 0; }
    std::uint64_t layoutPass() const { return layoutPass_; }  // which pass computed it (UiSystem)

    // Internal: written by the layout pass.
    void SetComputed(const Rect& rect, const glm::mat4& localToScreen, float canvasScale, std::uint64_t pass);

  private:
    Rect rect_;
    glm::mat4 localToScreen_{1.0f};
    float canvasScale_ = 1.0f;
    std::uint64_t layoutPass_ = 0;
};

}  // namespace tv::ui
