/*
 * Turns pointer events into listener calls, sounds and a press animation. A button starts its
 * punch on press and invokes its listeners on click, through the same Click that code may call. A
 * toggle flips its state on click and tells listeners only of real changes.
 */
#include "platform/ui/Button.h"

#include "platform/engine/GameObject.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/UiSystem.h"

namespace tv::ui {

bool Button::Click() {
    if (!IsInteractable()) return false;
    if (playClickSound) UiSystem::Get().PlayClickSound();
    onClick.Invoke();
    return true;
}

void Button::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (!IsInteractable() || !punchOnPress || punchSeconds <= 0.0f) return;
    // Finish the last punch first, so quick taps never leave the button at a punched scale.
    punch_.Kill(true);
    punch_ = DOPunchScale(transform(), punchScale, punchSeconds, punchVibrato, punchElasticity);
}

void Button::OnPointerClick(const PointerEventData&) {
    Click();
}

void Button::OnDisable() {
    Selectable::OnDisable();
    punch_.Kill(true);
}

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (!IsInteractable()) return;
    UiSystem::Get().PlayClickSound();
    SetIsOn(!isOn_);
}

// Reads the state instead of reacting to changes, so the graphic also follows
// SetIsOnWithoutNotify.
void Toggle::LateUpdate() {
    if (Graphic* g = graphic.get()) g->SetEnabled(isOn_);
}

}  // namespace tv::ui
