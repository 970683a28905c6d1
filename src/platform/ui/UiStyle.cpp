/*
 * Stamps one of two fixed looks onto an Image by writing its fields directly. Each call overwrites
 * the same group of fields, but the button look only zeroes the accent line's thickness, so an
 * accent colour set earlier stays on the image unseen.
 */
#include "platform/ui/UiStyle.h"

#include "platform/ui/Image.h"

namespace tv::ui::style {

void ApplyPanelStyle(Image& image) {
    image.color = kPanel;
    image.cornerRadius = kPanelRadius;
    image.shadow = true;
    image.shadowColor = kShadow;
    image.shadowSize = 28.0f;
    image.shadowOffset = {0.0f, -8.0f};
    image.outlineThickness = 1.0f;
    image.outlineColor = Color(1.0f, 1.0f, 1.0f, 0.06f);
    image.accentLineThickness = kAccentLine;
    image.accentLineColor = kAccent;
}

void ApplyButtonStyle(Image& image) {
    image.color = kButton;
    image.cornerRadius = kButtonRadius;
    image.shadow = true;
    image.shadowColor = Color(0.0f, 0.0f, 0.0f, 0.35f);
    image.shadowSize = 14.0f;
    image.shadowOffset = {0.0f, -4.0f};
    image.outlineThickness = 1.5f;
    image.outlineColor = Color(1.0f, 1.0f, 1.0f, 0.12f);
    image.accentLineThickness = 0.0f;
}

}  // namespace tv::ui::style
