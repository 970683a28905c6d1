/*
 * Connects the engine's service system to the TweenStore, which does the actual work. The tween
 * phase passes both frame times to the store's Tick, and kills and counts by target become
 * searches over its tweens.
 */
#include "platform/tween/TweenEngine.h"

#include "platform/engine/Engine.h"
#include "platform/tween/TweenStore.h"

namespace tv {

TweenEngine::TweenEngine() : store_(std::make_unique<TweenStore>()) {}
// Defined here because unique_ptr needs the complete TweenStore type to delete it.
TweenEngine::~TweenEngine() = default;

TweenEngine& TweenEngine::Get() {
    return Engine::Current().GetService<TweenEngine>();
}

TweenEngine* TweenEngine::Find() {
    Engine* e = Engine::TryCurrent();
    return e ? e->FindService<TweenEngine>() : nullptr;
}

void TweenEngine::OnTweenPhase() {
    const Time& t = Engine::Current().time();
    store_->Tick(t.frameDeltaTime, t.unscaledDeltaTime);
}

int TweenEngine::Kill(const void* target, bool complete) {
    // Tweens without a key or owner, such as new sequences, hold null there and would all match a
    // null target.
    if (!target) return 0;
    return store_->KillMatching(
        [target](const TweenState& s) { return s.target == target || s.owner == target; }, complete);
}

int TweenEngine::KillAll(bool complete) {
    // Sequences take their children with them.
    return store_->KillMatching([](const TweenState& s) { return s.parent == 0; }, complete);
}

int TweenEngine::TweensOf(const void* target) const {
    return store_->CountMatching(target);
}

int TweenEngine::activeCount() const {
    return store_->activeCount();
}

}  // namespace tv
