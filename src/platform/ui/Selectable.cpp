/*
 * Decides whether a control accepts input and counts the pointers holding it, dropping that count
 * when it is disabled.
 */
#include "platform/ui/Selectable.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"

namespace tv::ui {

void Selectable::SetInteractable(bool value) {
    if (interactable_ == value) return;
    interactable_ = value;
    if (!value) pressCount_ = 0;
    OnInteractableChanged();
}

bool Selectable::IsInteractable() const {
    if (!interactable_ || !isActiveAndEnabled()) return false;
    // Starts at the control's own object; a group with ignoreParentGroups still counts itself,
    // then ends the walk.
    for (const Transform* t = &transform(); t; t = t->parent()) {
        if (const auto* g = t->gameObject().GetComponent<CanvasGroup>(); g && g->enabled()) {
            if (!g->interactable) return false;
            if (g->ignoreParentGroups) break;
        }
    }
    return true;
}

Graphic* Selectable::ResolveTargetGraphic() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return gameObject().GetComponent<Graphic>();
}

void Selectable::OnPointerDown(const PointerEventData&) {
    if (IsInteractable()) ++pressCount_;
}

void Selectable::OnPointerUp(const PointerEventData&) {
    // The release may follow an ignored press or a reset, so the count must not go below zero.
    if (pressCount_ > 0) --pressCount_;
}

void Selectable::OnDisable() {
    pressCount_ = 0;
}

}  // namespace tv::ui
