#pragma once
// Small builders shared by the garage's screens (internal to src/garage): glass panels, icon buttons,
// localized labels, and the wiring of a button to an operation through a Ref.
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "garage/GarageIcons.h"
#include "garage/GarageText.h"
#include "platform/engine/GameObject.h"
#include "platform/localization/Localization.h"
#include "platform/ui/UiStyle.h"
#include "platform/ui/Widgets.h"

namespace tv::garage_ui {

struct Text {
    std::string key;
    std::string fallback;
};

ui::Label& Label(Transform& parent, const std::string& name, const Text& text, float size, bool bold,
                 glm::vec2 box, ui::TextAlign align = ui::TextAlign::Center);
ui::Image& Panel(Transform& parent, const std::string& name, glm::vec2 size);
GarageIcon& Icon(Transform& parent, const std::string& name, IconShape shape, float size, ui::Color color);
// A button with an icon on its left and a localized caption (no caption: the icon is centred).
ui::Button& IconButton(Transform& parent, const std::string& name, IconShape shape, const Text& caption,
                       glm::vec2 size, ui::Color face = ui::style::kButton);
// A full-screen dimming image that also stops touches reaching what lies under a pop-up.
ui::Image& Dim(Transform& parent, const std::string& name, float alpha);

// Calls fn on the component while it lives.
template <class T>
void OnClick(ui::Button& button, T& target, void (T::*fn)()) {
    button.onClick.AddListener([ref = Ref<T>(target), fn] {
        if (T* t = ref.get()) (t->*fn)();
    });
}

ui::RectTransform& Place(Component& c, ui::AnchorPreset anchor, glm::vec2 position);

// Room left between an icon and the label beside it.
inline constexpr float kIconGap = 20.0f;

// Keeps a column of labels (row titles) on one font size: the largest at which every one of them fits
// its box on one line, so a long word in one row does not leave that row smaller than the others.
class SameFontSize : public Component {
  public:
    std::vector<Ref<ui::Label>> labels;
    float minSize = 18.0f;
    void LateUpdate() override;

  private:
    std::vector<std::string> seen_;
};

}  // namespace tv::garage_ui
