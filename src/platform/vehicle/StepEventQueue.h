#pragma once
// Where the vehicle package's events wait out the physics step that raised them. A car, a trailer or a
// player aid that raises an event during a step queues itself here; once the step is over — after the
// physics world has stepped and handed out its contacts — each queued source delivers its events, once.
// So listeners never run in the middle of a step and always see the stepped bodies. Outside a step
// (Update, a console command, a test calling a component directly) the source delivers at once.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/EngineService.h"
#include "platform/engine/Ref.h"

namespace tv {

class StepEventQueue final : public EngineService {
  public:
    using Deliver = void (*)(Component& source);

    // Calls deliver(source) after the running physics step (once per step however often it is asked),
    // or now when no step is running.
    static void AfterStep(Component& source, Deliver deliver);

    void OnPhysicsStep(double dt) override;
    void OnSceneUnloaded() override { queue_.clear(); }

  private:
    struct Entry {
        Ref<Component> source;
        Deliver deliver;
    };
    std::vector<Entry> queue_;
    std::vector<Entry> running_;
};

}  // namespace tv
