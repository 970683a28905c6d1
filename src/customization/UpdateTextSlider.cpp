/*
 * Works out a slider's label text and sets it on the label only when it differs from what is
 * shown.
 */
#include "customization/UpdateTextSlider.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"

namespace tv {

void UpdateTextSlider::Update() {
    ui::Slider* s = slider.get();
    ui::Label* label = sliderValueTXT.get();
    if (!s || !label) return;
    std::string text = Text(s->value(), min, max, carpan);
    if (label->text() != text) label->SetText(std::move(text));
}

std::string UpdateTextSlider::Text(float value, float min, float max, float carpan) {
    float t = max == min ? 0.0f : (value - min) / (max - min);
    // std::clamp lets NaN through, so a non-finite place has to be replaced before it.
    if (!std::isfinite(t)) t = 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    // With min 0, max 1 and carpan 100, a value of 0.256 gives 25.6 and so "%25".
    float shown = std::trunc(t * carpan);
    if (!std::isfinite(shown)) return "%0";
    // Keeps the number within long long; casting a float outside that range is undefined
    // behaviour.
    shown = std::clamp(shown, -1e15f, 1e15f);
    return "%" + std::to_string(static_cast<long long>(shown));
}

}  // namespace tv
