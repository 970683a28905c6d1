#pragma once
// Base of every control a pointer presses: interactable flag (combined with the CanvasGroups above),
// the pressed tint of its target graphic and the faded look of a disabled control (its whole subtree at
// disabledAlpha, 40 %).
#include "platform/engine/Ref.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiComponent.h"

namespace tv::ui {

class Selectable : public PointerTarget {
  public:
    Kind uiKind() const override { return Kind::Selectable; }
    std::uint8_t handledEvents() const override { return kDown | kUp | kClick; }

    bool interactable() const { return interactable_; }
    void SetInteractable(bool value);
    // Own flag and every CanvasGroup above allow interaction, and the object is active.
    bool IsInteractable() const;

    Ref<Graphic> targetGraphic;  // none: the Graphic on the same object
    Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color pressedColor{0.75f, 0.75f, 0.75f, 1.0f};
    float disabledAlpha = 0.4f;

    bool isPressed() const { return pressCount_ > 0; }  // held by at least one pointer
    Graphic* ResolveTargetGraphic() const;

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnDisable() override;

  protected:
    virtual void OnInteractableChanged() {}

  private:
    bool interactable_ = true;
    int pressCount_ = 0;
};

}  // namespace tv::ui
