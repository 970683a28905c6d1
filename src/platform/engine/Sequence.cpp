/*
 * Runs coroutines and delayed calls from the frame loop. Starting a sequence takes over its
 * coroutine frame, gives it an entry and runs it to its first wait. Each wait stores its condition
 * and the innermost coroutine in that entry, and the tick resumes those whose condition holds.
 * Nested sequences share the root's entry and are owned by their parents' frames, so destroying
 * the root frees the whole chain. Invokes are a separate list of one-shot calls that draws its ids
 * from the same counter.
 */
#include "platform/engine/Sequence.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace tv {

std::coroutine_handle<> Sequence::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    // A finished child hands control straight to its parent within the same resume. A stopped
    // chain must not run on, and a root has no parent, so both return to ResumeSequence, which
    // destroys the root.
    if (p.continuation && !(p.entry && p.entry->stopped)) {
        if (p.entry) p.entry->leaf = p.continuation;
        return p.continuation;
    }
    return std::noop_coroutine();
}

void Sequence::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("A timed sequence failed: {}", e.what());
    } catch (...) {
        Log::Error("A timed sequence failed with an unknown exception.");
    }
    // Stopping the entry ends the whole chain: an exception in a child is logged here and does not
    // reach the parent that awaits it.
    if (entry) entry->stopped = true;
}

std::coroutine_handle<> Sequence::BeginChild() noexcept {
    // Children start suspended; returning the handle starts this one at once, without waiting for
    // a tick.
    if (SequenceEntry* e = handle_.promise().entry) e->leaf = handle_;
    return handle_;
}

namespace detail {
void SetWait(SequenceEntry* entry, std::coroutine_handle<> leaf, WaitState wait) {
    if (!entry) {
        Log::Error("A sequence waited without being started; use StartCoroutine.");
        return;
    }
    entry->leaf = leaf;
    entry->wait = std::move(wait);
}
double ScaledNow() {
    return Engine::Current().time().time;
}
double UnscaledNow() {
    return Engine::Current().time().unscaledTime;
}
std::uint64_t FrameNow() {
    return Engine::Current().time().frameCount;
}
}  // namespace detail

// ---------------------------------------------------------------- engine side

SequenceHandle Engine::StartSequence(Component& host, Sequence sequence) {
    if (!host.gameObject().activeInHierarchy()) {
        Log::Error("A sequence could not start because '{}' is inactive.", host.gameObject().name());
        return {};
    }
    // From here the engine owns the coroutine frame and must destroy it; the Sequence object is
    // left empty.
    Sequence::Handle h = sequence.Release();
    if (!h) return {};
    auto entry = std::make_unique<SequenceEntry>();
    entry->id = nextTaskId_++;
    entry->host = Ref<Component>(&host);
    entry->root = h;
    entry->leaf = h;
    // Set before the first resume, because the waits and child sequences find their entry through
    // the promise.
    h.promise().entry = entry.get();
    // The entry lives on the heap, so this reference holds even if the sequence starts others and
    // sequences_ grows.
    SequenceEntry& e = *entry;
    sequences_.push_back(std::move(entry));
    ResumeSequence(e);
    return {e.id};
}

void Engine::ResumeSequence(SequenceEntry& e) {
    // Cleared first because the coroutine writes its next wait during resume(). One that suspends
    // without setting a wait stays at None, which no tick resumes.
    e.wait = {};
    // Tells the stop methods not to destroy a frame that is still executing; they only set
    // stopped, and the frame is freed below.
    e.running = true;
    e.leaf.resume();
    e.running = false;
    if (e.root.done()) e.stopped = true;
    if (e.stopped && e.root) {
        e.root.destroy();
        e.root = {};
    }
}

void Engine::StopSequence(SequenceHandle handle) {
    for (auto& e : sequences_) {
        if (e->id != handle.id || e->stopped) continue;
        e->stopped = true;
        // A sequence that stops itself is freed once it suspends.
        if (!e->running && e->root) {
            e->root.destroy();
            e->root = {};
        }
    }
}

void Engine::StopSequencesOf(const Component& host) {
    for (auto& e : sequences_) {
        if (e->stopped || e->host.get() != &host) continue;
        e->stopped = true;
        if (!e->running && e->root) {
            e->root.destroy();
            e->root = {};
        }
    }
}

