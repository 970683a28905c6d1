// The part of the store that plays sequences: children are driven to a time on the sequence's
// timeline instead of ticking on their own.
#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/tween/TweenStore.h"

namespace tv {
namespace {

// Seconds the child takes on the timeline. Its delay counts once, not per loop: delay 0.5,
// duration 1 and 3 loops give 3.5. An endless child (loops below 0) would give a negative span, so
// its loop count is changed in the state itself.
double SpanOf(TweenState& c) {
    if (c.loops < 0) {
        Log::Error("TweenSequence: a tween that loops forever cannot be part of a sequence; it plays once");
        c.loops = 1;
    }
    return c.delay + c.duration * c.loops;
}

}  // namespace

bool TweenStore::AddToSequence(std::uint32_t sequence, Tween child, double atSeconds) {
    TweenState* c = Find(child);
    if (!c) {
        Log::Error("TweenSequence: the tween to add has already finished or been killed");
        return false;
    }
    if (c->started || c->parent != 0) {
        Log::Error(
            "TweenSequence: add tweens right after creating them, before they start or join another "
            "sequence");
        return false;
    }
    // Walks up from the sequence through its parents; slot 0 means no parent. Meeting the child on
    // the way would make a cycle, and DriveChildren would recurse without end. Nothing has been
    // changed yet, so a refused child stays independent.
    for (std::uint32_t p = sequence; p != 0; p = states_[p].parent) {
        if (p == child.index) {
            Log::Error("TweenSequence: a sequence cannot contain itself");
            return false;
        }
    }
    TweenState& s = states_[sequence];
    if (s.started) {
        Log::Error("TweenSequence: the sequence has already started; build it in the frame it is created");
        return false;
    }
    // With 0.0 as the first argument, a NaN time also becomes 0.
    atSeconds = std::max(0.0, atSeconds);
    const double span = SpanOf(*c);
    // From here Tick skips the child, and only GoToChild moves it.
    c->parent = sequence;
    TweenHooks& h = hooks_[sequence];
    h.items.push_back(SequenceItem{child, {}, atSeconds, span});
    h.lastPlacedAt = atSeconds;
    s.duration = std::max(s.duration, atSeconds + span);
    return true;
}

// An item with an empty handle (index 0) is how DriveChildren recognises a callback. lastPlacedAt
// is left alone, so a callback does not move the point where Join places tweens.
void TweenStore::AddSequenceCallback(std::uint32_t sequence, double atSeconds, std::function<void()> fn) {
    TweenState& s = states_[sequence];
    if (s.started) {
        Log::Error("TweenSequence: the sequence has already started; build it in the frame it is created");
        return;
    }
    atSeconds = std::max(0.0, atSeconds);
    hooks_[sequence].items.push_back(SequenceItem{Tween{}, std::move(fn), atSeconds, 0.0});
    s.duration = std::max(s.duration, atSeconds);
}

// Runs from Start, before children are driven. The duration can only grow: a 3 s sequence whose
// child now spans 2 s stays at 3 s.
void TweenStore::RefreshSequence(std::uint32_t sequence) {
    // Delays and loops of children may have been set after they were added.
    double duration = states_[sequence].duration;
    for (SequenceItem& item : hooks_[sequence].items) {
        if (TweenState* c = Find(item.tween)) item.spanSeconds = SpanOf(*c);
        duration = std::max(duration, item.atSeconds + item.spanSeconds);
    }
    states_[sequence].duration = duration;
}

void TweenStore::DriveChildren(std::uint32_t sequence, double localSeconds) {
    TweenHooks& h = hooks_[sequence];
    const double previous = h.previousLocal;
    // Going backward, items are visited last to first, so where two children write the same
    // property the earlier one has the last word.
    const bool forward = localSeconds >= previous;
    // Set first: a callback that completes the sequence must not replay what this pass has fired.
    h.previousLocal = localSeconds;
    const std::size_t n = h.items.size();
    for (std::size_t k = 0; k < n; ++k) {
        if (!Alive(sequence)) return;
        const SequenceItem& item = h.items[forward ? k : n - 1 - k];
        if (!item.tween.index) {
            // Fires for times after `previous` up to and including now: a step from 0.9 to 1.1
            // fires a callback at 1.0, and the next step does not. The initial previousLocal of -1
            // lets one at 0 fire.
            if (forward && item.atSeconds > previous + kEpsilon &&
                item.atSeconds <= localSeconds + kEpsilon) {
                // A started sequence takes no new items, so `item` stays put while this runs.
                if (item.callback) item.callback();
            }
            continue;
        }
        TweenState* c = Find(item.tween);
        if (!c) continue;
        const double childSeconds = localSeconds - item.atSeconds;
        // A child not yet reached stays untouched; one already started is clamped to 0 below,
        // which restores its start value.
        if (childSeconds < 0.0 && !c->started) continue;
        GoToChild(item.tween.index, std::clamp(childSeconds, 0.0, item.spanSeconds), item.spanSeconds);
    }
}

void TweenStore::RewindChildren(std::uint32_t sequence) {
    TweenHooks& h = hooks_[sequence];
    for (std::size_t k = h.items.size(); k-- > 0;) {
        if (!Alive(sequence)) return;
        const SequenceItem& item = h.items[k];
        TweenState* c = Find(item.tween);
        if (!c || !c->started) continue;
        GoToChild(item.tween.index, 0.0, item.spanSeconds);
    }
    // Lets callbacks at time 0 fire again in the next loop.
    h.previousLocal = -1.0;
}

void TweenStore::GoToChild(std::uint32_t child, double childSeconds, double spanSeconds) {
    if (LifeGone(child)) return;
    if (!states_[child].started) {
        // Starting only once the delay is over makes Start read the value the property has at that
        // moment.
        if (childSeconds + kEpsilon < states_[child].delay) return;
        states_[child].delayLeft = 0.0;
        if (!Start(child)) return;
    }
    TweenState& c = states_[child];
    // Set outright, not accumulated, so time can run either way: delay 0.5 at 2.0 s gives position
    // 1.5.
    c.position = std::max(0.0, childSeconds - c.delay);
    // Back before its end, the child may fire OnComplete again on the next pass.
    if (childSeconds + kEpsilon < spanSeconds) c.completeFired = false;
    Render(child, false);
}

}  // namespace tv
