/*
 * Carries out the calls on a tween handle. Each call looks up the handle's slot and generation in
 * the current engine's TweenStore and does nothing, or returns an inactive value, when that finds
 * no tween. Setters write straight into the shared state and hooks that the store plays from;
 * jumping to an end and killing are passed on to the store.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/tween/TweenEngine.h"
#include "platform/tween/TweenStore.h"

namespace tv {
namespace {

// Uses Find() and not Get(), so a call on a stale handle does not create a tween engine.
TweenStore* Store() {
    TweenEngine* e = TweenEngine::Find();
    return e ? &e->store() : nullptr;
}

TweenState* StateOf(const Tween& t) {
    TweenStore* s = Store();
    return s ? s->Find(t) : nullptr;
}

TweenHooks* HooksOf(const Tween& t) {
    TweenStore* s = Store();
    // hooks() takes a bare index without the generation, so the handle has to be checked first.
    return s && s->Find(t) ? &s->hooks(t.index) : nullptr;
}

}  // namespace

Tween Tween::SetEase(Ease ease) const {
    if (TweenState* s = StateOf(*this)) s->ease = ease;
    return *this;
}

Tween Tween::SetEase(Ease ease, float overshootOrAmplitude, float period) const {
    if (TweenState* s = StateOf(*this)) {
        s->ease = ease;
        s->overshoot = overshootOrAmplitude;
        s->period = period;
    }
    return *this;
}

Tween Tween::SetDelay(float seconds) const {
    TweenState* s = StateOf(*this);
    if (!s || s->started) return *this;
    // Negative, infinite and NaN delays become 0. delayLeft is reset as well, so a second call
    // replaces the first delay and does not add to it.
    s->delay = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0;
    s->delayLeft = s->delay;
    return *this;
}

Tween Tween::SetLoops(int count, LoopType type) const {
    if (TweenState* s = StateOf(*this)) {
        // Any negative count means forever and 0 is raised to 1: -5 becomes -1, 0 becomes 1, 3
        // stays 3.
        s->loops = count < 0 ? -1 : std::max(1, count);
        s->loopType = type;
    }
    return *this;
}

Tween Tween::SetUpdate(bool unscaledTime) const {
    if (TweenState* s = StateOf(*this)) s->unscaled = unscaledTime;
    return *this;
}

Tween Tween::SetRelative(bool relative) const {
    TweenState* s = StateOf(*this);
    // The flag is also frozen once a From has been applied, so SetRelative() belongs before From()
    // in a chain.
    if (s && !s->started && !s->fromApplied) s->relative = relative;
    return *this;
}

Tween Tween::From() const {
    TweenState* s = StateOf(*this);
    if (!s) return *this;
    if (s->started) {
        Log::Error("Tween::From: the tween has already started; call From() right after creating it");
        return *this;
    }
    Store()->ApplyFrom(index);
    return *this;
}

Tween Tween::SetTarget(const void* key) const {
    // Replaces the key. A transform tween given another key is no longer found by its Transform,
    // though its GameObject still matches as owner.
    if (TweenState* s = StateOf(*this)) s->target = key;
    return *this;
}

Tween Tween::OnStart(std::function<void()> fn) const {
    if (TweenHooks* h = HooksOf(*this)) h->onStart = std::move(fn);
    return *this;
}
Tween Tween::OnUpdate(std::function<void()> fn) const {
    if (TweenHooks* h = HooksOf(*this)) {
        // The flag follows whether a callback is set, so an empty function clears it. It must be
        // read before the move, which leaves fn unspecified.
        StateOf(*this)->hasOnUpdate = static_cast<bool>(fn);
        h->onUpdate = std::move(fn);
    }
    return *this;
}
Tween Tween::OnStepComplete(std::function<void()> fn) const {
    if (TweenHooks* h = HooksOf(*this)) h->onStepComplete = std::move(fn);
    return *this;
}
Tween Tween::OnComplete(std::function<void()> fn) const {
    if (TweenHooks* h = HooksOf(*this)) h->onComplete = std::move(fn);
    return *this;
}

void Tween::Kill(bool complete) const {
    if (!StateOf(*this)) return;
    if (complete) {
        Store()->Complete(index);
    } else {
        Store()->Kill(index);
    }
}

void Tween::Complete() const {
    if (StateOf(*this)) Store()->Complete(index);
}

void Tween::Pause() const {
    if (TweenState* s = StateOf(*this)) s->paused = true;
}

void Tween::Play() const {
    if (TweenState* s = StateOf(*this)) s->paused = false;
}

bool Tween::IsActive() const {
    return StateOf(*this) != nullptr;
}

bool Tween::IsPlaying() const {
    const TweenState* s = StateOf(*this);
    // A tween still waiting out its delay counts as playing, as only the pause flag is tested.
    return s && !s->paused;
}

// Position runs on across loops. With duration 2, 3 loops, position 5 and loopIndex 2, the whole
// tween is at 5 / 6 and the current loop at (5 - 4) / 2 = 0.5. Endless tweens have no whole, so
// they report the current loop either way.
float Tween::ElapsedPercentage(bool includeLoops) const {
    const TweenState* s = StateOf(*this);
    if (!s || !s->started) return 0.0f;
    // Avoids dividing by zero: a started tween without length counts as done.
    if (s->duration <= 0.0) return 1.0f;
    double f;
    if (includeLoops && s->loops > 0) {
        f = s->position / (s->duration * s->loops);
    } else {
        f = (s->position - s->loopIndex * s->duration) / s->duration;
    }
    return static_cast<float>(std::clamp(f, 0.0, 1.0));
}

float Tween::Duration(bool includeLoops) const {
    const TweenState* s = StateOf(*this);
    if (!s) return 0.0f;
    if (!includeLoops) return static_cast<float>(s->duration);
    return s->loops < 0 ? -1.0f : static_cast<float>(s->duration * s->loops);
}

}  // namespace tv
