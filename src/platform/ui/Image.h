#pragma once
// A filled rectangle: solid colour or sprite, rounded corners, optional soft shadow, outline and accent
// line (the glass-panel look), and partial fills for bars and radial gauges.
#include "platform/ui/Graphic.h"

namespace tv::ui {

enum class FillMethod : std::uint8_t { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
  public:
    Sprite sprite;
    float cornerRadius = 0.0f;    // canvas units
    bool preserveAspect = false;  // sprite keeps its aspect inside the rect

    bool shadow = false;
    Color shadowColor{0.0f, 0.0f, 0.0f, 0.45f};
    float shadowSize = 28.0f;  // canvas units of soft edge
    glm::vec2 shadowOffset{0.0f, -8.0f};

    float outlineThickness = 0.0f;  // canvas units; 0: none
    Color outlineColor{1.0f, 1.0f, 1.0f, 0.15f};

    float accentLineThickness = 0.0f;  // canvas units along the top edge; 0: none
    Color accentLineColor{0.0f, 1.0f, 1.0f, 1.0f};

    bool filled = false;  // draw only fillAmount of the shape
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1.0f;
    // Horizontal: false fills from the left. Vertical: false fills from the bottom. Radial: from the top,
    // clockwise unless reversed.
    bool fillReversed = false;

    void Draw(DrawContext& ctx) override;

    // The rect the picture takes inside `rect` (preserveAspect).
    Rect DrawRect(const Rect& rect) const;
};

}  // namespace tv::ui
