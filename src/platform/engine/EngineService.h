#pragma once
// A subsystem owned by the engine (physics world, tween engine, audio, renderer...). The engine calls
// its phase hooks at fixed points of every frame; see Engine::RunFrame for the order.
namespace tv {

class EngineService {
  public:
    virtual ~EngineService() = default;
    virtual void OnInputPhase() {}
    virtual void OnPhysicsStep(double /*dt*/) {}  // after every FixedUpdate of one physics step
    virtual void OnTweenPhase() {}                // after Update and the timed sequences
    virtual void OnRenderPhase() {}               // after LateUpdate
    virtual void OnEndOfFrame() {}
    virtual void OnSceneUnloaded() {}
};

}  // namespace tv
