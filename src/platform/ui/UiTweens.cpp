/*
 * Builds colour and alpha tweens by handing To() a getter, a setter, an end value and a duration.
 * The lambdas hold a Ref, not a plain reference, so a call made once that Ref is empty reads 1 and
 * writes nothing.
 */
#include "platform/ui/UiTweens.h"

#include "platform/engine/GameObject.h"  // ValueTweens.h needs it complete
#include "platform/tween/ValueTweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

namespace tv::ui {

Tween DOColor(Graphic& graphic, Color endColor, float seconds) {
    Ref<Graphic> ref(graphic);
    return To(
        TweenLife(graphic), [ref]() -> glm::vec4 { return ref ? ref->color : glm::vec4(1.0f); },
        [ref](glm::vec4 c) {
            if (ref) ref->color = c;
        },
        endColor, seconds);
}

Tween DOFade(Graphic& graphic, float endAlpha, float seconds) {
    Ref<Graphic> ref(graphic);
    return To(
        TweenLife(graphic), [ref]() -> float { return ref ? ref->color.a : 1.0f; },
        [ref](float a) {
            // Only alpha is written, so rgb changes made meanwhile are kept.
            if (ref) ref->color.a = a;
        },
        endAlpha, seconds);
}

Tween DOFade(CanvasGroup& group, float endAlpha, float seconds) {
    Ref<CanvasGroup> ref(group);
    return To(
        TweenLife(group), [ref]() -> float { return ref ? ref->alpha : 1.0f; },
        [ref](float a) {
            if (ref) ref->alpha = a;
        },
        endAlpha, seconds);
}

}  // namespace tv::ui
