#pragma once
// The tween module: value animation over time for every layer above the platform (screens, panels,
// buttons, sliders, camera moves). One TweenEngine per engine ticks all tweens in the tween phase of
// the frame. Create tweens with the factories below, steer them through the returned Tween handle,
// kill them by target, and chain them with TweenSequence. A tween never outlives its object: it stops
// silently when the object is destroyed. Main thread only, like the rest of the engine.
#include "platform/tween/Ease.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenEngine.h"
#include "platform/tween/TweenSequence.h"
#include "platform/tween/ValueTweens.h"
