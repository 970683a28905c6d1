/*
 * Builds sequences by placing tweens and callbacks on the timeline of a parent tween in the
 * TweenStore. Each call first checks that the sequence is alive, and logs an error and changes
 * nothing if it is not. The parent's duration serves as the append position, so the order of the
 * calls decides the timing.
 */
#include "platform/tween/TweenSequence.h"

#include "platform/engine/Log.h"
#include "platform/tween/TweenEngine.h"
#include "platform/tween/TweenStore.h"

namespace tv {
namespace {

TweenStore* StoreIfAlive(const Tween& sequence) {
    TweenEngine* e = TweenEngine::Find();
    if (!e || !e->store().Find(sequence)) {
        Log::Error("TweenSequence: the sequence has finished or was killed; create a new one");
        return nullptr;
    }
    return &e->store();
}

}  // namespace

TweenSequence TweenSequence::Create() {
    // Starts with length 0 and no target or owner, so killing by GameObject does not find the
    // sequence itself.
    Tween t = TweenEngine::Get().store().Create(TweenKind::Sequence, 0.0, ObjectId{}, nullptr, nullptr);
    TweenSequence s;
    s.index = t.index;
    s.generation = t.generation;
    return s;
}

TweenSequence& TweenSequence::Append(Tween tween) {
    if (TweenStore* s = StoreIfAlive(*this)) s->AddToSequence(index, tween, s->state(index).duration);
    return *this;
}

TweenSequence& TweenSequence::Join(Tween tween) {
    // lastPlacedAt is the start time of the latest placed tween, so both run side by side.
    if (TweenStore* s = StoreIfAlive(*this)) s->AddToSequence(index, tween, s->hooks(index).lastPlacedAt);
    return *this;
}

TweenSequence& TweenSequence::Insert(float atSeconds, Tween tween) {
    if (TweenStore* s = StoreIfAlive(*this)) s->AddToSequence(index, tween, atSeconds);
    return *this;
}

TweenSequence& TweenSequence::AppendInterval(float seconds) {
    TweenStore* s = StoreIfAlive(*this);
    if (!s) return *this;
    TweenState& state = s->state(index);
    if (state.started) {
        Log::Error("TweenSequence: the sequence has already started; build it in the frame it is created");
    } else if (seconds > 0.0f) {
        // Only the length grows, which moves the next Append back. lastPlacedAt stays, so a Join
        // after an interval still lines up with the tween before it.
        state.duration += seconds;
    }
    return *this;
}

TweenSequence& TweenSequence::AppendCallback(std::function<void()> fn) {
    if (TweenStore* s = StoreIfAlive(*this))
        s->AddSequenceCallback(index, s->state(index).duration, std::move(fn));
    return *this;
}

TweenSequence& TweenSequence::InsertCallback(float atSeconds, std::function<void()> fn) {
    if (TweenStore* s = StoreIfAlive(*this)) s->AddSequenceCallback(index, atSeconds, std::move(fn));
    return *this;
}

}  // namespace tv
