#pragma once
// Internal to the tween module: the flat storage and the stepping behind TweenEngine and the handles.
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Ref.h"
#include "platform/tween/Tween.h"

namespace tv {

enum class TweenKind : std::uint8_t {
    Custom,
    Callback,  // nothing to animate (delayed calls, sequence callbacks)
    LocalScale,
    Position,
    LocalPosition,
    Rotation,
    LocalRotation,
    Sequence,
};
enum class TweenMotion : std::uint8_t { Lerp, Punch, Shake };

// Hot per-tween data, touched every frame.
struct TweenState {
    std::uint32_t generation = 1;
    std::uint32_t parent = 0;  // slot of the sequence that drives this tween
    bool alive = false;
    bool paused = false;
    bool started = false;
    bool unscaled = false;
    bool relative = false;
    bool fromApplied = false;
    bool endIsQuat = false;      // rotations: `end` holds the end quaternion rather than Euler degrees
    bool completeFired = false;  // children of sequences fire OnComplete once per pass
    bool hasOnUpdate = false;    // spares the cold hooks a visit every frame
    bool completing = false;     // a Complete() is running; a callback asking again is ignored
    TweenKind kind = TweenKind::Custom;
    TweenMotion motion = TweenMotion::Lerp;
    std::int8_t axis = -1;  // -1: every component
    Ease ease = kDefaultEase;
    LoopType loopType = LoopType::Restart;
    int loops = 1;
    int loopIndex = 0;  // loop whose start/end are in start/end
    int vibrato = 10;
    float overshoot = kDefaultOvershoot;
    float period = kDefaultPeriod;
    float elasticity = 1.0f;
    std::uint32_t shakeSeed = 0;
    double duration = 0.0;
    double delay = 0.0;
    double delayLeft = 0.0;
    double position = 0.0;  // seconds played since the start, all loops
    ObjectId life;
    // Kill-by-target keys: compared, never dereferenced (the object may be gone; `life` says so).
    const void* target = nullptr;
    const void* owner = nullptr;
    glm::vec4 start{0.0f};
    glm::vec4 end{0.0f};  // punch and shake: the punch / strength
};

struct SequenceItem {
    Tween tween;  // none for callbacks
    std::function<void()> callback;
    double atSeconds = 0.0;
    double spanSeconds = 0.0;
};

// Cold per-tween data. Kept in a deque so that a callback running from here stays put while it
// creates more tweens.
struct TweenHooks {
    std::function<glm::vec4()> get;
    std::function<void(const glm::vec4&)> set;
    std::function<void()> onStart, onUpdate, onStepComplete, onComplete;
    std::vector<SequenceItem> items;
    double lastPlacedAt = 0.0;  // where Join puts the next tween
    double previousLocal = -1.0;
};

class TweenStore {
  public:
    static constexpr double kEpsilon = 1e-7;  // the engine's slack for summed frame times

    Tween Create(TweenKind kind, double seconds, ObjectId life, const void* target, const void* owner);
    // Alive tweens only; never keep the pointer across a callback.
    TweenState* Find(Tween handle);
    TweenHooks& hooks(std::uint32_t index) { return hooks_[index]; }
    TweenState& state(std::uint32_t index) { return states_[index]; }

    void Tick(double scaledDelta, double unscaledDelta);
    void Kill(std::uint32_t index);
    void Complete(std::uint32_t index);
    void ApplyFrom(std::uint32_t index);
    bool AddToSequence(std::uint32_t sequence, Tween child, double atSeconds);
    void AddSequenceCallback(std::uint32_t sequence, double atSeconds, std::function<void()> fn);

    template <class Match>
    int KillMatching(Match match, bool complete);
    int CountMatching(const void* target) const;
    int activeCount() const;

    // Frees killed slots; does nothing while a callback may still be running.
    void Cleanup();

  private:
    struct Depth {
        explicit Depth(TweenStore& s) : store(s) { ++store.depth_; }
        ~Depth() {
            if (--store.depth_ == 0) store.Cleanup();
        }
        TweenStore& store;
    };

    bool Alive(std::uint32_t i) const { return states_[i].alive; }
    bool LifeGone(std::uint32_t i);
    void Advance(std::uint32_t i, double dt);
    bool Start(std::uint32_t i);
    void Render(std::uint32_t i, bool forceEnd);
    void ApplyAt(std::uint32_t i, double loopSeconds);
    void ShiftLoops(TweenState& s, int loops);
    glm::vec4 Read(std::uint32_t i);
    void Write(std::uint32_t i, const glm::vec4& v);
    void DriveChildren(std::uint32_t sequence, double localSeconds);
    void RewindChildren(std::uint32_t sequence);
    void GoToChild(std::uint32_t child, double childSeconds, double spanSeconds);
    void RefreshSequence(std::uint32_t sequence);
    double ShakeOffset(const TweenState& s, double fraction, int component) const;
    void Fire(std::function<void()>& fn);

    std::vector<TweenState> states_{1};  // slot 0 is never used
    std::deque<TweenHooks> hooks_{1};
    std::vector<std::uint32_t> order_;  // live slots in creation order
    std::vector<std::uint32_t> free_;
    std::vector<std::uint32_t> dead_;  // killed; freed once no callback can still be running
    int depth_ = 0;

    friend class TweenEngine;
};

template <class Match>
int TweenStore::KillMatching(Match match, bool complete) {
    std::vector<std::uint32_t> hits;
    for (std::uint32_t i : order_) {
        if (states_[i].alive && match(states_[i])) hits.push_back(i);
    }
    Depth depth(*this);
    int killed = 0;
    for (std::uint32_t i : hits) {
        if (!states_[i].alive) continue;  // an earlier completion may have killed it
        if (complete) {
            Complete(i);
        } else {
            Kill(i);
        }
        ++killed;
    }
    return killed;
}

}  // namespace tv