std::size_t Engine::runningSequenceCount() const {
    return static_cast<std::size_t>(
        std::count_if(sequences_.begin(), sequences_.end(), [](const auto& e) { return !e->stopped; }));
}

void Engine::TickSequences(bool endOfFrame) {
    const Time& t = time_;
    // Decide first, then resume: a sequence resumed now never resumes twice in one pass.
    std::vector<SequenceEntry*> ready;
    for (auto& ep : sequences_) {
        SequenceEntry& e = *ep;
        if (e.stopped) continue;
        Component* host = e.host.get();
        if (!host || !host->gameObject().activeInHierarchy()) {
            e.stopped = true;
            if (e.root) e.root.destroy();
            e.root = {};
            continue;
        }
        const WaitState& w = e.wait;
        bool go = false;
        switch (w.kind) {
            case WaitState::Kind::EndOfFrame:
                // The test is >=, so a wait set earlier in this frame ends with this same frame.
                // One set during the end-of-frame pass is not in the ready list and waits for the
                // next such pass.
                go = endOfFrame && t.frameCount >= w.frame;
                break;
            case WaitState::Kind::NextFrame:
                go = !endOfFrame && t.frameCount > w.frame;
                break;
            case WaitState::Kind::Scaled:
                // WaitSeconds stores frame 0, so in practice the time decides: 1.5 s asked for at
                // 2.0 s ends once time reaches 3.5, less the slack.
                go = !endOfFrame && t.frameCount > w.frame && t.time + Time::kEpsilon >= w.until;
                break;
            case WaitState::Kind::Realtime:
                go = !endOfFrame && t.frameCount > w.frame && t.unscaledTime + Time::kEpsilon >= w.until;
                break;
            case WaitState::Kind::Until:
                // First asked in the frame after the wait began. An empty predicate never lets the
                // sequence go on.
                go = !endOfFrame && t.frameCount > w.frame && w.predicate && w.predicate();
                break;
            case WaitState::Kind::None:
                go = false;
                break;
        }
        if (go) ready.push_back(&e);
    }
    for (SequenceEntry* e : ready) {
        // A sequence resumed earlier in this loop may have stopped this one. The pointer is still
        // valid, as entries are erased only after the loop.
        if (!e->stopped) ResumeSequence(*e);
    }
    std::erase_if(sequences_, [](const auto& e) { return e->stopped && !e->root; });
}

InvokeHandle Engine::AddInvoke(Component& host, std::function<void()> fn, double seconds) {
    InvokeEntry e{nextTaskId_++, Ref<Component>(&host), time_.time + seconds, time_.frameCount,
                  std::move(fn)};
    invokes_.push_back(std::move(e));
    return {invokes_.back().id};
}

void Engine::CancelInvoke(InvokeHandle handle) {
    for (auto& e : invokes_) {
        // Only empties the call; TickInvokes erases the entry later.
        if (e.id == handle.id) e.fn = nullptr;
    }
}

void Engine::CancelInvokesOf(const Component& host) {
    for (auto& e : invokes_) {
        if (e.host.get() == &host) e.fn = nullptr;
    }
}

bool Engine::HasInvokes(const Component& host) const {
    return std::any_of(invokes_.begin(), invokes_.end(),
                       [&](const InvokeEntry& e) { return e.fn && e.host.get() == &host; });
}

void Engine::TickInvokes() {
    std::vector<std::function<void()>> due;
    for (auto& e : invokes_) {
        if (!e.fn) continue;
        // A destroyed host drops the call. An inactive one does not, unlike for sequences.
        if (!e.host) {
            e.fn = nullptr;
            continue;
        }
        // Even a delay of zero waits for a later frame than the one that set it.
        if (time_.frameCount > e.frameSet && time_.time + Time::kEpsilon >= e.due)
            due.push_back(std::exchange(e.fn, nullptr));
    }
    std::erase_if(invokes_, [](const InvokeEntry& e) { return !e.fn; });
    // Called after the list has been walked and trimmed, so a callback can add new invokes without
    // disturbing the loop.
    for (auto& fn : due) fn();
}

}  // namespace tv
