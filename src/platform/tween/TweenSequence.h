#pragma once
// A timeline of tweens and callbacks played as one tween: for UI choreography such as "scale the panel
// in, then fade the label, and call back when both are done". Tweens added must not have started
// (add them right after creating them); the sequence then drives them and they stop ticking on their
// own. The Tween handle's setters (loops, delay, unscaled, OnComplete, Kill...) apply to the whole
// sequence. Incremental loops play as Restart. Sequences are Linear unless given an ease.
#include <functional>

#include "platform/tween/Tween.h"

namespace tv {

class TweenSequence : public Tween {
  public:
    TweenSequence() = default;
    static TweenSequence Create();

    TweenSequence& Append(Tween tween);  // after everything so far
    TweenSequence& Join(Tween tween);    // at the start of the last Append/Insert
    TweenSequence& Insert(float atSeconds, Tween tween);
    TweenSequence& AppendInterval(float seconds);
    TweenSequence& AppendCallback(std::function<void()> fn);
    TweenSequence& InsertCallback(float atSeconds, std::function<void()> fn);
};

}  // namespace tv
