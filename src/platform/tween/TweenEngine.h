#pragma once
// The engine service that owns and ticks every tween, once a frame in the tween phase, on scaled time
// (frozen at time scale 0) or unscaled time. Game code creates tweens with the factories
// (TransformTweens.h, ValueTweens.h, TweenSequence.h) and stops them through the handle or by target.
// Unscaled tweens see the raw frame time, without the engine's cap on long frames.
#include <memory>

#include "platform/engine/EngineService.h"
#include "platform/tween/Tween.h"

namespace tv {

class GameObject;
class Transform;
class TweenStore;

class TweenEngine final : public EngineService {
  public:
    TweenEngine();
    ~TweenEngine() override;

    // The current engine's tween engine, created on first use.
    static TweenEngine& Get();
    // None when there is no current engine or it never had tweens.
    static TweenEngine* Find();

    void OnTweenPhase() override;

    // Kills every tween whose target is `target`; a GameObject also matches the tweens of its
    // Transform and components. Returns how many were killed.
    int Kill(const void* target, bool complete = false);
    int Kill(const Transform& target, bool complete = false) {
        return Kill(static_cast<const void*>(&target), complete);
    }
    int Kill(const GameObject& target, bool complete = false) {
        return Kill(static_cast<const void*>(&target), complete);
    }
    int KillAll(bool complete = false);
    int TweensOf(const void* target) const;
    int TweensOf(const Transform& target) const { return TweensOf(static_cast<const void*>(&target)); }
    int TweensOf(const GameObject& target) const { return TweensOf(static_cast<const void*>(&target)); }
    int activeCount() const;

    TweenStore& store() { return *store_; }  // for the factories

  private:
    std::unique_ptr<TweenStore> store_;
};

}  // namespace tv
