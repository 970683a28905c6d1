#include "platform/vehicle/StepEventQueue.h"

#include <utility>

#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace tv {

void StepEventQueue::AfterStep(Component& source, Deliver deliver) {
    Engine* engine = Engine::TryCurrent();
    if (!engine || !GameTime().inFixedStep) {
        deliver(source);
        return;
    }
    // The world first: services step in the order they were made, so this queue runs after it.
    engine->GetService<PhysicsWorld>();
    StepEventQueue& q = engine->GetService<StepEventQueue>();
    for (const Entry& e : q.queue_) {
        if (e.source.get() == &source && e.deliver == deliver) return;
    }
    q.queue_.push_back({Ref<Component>(source), deliver});
}

void StepEventQueue::OnPhysicsStep(double) {
    // A listener may raise more events; those go out in this step too, up to a bound against loops.
    for (int round = 0; round < 8 && !queue_.empty(); ++round) {
        std::swap(queue_, running_);
        for (const Entry& e : running_) {
            if (Component* c = e.source.get()) e.deliver(*c);
        }
        running_.clear();
    }
}

}  // namespace tv
