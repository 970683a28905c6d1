#pragma once
// A pressable button: onClick listeners, pressed tint, disabled fade, a small scale punch on press and
// the game's click sound (UiSystem::SetClickSoundHook).
#include <glm/glm.hpp>

#include "platform/tween/Tween.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace tv::ui {

class Button : public Selectable {
  public:
    UiEvent<> onClick;

    bool punchOnPress = true;
    glm::vec3 punchScale{0.1f, 0.1f, 0.0f};
    float punchSeconds = 0.2f;
    int punchVibrato = 10;
    float punchElasticity = 1.0f;
    bool playClickSound = true;

    // As if clicked: the sound and the listeners, when interactable. False when it is not.
    bool Click();

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerClick(const PointerEventData& e) override;
    void OnDisable() override;

  private:
    Tween punch_;
};

// An on/off switch; `graphic` (a checkmark) is shown while on.
class Toggle : public Selectable {
  public:
    UiEvent<bool> onValueChanged;
    Ref<Graphic> graphic;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(const PointerEventData& e) override;
    void LateUpdate() override;

  private:
    bool isOn_ = false;
};

}  // namespace tv::ui
