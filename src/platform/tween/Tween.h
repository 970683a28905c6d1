#pragma once
// A handle to one tween (or sequence) of the current engine's TweenEngine. A small value: copy it
// freely. Every call is safe on a tween that has finished or was killed (it does nothing, queries
// read as inactive), and on a default-constructed handle.
#include <cstdint>
#include <functional>

#include "platform/tween/Ease.h"

namespace tv {

enum class LoopType : std::uint8_t {
    Restart,      // every loop plays start to end
    Yoyo,         // odd loops play back from end to start
    Incremental,  // every loop continues from where the last one ended
};

class Tween {
  public:
    Tween() = default;
    Tween(std::uint32_t slot, std::uint32_t slotGeneration) : index(slot), generation(slotGeneration) {}

    // Setters return the handle so that they chain: DOScale(t, 1, 0.3f).SetEase(Ease::OutBack).
    Tween SetEase(Ease ease) const;
    Tween SetEase(Ease ease, float overshootOrAmplitude, float period = kDefaultPeriod) const;
    Tween SetDelay(float seconds) const;  // before the tween starts; ignored once it has
    // Total number of plays: 1 plays once, -1 loops forever (and never completes on its own).
    Tween SetLoops(int count, LoopType type = LoopType::Restart) const;
    Tween SetUpdate(bool unscaledTime) const;       // true: runs on unscaled time, also at time scale 0
    Tween SetRelative(bool relative = true) const;  // end value is an offset from the start value
    // Jumps to the given end value now and tweens back to the current value. Before the start only.
    Tween From() const;
    // Kill by target finds the tween by this key; transform tweens have their Transform already.
    Tween SetTarget(const void* key) const;
    Tween OnStart(std::function<void()> fn) const;         // once, when the delay has passed
    Tween OnUpdate(std::function<void()> fn) const;        // after each frame's value is applied
    Tween OnStepComplete(std::function<void()> fn) const;  // at the end of every loop
    Tween OnComplete(std::function<void()> fn) const;      // once, after the final value is applied

    // Stops the tween; with complete, jumps to its end first (final value, OnComplete).
    void Kill(bool complete = false) const;
    // Jumps to the end (the end of the current loop when looping forever), fires OnComplete, ends.
    void Complete() const;
    void Pause() const;
    void Play() const;

    bool IsActive() const;   // alive: not yet completed or killed
    bool IsPlaying() const;  // alive and not paused
    // 0..1 of the whole tween (all loops), or of the current loop; the delay is not counted.
    float ElapsedPercentage(bool includeLoops = true) const;
    float Duration(bool includeLoops = true) const;  // seconds; -1 when looping forever with loops

    friend bool operator==(const Tween&, const Tween&) = default;

    std::uint32_t index = 0;  // zero is never handed out, so a default handle is none
    std::uint32_t generation = 0;
};

}  // namespace tv
