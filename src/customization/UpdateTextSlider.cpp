// Placeholder definitions; the real ones replace this file.
#include "customization/UpdateTextSlider.h"

namespace tv {

void UpdateTextSlider::Update() {}
std::string UpdateTextSlider::Text(float, float, float, float) {
    return {};
}

}  // namespace tv
