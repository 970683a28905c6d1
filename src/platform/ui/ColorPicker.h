#pragma once
// A colour picker panel built in code: title, saturation/value square, hue bar, optional alpha bar,
// preview swatch and a Done button. Colours have 8 bits per channel: every colour it holds or reports
// is rounded to k/255. onColorChanged fires live while the player drags; onFinished when Done is pressed
// (the panel then hides itself).
#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "platform/ui/Label.h"
#include "platform/ui/UiComponent.h"
#include "platform/ui/UiEvent.h"

namespace tv::ui {

class ColorPicker : public UiComponent {
  public:
    UiEvent<Color> onColorChanged;
    UiEvent<Color> onFinished;

    // Starts a pick: colour, title, callbacks (added as listeners after clearing the old ones), alpha bar.
    void Open(Color start, const std::string& title, std::function<void(Color)> onChange,
              std::function<void(Color)> onFinish, bool useAlpha);
    void SetColor(Color c);  // rounds to 8 bits; no callback
    Color color() const { return color_; }
    glm::vec3 hsv() const { return hsv_; }
    void SetHsv(glm::vec3 hsv);  // h 0..1; fires onColorChanged when the 8-bit colour changes
    void SetAlpha(float a);      // fires onColorChanged when it changes
    void SetTitle(const std::string& title);
    void SetAlphaEnabled(bool enabled);
    bool alphaEnabled() const { return alphaEnabled_; }
    void ReportCurrentColor();  // onColorChanged with the current colour, now
    void Finish();              // onFinished, then hides the panel

    // The picking areas forward pointer positions as 0..1 of their rect.
    enum class Area : std::uint8_t { SaturationValue, Hue, Alpha };
    void Pick(Area area, glm::vec2 normalized);

    static Color Quantize(Color c);
    static Color HsvToRgb(glm::vec3 hsv);
    static glm::vec3 RgbToHsv(Color c);

    void Awake() override;

  private:
    void Build();
    void SetFromHsv(glm::vec3 hsv, float alpha, bool notify);
    void UpdateVisuals();

    Color color_{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec3 hsv_{0.0f, 0.0f, 1.0f};
    bool alphaEnabled_ = false;
    bool built_ = false;
    Ref<Label> title_;
    Ref<GameObject> alphaBar_;
    Ref<GameObject> svMarker_;
    Ref<GameObject> hueMarker_;
    Ref<GameObject> alphaMarker_;
    Ref<GameObject> preview_;
    Ref<GameObject> svArea_;
};

}  // namespace tv::ui
