#pragma once
// Factories that build ready-styled widgets as GameObjects under a parent, so screens read as a list of
// what they hold. Each returns the main component; reach the object through gameObject(). Sizes are
// canvas units; every created object is centred in its parent unless positioned afterwards
// (RectTransform::SetAnchorPreset / SetPosition / Stretch).
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ColorPicker.h"
#include "platform/ui/DragArea.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "platform/ui/NumberCounter.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollList.h"
#include "platform/ui/Slider.h"

namespace tv {
class Transform;
}

namespace tv::ui {

// The RectTransform of an object, added when missing.
RectTransform& EnsureRect(GameObject& object);
RectTransform& RectOf(Component& component);

Canvas& CreateCanvas(const std::string& name, int sortOrder = 0, Transform* parent = nullptr);
// An empty element stretched over the canvas minus its safe-area inset: parent screens to it.
RectTransform& CreateSafeArea(Canvas& canvas);
RectTransform& CreateRect(Transform& parent, const std::string& name, glm::vec2 size = {100.0f, 100.0f});
Image& CreateImage(Transform& parent, const std::string& name, Color color,
                   glm::vec2 size = {100.0f, 100.0f});
Image& CreatePanel(Transform& parent, const std::string& name, glm::vec2 size);
Label& CreateLabel(Transform& parent, const std::string& name, const std::string& text,
                   float fontSize = 36.0f, bool bold = false, glm::vec2 size = {400.0f, 60.0f});
// A button with a child Label "Text"; the label stretches over the button.
Button& CreateButton(Transform& parent, const std::string& name, const std::string& text,
                     glm::vec2 size = {360.0f, 110.0f});
Toggle& CreateToggle(Transform& parent, const std::string& name, glm::vec2 size = {90.0f, 90.0f});
// Children "Background", "Fill Area/Fill", "Handle Slide Area/Handle".
Slider& CreateSlider(Transform& parent, const std::string& name, glm::vec2 size = {600.0f, 60.0f});
Dropdown& CreateDropdown(Transform& parent, const std::string& name, const std::vector<std::string>& options,
                         glm::vec2 size = {480.0f, 90.0f});
InputField& CreateInputField(Transform& parent, const std::string& name, const std::string& placeholder,
                             glm::vec2 size = {600.0f, 90.0f});
// Children "Viewport" (masked) → "Content" (a GridLayoutGroup with fitContent): add items to content.
ScrollList& CreateScrollList(Transform& parent, const std::string& name, glm::vec2 size, glm::vec2 cellSize,
                             glm::vec2 spacing = {16.0f, 16.0f}, int columns = 0);
NumberCounter& CreateNumberCounter(Transform& parent, const std::string& name, float fontSize = 48.0f,
                                   glm::vec2 size = {400.0f, 70.0f});
ColorPicker& CreateColorPicker(Transform& parent, const std::string& name);
// Stretched over the parent, invisible, catching drags for the camera.
DragArea& CreateDragArea(Transform& parent, const std::string& name);
Joystick& CreateJoystick(Transform& parent, const std::string& name, float diameter = 260.0f);

}  // namespace tv::ui
