#pragma once
// Single-line text entry. A click focuses it; typed text (SDL text events through InputService) is
// appended, Backspace deletes a character, Enter or a click elsewhere ends the edit (onEndEdit),
// Escape ends it and restores the text it had when focused. characterLimit counts characters (code
// points), not bytes. On touch devices focusing raises the on-screen keyboard (UiSystem's text input
// hook).
#include <string>

#include "platform/ui/Label.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace tv::ui {

class InputField : public Selectable {
  public:
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;
    Ref<Label> textComponent;
    Ref<Label> placeholder;  // shown while the text is empty
    int characterLimit = 0;  // 0: none

    const std::string& text() const { return text_; }
    void SetText(std::string text);  // clipped to the limit; notifies when it changes
    void SetTextWithoutNotify(std::string text);

    bool isFocused() const;
    void ActivateInputField();
    void DeactivateInputField();  // ends the edit

    void OnPointerClick(const PointerEventData& e) override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;

    // Called by UiSystem when focus moves away.
    void OnFocusLost(bool cancelled);
    void OnFocusGained();

  private:
    std::string Clip(std::string text) const;
    void Apply(std::string text, bool notify);
    void UpdateVisuals();

    std::string text_;
    std::string textAtFocus_;
    double caretTimer_ = 0.0;
    Ref<GameObject> caret_;
};

}  // namespace tv::ui
