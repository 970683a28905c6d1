#include "platform/tween/TweenStore.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"

namespace tv {

Tween TweenStore::Create(TweenKind kind, double seconds, ObjectId life, const void* target,
                         const void* owner) {
    std::uint32_t i;
    if (!free_.empty()) {
        i = free_.back();
        free_.pop_back();
    } else {
        i = static_cast<std::uint32_t>(states_.size());
        states_.emplace_back();
        hooks_.emplace_back();
    }
    TweenState& s = states_[i];
    const std::uint32_t generation = s.generation;
    s = TweenState{};
    s.generation = generation;
    s.alive = true;
    s.kind = kind;
    // A NaN or negative duration would never finish; such a tween ends on its first frame instead.
    s.duration = std::isfinite(seconds) && seconds > 0.0 ? seconds : 0.0;
    s.life = life;
    s.target = target;
    s.owner = owner;
    if (kind == TweenKind::Sequence || kind == TweenKind::Callback) s.ease = Ease::Linear;
    order_.push_back(i);
    return Tween{i, generation};
}

TweenState* TweenStore::Find(Tween handle) {
    if (handle.index == 0 || handle.index >= states_.size()) return nullptr;
    TweenState& s = states_[handle.index];
    return s.alive && s.generation == handle.generation ? &s : nullptr;
}

void TweenStore::Kill(std::uint32_t i) {
    if (!states_[i].alive) return;
    Depth depth(*this);  // frees the slots only once the children are dealt with too
    TweenState& s = states_[i];
    s.alive = false;
    ++s.generation;  // every handle to it reads as finished from now on
    dead_.push_back(i);
    if (s.kind == TweenKind::Sequence) {
        for (const SequenceItem& item : hooks_[i].items) {
            if (Find(item.tween)) Kill(item.tween.index);
        }
    }
}

void TweenStore::Cleanup() {
    if (depth_ != 0 || dead_.empty()) return;
    std::vector<std::uint32_t> dead;
    dead.swap(dead_);
    {
        // Releasing captured state may run destructors that kill more tweens.
        Depth releasing(*this);
        for (std::uint32_t i : dead) hooks_[i] = TweenHooks{};
    }
    free_.insert(free_.end(), dead.begin(), dead.end());
    std::erase_if(order_, [&](std::uint32_t i) { return !states_[i].alive; });
}

int TweenStore::CountMatching(const void* target) const {
    int n = 0;
    for (std::uint32_t i : order_) {
        const TweenState& s = states_[i];
        if (s.alive && target && (s.target == target || s.owner == target)) ++n;
    }
    return n;
}

int TweenStore::activeCount() const {
    int n = 0;
    for (std::uint32_t i : order_) n += states_[i].alive ? 1 : 0;
    return n;
}

bool TweenStore::LifeGone(std::uint32_t i) {
    const TweenState& s = states_[i];
    if (!s.life || ResolveObject(s.life)) return false;
    Kill(i);  // silently: no callback may reach a destroyed object
    return true;
}

void TweenStore::Fire(std::function<void()>& fn) {
    if (!fn) return;
    // Run a moved-out copy, so that a callback which replaces itself does not destroy the running one.
    std::function<void()> running = std::move(fn);
    running();
    if (!fn) fn = std::move(running);
}

void TweenStore::Tick(double scaledDelta, double unscaledDelta) {
    Depth depth(*this);
    // Tweens created by callbacks during this tick start on the next one.
    const std::size_t count = order_.size();
    for (std::size_t k = 0; k < count; ++k) {
        const std::uint32_t i = order_[k];
        const TweenState& s = states_[i];
        if (!s.alive || s.parent != 0 || s.paused) continue;
        if (LifeGone(i)) continue;
        const double dt = s.unscaled ? unscaledDelta : scaledDelta;
        if (dt > 0.0) Advance(i, dt);
    }
}

void TweenStore::Advance(std::uint32_t i, double dt) {
    TweenState& s = states_[i];
    if (!s.started) {
        s.delayLeft -= dt;
        if (s.delayLeft > kEpsilon) return;
        dt = std::max(0.0, -s.delayLeft);
        s.delayLeft = 0.0;
        if (!Start(i)) return;
    }
    states_[i].position += dt;
    Render(i, false);
}

bool TweenStore::Start(std::uint32_t i) {
    TweenState& s = states_[i];
    s.started = true;
    s.loopIndex = 0;
    if (s.kind == TweenKind::Sequence) RefreshSequence(i);
    if (s.kind != TweenKind::Sequence && s.kind != TweenKind::Callback) {
        const glm::vec4 current = Read(i);
        TweenState& t = states_[i];
        t.start = current;
        if (t.motion == TweenMotion::Lerp) {
            if (t.kind == TweenKind::Rotation || t.kind == TweenKind::LocalRotation) {
                if (!t.endIsQuat && !t.relative) {
                    const glm::quat q = QuatFromEuler(glm::vec3(t.end));
                    t.end = glm::vec4(q.x, q.y, q.z, q.w);
                    t.endIsQuat = true;
                }
            } else if (t.relative) {
                t.end += t.start;
            } else if (t.axis >= 0) {
                // One-axis tweens keep the other components as they are.
                const float e = t.end[t.axis];
                t.end = t.start;
                t.end[t.axis] = e;
            }
        }
    }
    Fire(hooks_[i].onStart);
    return Alive(i);
}

void TweenStore::Complete(std::uint32_t i) {
    if (!Alive(i) || states_[i].completing) return;
    Depth depth(*this);
    states_[i].completing = true;
    if (!states_[i].started) {
        states_[i].delayLeft = 0.0;
        if (!Start(i)) return;
    }
    Render(i, true);
    // A child completed by itself leaves its sequence.
    Kill(i);
}

void TweenStore::ShiftLoops(TweenState& s, int loops) {
    if (loops == 0 || s.loopType != LoopType::Incremental || s.motion != TweenMotion::Lerp) return;
    if (s.kind == TweenKind::Rotation || s.kind == TweenKind::LocalRotation) {
        const glm::quat q0(s.start.w, s.start.x, s.start.y, s.start.z);
        glm::quat step;
        if (s.endIsQuat) {
            const glm::quat q1(s.end.w, s.end.x, s.end.y, s.end.z);
            step = q1 * glm::inverse(q0);
        } else {
            step = q0 * QuatFromEuler(glm::vec3(s.end)) * glm::inverse(q0);
        }
        if (loops < 0) step = glm::inverse(step);
        glm::quat a = q0;
        glm::quat b(s.end.w, s.end.x, s.end.y, s.end.z);
        for (int n = 0; n < std::abs(loops); ++n) {
            a = glm::normalize(step * a);
            if (s.endIsQuat) b = glm::normalize(step * b);
        }
        s.start = glm::vec4(a.x, a.y, a.z, a.w);
        if (s.endIsQuat) s.end = glm::vec4(b.x, b.y, b.z, b.w);
        return;
    }
    const glm::vec4 change = (s.end - s.start) * static_cast<float>(loops);
    s.start += change;
    s.end += change;
}

void TweenStore::Render(std::uint32_t i, bool forceEnd) {
    TweenState& s = states_[i];
    const double d = s.duration;
    const bool infinite = s.loops < 0;
    int loop;
    double local;
    bool done = false;
    if (forceEnd) {
        loop = infinite ? std::max(s.loopIndex, 0) : s.loops - 1;
        local = d;
        done = true;
    } else if (d <= 0.0) {
        // Nothing to play: show the end at once (forever, when looping forever).
        loop = infinite ? 0 : s.loops - 1;
        local = d;
        done = !infinite;
    } else if (!infinite && s.position + kEpsilon >= d * s.loops) {
        loop = s.loops - 1;
        local = d;
        done = true;
        s.position = d * s.loops;
    } else {
        // Most frames stay in the loop they were in; only a change of loop needs the division.
        loop = s.loopIndex;
        local = s.position - loop * d;
        if (local < 0.0 || d - local <= kEpsilon) {
            loop = static_cast<int>(std::floor(s.position / d));
            local = s.position - loop * d;
            if (d - local <= kEpsilon) {
                ++loop;
                local = 0.0;
            }
        }
    }
    const int stepsEnded = loop - s.loopIndex;
    if (stepsEnded != 0) {
        if (s.kind == TweenKind::Sequence && stepsEnded > 0 && s.loopType != LoopType::Yoyo) {
            // Close the loop that ended so every child lands on its end, then rewind for the next.
            ApplyAt(i, d);
            if (!Alive(i)) return;
            RewindChildren(i);
            if (!Alive(i)) return;
        }
        ShiftLoops(states_[i], stepsEnded);
        states_[i].loopIndex = loop;
    }
    const TweenState& now = states_[i];
    const bool backward = now.loopType == LoopType::Yoyo && loop % 2 == 1;
    ApplyAt(i, backward ? d - local : local);
    if (!Alive(i)) return;
    if (states_[i].hasOnUpdate) {
        Fire(hooks_[i].onUpdate);
        if (!Alive(i)) return;
    }
    if (stepsEnded > 0 || done) {
        Fire(hooks_[i].onStepComplete);
        if (!Alive(i)) return;
    }
    if (!done) return;
    TweenState& end = states_[i];
    if (end.parent != 0) {
        if (end.completeFired) return;
        end.completeFired = true;
        Fire(hooks_[i].onComplete);
        return;
    }
    // Killed before OnComplete runs, so that the callback sees the tween as finished and may start a
    // new one on the same target.
    Depth depth(*this);
    Kill(i);
    Fire(hooks_[i].onComplete);
}

}  // namespace tv
