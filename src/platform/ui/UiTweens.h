#pragma once
// Colour and alpha tweens of UI components, on the tween engine's generic tweens. Their target (for
// TweenEngine::Kill) is the component; they die with its object.
#include "platform/tween/Tween.h"
#include "platform/ui/UiTypes.h"

namespace tv::ui {

class Graphic;
class CanvasGroup;

Tween DOColor(Graphic& graphic, Color endColor, float seconds);
Tween DOFade(Graphic& graphic, float endAlpha, float seconds);
Tween DOFade(CanvasGroup& group, float endAlpha, float seconds);

}  // namespace tv::ui
